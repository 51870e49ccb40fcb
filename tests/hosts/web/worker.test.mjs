// The service worker as the bundle seals it, run without a browser against a host of a few files,
// with the stores that a browser keeps for it: what it asks the host for, what it keeps, and how it
// knows its build's page however a host has written the markup.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import vm from 'node:vm';
import { gather, sealed } from '../../../src/hosts/web/bundle.mjs';

const scope = 'https://host.example/app/';
const wrongAsset = 'assets/sonidoprograma/error.mp3';
// The last file in line: an attempt ends at the first one refused.
const lastAsset = 'assets/voces/7.txt';
const credits = 'assets/CREDITS.txt';

// A build of a few files, as the bundle seals it, that differs from another by `letter` in each of
// its assets and its module. Its scripts are the same in every build. `pictures` are added, the
// same in every build, by name and the densities that each has: "uno.png: @2x ~ipad".
function buildOf(letter, pictures = []) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'brivano-worker-'));
  try {
    const assets = path.join(scratch, 'assets');
    fs.mkdirSync(path.join(assets, 'sonidoprograma'), { recursive: true });
    fs.writeFileSync(path.join(assets, 'CREDITS.txt'), `Build ${letter}\n`);
    fs.writeFileSync(path.join(assets, 'sonidoprograma', 'error.mp3'), `a sound of ${letter}`);
    // More than are fetched at once after it.
    fs.mkdirSync(path.join(assets, 'voces'));
    for (let n = 0; n < 8; ++n) {
      fs.writeFileSync(path.join(assets, 'voces', `${n}.txt`), `${n} of ${letter}`);
    }
    if (pictures.length > 0) fs.mkdirSync(path.join(assets, 'imagenes'));
    for (const [name, ...densities] of pictures) {
      for (const density of densities) {
        const file = name.replace(/(?=\.\w+$)/, density);
        fs.writeFileSync(path.join(assets, 'imagenes', file), `a picture in ${file}`);
      }
    }
    fs.writeFileSync(path.join(scratch, 'brivano.wasm'), `a module of ${letter}`);
    return sealed(gather(path.join(scratch, 'brivano.wasm'), assets));
  } finally {
    fs.rmSync(scratch, { recursive: true });
  }
}
const versionOf = (files) =>
  `${files.get('index.html')}`.match(/"brivano-build" content="(\w+)"/)[1];

