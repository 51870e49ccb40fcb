// Bakes the assets: node bake.mjs <art folder> <cache folder> <assets folder>
//
// A recipe is { file, ingredients, make }. What it makes is kept in the cache under a hash of its
// ingredients and of these scripts, so only what has changed is baked again.
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { pictureRecipes } from './pictures.mjs';
import { soundRecipes } from './sounds.mjs';
import { fetchSources } from './sources.mjs';

const [art, cache, assets] = process.argv.slice(2).map((folder) => path.resolve(folder));
const baked = path.join(cache, 'baked');

const discard = (file) => fs.rmSync(file, { recursive: true, force: true });

function write(file, content) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, content);
}

function hash(parts) {
  return parts.reduce((sum, part) => sum.update(part), createHash('sha256')).digest('hex');
}

function readWords() {
  const lines = fs.readFileSync(path.join(art, 'words.tsv'), 'utf8').trim().split('\n');
  const [columns, ...rows] = lines.map((line) => line.split('\t'));
  return rows.map((row) => Object.fromEntries(columns.map((column, i) => [column, row[i]])));
}

// The renderer is shown no font but ours, so the pictures are the same on every machine.
function useOnlyFont(font) {
  process.env.FONTCONFIG_FILE = path.join(cache, 'fonts.conf');
  write(
    process.env.FONTCONFIG_FILE,
    `<fontconfig><dir>${path.dirname(font)}</dir><cachedir>${cache}/fonts</cachedir></fontconfig>`,
  );
}

async function onAllCores(items, work) {
  const queue = items.values();
  const worker = async () => {
    for (const item of queue) await work(item);
  };
  await Promise.all(os.cpus().map(worker));
}

async function bakeInto(folder, recipes, salt) {
  fs.mkdirSync(baked, { recursive: true });
  const stale = new Set(fs.readdirSync(baked));
  let made = 0;
  await onAllCores(recipes, async ({ file, ingredients, make }) => {
    const key = hash([salt, file, ...ingredients]);
    const kept = path.join(baked, key);
    if (!stale.delete(key)) {
      const partial = `${kept}.partial`;
      write(partial, await make(partial));
      fs.renameSync(partial, kept);
      ++made;
    }
    write(path.join(folder, file), fs.readFileSync(kept));
  });
  for (const key of stale) discard(path.join(baked, key));
  console.log(`Baked ${made} of ${recipes.length} files`);
}

async function bake() {
  const sources = await fetchSources(path.join(cache, 'sources'));
  const font = sources.file('andika:Andika-Bold.ttf');
  useOnlyFont(font);

  const words = readWords();
  const letters = [...new Set(words.flatMap(({ word }) => [...word]))];
  const pantry = { art, sources, words, letters };
  const recipes = [...soundRecipes(pantry), ...(await pictureRecipes(pantry))];

  const here = path.dirname(fileURLToPath(import.meta.url));
  const scripts = fs.readdirSync(here).map((script) => path.join(here, script));
  const salt = hash([font, ...scripts].map((file) => fs.readFileSync(file)));

  // Put in place by one rename, so that an interrupted bake never passes for a finished one.
  const partial = `${assets}.partial`;
  discard(partial);
  await bakeInto(partial, recipes, salt);
  write(path.join(partial, 'fuente.ttf'), fs.readFileSync(font));
  write(path.join(partial, 'CREDITS.txt'), sources.credits());
  discard(`${assets}.old`);
  if (fs.existsSync(assets)) fs.renameSync(assets, `${assets}.old`);
  fs.renameSync(partial, assets);
  discard(`${assets}.old`);
}

bake().catch((error) => {
  console.error(`bake: ${error.message}`);
  process.exit(1);
});
