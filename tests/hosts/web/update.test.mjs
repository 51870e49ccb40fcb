// How the web app is stored and updated in Chromium, WebKit and Firefox, from a host filled one
// file at a time, from a host that adds to the page, and under a page that the browser kept as it
// was left. One engine plays at a time.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { until } from '../../support/child.mjs';
import { engines, phone, rebuilt, setUp } from './rig.mjs';

const worker = 'service-worker.js';
const scripts = ['main.js', 'canvas.js', 'popups.js', 'sound.js', 'files.js'];
const credits = 'assets/CREDITS.txt';
const nothingWrong = { errors: [], elsewhere: [] };
// What some hosts add to every page they serve.
const addLine = (page) => `${page}<!-- served by a host that says so -->\n`;

const isStored = (tab) => tab.evaluate(() => navigator.serviceWorker.controller !== null);
const stores = (tab) => tab.evaluate(async () => (await caches.keys()).length);

// Has the browser look for a new build, and tells whether it stored one that now waits.
async function storesUpdate(tab) {
  await tab.evaluate(async () => void (await (await navigator.serviceWorker.ready).update()));
  await until('the browser to be done with the new worker', () =>
    tab.evaluate(async () => (await navigator.serviceWorker.ready).installing === null),
  );
  return tab.evaluate(async () => (await navigator.serviceWorker.ready).waiting !== null);
}

// Each script adds at its top the letter of its build, as it runs.
const marked = (letter) => {
  const mark = `globalThis.builds = (globalThis.builds ?? '') + '${letter}';\n`;
  return Object.fromEntries(scripts.map((file) => [file, (text) => mark + text]));
};
const buildsRun = async (tab) => {
  await until('the scripts to run', () => tab.evaluate(() => globalThis.builds?.length >= 5));
  return tab.evaluate(() => globalThis.builds);
};

// Counts, across the tab's pages, each time that the browser shows again a page that was left.
function countShownAgain() {
  addEventListener('pageshow', ({ persisted }) => {
    if (persisted) sessionStorage.shownAgain = Number(sessionStorage.shownAgain ?? 0) + 1;
  });
}

function copy(folder, files) {
  for (const [file, content] of files) {
    fs.mkdirSync(path.dirname(path.join(folder, file)), { recursive: true });
    fs.writeFileSync(path.join(folder, file), content);
  }
}

