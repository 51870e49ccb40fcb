// What the page tells the parent, and when it covers the app, as the host answers one way or
// another: the keeper and the judge as the page runs them, on a clock and a host of the test's own.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import { describe, test } from 'node:test';
import vm from 'node:vm';

const read = (file) =>
  fs.readFileSync(new URL(`../../../src/hosts/web/page/${file}`, import.meta.url));
const scripts = `${read('judge.js')}\n${read('keeper.js')}\nkeeper`;
// The page's first script, which marks a page cut short.
const [, guard] = `${read('index.html')}`.match(/<script>([^]*?)<\/script>/);
const scope = 'https://host.example/app/';
const hashed = (name, content) => {
  const hash = createHash('sha256').update(content).digest('hex').slice(0, 12);
  return name.replace(/\.\w+$/, (extension) => `.${hash}${extension}`);
};
const start = ['main', 'canvas', 'files'].map((name) => {
  const content = `export const ${name} = 1;\n`;
  return { address: hashed(`${name}.js`, content), content };
});
const module = { address: 'brivano.wasm', content: '\0asm' };

// Answers that a host gives: each a function of the request's signal, to a promise of a response.
const js = { 'content-type': 'text/javascript' };
const whole =
  ({ content }) =>
  () =>
    Promise.resolve(new Response(content, { headers: js }));
const missing = () => Promise.resolve(new Response('', { status: 404 }));
const trouble = () => Promise.resolve(new Response('', { status: 503 }));
const stranger = () =>
  Promise.resolve(new Response('<form>Room</form>', { headers: { 'content-type': 'text/html' } }));
const unreachable = () => Promise.reject(new TypeError('Failed to fetch'));
const held = (signal) =>
  new Promise((_, reject) => signal?.addEventListener('abort', () => reject(signal.reason)));

// A page with its own clock, host and session: `tick(ms)` moves time on, running what falls due.
function pageOf({ session = new Map(), answers = {}, workers, storage } = {}) {
  const page = { now: 0, timers: [], reloads: 0, asked: [], errors: [], posted: [], covers: [] };
  page.answers = { [module.address]: whole(module), ...answers };
  for (const script of start) page.answers[script.address] ??= whole(script);
  const classes = new Set();
  const listeners = {};
  const documentListeners = {};
  const later = (repeat) => (run, milliseconds) => {
    page.timers.push({ at: page.now + milliseconds, run, repeat: repeat && milliseconds });
  };
  const context = vm.createContext({
    ...{ Response, TextDecoder, TransformStream, Blob, URL, AbortController, crypto, Promise },
    MessageChannel,
    // What the browser notes of each file that it fetched, or gave up.
    PerformanceObserver: class {
      constructor(observe) {
        page.noted = (...entries) => observe({ getEntries: () => entries });
      }
      observe() {}
    },
    location: {
      href: scope,
      pathname: new URL(scope).pathname,
      toString: () => scope,
      reload: () => ++page.reloads,
    },
    performance: { now: () => page.now },
    setTimeout: later(false),
    setInterval: later(true),
    console: { error: (message) => page.errors.push(message) },
    sessionStorage: storage ?? {
      getItem: (key) => session.get(key) ?? null,
      setItem: (key, value) => session.set(key, value),
      removeItem: (key) => session.delete(key),
    },
    navigator: { serviceWorker: workers },
    // The worker's side of the channel.
    BroadcastChannel: class {
      addEventListener(type, listener) {
        page.heardFromWorker = () => listener({ data: { heard: true } });
        page.fromWorker = (data) => listener({ data });
      }
      postMessage(message) {
        page.posted.push(message.isAsking);
      }
    },
    document: {
      documentElement: {
        classList: {
          add: (name) => classes.add(name),
          toggle: (name, isOn) => (isOn ? classes.add(name) : classes.delete(name)),
        },
      },
      querySelectorAll: () => start.map(({ address }) => ({ href: scope + address })),
      querySelector: (selector) =>
        ({
          'meta[name=brivano-build]': { content: page.build },
          'script[type=module]': page.isCutShort ? null : {},
        })[selector] ?? null,
      addEventListener: (type, listener) => (documentListeners[type] = listener),
    },
    addEventListener: (type, listener) => (listeners[type] = listener),
    removeEventListener: (type) => delete listeners[type],
    fetch(address, { signal } = {}) {
      const file = `${address}`.replace(scope, '');
      page.asked.push(file);
      return (page.answers[file] ?? missing)(signal);
    },
  });
  page.build = 'b1';
  vm.runInContext(guard, context);
  page.keeper = vm.runInContext(scripts, context);
  page.judge = vm.runInContext('judge', context);
  page.keeper.onCover((isCovered) => page.covers.push(isCovered));
  // What the parent is told now: 'damaged', what the page waits for, or nothing.
  page.shown = () =>
    classes.has('damaged')
      ? 'damaged'
      : classes.has('waiting')
        ? [...classes].find((name) => name !== 'waiting')
        : undefined;
  // Hashing goes on outside the page's clock.
  page.settle = () => new Promise((resolve) => setTimeout(resolve, 5));
  page.tick = async (milliseconds) => {
    const end = page.now + milliseconds;
    for (;;) {
      await page.settle();
      const due = page.timers.filter(({ at }) => at <= end).sort((a, b) => a.at - b.at)[0];
      if (!due) break;
      page.now = due.at;
      page.timers.splice(page.timers.indexOf(due), 1);
      if (due.repeat) page.timers.push({ ...due, at: due.at + due.repeat });
      due.run();
    }
    page.now = end;
    await page.settle();
  };
  page.failStart = () => listeners.error?.();
  page.parsed = () => listeners.DOMContentLoaded();
  // main.js has been read, whole or cut short.
  page.loaded = () => documentListeners.load?.({ target: { type: 'module' } });
  // The module and the scripts have come, and the app plays.
  page.play = async () => {
    await page.tick(0);
    page.keeper.takeOver();
    page.keeper.playing();
    await page.tick(0);
  };
  return page;
}

