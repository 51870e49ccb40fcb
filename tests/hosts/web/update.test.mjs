// How the web app is stored and updated in Chromium, WebKit and Firefox, from a host filled one
// file at a time, from a host that adds to the page, and under a page that the browser kept as it
// was left. One engine plays at a time.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { until } from '../../support/child.mjs';
import { engines, phone, rebuilt, screenOn, setUp, test, unhashed } from './rig.mjs';

const worker = 'service-worker.js';
const scripts = ['main.js', 'canvas.js', 'popups.js', 'sound.js', 'files.js'];
const credits = 'assets/CREDITS.txt';
const wrongAsset = 'assets/sonidoprograma/error.mp3';
const nothingWrong = { errors: [], elsewhere: [] };
// What some hosts add to every page they serve.
const addLine = (page) => `${page}<!-- served by a host that says so -->\n`;

// A host that writes the page's markup its own way, without changing what it means, and that
// leaves a comment of an older build's page above it.
const rewriteMarkup = (page) =>
  page.replace(
    /<meta name="brivano-build" content="(\w+)" \/>/,
    (_, version) =>
      `<!-- <meta name="brivano-build" content="0123456789abcdef"> -->\n` +
      `<META\n      CONTENT=${version} NAME='brivano-build'>`,
  );

const kB = (bytes) => Math.round(bytes / 1000);
// The bytes of some files of a folder, or of all.
const sizeOf = (folder, files = fs.readdirSync(folder, { recursive: true })) =>
  files
    .map((file) => fs.statSync(path.join(folder, file)))
    .reduce((sum, stat) => sum + (stat.isFile() ? stat.size : 0), 0);

// What the host is asked for, by address under the app's folder. `quiet()` waits until the host
// has had nothing to answer for a while, as when the worker is done.
function watch(server) {
  const host = { asked: [] };
  let [answering, lastAnswer] = [0, Date.now()];
  server.on('request', (request, response) => {
    host.asked.push(decodeURIComponent(request.url.replace(/^\/app\/|\?.*$/g, '')) || './');
    ++answering;
    response.on('close', () => (--answering, (lastAnswer = Date.now())));
  });
  host.quiet = async () => {
    await until('the worker to be asked for', () => host.asked.includes(worker));
    await until('the host to be quiet', () => answering === 0 && Date.now() - lastAnswer > 3500);
  };
  return host;
}

// What a visit asks the host for, and how many bytes it sent: the page's own start, and what the
// worker asks on top. The page alone is seen with the worker hidden.
async function visit(open, { host, sent, folder, problems }, { withoutWorker = false } = {}) {
  const hidden = path.join(folder, `${worker}.hidden`);
  if (withoutWorker) fs.renameSync(path.join(folder, worker), hidden);
  const [bytes, asked] = [sent(), host.asked.length];
  const { tab } = await open();
  await host.quiet();
  const stored = await isStored(tab);
  await tab.close();
  if (withoutWorker) {
    fs.renameSync(hidden, path.join(folder, worker));
    (await problems()).errors.length = 0; // the browser tells that it found no worker
  }
  return { stored, bytes: sent() - bytes, asked: host.asked.slice(asked) };
}

// The addresses asked for more often than `usual`, each as often as that.
function beyond(usual, asked) {
  const count = (addresses) =>
    addresses.reduce((counts, file) => counts.set(file, (counts.get(file) ?? 0) + 1), new Map());
  const [more, expected] = [count(asked), count(usual)];
  return [...more].flatMap(([file, n]) => {
    return Array(Math.max(0, n - (expected.get(file) ?? 0))).fill(file);
  });
}

// What the browser stores for the app: the bytes of each file, by address.
const storedFiles = (tab) =>
  tab.evaluate(async () => {
    const files = {};
    for (const name of await caches.keys()) {
      const store = await caches.open(name);
      for (const request of await store.keys()) {
        files[request.url] = (await (await store.match(request)).arrayBuffer()).byteLength;
      }
    }
    return files;
  });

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