describe('the web app, stored', () => {
  for (const engine of engines) {
    describe(engine.name, () => {
      const named = (what) => `${engine.name}: ${what}`;

      // A host filled one file at a time may have the new worker before the rest of its build.
      // WebKit may keep the old build's scripts by their addresses, beyond the worker's reach, and
      // run them under the new page, in one page opened and not in the next: so several are.
      test(
        named('a new build, its worker copied first, replaces the old one whole once all is there'),
        async (t) => {
          const { open, folder, stopServer, problems } = await setUp(t, engine, phone);
          copy(folder, rebuilt(marked('A')));
          const old = await open();
          await until('the app to be stored', () => isStored(old.tab));

          const newer = rebuilt({
            ...marked('B'),
            'index.html': (page) => page.replace('<title>Brivano', '<title>Newer'),
            [credits]: (text) => `${text}\nNewer\n`,
          });
          const last = [worker, 'index.html', credits];
          const rest = [...newer].filter(([file]) => !last.includes(file));
          const copyOf = (file) => copy(folder, [[file, newer.get(file)]]);
          copyOf(worker);
          assert.equal(await storesUpdate(old.tab), false, 'a build not all there is not stored');
          assert.equal(await stores(old.tab), 1, 'nothing of it is kept');
          await old.tab.reload();
          const oldPage = fs.readFileSync(path.join(folder, 'index.html'));
          copy(folder, rest);
          copyOf('index.html');
          assert.equal(await storesUpdate(old.tab), false, 'nor is one without an asset');
          // As if copied in another order: all but the page.
          copy(folder, [['index.html', oldPage]]);
          copyOf(credits);
          assert.equal(await storesUpdate(old.tab), false, 'nor is one without its page');
          copyOf('index.html');
          assert.equal(await storesUpdate(old.tab), true, 'it is stored once it is all there');
          await old.tab.reload();
          assert.deepEqual([await old.tab.title(), await buildsRun(old.tab)], ['Brivano', 'AAAAA']);
          await old.tab.close();
          await sleep(1000);

          for (let visit = 1; visit <= 4; ++visit) {
            const { tab } = await open();
            const shown = [await tab.title(), await buildsRun(tab)];
            assert.deepEqual(shown, ['Newer', 'BBBBB'], `visit ${visit}`);
            const asset = await tab.evaluate(async (file) => (await fetch(file)).text(), credits);
            assert.equal(asset, `${newer.get(credits)}`);
            await tab.close();
          }
          stopServer();
          const { tab, child } = await open();
          await child.tap('children');
          await child.waitFor('note');
          assert.equal(await stores(tab), 1);
          assert.deepEqual(await problems(), nothingWrong);
        },
      );

      // A browser may keep the page that was left and show it again on the way back, its scripts
      // running as they were. Meanwhile a newer build may have taken over and deleted the files of
      // the page's own. WebKit, the engine of every browser on an iPhone, does both. The first
      // page left came from the host, the second from the worker.
      test(named('a page shown again as it was left is wholly the build now stored'), async (t) => {
        const { open, folder, otherPage, problems } = await setUp(t, engine, phone, {
          initScripts: [countShownAgain],
          pageCache: true,
        });
        const buildOf = (name) =>
          rebuilt({
            ...marked(name),
            'index.html': (page) => page.replace('<title>Brivano', `<title>Brivano ${name}`),
            [credits]: (text) => `${text}\n${name}\n`,
          });
        let letter = 'A'; // of the build stored
        copy(folder, buildOf(letter));
        const { tab } = await open();
        await until('the app to be stored', () => isStored(tab));
        await buildsRun(tab);
        const storesNow = () => tab.evaluate(() => caches.keys());

        for (const [round, newer] of [...'BC'].entries()) {
          const before = await storesNow();
          copy(folder, buildOf(newer));
          assert.equal(await storesUpdate(tab), true);
          const [newerStore] = (await storesNow()).filter((store) => !before.includes(store));

          await tab.go(otherPage);
          let tookOver = false;
          for (const deadline = Date.now() + 10_000; !tookOver && Date.now() < deadline; ) {
            await sleep(100);
            tookOver = `${await storesNow()}` === newerStore;
          }
          await tab.back();
          await sleep(2000); // for a page shown again to start afresh
          const shown = [await tab.title(), await buildsRun(tab)];
          const asset = await tab.evaluate(async (file) => (await fetch(file)).text(), credits);
          shown.push(asset.trimEnd().split('\n').at(-1)); // the letter of its build
          const timesShownAgain = Number(await tab.evaluate(() => sessionStorage.shownAgain ?? 0));
          if (tookOver) letter = newer;
          t.diagnostic(`${letter} stored, the page shown again ${timesShownAgain} times: ${shown}`);
          if (engine.name === 'webkit') {
            assert.deepEqual([tookOver, timesShownAgain], [true, round + 1], 'kept, and replaced');
          }
          const whole = [`Brivano ${letter}`, letter.repeat(5), letter];
          assert.deepEqual(shown, whole, 'its title, the scripts that run, and an asset');
        }
        assert.deepEqual(await problems(), nothingWrong);
      });

      // Such a host's page never has the hash of the build's own.
      test(
        named('through a host that adds to the page, the app starts offline, and updates lightly'),
        async (t) => {
          const { open, folder, server, stopServer, problems } = await setUp(t, engine, phone, {
            host: addLine,
          });
          const first = await open();
          await until('the app to be stored', () => isStored(first.tab));

          // A build that cannot be stored yet is not downloaded whole at each look for it.
          const newer = rebuilt({
            'index.html': (page) => page.replace('<title>Brivano', '<title>Newer'),
          });
          const asked = [];
          server.on('request', ({ url }) => url.endsWith(worker) || asked.push(url));
          copy(folder, [[worker, newer.get(worker)]]);
          assert.equal(await storesUpdate(first.tab), false);
          assert.ok(asked.length < 10, `${asked.length} files asked for: ${asked.slice(0, 10)}`);
          await first.tab.close();
          stopServer();

          const { tab, child } = await open();
          assert.equal(await tab.title(), 'Brivano');
          await child.tap('children');
          await child.waitFor('note');
          assert.deepEqual(await problems(), nothingWrong);
        },
      );
    });
  }
});
