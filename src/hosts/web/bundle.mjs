// Gathers the static files of the web app: node bundle.mjs <module> <assets> <bundle folder>
//
// A browser may keep a script by its address in a cache of its own, beyond the worker's reach, and
// run it under the page of a newer build. So every file of the start is named after its content,
// and two builds never share the address of one. The page, the worker and the manifest are asked
// for by name and keep theirs; so do the assets, which the module names.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const page = 'index.html';
const worker = 'service-worker.js';
const judge = 'judge.js';
// Classic scripts that the page must hold before any file of its start has come.
const writtenIn = [judge, 'keeper.js'];
const sha256 = (content) => createHash('sha256').update(content).digest('hex');
const read = (folder, file) => fs.readFileSync(path.join(folder, file));
const hashLength = 12; // hexadecimal digits, enough that two versions of a file never share a name

function filesIn(folder, within = '') {
  return fs.readdirSync(path.join(folder, within), { withFileTypes: true }).flatMap((entry) => {
    const file = path.join(within, entry.name);
    return entry.isDirectory() ? filesIn(folder, file) : [file];
  });
}

// Every browser decodes MP3, Safari on an iPhone too. LAME writes into the first frame how much
// silence the encoder added at each end, and Chromium, Firefox and WebKit cut it off again, so a
// letter is heard as soon as it is played and lasts as long as its recording.
//
// 80 kbps for the one channel of a recording at 32 kHz: as many bits as 160 kbps give each channel
// of a stereo file, above the 128 kbps at which listeners no longer tell MP3 from its source, and
// LAME keeps the whole band that 32 kHz holds, cutting no highs. Speech needs less; the margin is
// for the animals' sounds, which are not speech.
const mp3Kbps = 80;

// Browsers do not read CAF, and MP3 is a sixth of the size of WAV.
function asMp3(sound) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'brivano-sound-'));
  try {
    const [wav, mp3] = ['sound.wav', 'sound.mp3'].map((file) => path.join(scratch, file));
    execFileSync('sox', [sound, wav]);
    execFileSync('lame', ['--quiet', '--cbr', '-b', `${mp3Kbps}`, wav, mp3]);
    return fs.readFileSync(mp3);
  } finally {
    fs.rmSync(scratch, { recursive: true });
  }
}

// The files of a build by their names in the sources: the page and its scripts, the module and the
// assets.
export function gather(wasm, assets) {
  const pageFolder = fileURLToPath(new URL('page', import.meta.url));
  const files = new Map(filesIn(pageFolder).map((file) => [file, read(pageFolder, file)]));
  files.set('brivano.wasm', fs.readFileSync(wasm));
  for (const file of filesIn(assets)) {
    if (file === 'fuente.ttf') continue; // the one label is set in the device's own font
    const source = path.join(assets, file);
    if (/\.(caf|wav)$/.test(file))
      files.set(`assets/${file.replace(/\w+$/, 'mp3')}`, asMp3(source));
    else files.set(`assets/${file}`, fs.readFileSync(source));
  }
  return files;
}

// The page starts from the module and every script beside it but the worker.
const isOfTheStart = (file) =>
  file === 'brivano.wasm' || (!file.includes('/') && file.endsWith('.js') && file !== worker);

// Each file of the start under a name that carries its content's hash. A script's content names
// what it imports by their new names, so a change to one file renames every script that leads to
// it, and each is named only once all that it imports has been.
function named(files) {
  const start = [...files.keys()].filter(isOfTheStart);
  const names = start.map((file) => file.replaceAll('.', '\\.')).join('|');
  const quoted = new RegExp(`(["'])(\\./)?(${names})\\1`, 'g');
  const renamed = new Map(); // by the name in the sources: the new name and the content
  const naming = new Set(); // a file that names one of these could never be named itself

  const rename = (content) =>
    `${content}`.replace(
      quoted,
      (_, quote, here = '', file) => `${quote}${here}${renamedOf(file).name}${quote}`,
    );
  function renamedOf(file) {
    if (renamed.has(file)) return renamed.get(file);
    if (naming.has(file)) throw new Error(`${file} leads back to itself`);
    naming.add(file);
    const content = file.endsWith('.js') ? Buffer.from(rename(files.get(file))) : files.get(file);
    const hash = sha256(content).slice(0, hashLength);
    const name = file.replace(/\.\w+$/, (extension) => `.${hash}${extension}`);
    renamed.set(file, { name, content });
    return renamed.get(file);
  }

  const result = new Map([...files].filter(([file]) => !isOfTheStart(file)));
  result.set(page, Buffer.from(rename(files.get(page))));
  for (const file of start) {
    const { name, content } = renamedOf(file);
    // The page asks for the whole start at once, as it arrives.
    if (!`${result.get(page)}`.includes(name)) throw new Error(`${page} does not name ${file}`);
    result.set(name, content);
  }
  return result;
}

// A file's name in the sources, from the one it is served under.
export const unhashed = (file) =>
  file.replace(new RegExp(`\\.[0-9a-f]{${hashLength}}(?=\\.\\w+$)`), '');

// The classic scripts are written into the files that run them: the judge, with the rules that
// page and worker share, into each, and the keeper of what the page shows into the page. The page
// could not tell what became of the request for them, nor can the worker import one.
function withScriptsWrittenIn(sources) {
  const files = new Map(sources);
  const rule = `${files.get(judge)}`;
  let text = `${files.get(page)}`;
  for (const script of writtenIn) {
    const tag = `<script src="${script}"></script>`;
    if (!text.includes(tag)) throw new Error(`${page} does not name ${script}`);
    text = text.replace(tag, () => `<script>\n${files.get(script)}    </script>`);
    files.delete(script);
  }
  files.set(page, Buffer.from(text));
  return { files, rule };
}

// The build as it is served: the judge written in, the start renamed, the page marked with the
// build's version and the worker told what it is to store. The version follows every file's name
// and content, and so changes the worker, which is how a browser learns of a new build. A host may
// add to the page, so the worker knows the page by its version; every other file it knows by its
// SHA-256. It cannot hold its own hash, and needs no copy of itself.
export function sealed(sources) {
  const { files: judged, rule } = withScriptsWrittenIn(sources);
  const files = named(judged);
  const version = sha256(
    [...files.keys()]
      .filter((file) => file !== worker)
      .sort()
      .map((file) => `${file} ${sha256(files.get(file))}\n`)
      .join(''),
  ).slice(0, 16);
  const mark = `<meta name="brivano-build" content="${version}" />`;
  files.set(page, Buffer.from(`${files.get(page)}`.replace('</head>', `  ${mark}\n  </head>`)));
  const hashes = Object.fromEntries(
    [...files.keys()]
      .filter((file) => file !== worker && file !== page)
      .sort()
      .map((file) => [file, sha256(files.get(file))]),
  );
  const build = JSON.stringify({ version, hashes });
  files.set(worker, Buffer.from(`const build = ${build};\n\n${rule}\n${files.get(worker)}`));
  return files;
}

function write(files, bundle) {
  const partial = `${bundle}.partial`;
  fs.rmSync(partial, { recursive: true, force: true });
  for (const [file, content] of files) {
    fs.mkdirSync(path.dirname(path.join(partial, file)), { recursive: true });
    fs.writeFileSync(path.join(partial, file), content);
  }
  fs.rmSync(bundle, { recursive: true, force: true });
  fs.renameSync(partial, bundle);
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [wasm, assets, bundle] = process.argv.slice(2);
  write(sealed(gather(wasm, assets)), bundle);
}