describe('the keeper of what the page shows', { timeout: 60000 }, () => {
  test('tells the most telling of what the app waits for, while any request waits for it', async () => {
    const page = pageOf();
    await page.play();
    const files = ['assets/a.png', 'assets/b.png', 'assets/c.png'];
    page.keeper.awaits(files);
    Object.assign(page.answers, {
      'assets/a.png': unreachable,
      'assets/b.png': unreachable,
      'assets/c.png': stranger,
    });
    for (const file of files) page.keeper.ask(file);
    await page.tick(100);
    assert.equal(page.shown(), 'stranger');
    // One request at a time finds out whether the host is well again, so each is asked again
    // within a few rounds of the gate.
    page.answers['assets/c.png'] = whole({ content: 'c' });
    await page.tick(20000);
    assert.equal(page.shown(), 'unreachable');
    page.answers['assets/a.png'] = whole({ content: 'a' });
    await page.tick(20000);
    assert.equal(page.shown(), 'unreachable', 'one more still waits');
    page.answers['assets/b.png'] = whole({ content: 'b' });
    for (let waited = 0; waited < 20000 && page.shown() === 'unreachable'; waited += 500) {
      await page.tick(500);
    }
    assert.equal(page.shown(), undefined);
    assert.deepEqual(page.covers, [true, false]);
  });

  test('covers the app only for a file that its screen shows now and lacks', async () => {
    const page = pageOf({ answers: { 'assets/picture.jpg': unreachable } });
    await page.play();
    page.keeper.ask('assets/picture.jpg');
    await page.tick(5000);
    assert.deepEqual([page.shown(), page.keeper.isCovered], [undefined, false]);
    page.keeper.awaits(['assets/picture.jpg']);
    assert.deepEqual([page.shown(), page.keeper.isCovered], ['unreachable', true]);
    page.keeper.awaits([]);
    assert.deepEqual([page.shown(), page.covers], [undefined, [true, false]]);
  });

  test('before the app has started, whatever waits is told', async () => {
    const page = pageOf({ answers: { [module.address]: trouble } });
    await page.tick(100);
    assert.equal(page.shown(), 'trouble');
    page.answers[module.address] = whole(module);
    await page.tick(2000);
    assert.equal(page.shown(), undefined);
    assert.equal((await page.keeper.module).verdict, 'whole');
  });

  test('tells that the host does not answer only once it has sent nothing for 10 s', async () => {
    const cases = [
      // [what, the module's answer, heard every so many ms from elsewhere, told after 12 s]
      ['the module held', held, undefined, 'unanswered'],
      ['the module held while the worker hears', held, 2000, undefined],
      ['the module trickling in', 'trickle', undefined, undefined],
    ];
    for (const [what, answer, heardEvery, told] of cases) {
      const page = pageOf();
      if (answer === 'trickle') {
        page.answers[module.address] = () => {
          let parts = 0;
          const body = new ReadableStream({
            pull: (stream) =>
              new Promise((resolve) =>
                page.timers.push({
                  at: page.now + 3000,
                  run: () => (
                    ++parts < 10 ? stream.enqueue(new Uint8Array(1)) : stream.close(),
                    resolve()
                  ),
                }),
              ),
          });
          return Promise.resolve(new Response(body));
        };
      } else {
        page.answers[module.address] = answer;
      }
      page.keeper.module.catch(() => {});
      if (heardEvery) {
        for (let at = heardEvery; at < 12000; at += heardEvery) {
          page.timers.push({ at, run: () => page.heardFromWorker() });
        }
      }
      await page.tick(9000);
      assert.equal(page.shown(), undefined, `${what}, at 9 s`);
      await page.tick(3000);
      assert.equal(page.shown(), told, `${what}, at 12 s`);
    }
  });

  // As a request given up for its silence, which the browser notes though nothing of it came.
  test('hears the host only of what has come of the files that the browser fetches', async () => {
    for (const [what, entry, told] of [
      ['a file that came', { initiatorType: 'script', responseStart: 120 }, undefined],
      ['a request given up', { initiatorType: 'script', responseStart: 0 }, 'unanswered'],
      [
        'one of ours given up, as Firefox notes it',
        { initiatorType: 'fetch', responseStart: 120 },
        'unanswered',
      ],
    ]) {
      const page = pageOf({ answers: { [module.address]: held } });
      page.keeper.module.catch(() => {});
      await page.tick(6000);
      page.noted(entry);
      await page.tick(6000);
      assert.equal(page.shown(), told, what);
    }
  });

  test('asks once for a file that is missing, however early it was asked for', async () => {
    const page = pageOf();
    await page.play();
    const early = page.keeper.askOnce('assets/gone.wav');
    const { verdict } = await page.keeper.ask('assets/gone.wav', { early });
    assert.deepEqual(
      [verdict, page.asked.filter((file) => file === 'assets/gone.wav')],
      ['missing', ['assets/gone.wav']],
    );
    assert.deepEqual(page.posted, [true, false, true, false], 'the worker waits while it asks');
  });

  // A start that fails on whole files, as when the connection broke as the page arrived, is made
  // again once in a tab; again only if the host kept it waiting, or once it has started well.
  test('makes a start that failed on whole files again, but not for ever', async () => {
    const session = new Map();
    const restarts = async ({ waits = false, startsWell = false } = {}) => {
      const page = pageOf({ session });
      if (waits) page.answers[start[1].address] = unreachable;
      page.failStart();
      await page.tick(100);
      if (waits) {
        assert.equal(page.shown(), 'unreachable');
        page.answers[start[1].address] = whole(start[1]);
        await page.tick(2000);
      }
      if (startsWell) await page.play();
      return page.reloads === 1 ? 'restarts' : page.shown();
    };
    assert.equal(await restarts(), 'restarts');
    assert.equal(await restarts(), 'damaged');
    assert.equal(await restarts({ waits: true }), 'restarts', 'once the host kept it waiting');
    const page = pageOf({ session });
    await page.play();
    assert.equal(await restarts(), 'restarts', 'once a start has gone well');
  });

  test('tells of a damaged start once its scripts are asked for again', async () => {
    for (const [what, answer] of [
      ['missing', missing],
      ['another build’s', whole({ content: 'export const main = 2;\n' })],
    ]) {
      const page = pageOf({ answers: { [start[0].address]: answer } });
      page.failStart();
      await page.tick(100);
      assert.deepEqual(
        [page.shown(), page.reloads, page.keeper.isCovered],
        ['damaged', 0, true],
        what,
      );
    }
  });

  // A child who looks at the menu for a while, then opens a lesson whose letters the host holds.
  test('counts the host silent from when the screen began to wait, and then stands the app still', async () => {
    const page = pageOf({ answers: { 'assets/letter.png': held } });
    await page.play();
    await page.tick(15000);
    page.keeper.ask('assets/letter.png');
    page.keeper.awaits(['assets/letter.png']);
    await page.tick(100);
    assert.equal(page.shown(), undefined, 'at once');
    await page.tick(8000);
    page.heardFromWorker();
    await page.tick(9000);
    assert.equal(page.shown(), undefined, 'while the worker hears the host');
    await page.tick(1500);
    assert.deepEqual(
      [page.shown(), page.keeper.isCovered, page.covers],
      ['unanswered', true, [true]],
    );
    page.keeper.awaits([]);
    assert.deepEqual([page.shown(), page.covers], [undefined, [true, false]]);
  });

  test('takes up a changed set of awaited files of the same size', async () => {
    const page = pageOf({ answers: { 'assets/b.png': unreachable } });
    await page.play();
    page.keeper.ask('assets/b.png');
    page.keeper.awaits(['assets/a.png']);
    await page.tick(100);
    assert.equal(page.shown(), undefined);
    page.keeper.awaits(['assets/b.png']);
    assert.equal(page.shown(), 'unreachable');
  });

  test('asks again for an early answer that did not settle, and for nothing given up', async () => {
    const page = pageOf({ answers: { 'assets/a.wav': unreachable, 'assets/b.wav': unreachable } });
    await page.play();
    const early = page.keeper.askOnce('assets/a.wav');
    const asked = page.keeper.ask('assets/a.wav', { early });
    await page.tick(100);
    page.answers['assets/a.wav'] = whole({ content: 'a' });
    await page.tick(2000);
    assert.equal((await asked).verdict, 'whole');

    const giveUp = new AbortController();
    const given = page.keeper.ask('assets/b.wav', { signal: giveUp.signal });
    given.catch(() => {});
    await page.tick(100);
    giveUp.abort();
    await page.tick(10000);
    await assert.rejects(given);
    assert.deepEqual(
      page.asked.filter((file) => file === 'assets/b.wav'),
      ['assets/b.wav'],
      'asked once',
    );
  });

  test('asks no more for the scripts of a failed start once main.js has taken over', async () => {
    const page = pageOf({ answers: { [start[1].address]: unreachable } });
    page.failStart();
    await page.tick(100);
    page.keeper.takeOver();
    page.keeper.playing();
    await page.tick(10000);
    assert.equal(page.asked.filter((file) => file === start[1].address).length, 1);
    assert.deepEqual([page.shown(), page.reloads], [undefined, 0]);
  });

  test('where the tab’s storage cannot be used, tells a start that fails on whole files', async () => {
    const throws = () => {
      throw new Error('SecurityError');
    };
    const storage = { getItem: throws, setItem: throws, removeItem: throws };
    const page = pageOf({ storage });
    page.failStart();
    await page.tick(100);
    assert.deepEqual([page.shown(), page.reloads], ['damaged', 0]);
  });

  test('tells a damaged copy for good, whoever finds it', async () => {
    const cases = [
      [
        'the page cut short before its module',
        (page) => {
          page.isCutShort = true;
          page.parsed();
        },
      ],
      [
        'main.js cut short',
        (page) => {
          page.answers[start[0].address] = whole({ content: 'export const ma' });
          page.loaded();
        },
      ],
      ['the worker refuses a file', (page) => page.fromWorker({ refused: 'a.png', build: 'b1' })],
    ];
    for (const [what, find] of cases) {
      const page = pageOf({ answers: { [module.address]: held } });
      page.keeper.module.catch(() => {});
      if (what === 'the worker refuses a file') await page.play();
      find(page);
      await page.tick(100);
      assert.equal(page.shown(), 'damaged', `${what}, at once`);
      await page.tick(30000);
      assert.equal(page.shown(), 'damaged', `${what}, 30 s later`);
    }
    const page = pageOf();
    await page.play();
    page.fromWorker({ refused: 'a.png', build: 'b2' });
    assert.equal(page.shown(), undefined, 'a file of a build still being copied');
  });

  // The browser fetches the worker's script itself, and registers it only if it may run it.
  test('tells why the browser would not register the worker', async () => {
    const worker = 'service-worker.js';
    const served = (type) => () =>
      Promise.resolve(new Response('', { headers: { 'content-type': type } }));
    for (const [what, answer, refusesWorkers, meanwhile, atTheEnd, registrations] of [
      ['missing', () => missing, false, 'damaged', 'damaged', 1],
      [
        'served as plain text for 3 s',
        (page) => served(page.now < 3000 ? 'text/plain' : 'text/javascript'),
        false,
        'trouble',
        undefined,
        2,
      ],
      [
        'unreachable for 3 s',
        (page) => (page.now < 3000 ? unreachable : served('text/javascript')),
        false,
        undefined,
        undefined,
        2,
      ],
      [
        'refused by the browser itself',
        () => served('text/javascript'),
        true,
        undefined,
        undefined,
        2,
      ],
    ]) {
      let page;
      let registered = 0;
      const workers = {
        addEventListener() {},
        async register(script) {
          ++registered;
          const { verdict } = await page.judge(script, answer(page)());
          if (verdict !== 'whole' || refusesWorkers) throw new TypeError('not registered');
        },
      };
      page = pageOf({ workers });
      await page.play();
      page.answers[worker] = (signal) => answer(page)(signal);
      const stored = page.keeper.storeApp();
      await page.tick(100);
      assert.equal(page.shown(), meanwhile, `${what}, meanwhile`);
      await page.tick(10000);
      await stored;
      assert.deepEqual([page.shown(), registered], [atTheEnd, registrations], what);
    }
  });
  // As a page kept by the browser on the way back, once a newer build has taken over.
  test('starts afresh once the worker that took the page over is gone or replaced', async () => {
    for (const [what, replace] of [
      ['gone', (workers, own) => ((own.state = 'redundant'), own.listeners.statechange())],
      ['replaced', (workers) => ((workers.controller = {}), workers.listeners.controllerchange())],
    ]) {
      const worker = () => {
        const listeners = {};
        return {
          listeners,
          addEventListener: (type, listener) => (listeners[type] = listener),
          postMessage: (message, [port]) => port.postMessage({ build: 'b1' }),
        };
      };
      const workers = { ...worker(), controller: null, register: async () => {} };
      const page = pageOf({ workers });
      await page.play();
      const own = (workers.controller = worker());
      workers.listeners.controllerchange();
      assert.equal(page.reloads, 0, `${what}: taken over by the first`);
      replace(workers, own);
      assert.equal(page.reloads, 1, what);
    }
  });

  // The connections that bring a lesson's letters go dead as the child taps a level, while the
  // host answers every new request. The parent is told of the host's silence, as before, and the
  // lesson goes on by itself.
  test('asks again for a request that has sent nothing for 10 s, and goes on', async () => {
    const letters = ['assets/a.png', 'assets/b.png', 'assets/c.png', 'assets/d.png'];
    for (const [what, dead] of [
      ['given up as the browser does', held],
      ['never settled', () => new Promise(() => {})],
    ]) {
      const page = pageOf();
      await page.play();
      for (const letter of letters) {
        let asked = 0;
        page.answers[letter] = (signal) =>
          ++asked === 1 ? dead(signal) : whole({ content: letter })();
      }
      // As the app tells the keeper each frame what its screen still lacks.
      const came = new Set();
      for (const letter of letters) {
        page.keeper.ask(letter).then(({ verdict }) => verdict === 'whole' && came.add(letter));
      }
      const told = [];
      while (came.size < letters.length && page.now < 20000) {
        page.keeper.awaits(letters.filter((letter) => !came.has(letter)));
        await page.tick(500);
        told.push(page.shown());
      }
      assert.ok(page.now <= 15000, `${what}: went on at ${page.now} ms`);
      assert.deepEqual([...new Set(told)], [undefined, 'unanswered'], `${what}: told ${told}`);
    }
  });

  // Six requests of a lesson, and a host in trouble for 15 s; or start scripts that the host
  // serves as text for half a minute, which the page asks for again to tell why the start failed.
  test('gives a host in trouble room to recover, heeding Retry-After up to a bound', async () => {
    const files = ['1', '2', '3', '4', '5', '6'].map((name) => `assets/${name}.png`);
    const notJs = { 'content-type': 'text/plain' };
    for (const [what, troubleFor, answer, most, quiet] of [
      ['503', 15000, () => new Response('', { status: 503 }), 6 + 4, 2000],
      [
        '429 for 10 s',
        15000,
        () => new Response('', { status: 429, headers: { 'retry-after': '10' } }),
        6 + 2,
        10000,
      ],
      [
        '429 for an hour',
        15000,
        () => new Response('', { status: 429, headers: { 'retry-after': '3600' } }),
        6 + 2,
        10000,
      ],
      ['scripts that will not run', 30000, (file) => new Response(file, { headers: notJs }), 15],
    ]) {
      const page = pageOf();
      const at = [];
      const wanted = what.startsWith('scripts') ? start.map(({ address }) => address) : files;
      for (const file of wanted) {
        const content = start.find(({ address }) => address === file)?.content ?? file;
        page.answers[file] = () => {
          at.push(page.now);
          if (page.now >= troubleFor) return whole({ content })();
          return Promise.resolve(answer(content));
        };
      }
      let judged;
      if (what.startsWith('scripts')) {
        page.failStart();
      } else {
        await page.play();
        page.keeper.awaits(files);
        judged = Promise.all(files.map((file) => page.keeper.ask(file)));
      }
      for (let waited = 1000; waited < troubleFor; waited += 1000) await page.tick(1000);
      assert.equal(page.shown(), 'trouble', `${what}: told at ${page.now}`);
      assert.equal(await page.keeper.askOnce('assets/soon.png'), undefined, 'nothing sent early');
      await page.tick(1000);
      const during = at.filter((time) => time < troubleFor);
      assert.ok(during.length <= most, `${what}: ${during.length} requests at ${during}`);
      assert.ok(!page.asked.includes('assets/soon.png'), what);
      if (quiet) {
        const quietFor = during[wanted.length] - during[wanted.length - 1];
        assert.ok(quietFor >= quiet && quietFor <= quiet + 100, `${what}: at ${during}`);
      }
      await page.tick(10000);
      if (judged) {
        assert.deepEqual(await judged.then((all) => all.map(({ verdict }) => verdict)), [
          ...files.map(() => 'whole'),
        ]);
        assert.equal(page.shown(), undefined, what);
      } else {
        assert.equal(page.reloads, 1, `${what}: starts again once the scripts come`);
      }
    }
  });

  // The worker's attempt ends without the build stored, as after a long outage, while the page
  // stays open: the browser leaves its worker redundant.
  test('has the app stored again while the page stays open', async () => {
    for (const [what, states, isDamaged, attempts, inUse] of [
      ['an attempt that failed', ['redundant'], false, 2],
      ['an attempt that failed twice', ['redundant', 'redundant'], false, 3],
      ['a build stored, and later replaced', ['installed', 'activated', 'redundant'], false, 1],
      ['a copy found damaged', ['redundant'], true, 1],
      ['a newer build’s attempt that failed', ['redundant', 'redundant'], false, 3, {}],
      ['a newer build’s, the host unreachable', ['redundant'], false, 5, {}],
    ]) {
      const installing = [];
      const registrationListeners = {};
      const attempt = () => {
        const listeners = {};
        const worker = { state: 'installing', addEventListener: (t, l) => (listeners[t] = l) };
        worker.change = (state) => ((worker.state = state), listeners.statechange());
        installing.push(worker);
        registration.installing = worker;
      };
      const registration = {
        active: inUse,
        addEventListener: (type, listener) => (registrationListeners[type] = listener),
        // The browser looks for a newer worker, and finds one, or cannot reach the host.
        async update() {
          if (what.endsWith('unreachable') && installing.length < 4) {
            installing.push('not reached');
            throw new TypeError('Failed to fetch');
          }
          attempt();
          registrationListeners.updatefound();
        },
      };
      const workers = {
        addEventListener() {},
        async register() {
          if (!inUse) attempt();
          return registration;
        },
      };
      const page = pageOf({ workers });
      await page.play();
      if (inUse) attempt();
      page.keeper.storeApp();
      await page.tick(100);
      if (isDamaged) page.fromWorker({ refused: 'assets/a.png', build: 'b1' });
      for (const state of states) {
        const worker = installing.findLast((one) => one.change);
        worker.change(state);
        await page.tick(page.judge.backoff.mostMilliseconds + 100);
      }
      await page.tick(30000);
      assert.equal(installing.length, attempts, what);
    }
  });

  // Build A's page came from the host, and build B was copied over it before the page registered
  // its worker: B's worker installs and takes the page over.
  test('starts afresh when the first worker to take it over is another build’s', async () => {
    for (const [what, answers, servedAtStart, reloads] of [
      ['another build’s', 'b2', false, 1],
      ['its own build’s', 'b1', false, 0],
      ['one that does not say', undefined, false, 0],
      ['the one that served it', 'b2', true, 0],
    ]) {
      const controller = {
        addEventListener() {},
        postMessage(message, [port]) {
          if (message.askBuild && answers) port.postMessage({ build: answers });
          else port.close();
        },
      };
      const listeners = {};
      const workers = {
        controller: servedAtStart ? controller : null,
        addEventListener: (type, listener) => (listeners[type] = listener),
        register: async () => {},
      };
      const page = pageOf({ workers });
      await page.play();
      workers.controller = controller;
      listeners.controllerchange?.();
      await page.tick(100);
      assert.equal(page.reloads, reloads, what);
    }
  });
});

