// How the bundle names and versions a build, on a small build of its own: a page, a module, three
// scripts that lead one to the next, the judge of the host's answers and the keeper of what the
// page shows, a worker, a manifest and an asset.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { sealed, unhashed } from '../../../src/hosts/web/bundle.mjs';

const page = `<!doctype html>
<html>
  <head>
    <link rel="modulepreload" href="main.js" />
    <link rel="modulepreload" href="canvas.js" />
    <link rel="modulepreload" href="files.js" />
    <script src="judge.js"></script>
    <script src="keeper.js"></script>
    <script type="module" src="main.js"></script>
  </head>
</html>
`;
const sources = {
  'index.html': page,
  'main.js': "import { draw } from './canvas.js';\nfetch('brivano.wasm');\n",
  'canvas.js': "import { fetchWhole } from './files.js';\nexport const draw = () => 1;\n",
  'files.js': 'export const fetchWhole = (address) => fetch(address);\n',
  'brivano.wasm': '\0asm\x01\0\0\0',
  'judge.js': 'const judge = (address, answer) => answer;\n',
  'keeper.js': "const keeper = { module: fetch('brivano.wasm') };\n",
  'service-worker.js': "addEventListener('fetch', () => {});\n",
  'manifest.json': '{ "name": "Brivano" }\n',
  'assets/CREDITS.txt': 'Letters: Andika\n',
};

// The build as served, from the sources with one file changed.
function build(changed = {}) {
  const files = Object.entries({ ...sources, ...changed });
  return sealed(new Map(files.map(([file, text]) => [file, Buffer.from(text)])));
}

// As the worker and the page each carry it.
function versionOf(files) {
  const worker = `${files.get('service-worker.js')}`;
  const { version } = JSON.parse(worker.match(/^const build = (.*);$/m)[1]);
  const marks = `${files.get('index.html')}`.match(/name="brivano-build" content="(\w+)"/g);
  assert.deepEqual(marks, [`name="brivano-build" content="${version}"`]);
  return version;
}

const changes = {
  'a script that the first imports': {
    'canvas.js': "import './files.js';\nexport const draw = 2;\n",
  },
  'a script two imports away': { 'files.js': 'export const fetchWhole = fetch;\n' },
  'the module': { 'brivano.wasm': '\0asm\x01\0\0\0\x02' },
  'the first script': {
    'main.js': "import { draw } from './canvas.js';\nfetch('./brivano.wasm');\n",
  },
};

describe('a sealed build', () => {
  // A browser may keep a script by its address and run it under another build's page, so one
  // address must never have two contents.
  test(
    'shares no name with a build that differs in one file of the start',
    { timeout: 30_000 },
    () => {
      const old = build();
      for (const [what, change] of Object.entries(changes)) {
        const newer = build(change);
        const [changed] = Object.keys(change);
        const renamed = [...newer.keys()].filter((file) => unhashed(file) !== file);
        assert.equal(renamed.length, 4, what);
        for (const file of renamed.filter((file) => old.has(file))) {
          assert.ok(old.get(file).equals(newer.get(file)), `${what}: ${file} has two contents`);
        }
        assert.ok(!renamed.some((file) => unhashed(file) === changed && old.has(file)), what);
      }
    },
  );

  // The version names the browser's store. One that stayed while any file changed would have the
  // new worker install into the store in use, and a failed install delete it.
  test(
    'has a new version whenever any of its files but the worker changes',
    { timeout: 30_000 },
    () => {
      const version = versionOf(build());
      const more = {
        'an asset': { 'assets/CREDITS.txt': 'Letters: Andika\nSounds: our own\n' },
        'the manifest': { 'manifest.json': '{ "name": "Brivano", "display": "standalone" }\n' },
        'the page': { 'index.html': page.replace('<html>', '<html lang="es">') },
        'the judge': { 'judge.js': 'const judge = async (address, answer) => answer;\n' },
        'the keeper': { 'keeper.js': "const keeper = { module: fetch('./brivano.wasm') };\n" },
      };
      for (const [what, change] of Object.entries({ ...changes, ...more })) {
        assert.notEqual(versionOf(build(change)), version, what);
      }
      assert.equal(versionOf(build()), version, 'the same sources seal to the same version');
    },
  );
});