// The page may start afresh as it is asked something, as the app does once a newer build has taken
// over from the worker that served it. Chromium then tells that the page asked went away; asked
// again, the question goes to the page that follows. A page that starts afresh again and again
// still fails.
const askingAgain = (tab) => ({
  ...tab,
  async evaluate(code, arg) {
    for (let tries = 1; ; ++tries) {
      try {
        return await tab.evaluate(code, arg);
      } catch (failure) {
        if (tries === 3 || !/Execution context was destroyed/.test(failure.message)) throw failure;
      }
    }
  },
});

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

// A worker of a scope of its own that, as it installs, notes what it finds in its store, stores a
// file that it makes and one that it fetches, and fails if it is the first.
function trialWorker() {
  /* global registration */
  const attempt = new URL(location).searchParams.get('attempt');
  const at = (name) => new URL(name, registration.scope).href;
  async function install() {
    const store = await caches.open('trial');
    const found = (await store.keys()).map(({ url }) => url.slice(registration.scope.length));
    await (await caches.open('found')).put(at(attempt), new Response(JSON.stringify(found.sort())));
    await store.put(at(`made-${attempt}`), new Response(attempt));
    await store.put(at(`fetched-${attempt}`), await fetch('../assets/CREDITS.txt'));
    if (attempt === '1') throw new Error('the first attempt fails');
  }
  addEventListener('install', (event) => event.waitUntil(install()));
}

// Registers the trial worker of an attempt, and tells how its install ended.
const tryInstall = (tab, attempt) =>
  tab.evaluate(async (attempt) => {
    const script = `trial/worker.js?attempt=${attempt}`;
    const registration = await navigator.serviceWorker.register(script, { scope: 'trial/' });
    const worker = registration.installing;
    while (['parsed', 'installing'].includes(worker.state)) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    return worker.state === 'redundant' ? 'failed' : 'installed';
  }, attempt);

// What the trial store holds now, and what the worker of an attempt found in it.
const trialStored = (tab) =>
  tab.evaluate(async () => {
    const scope = new URL('trial/', location).href;
    const keys = await (await caches.open('trial')).keys();
    return keys.map(({ url }) => url.slice(scope.length)).sort();
  });
const trialFound = (tab, attempt) =>
  tab.evaluate(async (attempt) => {
    const found = await (await caches.open('found')).match(`trial/${attempt}`);
    return found && JSON.parse(await found.text());
  }, attempt);