// The browser's stores of responses by address, kept across workers as across visits.
class Stores {
  #stores = new Map();
  async open(name) {
    if (!this.#stores.has(name)) this.#stores.set(name, new Map());
    const entries = this.#stores.get(name);
    const key = (request) => new URL(request.url ?? request, scope).href;
    return {
      put: async (request, response) => void entries.set(key(request), await response.clone()),
      match: async (request) => entries.get(key(request))?.clone(),
      delete: async (request) => entries.delete(key(request)),
      keys: async () => [...entries.keys()].map((url) => new Request(url)),
    };
  }
  async keys() {
    return [...this.#stores.keys()];
  }
  async match(request, { cacheName }) {
    return this.#stores.has(cacheName) ? (await this.open(cacheName)).match(request) : undefined;
  }
  async delete(name) {
    return this.#stores.delete(name);
  }
  // What the store of a build holds at an address below the scope, as text.
  async textOf(files, address) {
    const entries = this.#stores.get(`brivano ${scope} ${versionOf(files)}`);
    return entries
      ?.get(scope + address)
      ?.clone()
      .text();
  }
  // The addresses stored for a build, below the scope.
  of(files) {
    const entries = this.#stores.get(`brivano ${scope} ${versionOf(files)}`) ?? new Map();
    return [...entries.keys()].map((url) => url.slice(scope.length) || './').sort();
  }
}

// Serves the files of a folder, as changed by `answer`, and notes what was asked for, in order.
function hostOf(files) {
  const host = { files: new Map(files), asked: [], answer: (address, respond) => respond() };
  host.fetch = async (request) => {
    const address = request.url.slice(scope.length) || './';
    host.asked.push(address);
    const content = host.files.get(address === './' ? 'index.html' : address);
    const headers = address.endsWith('.js') ? { 'content-type': 'text/javascript' } : {};
    return host.answer(address, () =>
      content === undefined
        ? new Response('', { status: 404 })
        : new Response(content, { headers }),
    );
  };
  return host;
}

// The worker of a build, started as a browser starts it, with the stores it finds.
// Its pauses pass at once, unless it is given a clock (see clockOf).
// `registration` stands for what the browser's registration holds besides the scope.
function workerOf(files, { host, stores, clock, registration = {}, pictures }) {
  const handlers = {};
  let page; // what the page says on the channel that it shares with the worker
  const posted = []; // what the worker says on it
  const context = vm.createContext({
    registration: { scope, ...registration },
    location: new URL(
      `service-worker.js${pictures === undefined ? '' : `?${new URLSearchParams({ pictures })}`}`,
      scope,
    ),
    caches: stores,
    clients: { claim: async () => {} },
    crypto,
    URL,
    Response,
    TransformStream,
    Blob,
    AbortController,
    ...(clock
      ? { setTimeout: clock.setTimeout, Date: clock.Date, performance: { now: () => clock.now } }
      : { setTimeout: setImmediate, performance }),
    BroadcastChannel: class {
      addEventListener(type, listener) {
        page = (data) => listener({ data });
      }
      postMessage(message) {
        posted.push({ ...message, at: clock?.now });
      }
    },
    Request: class extends Request {
      constructor(address, init) {
        super(new URL(address, scope), init);
      }
    },
    fetch: (request) => host.fetch(request),
    addEventListener: (type, handler) => (handlers[type] = handler),
  });
  vm.runInContext(`${files.get('service-worker.js')}`, context);
  const run = (type) => {
    let work;
    handlers[type]({ waitUntil: (promise) => (work = promise) });
    return work;
  };
  // A navigation's request, which no script may make, stands in as the fields that it reads.
  const answer = (address, { navigates = false } = {}) => {
    let answered;
    const request = navigates
      ? { url: scope + address, mode: 'navigate', signal: new AbortController().signal }
      : new Request(scope + address);
    const after = [];
    handlers.fetch({
      request,
      respondWith: (p) => (answered = p),
      waitUntil: (p) => after.push(p),
    });
    return navigates ? Promise.all([answered, ...after]).then(([response]) => response) : answered;
  };
  // What it tells a page that asks which build it is.
  const build = () =>
    new Promise((resolve) => {
      const { port1, port2 } = new MessageChannel();
      port1.onmessage = ({ data }) => (port1.close(), resolve(data.build));
      handlers.message({ data: { askBuild: true }, ports: [port2] });
    });
  return {
    context,
    posted,
    answer,
    build,
    pageIsAsking: (isAsking) => page({ isAsking }),
    install: () =>
      run('install').then(
        () => true,
        () => false,
      ),
    activate: () => run('activate'),
  };
}

// Every file of a build that the worker stores, the page by its address.
const storedOf = (files) =>
  ['./', ...[...files.keys()].filter((file) => file !== 'service-worker.js')].sort();

// A clock of the test's own for the worker's pauses: it moves on to the next that falls due
// whenever the worker has been idle for a moment of real time, as hashing and stores take real time.
function clockOf() {
  const clock = { now: 0, timers: [] };
  clock.setTimeout = (run, milliseconds = 0) =>
    void clock.timers.push({ at: clock.now + milliseconds, run });
  clock.Date = { now: () => clock.now, parse: Date.parse };
  clock.after = (milliseconds) => new Promise((wake) => clock.setTimeout(wake, milliseconds));
  // Runs until the promise settles, or until nothing falls due before `until`, and answers whether
  // it settled.
  clock.run = async (promise, until = 600000) => {
    let isSettled = false;
    promise.then(
      () => (isSettled = true),
      () => (isSettled = true),
    );
    for (let idle = 0, far = 0; ;) {
      await sleep(2);
      clock.timers.sort((x, y) => x.at - y.at);
      if (isSettled) return true;
      if (clock.timers.length === 0 || clock.timers[0].at > until) {
        if (++idle > 500) return false; // a second of real time with nothing due
        continue;
      }
      idle = 0;
      // A long step, as to a request's silence, waits longer for real work under way to be done.
      if (clock.timers[0].at - clock.now >= 5000 && ++far < 10) continue;
      far = 0;
      const { at, run } = clock.timers.shift();
      clock.now = Math.max(clock.now, at);
      run();
    }
  };
  return clock;
}

// Whether the worker of a build stores it, on a clock of the test's own: an attempt that the host
// keeps failing lasts a minute of it.
async function installsOn(files, options) {
  const clock = options.clock ?? clockOf();
  const installed = workerOf(files, { ...options, clock }).install();
  await clock.run(installed);
  return installed;
}

describe('the worker', { timeout: 120000 }, () => {
  const a = buildOf('A');
  const b = buildOf('B');

  // A is stored and in use; B's attempt failed at its last asset.
  async function afterAFailedUpdate() {
    const stores = new Stores();
    const host = hostOf(a);
    assert.equal(await workerOf(a, { host, stores }).install(), true);
    host.files = new Map(b);
    host.files.set(lastAsset, 'not it');
    assert.equal(await workerOf(b, { host, stores }).install(), false);
    return { stores, host };
  }

  test('asks for the page first and alone, then the start, then the assets', async () => {
    const host = hostOf(a);
    const stores = new Stores();
    assert.equal(await workerOf(a, { host, stores }).install(), true);
    assert.equal(host.asked[0], './');
    const isStart = (address) => /\.[0-9a-f]{12}\.(js|wasm)$/.test(address);
    const lastStart = host.asked.findLastIndex(isStart);
    const firstAsset = host.asked.findIndex((address) => address.startsWith('assets/'));
    assert.ok(lastStart < firstAsset, host.asked.join(' '));
    assert.equal(host.asked.filter(isStart).length, 6);
    assert.deepEqual(stores.of(a), storedOf(a));
  });

  test('keeps what it has checked, and asks only for what its build still lacks', async () => {
    const stores = new Stores();
    const host = hostOf(a);
    host.files.set(lastAsset, `${a.get(lastAsset)}!`);
    for (let visit = 1; visit <= 3; ++visit) {
      host.asked = [];
      assert.equal(await workerOf(a, { host, stores }).install(), false, `visit ${visit}`);
      if (visit > 1) assert.deepEqual(host.asked, [lastAsset], `visit ${visit}`);
    }
    const allButIt = storedOf(a).filter((file) => file !== lastAsset);
    assert.deepEqual(stores.of(a), [...allButIt, 'brivano-store-incomplete'].sort());

    host.files.set(lastAsset, a.get(lastAsset));
    host.asked = [];
    assert.equal(await workerOf(a, { host, stores }).install(), true);
    assert.deepEqual(host.asked, [lastAsset]);
    assert.deepEqual(stores.of(a), storedOf(a));
    host.asked = [];
    assert.equal(await workerOf(a, { host, stores }).install(), true, 'a worker of it once more');
    assert.deepEqual(host.asked, []);
  });

  // The host breaks off in the middle of some answers, or cannot be reached for a while.
  test('goes on from where an attempt cut short stopped', async () => {
    for (const [cut, answer] of [
      ['broken off', () => new Response(new ReadableStream({ pull: (body) => body.error() }))],
      ['unreachable', () => Promise.reject(new TypeError('Failed to fetch'))],
      ['in trouble', () => new Response('Service Unavailable', { status: 503 })],
    ]) {
      const stores = new Stores();
      const host = hostOf(a);
      const cutShort = new Set([...a.keys()].filter((file) => /\.js$|CREDITS/.test(file)));
      host.answer = (address, respond) => (cutShort.has(address) ? answer() : respond());
      assert.equal(await installsOn(a, { host, stores }), false, cut);
      const kept = stores.of(a);
      assert.ok(kept.includes('./'), cut);
      host.answer = (address, respond) => respond();
      host.asked = [];
      assert.equal(await workerOf(a, { host, stores }).install(), true, cut);
      assert.ok(
        host.asked.every((file) => !kept.includes(file)),
        `${cut}: ${host.asked}`,
      );
      assert.deepEqual(stores.of(a), storedOf(a), cut);
    }
  });

  test('rides out a moment without a network, asking again only for what was under way', async () => {
    const host = hostOf(a);
    let [answered, lost] = [0, 0];
    host.answer = (address, respond) =>
      ++answered > 5 && ++lost <= 4 ? Promise.reject(new TypeError('Failed to fetch')) : respond();
    assert.equal(await installsOn(a, { host, stores: new Stores() }), true);
    assert.equal(host.asked.length, storedOf(a).length + 4);
  });

  test('leaves the page connections, and starts no download while the page asks', async () => {
    const host = hostOf(a);
    let [underWay, most] = [0, 0];
    host.answer = async (address, respond) => {
      most = Math.max(most, ++underWay);
      await sleep(20);
      --underWay;
      return respond();
    };
    const worker = workerOf(a, { host, stores: new Stores() });
    const installed = worker.install();
    while (host.asked.length < 3) await sleep(1);
    worker.pageIsAsking(true);
    await sleep(50); // for the downloads under way
    const askedBefore = host.asked.length;
    await sleep(200);
    assert.equal(host.asked.length, askedBefore, 'asked while the page asks');
    worker.pageIsAsking(false);
    assert.equal(await installed, true);
    assert.equal(most, 4, 'downloads at once');
  });

  test('does not take over a store that let go of a file while it was filled', async () => {
    const stores = new Stores();
    const host = hostOf(a);
    host.files.set(wrongAsset, 'not it');
    assert.equal(await workerOf(a, { host, stores }).install(), false);
    host.files.set(wrongAsset, a.get(wrongAsset));
    // As the asset is put in, the store lets go of one that an attempt before had put in it.
    const forgetful = {
      keys: () => stores.keys(),
      delete: (name) => stores.delete(name),
      match: (request, options) => stores.match(request, options),
      async open(name) {
        const store = await stores.open(name);
        const put = store.put;
        store.put = async (request, response) => {
          await put(request, response);
          if (`${request}`.endsWith(wrongAsset)) await store.delete(scope + credits);
        };
        return store;
      },
    };
    assert.equal(await workerOf(a, { host, stores: forgetful }).install(), false);
    host.asked = [];
    assert.equal(await workerOf(a, { host, stores }).install(), true);
    assert.deepEqual(host.asked, [credits]);
  });

  // As a browser that keeps its stores in memory only may let go of what a failed attempt stored.
  test('serves a file that its store has lost only as the build’s own, and stores it again', async () => {
    const host = hostOf(a);
    const stores = new Stores();
    const worker = workerOf(a, { host, stores });
    assert.equal(await worker.install(), true);
    const lose = async () =>
      (await stores.open(`brivano ${scope} ${versionOf(a)}`)).delete(scope + credits);
    await lose();
    host.files.set(credits, 'another build’s');
    assert.equal((await worker.answer(credits)).status, 503);
    host.answer = () => Promise.reject(new TypeError('Failed to fetch'));
    assert.equal((await worker.answer(credits)).type, 'error');
    host.answer = (address, respond) => respond();
    host.files.set(credits, a.get(credits));
    assert.equal(await (await worker.answer(credits)).text(), `${a.get(credits)}`);
    assert.deepEqual(stores.of(a), storedOf(a));
    host.asked = [];
    assert.equal(await (await worker.answer(credits)).text(), `${a.get(credits)}`);
    assert.deepEqual(host.asked, [], 'from the store');
  });

  // Every engine, WebKit too, keeps what a failed install stored, across reloads and restarts.
  test('keeps what a failed attempt stored, and asks for it no more', async () => {
    const stores = new Stores();
    const host = hostOf(a);
    host.files.set(lastAsset, 'not it');
    assert.equal(await workerOf(a, { host, stores }).install(), false);
    assert.equal(host.asked.length, storedOf(a).length, 'asks for all');
    host.files.set(lastAsset, a.get(lastAsset));
    host.asked = [];
    assert.equal(await workerOf(a, { host, stores }).install(), true);
    assert.deepEqual(host.asked, [lastAsset]);
  });

  test('asks for nothing more once the page is another build’s', async () => {
    const stores = new Stores();
    const host = hostOf(a);
    assert.equal(await workerOf(b, { host, stores }).install(), false);
    assert.deepEqual(host.asked, ['./']);
    assert.deepEqual(await stores.keys(), [], 'no store is left with nothing in it');
  });

  // As a host that serves the page of a build over files of others.
  test('gives up on a host whose every file but the page is not the build’s own', async () => {
    const stores = new Stores();
    const host = hostOf(a);
    for (const [file, content] of a) if (file !== 'index.html') host.files.set(file, `${content}!`);
    assert.equal(await workerOf(a, { host, stores }).install(), false);
    const all = storedOf(a).length;
    assert.ok(host.asked.length <= all / 2 + 3, `asked for ${host.asked.length} of ${all}`);
  });

  // A build that takes over must find the store in use whole until then, and one that will never
  // be completed, as when the host has moved on, must not stay for ever beside it.
  test('keeps the store in use, and no more than one incomplete', async () => {
    const c = buildOf('C');
    const stores = new Stores();
    const host = hostOf(a);
    assert.equal(await workerOf(a, { host, stores }).install(), true);
    await workerOf(a, { host, stores }).activate();

    host.files = new Map(b);
    host.files.set(wrongAsset, 'not it');
    assert.equal(await workerOf(b, { host, stores }).install(), false);
    host.files = new Map(c);
    host.files.set(wrongAsset, 'not it');
    assert.equal(await workerOf(c, { host, stores }).install(), false);
    assert.deepEqual(stores.of(a), storedOf(a), 'the store in use');
    assert.deepEqual(stores.of(b), [], 'the host moved on from it');
    assert.ok(stores.of(c).length > 0);

    host.files.set(wrongAsset, c.get(wrongAsset));
    assert.equal(await workerOf(c, { host, stores }).install(), true);
    host.files = new Map(b);
    assert.equal(await workerOf(b, { host, stores }).install(), true, 'as if the host went back');
    await workerOf(c, { host, stores }).activate();
    assert.deepEqual([stores.of(a), stores.of(b)], [[], []]);
    assert.deepEqual(stores.of(c), storedOf(c));
  });

  test('keeps an incomplete store of a newer build when an older one takes over', async () => {
    const { stores, host } = await afterAFailedUpdate();
    await workerOf(a, { host, stores }).activate();
    host.files.set(lastAsset, b.get(lastAsset));
    host.asked = [];
    assert.equal(await workerOf(b, { host, stores }).install(), true);
    assert.deepEqual(host.asked, [lastAsset]);
  });

  // Each rewrite keeps the page's meaning, or (where its build is false) changes it.
  test('knows its page however a host writes the markup', async () => {
    const page = `${a.get('index.html')}`;
    const version = versionOf(a);
    const older = versionOf(b);
    const meta = `<meta name="brivano-build" content="${version}" />`;
    assert.ok(page.includes(meta));
    const olderMeta = `<meta name="brivano-build" content="${older}" />`;
    const rewritten = (rewrite) => page.replace(meta, rewrite);
    const { ownOf } = workerOf(a, { host: hostOf(a), stores: new Stores() }).context;
    const isOwn = async (address, response) =>
      (await ownOf(address, async () => response)).verdict === 'whole';
    const top = (tags) => page.replace('<head>', `<head>${tags}`);
    for (const [rewrite, text, isOurs = true] of [
      ['as the bundle writes it', page],
      ['the other order', rewritten(`<meta content="${version}" name="brivano-build">`)],
      ['single quotes', rewritten(`<meta name='brivano-build' content='${version}'>`)],
      ['no quotes', rewritten(`<meta name=brivano-build content=${version}>`)],
      ['no quotes, and a slash', rewritten(`<meta name=brivano-build content=${version} />`)],
      ['spaces and lines', rewritten(`<meta\n\tname = "brivano-build"\n content=\n"${version}">`)],
      ['upper case', rewritten(`<META NAME="brivano-build" CONTENT="${version}">`)],
      ['mixed case', rewritten(`<Meta Name="Brivano-Build" Content="${version}">`)],
      [
        'an added attribute that holds a >',
        rewritten(`<meta data-x="a>b" name=brivano-build content=${version}>`),
      ],
      ['all on one line', page.replace(/\n\s*/g, '')],
      ['tags added', top('<meta name="generator" content="host"><script>a = "<meta";</script>')],
      ['an older meta in a comment', top(`<!-- ${olderMeta} -->`)],
      ['a comment at the end', `${page}<!-- served by a host that says so -->\n`],
      ['a comment never closed', `${page}<!-- cut`],
      ['only in a comment', rewritten(`<!-- ${meta} -->`), false],
      ['only in a script', rewritten(`<script>document.write('${meta}');</script>`), false],
      ['older, the right one in a comment', rewritten(`${olderMeta}<!-- ${meta} -->`), false],
      ['an older meta before it', rewritten(`${olderMeta}${meta}`), false],
      ['a longer version', rewritten(`<meta name="brivano-build" content="${version}0">`), false],
      ['under another name', rewritten(`<meta name="brivano" content="${version}">`), false],
      ['a stranger’s page', '<!doctype html><title>Log in to the Wi-Fi</title>', false],
    ]) {
      assert.equal(await isOwn('./', new Response(text)), isOurs, rewrite);
      assert.equal(await isOwn('index.html', new Response(text)), isOurs, rewrite);
    }
    assert.equal(await isOwn('./', new Response(page, { status: 503 })), false);
  });

  // The host fails two requests of every three, more than twenty times in all.
  test('asks again for what may yet come, each after a wait, and at the back of the line', async () => {
    const clock = clockOf();
    const host = hostOf(a);
    const times = []; // each request's address, when, and whether it failed
    host.answer = (address, respond) => {
      const fails = times.length % 3 !== 2;
      times.push({ address, at: clock.now, fails });
      return fails ? Promise.reject(new TypeError('Failed to fetch')) : respond();
    };
    const worker = workerOf(a, { host, stores: new Stores(), clock });
    const installed = worker.install();
    assert.equal(await clock.run(installed), true);
    assert.equal(await installed, true);
    assert.ok(times.filter(({ fails }) => fails).length > 20);
    for (const [index, { address, at, fails }] of times.entries()) {
      if (!fails) continue;
      const next = times.slice(index + 1).find((later) => later.address === address);
      assert.ok(next.at - at >= 2000, `${address} asked again after ${next.at - at} ms`);
    }

    // One file fails once, while a slow host keeps the others in line.
    const slow = hostOf(a);
    let hasFailed = false;
    slow.answer = async (address, respond) => {
      await clock.after(1000);
      if (address === './' || hasFailed) return respond();
      hasFailed = true;
      throw new TypeError('Failed to fetch');
    };
    const again = workerOf(a, { host: slow, stores: new Stores(), clock }).install();
    assert.equal(await clock.run(again), true);
    const failed = slow.asked[1];
    assert.equal(slow.asked.at(-1), failed, `asked last: ${slow.asked}`);
  });

  test('goes on within a few seconds when the page that asked went away without a word', async () => {
    const clock = clockOf();
    const host = hostOf(a);
    const worker = workerOf(a, { host, stores: new Stores(), clock });
    worker.pageIsAsking(true);
    const installed = worker.install();
    assert.equal(await clock.run(installed, 10000), true, 'stored within 10 s');
    assert.equal(await installed, true);
  });

  test('tells the page twice a second that the host sends, and which file is not the build’s', async () => {
    const clock = clockOf();
    const host = hostOf(a);
    host.files.set(credits, 'not it');
    host.answer = async (address, respond) => {
      await clock.after(1000);
      return respond();
    };
    const worker = workerOf(a, { host, stores: new Stores(), clock });
    const installed = worker.install();
    await clock.run(installed);
    const heard = worker.posted.filter((message) => message.heard).map(({ at }) => at);
    const gaps = heard.slice(1).map((at, index) => at - heard[index]);
    assert.ok(heard.length > 3 && Math.max(...gaps) <= 1000, `heard at ${heard}`);
    const build = versionOf(a);
    assert.deepEqual(
      worker.posted
        .filter((message) => message.refused)
        .map(({ refused, ...rest }) => [refused, rest.build]),
      [[credits, build]],
    );
  });

  // A phone's network leaves a connection dead, neither answered nor closed, or an answer stops
  // half-way; a slow one that still sends is waited for.
  test('asks again for a request that has sent nothing for 10 s, and waits for one that sends', async () => {
    const sound = 'assets/voces/3.txt';
    // Two bytes of the credits every 4 s.
    const trickle = (clock) => {
      const content = new Uint8Array(a.get(credits));
      let sent = 0;
      const pull = async (body) => {
        await clock.after(4000);
        if (sent >= content.length) return body.close();
        body.enqueue(content.slice(sent, (sent += 2)));
      };
      return new Response(new ReadableStream({ pull }));
    };
    for (const [what, file, held, asked] of [
      ['no answer at all', sound, () => new Promise(() => {}), 2],
      [
        'an answer that stops',
        sound,
        () =>
          new Response(new ReadableStream({ start: (body) => body.enqueue(new Uint8Array(1)) })),
        2,
      ],
      ['a part every 4 s', credits, trickle, 1],
    ]) {
      const clock = clockOf();
      const host = hostOf(a);
      let heldAt;
      host.answer = (address, respond) => {
        if (address !== file || heldAt !== undefined) return respond();
        heldAt = clock.now;
        return held(clock);
      };
      const installed = workerOf(a, { host, stores: new Stores(), clock }).install();
      assert.equal(await clock.run(installed, 60000), true, `${what}: stored within a minute`);
      assert.equal(await installed, true, what);
      assert.equal(host.asked.filter((asked) => asked === file).length, asked, what);
      const took = clock.now - heldAt;
      if (asked > 1) assert.ok(took >= 10000 && took < 17000, `${what}: stored ${took} ms later`);
    }
  });

  // Four downloads at once, and a host in trouble for its first 15 s but for the page: it is asked
  // one request at a time, after waits that grow, or as long as it asks within a bound, and once
  // it is well, the rest comes within the longest wait.
  test('gives a host in trouble room to recover, heeding Retry-After up to a bound', async () => {
    const troubleFor = 15000;
    const base = Date.UTC(2030, 0, 1);
    for (const [what, retryAfter, most, firstAgain] of [
      ['503', undefined, 8, [2000, 2100]],
      ['429 for 10 s', () => '10', 6, [10000, 10100]],
      [
        '429 for 10 s, as a date',
        (now) => new Date(base + now + 10000).toUTCString(),
        6,
        [9000, 10100],
      ],
      ['429 for an hour', () => '3600', 6, [10000, 10100]],
    ]) {
      const clock = clockOf();
      clock.Date.now = () => base + clock.now;
      const host = hostOf(a);
      const at = [];
      host.answer = async (address, respond) => {
        at.push(clock.now);
        await clock.after(100);
        if (clock.now >= troubleFor || address === './') return respond();
        const headers = retryAfter ? { 'retry-after': retryAfter(clock.now) } : {};
        return new Response('', { status: retryAfter ? 429 : 503, headers });
      };
      const installed = workerOf(a, { host, stores: new Stores(), clock }).install();
      assert.equal(await clock.run(installed), true, what);
      assert.equal(await installed, true, what);
      const during = at.filter((time) => time < troubleFor);
      assert.ok(during.length <= most, `${what}: ${during.length} requests at ${during}`);
      // The page, the four under way as the trouble began, then one alone after the wait.
      const [, , , , , next, after] = at;
      const waited = next - at[4] - 100;
      assert.ok(waited >= firstAgain[0] && waited <= firstAgain[1], `${what}: ${at}`);
      assert.ok(after - next >= Math.min(firstAgain[0], 4000), `${what}: then ${at}`);
      assert.ok(clock.now - troubleFor < 10000, `${what}: stored at ${clock.now}`);
    }
  });

  test('rides out an outage of any length within an attempt, or over the next', async () => {
    const clock = clockOf();
    const host = hostOf(a);
    const stores = new Stores();
    let [from, until] = [0, 0];
    host.answer = (address, respond) =>
      clock.now >= from && clock.now < until
        ? Promise.reject(new TypeError('Failed to fetch'))
        : clock.after(100).then(respond);
    // Down for half a minute once a few files have come, far more retries than the four
    // downloads made in all before.
    host.asked = [];
    const outage = (length) => ((from = clock.now + 350), (until = from + length));
    outage(30000);
    let installed = workerOf(a, { host, stores, clock }).install();
    assert.equal(await clock.run(installed), true, 'half a minute');
    assert.deepEqual(stores.of(a), storedOf(a));

    // Down for ten minutes: each attempt ends after a minute without a file stored, well within
    // what browsers give an install, and keeps what it stored.
    const b2 = buildOf('B');
    const kept = new Stores();
    host.files = new Map(b2);
    outage(600000);
    const attempts = [];
    for (let attempt = 0; attempt < 20; ++attempt) {
      const startedAt = clock.now;
      installed = workerOf(b2, { host, stores: kept, clock }).install();
      assert.equal(await clock.run(installed, Infinity), true, `attempt ${attempt} ends`);
      const isStored = await installed;
      attempts.push(clock.now - startedAt);
      if (isStored) break;
      await clock.run(clock.after(8000), Infinity);
    }
    assert.ok(clock.now < until + 20000, `stored ${clock.now - until} ms after the outage`);
    assert.ok(Math.max(...attempts) < 75000, `attempts lasted ${attempts}`);
    assert.deepEqual(kept.of(b2), storedOf(b2));
  });

  // A copy with one file that is not the build's is not stored, however much else comes.
  test('ends an attempt at the first file that the host lacks or has another build’s', async () => {
    for (const [what, change] of [
      ['another build’s', (host) => host.files.set(credits, 'not it')],
      ['missing', (host) => host.files.delete(credits)],
    ]) {
      const host = hostOf(a);
      change(host);
      assert.equal(await workerOf(a, { host, stores: new Stores() }).install(), false, what);
      const assets = host.asked.filter((file) => file.startsWith('assets/'));
      assert.equal(assets[0], credits, what);
      assert.ok(assets.length <= 4, `${what}: asked for ${assets}`);
    }
  });

  // A damaged copy is visited again and again, and each visit's attempt would start four
  // downloads before the one that ends it.
  test('asks first and alone for the file that ended the attempt before', async () => {
    const host = hostOf(a);
    const stores = new Stores();
    host.files.set(credits, 'not it');
    assert.equal(await workerOf(a, { host, stores }).install(), false);
    for (const [what, isMended] of [
      ['still damaged', false],
      ['mended', true],
    ]) {
      if (isMended) host.files.set(credits, a.get(credits));
      host.asked = [];
      assert.equal(await workerOf(a, { host, stores }).install(), isMended, what);
      assert.deepEqual(isMended ? host.asked.slice(0, 1) : host.asked, [credits], what);
    }
    assert.deepEqual(stores.of(a), storedOf(a));
  });

  test('sends to the network as it was asked a navigation that its store cannot answer', async () => {
    const host = hostOf(a);
    const stores = new Stores();
    const worker = workerOf(a, { host, stores, registration: { update: async () => {} } });
    const portal = '<!doctype html><form>Room number</form>';
    host.answer = () =>
      new Response(portal, { status: 200, headers: { 'content-type': 'text/html' } });
    const response = await worker.answer('', { navigates: true });
    assert.deepEqual([response.status, await response.text()], [200, portal]);
    host.answer = () => new Response('Busy', { status: 503 });
    const busy = await worker.answer('index.html', { navigates: true });
    assert.deepEqual([busy.status, await busy.text()], [503, 'Busy']);
  });

  // The host went back to the build in use after a newer one failed to be stored.
  test('lets go of a newer build’s incomplete store once the host serves its own again', async () => {
    for (const [what, registration, isKept] of [
      ['the host serves it', { update: async () => {} }, false],
      ['the newer one is tried again', { update: async () => {}, installing: {} }, true],
      ['the host cannot be reached', { update: () => Promise.reject(new TypeError()) }, true],
    ]) {
      const { stores, host } = await afterAFailedUpdate();
      assert.ok(stores.of(b).length > 0, what);
      const worker = workerOf(a, { host, stores, registration });
      await worker.activate();
      await worker.answer('', { navigates: true });
      assert.equal(stores.of(b).length > 0, isKept, what);
      assert.deepEqual(stores.of(a), storedOf(a), what);
    }
  });

  test('tells a page that it took over which build it is', { timeout: 10000 }, async () => {
    const stores = new Stores();
    for (const files of [a, b]) {
      const worker = workerOf(files, { host: hostOf(files), stores });
      assert.equal(await worker.build(), versionOf(files));
    }
  });

  // A phone draws the pictures of one density, and stores nothing else of them. Without a network
  // it draws every file of a picture from the one it keeps; with one, a denser file is its own.
  test('stores each picture at the density that the device draws, and draws others from it', async () => {
    const files = buildOf('A', [
      ['uno.png', '', '@2x', '@2x~ipad'],
      ['dos.jpg', '', '@2x'],
      ['tres.png', ''],
    ]);
    const all = ['uno.png', 'uno@2x.png', 'uno@2x~ipad.png', 'dos.jpg', 'dos@2x.jpg', 'tres.png'];
    const inFolder = (names) => names.map((name) => `assets/imagenes/${name}`).sort();
    const isPicture = (file) => file.startsWith('assets/imagenes/');
    for (const [pictures, kept, denser] of [
      ['@2x~ipad', ['uno@2x~ipad.png', 'dos@2x.jpg', 'tres.png'], []],
      ['@2x', ['uno@2x.png', 'dos@2x.jpg', 'tres.png'], ['uno@2x~ipad.png']],
      ['', ['uno.png', 'dos.jpg', 'tres.png'], ['uno@2x.png', 'uno@2x~ipad.png', 'dos@2x.jpg']],
      [undefined, ['uno@2x~ipad.png', 'dos@2x.jpg', 'tres.png'], []],
    ]) {
      const host = hostOf(files);
      const stores = new Stores();
      const worker = workerOf(files, { host, stores, pictures });
      assert.equal(await worker.install(), true, pictures);
      assert.deepEqual(stores.of(files).filter(isPicture), inFolder(kept), pictures);
      assert.deepEqual(host.asked.filter(isPicture).sort(), inFolder(kept), pictures);

      const keptOf = (name) => kept.find((file) => file.split(/[@.]/)[0] === name.split(/[@.]/)[0]);
      const drawnFrom = async (names) => {
        const texts = await Promise.all(
          inFolder(names).map(async (file) => (await worker.answer(file)).text()),
        );
        return texts.map((text) => text.replace('a picture in ', ''));
      };
      host.answer = () => Promise.reject(new TypeError('Failed to fetch'));
      assert.deepEqual(
        await drawnFrom(all),
        inFolder(all).map((file) => keptOf(path.basename(file))),
        `${pictures} without a network`,
      );
      host.answer = (address, respond) => respond();
      host.asked = [];
      const online = inFolder(all).map((file) => path.basename(file));
      assert.deepEqual(
        await drawnFrom(online),
        online.map((name) => (denser.includes(name) ? name : keptOf(name))),
        `${pictures} with a network`,
      );
      assert.deepEqual(host.asked.sort(), inFolder(denser), pictures);
    }

    // A device whose screen is found less dense than before, as a window moved to another screen,
    // keeps what it stored, and draws from it.
    const [stores, host] = [new Stores(), hostOf(files)];
    assert.equal(await workerOf(files, { host, stores, pictures: '@2x~ipad' }).install(), true);
    host.asked = [];
    const lessDense = workerOf(files, { host, stores, pictures: '' });
    assert.equal(await lessDense.install(), true);
    assert.equal(
      await (await lessDense.answer('assets/imagenes/dos.jpg')).text(),
      'a picture in dos@2x.jpg',
    );
    assert.deepEqual(host.asked, []);

    // One found denser, whose attempt to add the denser pictures fails, still has its store in
    // use when the next build is tried.
    const [uses, lost] = [new Stores(), hostOf(files)];
    assert.equal(await workerOf(files, { host: lost, stores: uses, pictures: '' }).install(), true);
    const before = uses.of(files);
    lost.answer = () => Promise.reject(new TypeError('Failed to fetch'));
    assert.equal(await installsOn(files, { host: lost, stores: uses, pictures: '@2x' }), false);
    assert.equal(await installsOn(b, { host: lost, stores: uses }), false);
    assert.deepEqual(uses.of(files), before);
  });

  // An update whose page alone changed costs the page, not the app again.
  test('copies from the store in use each file that is unchanged, and downloads the rest', async () => {
    const pictures = [['uno.png', '', '@2x']];
    const [old, newer] = [buildOf('A', pictures), buildOf('B', pictures)];
    const stores = new Stores();
    const host = hostOf(old);
    assert.equal(await workerOf(old, { host, stores, pictures: '@2x' }).install(), true);
    await workerOf(old, { host, stores, pictures: '@2x' }).activate();
    // Its worker on the host before its page: nothing is copied for a build the host lacks.
    assert.equal(await workerOf(newer, { host, stores, pictures: '@2x' }).install(), false);
    assert.deepEqual(stores.of(newer), []);
    host.files = new Map(newer);
    host.asked = [];
    assert.equal(await workerOf(newer, { host, stores, pictures: '@2x' }).install(), true);
    const contentOf = (files, file) => files.get(file === './' ? 'index.html' : file);
    const changed = storedOf(newer)
      .filter((file) => !/uno\.png/.test(file))
      .filter((file) => !contentOf(newer, file).equals(contentOf(old, file) ?? Buffer.from([])));
    assert.deepEqual(host.asked.sort(), changed);
    const stored = stores.of(newer).filter((file) => file !== './');
    const texts = await Promise.all(stored.map((file) => stores.textOf(newer, file)));
    assert.deepEqual(
      texts,
      stored.map((file) => `${newer.get(file)}`),
      'every file is the new build’s',
    );
    assert.ok(stored.includes('assets/imagenes/uno@2x.png'));
  });

  // The browser's own cache may hold a copy of another build under the same address.
  test('asks the host, not the browser’s cache', async () => {
    const host = hostOf(a);
    const fetched = host.fetch;
    host.fetch = (request) =>
      ['default', 'force-cache', 'only-if-cached'].includes(request.cache)
        ? Promise.resolve(new Response(`${b.get(request.url.slice(scope.length)) ?? ''}`))
        : fetched(request);
    assert.equal(await workerOf(a, { host, stores: new Stores() }).install(), true);
  });
});
