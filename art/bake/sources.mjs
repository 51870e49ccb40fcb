// Other people's work: fetched from its packages into the cache, and never installed.
import fs from 'node:fs';
import path from 'node:path';
import { run } from './tools.mjs';

const packages = {
  noto: {
    npm: '@iconify-json/noto@1.2.9',
    root: 'package',
    credit: 'Illustrations: Noto Emoji, by Google Inc. Apache-2.0.',
  },
  stamps: {
    debian: 'tuxpaint-stamps-default',
    root: 'usr/share/tuxpaint/stamps',
    credit: 'Spoken words and sounds: Tux Paint stamps, by Bill Kendrick and contributors. GPL-2.',
  },
  klettres: {
    debian: 'klettres-data',
    root: 'usr/share/klettres',
    credit: 'Spoken letters: KLettres, by Anne-Marie Mahfouf and contributors. GPL-2 or later.',
  },
  scratch: {
    debian: 'scratch',
    root: 'usr/share/scratch/Media/Sounds',
    credit: 'Sounds: Scratch, by the Massachusetts Institute of Technology. CC-BY-SA-3.0.',
  },
  andika: {
    debian: 'fonts-sil-andika',
    root: 'usr/share/fonts/truetype/andika',
    credit: 'Typeface: Andika, by SIL International. OFL-1.1.',
  },
};

const nameOf = ({ npm, debian }) => npm ?? debian;

// Unpacked beside its place and then renamed, so that a folder which exists is complete.
async function download(source, folder) {
  const partial = `${folder}.partial`;
  fs.rmSync(partial, { recursive: true, force: true });
  fs.mkdirSync(partial, { recursive: true });
  console.log(`Fetching ${nameOf(source)}`);
  const here = { cwd: partial };
  if (source.npm) await run('npm', ['pack', '--ignore-scripts', source.npm], here);
  else await run('apt-get', ['download', source.debian], here);
  const [archive] = fs.readdirSync(partial);
  if (source.npm) await run('tar', ['-xzf', archive], here);
  else await run('dpkg-deb', ['-x', archive, '.'], here);
  fs.rmSync(path.join(partial, archive));
  fs.renameSync(partial, folder);
}

export async function fetchSources(cache) {
  const folderOf = (source) => path.join(cache, nameOf(source).replace('/', '-'));
  const absent = Object.values(packages).filter((source) => !fs.existsSync(folderOf(source)));
  await Promise.all(absent.map((source) => download(source, folderOf(source))));

  // From "package:file" to the file's place in the cache.
  function file(reference) {
    const [name, inside] = reference.split(':');
    const source = packages[name];
    const found = source && path.join(folderOf(source), source.root, inside);
    if (!found || !fs.existsSync(found)) throw new Error(`missing source ${reference}`);
    return found;
  }

  const { icons, width, height } = JSON.parse(fs.readFileSync(file('noto:icons.json')));
  function illustration(name) {
    if (!icons[name]) throw new Error(`missing source noto:${name}`);
    return { width, height, ...icons[name] };
  }

  // Each Debian package brings the full text of its terms.
  function credits() {
    const all = Object.values(packages);
    const terms = all
      .filter(({ debian }) => debian)
      .map((source) => {
        const notice = path.join(folderOf(source), 'usr/share/doc', source.debian, 'copyright');
        return `\n==== ${source.debian} ====\n\n${fs.readFileSync(notice)}`;
      });
    return [
      'Brivano is made with the work of others. Their recordings were trimmed and levelled,',
      'and their illustrations placed in our own scenes.\n',
      ...all.map((source) => `${source.credit} (${nameOf(source)})`),
      '\nApache-2.0: https://www.apache.org/licenses/LICENSE-2.0',
      ...terms,
    ].join('\n');
  }

  return { file, illustration, credits };
}
