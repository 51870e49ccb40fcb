// Gathers the static files of the web app: node bundle.mjs <module> <assets> <bundle folder>
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [wasm, assets, bundle] = process.argv.slice(2);
const partial = `${bundle}.partial`;
const inBundle = (file) => path.join(partial, file);

function filesIn(folder) {
  return fs.readdirSync(inBundle(folder), { withFileTypes: true }).flatMap((entry) => {
    const file = path.join(folder, entry.name);
    return entry.isDirectory() ? filesIn(file) : [file];
  });
}

fs.rmSync(partial, { recursive: true, force: true });
fs.cpSync(new URL('page', import.meta.url), partial, { recursive: true });
fs.cpSync(wasm, inBundle('brivano.wasm'));
fs.cpSync(assets, inBundle('assets'), { recursive: true });
fs.rmSync(inBundle('assets/fuente.ttf')); // the one label is set in the device's own font

// Browsers do not read CAF.
for (const caf of filesIn('assets')
  .filter((file) => file.endsWith('.caf'))
  .map(inBundle)) {
  execFileSync('sox', [caf, caf.replace(/caf$/, 'wav')]);
  fs.rmSync(caf);
}

// Any change to any file changes the worker, which is how a browser learns of a new build.
const files = filesIn('.').sort();
const hash = createHash('sha256');
for (const file of files) hash.update(file).update(fs.readFileSync(inBundle(file)));
// The worker stores the files listed here, each only if it has the hash given. It cannot hold its
// own, and needs no copy of itself.
const sha256 = (file) => createHash('sha256').update(fs.readFileSync(inBundle(file))).digest('hex');
const hashes = Object.fromEntries(
  files.filter((file) => file !== 'service-worker.js').map((file) => [file, sha256(file)]),
);
const build = { version: hash.digest('hex').slice(0, 16), hashes };
const worker = inBundle('service-worker.js');
fs.writeFileSync(worker, `const build = ${JSON.stringify(build)};\n\n${fs.readFileSync(worker)}`);

fs.rmSync(bundle, { recursive: true, force: true });
fs.renameSync(partial, bundle);