// With the host gone, the app opens from what the browser stored and a child starts a lesson in
// it, with nothing asked for outside the app, and no error told but for `errorsAtMost`. `check`
// looks at what else the page shows, once in the lesson.
async function startsOffline({ open, stopServer, problems }, { check, errorsAtMost = 0 } = {}) {
  stopServer();
  const { tab, child } = await open();
  await child.tap('children');
  await child.waitFor('note');
  await check?.(tab);
  const { errors, elsewhere } = await problems();
  assert.deepEqual(elsewhere, []);
  assert.ok(errors.length <= errorsAtMost, `errors: ${errors.join('\n')}`);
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

      // An attempt goes on from what the one before it stored, which is of no use if the browser
      // drops what an install stored once the install fails. The page itself and a worker that
      // is installed store elsewhere in the app than this worker.
      test(
        named('a failed install’s store stays, after a reload, a restart, and for the next worker'),
        async (t) => {
          const { open, folder, restart } = await setUp(t, engine, phone, { keepsProfile: true });
          copy(folder, [['trial/worker.js', `(${trialWorker})();`]]);
          let { tab } = await open();
          assert.equal(await tryInstall(tab, 1), 'failed');
          const kept = { 'at once': await trialStored(tab) };
          await tab.reload();
          kept['after a reload'] = await trialStored(tab);
          await restart();
          ({ tab } = await open());
          kept['after a restart'] = await trialStored(tab);
          assert.equal(await tryInstall(tab, 2), 'installed');
          kept['to the next worker'] = await trialFound(tab, 2);
          const first = ['fetched-1', 'made-1'];
          assert.deepEqual(kept, {
            'at once': first,
            'after a reload': first,
            'after a restart': first,
            'to the next worker': first,
          });
        },
      );

      // A host filled one file at a time may have the new worker before the rest of its build.
      // WebKit may keep the old build's scripts by their addresses, beyond the worker's reach, and
      // run them under the new page, in one page opened and not in the next: so several are.
      test(
        named('a new build, its worker copied first, replaces the old one whole once all is there'),
        async (t) => {
          // Kept on disk, as a parent's browser keeps it: a store kept in memory only may let go
          // of what an attempt that failed had put in it, and the attempt after it then fails too.
          const { open, folder, stopServer, problems } = await setUp(t, engine, phone, {
            keepsProfile: true,
          });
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
          const oldCredits = fs.readFileSync(path.join(folder, credits));
          copy(folder, rest);
          copyOf(credits);
          assert.equal(await storesUpdate(old.tab), false, 'nor is one without its page');
          // As if copied in another order: all but an asset. What was checked is kept, so the
          // page is no longer the one file lacking.
          copy(folder, [[credits, oldCredits]]);
          copyOf('index.html');
          assert.equal(await storesUpdate(old.tab), false, 'nor is one without an asset');
          copyOf(credits);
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
          await startsOffline(
            { open, stopServer, problems },
            { check: async (tab) => assert.equal(await stores(tab), 1) },
          );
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
          for (const deadline = Date.now() + 10_000; !tookOver && Date.now() < deadline;) {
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
          // WebKit's automation browser keeps the stores in memory only, and then lets go of what
          // a failed attempt copied in, as a device that keeps them on disk does not.
          const keepsProfile = engine.name === 'webkit';
          const rig = await setUp(t, engine, phone, { host: addLine, keepsProfile });
          const { open, folder, server, sent, stopServer, problems } = rig;
          const first = await open();
          await until('the app to be stored', () => isStored(first.tab));

          // A build that cannot be stored yet is not downloaded whole at each look for it.
          const newer = rebuilt({
            'index.html': (page) => page.replace('<title>Brivano', '<title>Newer'),
          });
          const asked = [];
          server.on(
            'request',
            ({ url }) => url.replace(/\?.*/, '').endsWith(worker) || asked.push(url),
          );
          copy(folder, [[worker, newer.get(worker)]]);
          assert.equal(await storesUpdate(first.tab), false);
          assert.ok(asked.length < 10, `${asked.length} files asked for: ${asked.slice(0, 10)}`);
          // Once all of it is there, what it has unchanged is copied from the store in use.
          copy(folder, [['index.html', newer.get('index.html')]]);
          const before = sent();
          assert.equal(await storesUpdate(first.tab), true);
          t.diagnostic(`an update of the page alone: ${kB(sent() - before)} kB`);
          assert.ok(sent() - before <= 1000e3, `${kB(sent() - before)} kB`);
          await first.tab.close();
          await startsOffline(
            { open, stopServer, problems },
            { check: async (tab) => assert.equal(await tab.title(), 'Newer') },
          );
        },
      );

      test(
        named('a page whose markup a host rewrites is stored, and starts offline'),
        async (t) => {
          const { open, stopServer, problems } = await setUp(t, engine, phone, {
            host: rewriteMarkup,
          });
          const first = await open();
          await until('the app to be stored', () => isStored(first.tab));
          await first.tab.close();
          await startsOffline({ open, stopServer, problems });
        },
      );

      test(
        named('one asset not the build’s own is all that later visits ask for, till it is mended'),
        async (t) => {
          const rig = await setUp(t, engine, phone, { keepsProfile: true });
          const { open, folder, server } = rig;
          const host = watch(server);
          const sound = path.join(folder, wrongAsset);
          const right = fs.readFileSync(sound);
          fs.writeFileSync(sound, Buffer.concat([right, Buffer.from([0])]));
          const alone = await visit(open, { ...rig, host }, { withoutWorker: true });
          t.diagnostic(`the page alone: ${kB(alone.bytes)} kB`);
          const butTheWorker = (asked) => asked.filter((file) => file !== worker);
          // Each visit tells it, once.
          const toldOnce = async (n) => {
            const { errors } = await rig.problems();
            const told = `Brivano cannot go on: the host lacks ${wrongAsset}`;
            assert.deepEqual(
              errors.map((error) => error.startsWith(told)),
              [true],
              `visit ${n}`,
            );
            errors.length = 0;
          };
          const first = await visit(open, { ...rig, host });
          assert.equal(first.stored, false);
          await toldOnce(1);
          t.diagnostic(`first visit: ${kB(first.bytes)} kB`);
          // An attempt ends at the file refused, and what its other downloads had under way then
          // may be left for the next: each visit asks for the asset and at most those again.
          const fetchesAtOnce = 4;
          const leftOver = (asked) => {
            const more = beyond(butTheWorker(alone.asked), butTheWorker(asked));
            assert.ok(more.includes(wrongAsset) && more.length <= fetchesAtOnce, `${more}`);
            return more;
          };
          for (let n = 2; n <= 4; ++n) {
            const { stored, bytes, asked } = await visit(open, { ...rig, host });
            t.diagnostic(`visit ${n}: ${kB(bytes)} kB`);
            assert.equal(stored, false);
            const more = leftOver(asked);
            // Beside what the page asks for: the worker, which WebKit asks for twice a visit while
            // none is installed, and those assets, with room for the lines that head each answer.
            const onTop = sizeOf(folder, [worker, worker, ...more]) + 2000 * more.length;
            assert.ok(bytes < alone.bytes + onTop, `visit ${n}: ${kB(bytes)} kB`);
            await toldOnce(n);
          }

          fs.writeFileSync(sound, right);
          const mended = await visit(open, { ...rig, host });
          t.diagnostic(`the visit once it is mended: ${kB(mended.bytes)} kB`);
          leftOver(mended.asked);
          await startsOffline(rig);
        },
      );

      // A weak network may lose the connection once, or again each time that so much has come.
      // Each visit costs what the page asks for itself, and each loss the files under way.
      for (const [lost, repeats, visitsAtMost, costAtMost] of [
        ['once', false, 3, 1.15],
        ['every 4 MB', true, 6, 1.15],
      ]) {
        test(
          named(`an install cut by a connection lost ${lost} goes on from what it had`),
          async (t) => {
            const rig = await setUp(t, engine, phone, { keepsProfile: true });
            const { open, folder, server, sent, breakOffAfter } = rig;
            const host = watch(server);
            const alone = await visit(open, { ...rig, host }, { withoutWorker: true });
            t.diagnostic(`the page alone: ${kB(alone.bytes)} kB`);
            const before = sent();
            const every = repeats ? 4e6 : 6e6;
            breakOffAfter(every, { again: repeats });
            const { tab } = await open();
            let visits = 1;
            for (; ; ++visits) {
              await host.quiet();
              if (await isStored(tab)) break;
              assert.ok(visits < visitsAtMost, `stored by visit ${visitsAtMost}`);
              await tab.reload();
            }
            breakOffAfter(Infinity);
            const [bytes, build] = [sent() - before, sizeOf(folder)];
            // Each visit's page asks for its start, and the worker for each file of the build
            // once, but those that were on their way when a connection was lost.
            const files = fs.readdirSync(folder, { recursive: true }).filter((file) => {
              return file !== worker && fs.statSync(path.join(folder, file)).isFile();
            });
            const once = [...Array(visits).fill(alone.asked).flat(), './', ...files];
            const again = beyond(once, host.asked.slice(alone.asked.length));
            const ratio = (bytes / build).toFixed(3);
            t.diagnostic(`${kB(bytes)} kB for a ${kB(build)} kB build: ${ratio} x`);
            t.diagnostic(`${visits} visits; asked again: ${again.join(' ')}`);
            const losses = Math.ceil(bytes / every);
            assert.ok(again.length <= 6 * losses, `asked again: ${again}`);
            assert.ok(bytes < costAtMost * build, `${kB(bytes)} kB for a ${kB(build)} kB build`);
            await tab.close();
            // The page may have told the console of each connection lost under it.
            await startsOffline(rig, { errorsAtMost: losses });
          },
        );
      }

      // A phone on a data plan pays for each byte, and a slow link has only minutes. The two
      // devices draw the densest pictures upright, and less dense ones turned, which they draw
      // from the denser.
      test(
        named('a first visit stores each picture once, and plays from it without the host'),
        async (t) => {
          for (const [name, device] of [
            ['phone', phone],
            ['tablet', { width: 820, height: 1180, scale: 2 }],
          ]) {
            const { open, sent, stopServer, problems } = await setUp(t, engine, device);
            const { tab } = await open();
            await until('the app to be stored', () => isStored(tab));
            const files = await storedFiles(tab);
            const bytes = Object.values(files).reduce((sum, size) => sum + size, 0);
            t.diagnostic(`${name}: ${kB(bytes)} kB stored, ${kB(sent())} kB sent`);
            assert.ok(bytes <= 6000e3, `${name}: ${kB(bytes)} kB stored`);
            const pictureOf = (address) => address.replace(/@2x(~ipad)?(?=\.\w+$)/, '');
            const pictures = Object.keys(files).filter((address) => /\.(png|jpg)$/.test(address));
            assert.equal(new Set(pictures.map(pictureOf)).size, pictures.length, name);

            stopServer();
            await tab.reload();
            const upright = [device.width, device.height];
            const onItsSide = [device.height, device.width];
            const { device: screen, child } = screenOn(tab, upright);
            await child.tap('nursery');
            if (engine.name === 'webkit') {
              await child.spellWord(); // its window cannot be turned here
            } else {
              await child.waitFor('note');
              await sleep(200); // for the last of a slide
              await screen.press(190, 37 + screen.origin[1]); // home
              await screen.release(190, 37 + screen.origin[1]);
              await child.waitFor('nursery');
              await tab.turn(...onItsSide);
              await sleep(500); // for the page to follow
              await screenOn(tab, onItsSide, upright).child.tap('nursery');
              await screenOn(tab, onItsSide).child.spellWord();
            }
            assert.deepEqual(await problems(), nothingWrong, name);
          }
        },
      );

      // Firefox forgets a worker that waits when it is ended, and then installs it again.
      test(named('a new build stored while the old one runs is not fetched again'), async (t) => {
        const keepsProfile = engine.name !== 'webkit';
        const rig = await setUp(t, engine, phone, { keepsProfile });
        const { open, folder, server, sent, restart } = rig;
        const host = watch(server);
        copy(folder, rebuilt(marked('A')));
        const alone = await visit(open, { ...rig, host }, { withoutWorker: true });
        const old = await open();
        await until('the app to be stored', () => isStored(old.tab));
        copy(folder, rebuilt(marked('B')));
        assert.equal(await storesUpdate(old.tab), true);
        const before = sent();
        if (keepsProfile) {
          await restart();
        } else {
          await old.tab.close();
        }
        const asked = host.asked.length;
        // Opened while the new build waits, the page may start afresh under it.
        const tab = askingAgain((await open()).tab);
        const shown = await buildsRun(tab);
        assert.match(shown, /^(AAAAA|BBBBB)$/);
        // The browser looks for a new build as the page is opened, at a time of its choosing.
        await storesUpdate(tab);
        await host.quiet();
        const after = keepsProfile ? 'a restart' : 'closing the old page';
        const bytes = sent() - before;
        // By their names in the sources, as the page alone was seen with the old build's.
        const since = host.asked.slice(asked).filter((file) => file !== worker);
        const fromHost = beyond(alone.asked.map(unhashed), since.map(unhashed));
        t.diagnostic(`the first visit after ${after}: ${kB(bytes)} kB; it ran ${shown}`);
        t.diagnostic(`beyond what the page alone asks for: ${fromHost}`);
        // A browser may show the page before it has read what its workers have stored, and then
        // the page asks for its start itself, but the worker asks for nothing again.
        assert.deepEqual(fromHost, []);
        assert.ok(bytes < alone.bytes + 2 * sizeOf(folder, [worker]), `${kB(bytes)} kB`);
        await tab.close();
        await startsOffline(rig);
      });
    });
  }
});