// The app's files as the page loads them, through the keeper of a page of the test's own.
describe('the files', { timeout: 60000 }, () => {
  async function filesOf(answers) {
    const page = pageOf({ answers });
    Object.assign(globalThis, { keeper: page.keeper, judge: page.judge });
    const { Files } = await import('../../../src/hosts/web/page/files.js');
    await page.play();
    return { page, files: new Files(async (response) => response.text()) };
  }
  const askedFor = (page, file) => page.asked.filter((asked) => asked === `assets/${file}`);

  test('a file freed as it waits is asked for no more', async () => {
    const { page, files } = await filesOf({ 'assets/a.png': unreachable });
    const id = files.load('a.png');
    await page.tick(100);
    files.free(id);
    await page.tick(10000);
    assert.deepEqual(askedFor(page, 'a.png'), ['assets/a.png']);
    assert.deepEqual(page.errors, [], 'nothing to say of it');
  });

  test('only the latest few files expected are held for their load', async () => {
    const { page, files } = await filesOf({});
    for (const file of ['1', '2', '3', '4', '5']) {
      page.answers[`assets/${file}.png`] = whole({ content: file });
      files.expect(`${file}.png`);
    }
    await page.tick(100);
    const [first, last] = [files.load('1.png'), files.load('5.png')];
    await page.tick(100);
    assert.deepEqual([files.value(first), files.value(last)], ['1', '5']);
    assert.equal(askedFor(page, '1.png').length, 2, 'the oldest given up');
    assert.equal(askedFor(page, '5.png').length, 1);
  });

  test('a file that the host lacks makes the copy damaged, whatever the app does without it', async () => {
    const { page, files } = await filesOf({});
    files.load('word.jpg');
    await page.tick(100);
    assert.equal(page.shown(), 'damaged');
  });
});
