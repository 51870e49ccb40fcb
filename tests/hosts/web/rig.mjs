// Brivano's web build in each browser engine that a child's device runs, behind one interface, so
// that a test is written once for all of them.
//
// `setUp(t, engine, device, { initScripts, delay, host, waitsForLoad, pageCache, keepsProfile })`
// serves a copy of the bundle and starts the engine as that device: its width and height in CSS
// pixels and its pixel ratio as `scale`. Init scripts run in the page before its own, answers wait
// as `serve` has it for `delay`, `host` changes the text of each page served, as some hosts add to
// it, and `pageCache` has the engine keep the pages that are left, to show them again on the way
// back. The host counts the bytes it has `sent()`, and `breakOffAfter(bytes)` loses every
// connection once, as a weak network does, or with `{ again: true }` each time that many more
// bytes have gone. Where the profile is kept, `restart()` quits the browser, Firefox as the system
// ends it, and starts it again on the profile.
// Its `open()` gives, once the page has loaded (or, without `waitsForLoad`, once it begins to
// show), a tab that evaluates in the page, presses, moves and lifts fingers by id (in CSS pixels,
// or in the app's content units through `device` and `child`), takes screenshots, and goes to
// another address and back. In Chromium and Firefox its `turn(width, height)` gives the window
// another shape, as a device turned on its side. `otherPage` is one of the host's, outside the app.
// `problems()` tells the console's and uncaught errors and the addresses asked for outside the
// page, which are answered with a stand-in page. `rebuilt` makes the files of a new build to copy
// over the served one, as the bundle makes them, and `servedAs` finds a file of the sources among
// the served ones, named after its content.
//
// `interpose` puts a handler of a test's own before the host's answers, `throttle` gives the host
// a slow link, and `screenOn` works a tab in content units after a turn.
//
// An engine's `fingers` tells how many it can hold down at once.
//
// `test` is node:test's, each test with a time limit of its own, so that a browser that hangs
// fails its test instead of holding up the whole run. A test that needs longer says so.
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import { test as nodeTest } from 'node:test';
import { chromium as playwright } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { addressOf, serve } from '../../../scripts/serve.mjs';
import { gather, sealed, unhashed } from '../../../src/hosts/web/bundle.mjs';
import { childAt, until } from '../../support/child.mjs';

export const phone = { width: 390, height: 844, scale: 3 };
export const tablet = { width: 768, height: 1024, scale: 2 };

// Far beyond what a test takes in the slowest engine, and beyond the minute that `until` waits
// before it tells what it waited for in vain.
const timeLimit = 5 * 60_000;
export function test(name, options, run) {
  if (typeof options === 'function') [options, run] = [{}, options];
  return nodeTest(name, { timeout: timeLimit, ...options }, run);
}

const bundle = 'build/web';
const standIn = '<h1>Hola</h1>';
const which = (program) => fs.realpathSync(`${execFileSync('which', [program])}`.trim());
const sourceOf = (script) => (typeof script === 'function' ? `(${script})();` : script);
const named = (name, value) => Object.defineProperty(value, 'name', { value: name });

// Chromium, driven through its DevTools protocol, which emulates a phone exactly.
async function chromium(
  device,
  { profile, initScripts, pageCache, waitsForLoad, isOurs, error, outside },
) {
  const options = {
    executablePath: which('chromium'),
    args: ['--disable-gpu', '--disable-quic'],
    ignoreDefaultArgs: pageCache ? ['--disable-back-forward-cache'] : [],
  };
  const phone = {
    viewport: { width: device.width, height: device.height },
    deviceScaleFactor: device.scale,
    isMobile: true,
    hasTouch: true,
  };
  const context = profile
    ? await playwright.launchPersistentContext(profile, { ...options, ...phone })
    : await (await playwright.launch(options)).newContext(phone);
  const browser = context.browser() ?? context;
  context.on('console', (message) => message.type() === 'error' && error(message.text()));
  context.on('weberror', (thrown) => error(`${thrown.error()}`));
  for (const script of initScripts) await context.addInitScript({ content: sourceOf(script) });
  await context.route(
    (url) => !isOurs(url.href),
    (route) => {
      outside(route.request().url());
      return route.fulfill({ contentType: 'text/html', body: standIn });
    },
  );

  async function open(address) {
    const page = await context.newPage();
    await page.goto(address, { waitUntil: waitsForLoad ? 'load' : 'commit' });
    const session = await context.newCDPSession(page);
    const touch = (type) => (x, y, id) =>
      session.send('Input.dispatchTouchEvent', { type, touchPoints: [{ x, y, id }] });
    return {
      evaluate: (code, arg) => page.evaluate(code, arg),
      press: touch('touchStart'),
      move: touch('touchMove'),
      release: touch('touchEnd'),
      screenshot: (file) => page.screenshot({ path: file }),
      title: () => page.title(),
      reload: () => page.reload(),
      go: (address) => page.goto(address),
      // A page shown again as it was left never loads.
      back: () => page.goBack({ waitUntil: 'commit' }),
      close: () => page.close(),
      turn: (width, height) => page.setViewportSize({ width, height }),
      frameText: (selector) =>
        page
          .frameLocator(selector)
          .locator('body')
          .textContent({ timeout: 1000 })
          .catch(() => ''),
    };
  }
  return { open, close: () => browser.close() };
}

// Firefox through WebDriver BiDi. Its viewport and pixel ratio are set exactly; it has no phone's
// user agent or layout viewport, which this page, sized to the window, does not need. It plays
// sound only to a sound server, so it is given one of its own with a silent output.
//
// The browser's own services ask for addresses of their own, so the page's requests are caught in
// the page. A page that it opens is answered by the proxy, and seen by its address.
async function firefox(
  device,
  { folder, profile, initScripts, waitsForLoad, isOurs, error, outside },
) {
  const started = [];
  try {
    const proxy = await standInProxy(folder, () => {});
    started.push(proxy);
    const pulse = await soundServer(folder);
    started.push(pulse);
    const { port } = proxy;
    const browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: which('firefox-esr'),
      headless: true,
      acceptInsecureCerts: true,
      userDataDir: profile,
      env: { ...process.env, PULSE_SERVER: pulse.address },
      extraPrefsFirefox: {
        'network.proxy.type': 1,
        'network.proxy.http': '127.0.0.1',
        'network.proxy.http_port': port,
        'network.proxy.ssl': '127.0.0.1',
        'network.proxy.ssl_port': port,
      },
    });
    started.push(browser);
    const seen = new WeakSet();
    browser.on('targetchanged', (target) => {
      if (target.type() !== 'page' || !/^https?:/.test(target.url()) || isOurs(target.url()))
        return;
      if (!seen.has(target)) outside(target.url());
      seen.add(target);
    });

    async function open(address) {
      const page = await browser.newPage();
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        if (isOurs(request.url())) return request.continue();
        outside(request.url());
        return request.respond({ status: 200, contentType: 'text/html', body: standIn });
      });
      page.on('console', (message) => message.type() === 'error' && error(message.text()));
      page.on('pageerror', (thrown) => error(`${thrown}`));
      for (const script of initScripts) await page.evaluateOnNewDocument(sourceOf(script));
      const { width, height, scale } = device;
      await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: true });
      if (waitsForLoad) await page.goto(address);
      else await page.evaluate((address) => void (location.href = address), address);
      const fingers = new Map();
      const at = () => page.evaluate(() => location.href).catch(() => undefined);
      async function leave(go) {
        const left = await at();
        await go();
        await until('another page', async () => ![left, undefined].includes(await at()));
      }
      return {
        evaluate: (code, arg) => page.evaluate(code, arg),
        async press(x, y, id) {
          fingers.set(id, await page.touchscreen.touchStart(x, y));
        },
        move: (x, y, id) => fingers.get(id).move(x, y),
        async release(x, y, id) {
          await fingers.get(id).move(x, y);
          await fingers.get(id).end();
          fingers.delete(id);
        },
        screenshot: (file) => page.screenshot({ path: file }),
        title: () => page.title(),
        reload: () => page.reload(),
        // The driver loses its way in pages shown again as they were left, which never load, so
        // the page itself goes, and is found by its address.
        go: (address) =>
          leave(() => page.evaluate((to) => void setTimeout(() => location.assign(to)), address)),
        back: () => leave(() => page.evaluate(() => void setTimeout(() => history.back()))),
        close: () => page.close(),
        turn: (width, height) =>
          page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: true }),
        async frameText(selector) {
          const element = await page.$(selector);
          const frame = await element?.contentFrame();
          return (await frame?.evaluate(() => document.body?.textContent).catch(() => '')) ?? '';
        },
      };
    }
    // As when the system ends it: what it had not yet written down is lost.
    async function kill() {
      const program = browser.process();
      program.kill('SIGKILL');
      if (program.exitCode === null && program.signalCode === null) await once(program, 'exit');
      await closeAll(started.filter((thing) => thing !== browser));
    }
    return { open, close: () => closeAll(started), kill };
  } catch (thrown) {
    await closeAll(started);
    throw thrown;
  }
}

// Ends what was started, the last first: processes, servers and browsers alike.
async function closeAll(started) {
  for (const thing of started.reverse()) {
    if (thing.kill) {
      thing.kill();
      if (thing.exitCode === null && thing.signalCode === null) await once(thing, 'exit');
    } else {
      await thing.close();
    }
  }
}

// PulseAudio on a socket in the folder, playing into a null sink.
async function soundServer(folder) {
  const socket = path.join(folder, 'pulse');
  const server = spawn(
    'pulseaudio',
    ['--daemonize=no', '-n', '--exit-idle-time=-1', '--load=module-null-sink'].concat(
      `--load=module-native-protocol-unix socket=${socket} auth-anonymous=1`,
    ),
    {
      env: { ...process.env, HOME: folder, PULSE_RUNTIME_PATH: folder, PULSE_STATE_PATH: folder },
      stdio: 'ignore',
    },
  );
  await until('the sound server', () => fs.existsSync(socket) || server.exitCode !== null);
  return Object.assign(server, { address: `unix:${socket}` });
}

// A proxy that answers every address with the stand-in page, looking inside HTTPS with a
// certificate of its own, so that the whole address is known.
async function standInProxy(folder, outside) {
  const [key, cert] = ['key.pem', 'cert.pem'].map((file) => path.join(folder, file));
  execFileSync(
    'openssl',
    ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2'].concat([
      '-subj',
      '/CN=elsewhere',
      '-keyout',
      key,
      '-out',
      cert,
    ]),
    { stdio: 'ignore' },
  );
  const answer = (address, response) => {
    outside(address);
    response.writeHead(200, { 'content-type': 'text/html' }).end(standIn);
  };
  const secure = https.createServer(
    { key: fs.readFileSync(key), cert: fs.readFileSync(cert) },
    (request, response) => answer(`https://${request.headers.host}${request.url}`, response),
  );
  const proxy = http.createServer((request, response) => answer(request.url, response));
  proxy.on('connect', (request, socket) => {
    socket.write('HTTP/1.1 200 Connection Established\r\n\r\n');
    secure.emit('connection', socket);
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  return {
    port: proxy.address().port,
    close() {
      for (const server of [proxy, secure]) (server.close(), server.closeAllConnections());
    },
  };
}

// What WebKit's classic WebDriver cannot collect, the page collects itself.
function collectErrors() {
  const errors = [];
  window.errorsSeen = errors;
  const realError = console.error;
  console.error = (...args) => (errors.push(args.join(' ')), realError.apply(console, args));
  addEventListener('error', ({ message, target }) => errors.push(message ?? `${target.src}`), true);
  addEventListener('unhandledrejection', ({ reason }) => errors.push(`${reason}`));
}

// MiniBrowser keeps its stores in memory when it is run for automation, and there a store that an
// install had filled before it failed was found emptied by the next visit. A device keeps them on
// disk, and so does a browser of our own on the same WebKitGTK, which is run to keep a profile.
const browserOnProfile = new URL('webkit-browser.py', import.meta.url).pathname;
const miniBrowser = () =>
  `${execFileSync('dpkg-query', ['--listfiles', 'libwebkit2gtk-4.1-0'])}`.match(
    /^.*\/MiniBrowser$/m,
  )[0];

async function freePort() {
  const server = http.createServer().listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  return port;
}

// WebKitGTK's MiniBrowser through WebKitWebDriver, full screen on an X display of the device's
// size in device pixels, at GDK's whole-number scale. Its touch actions arrive as one mouse, so
// it has a single finger. It paints, and draws the app's canvas, on the processor: where Mesa's
// software GL stands in for a graphics card, its web process now and then stopped on a check of
// its own in the GPU resource cache as the page drew or read the canvas, in one long test or
// another of about every other run.
async function webkit(
  device,
  { folder, profile, initScripts, pageCache, waitsForLoad, changePage, error, outside },
) {
  if (!Number.isInteger(device.scale)) throw new Error('WebKitGTK scales by whole numbers only');
  const started = [];
  const end = () => closeAll(started);
  try {
    const screen = `${device.width * device.scale}x${device.height * device.scale}x24`;
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', screen], {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    started.push(xvfb);
    const [display] = await once(xvfb.stdio[3], 'data');
    const proxy = await standInProxy(folder, outside);
    started.push(proxy);
    const port = await freePort();
    const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
      env: {
        ...process.env,
        DISPLAY: `:${`${display}`.trim()}`,
        GDK_SCALE: `${device.scale}`,
        WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1',
      },
      stdio: 'ignore',
    });
    started.push(driver);
    const call = async (method, where, body = method === 'POST' ? {} : undefined) => {
      const response = await fetch(`http://127.0.0.1:${port}${where}`, {
        method,
        headers: { 'content-type': 'application/json' },
        body: body && JSON.stringify(body),
      });
      const { value } = await response.json();
      if (value?.error) throw new Error(`WebDriver ${where}: ${value.error} ${value.message}`);
      return value;
    };
    await until('the driver', () =>
      call('GET', '/status').then(
        ({ ready }) => ready,
        () => false,
      ),
    );
    const at = `127.0.0.1:${proxy.port}`;
    const { sessionId } = await call('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          acceptInsecureCerts: true,
          pageLoadStrategy: waitsForLoad ? 'normal' : 'none',
          'webkitgtk:browserOptions': {
            binary: profile ? browserOnProfile : miniBrowser(),
            args: [
              '--automation',
              ...(profile ? [`--profile=${profile}`] : []),
              '--full-screen',
              `--proxy=http://${at}`,
              '--ignore-host=127.0.0.1',
              '--enable-2d-canvas-acceleration=false',
              `--enable-page-cache=${pageCache}`,
            ],
          },
        },
      },
    });
    const session = (method, where, body) => call(method, `/session/${sessionId}${where}`, body);
    started.push({ close: () => session('DELETE', '').catch(() => {}) });
    await session('POST', '/window/rect', {
      x: 0,
      y: 0,
      width: device.width,
      height: device.height,
    });

    // Classic WebDriver adds no script to a page, so the server writes these at the top of every
    // page, before its own, as a host may add to it. They run in that page only, not in its frames.
    const scripts = [collectErrors, ...initScripts].map((s) => `<script>${sourceOf(s)}</script>`);
    changePage((page) => page.replace('<head>', `<head>${scripts.join('')}`));

    // Now and then, under load, the driver loses a result; asking again finds it.
    const evaluate = async (code, arg) => {
      const script = `const done = arguments[1];
        Promise.resolve().then(() => (${code})(arguments[0]))
          .then((value) => done({ value }), (thrown) => done({ thrown: String(thrown) }));`;
      for (let tries = 1; ; ++tries) {
        try {
          const { value, thrown } = await session('POST', '/execute/async', {
            script,
            args: [arg],
          });
          if (thrown) throw new Error(thrown);
          return value;
        } catch (failure) {
          if (tries === 3 || !/Could not parse script result/.test(failure.message)) throw failure;
        }
      }
    };
    const collect = async () => {
      const messages = await evaluate(() => window.errorsSeen?.splice(0) ?? []).catch(() => []);
      for (const message of messages) error(message);
    };
    const pointer = (...actions) =>
      session('POST', '/actions', {
        actions: [{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions }],
      });
    const to = (x, y) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y) });

    async function open(address) {
      await session('POST', '/url', { url: address });
      return {
        evaluate,
        press: (x, y) => pointer(to(x, y), { type: 'pointerDown', button: 0 }),
        move: (x, y) => pointer(to(x, y)),
        release: (x, y) => pointer(to(x, y), { type: 'pointerUp', button: 0 }),
        screenshot: async (file) =>
          fs.writeFileSync(file, Buffer.from(await session('GET', '/screenshot'), 'base64')),
        title: () => session('GET', '/title'),
        reload: async () => (await collect(), session('POST', '/refresh')),
        go: async (address) => (await collect(), session('POST', '/url', { url: address })),
        back: () => session('POST', '/back'),
        close: async () => (await collect(), session('POST', '/url', { url: 'about:blank' })),
        async frameText(selector) {
          const element = await session('POST', '/element', {
            using: 'css selector',
            value: selector,
          }).catch(() => null);
          if (!element) return '';
          await session('POST', '/frame', { id: element });
          const text = await session('POST', '/execute/sync', {
            script: 'return document.body?.textContent ?? ""',
            args: [],
          }).catch(() => '');
          await session('POST', '/frame/parent', {});
          return text;
        },
        collect,
      };
    }
    return { open, close: end };
  } catch (thrown) {
    await end();
    throw thrown;
  }
}

export const engines = [
  named('chromium', chromium),
  named('webkit', webkit),
  named('firefox', firefox),
].map((launch) => ({ name: launch.name, launch, fingers: launch === webkit ? 1 : 10 }));

export { unhashed };

// The name under which the folder serves a file of the sources.
export const servedAs = (folder, file) =>
  fs.readdirSync(folder).find((name) => unhashed(name) === file) ?? file;

// All the files of a build as the bundle makes them from the module and the assets that the served
// one was made of, and from the page's sources, with these changes. Each is a function of a file's
// text, by its name in the sources.
export function rebuilt(changes) {
  const files = gather('build/wasm/src/hosts/web/brivano.wasm', 'build/assets');
  for (const [file, change] of Object.entries(changes)) {
    files.set(file, Buffer.from(change(`${files.get(file)}`)));
  }
  return sealed(files);
}

// A tab worked in the app's content units, which `onPage` puts on the page, the visible area's
// top-left corner at `origin`.
export const screenOf = (tab, origin, onPage) => ({
  origin,
  press: (x, y, id = 0) => tab.press(...onPage(x, y), id),
  move: (x, y, id = 0) => tab.move(...onPage(x, y), id),
  release: (x, y, id = 0) => tab.release(...onPage(x, y), id),
  colourAt: (x, y) =>
    tab.evaluate(
      ([x, y]) => {
        const canvas = document.querySelector('canvas').getContext('2d');
        return [...canvas.getImageData(x * devicePixelRatio, y * devicePixelRatio, 1, 1).data];
      },
      onPage(x, y),
    ),
});

// Where the app's content units fall on a window of `size`, while its visible area keeps the
// shape that it took on a window of `shape`: a scene keeps its layout, and the next one takes the
// window's.
export function screenOn(tab, [width, height], [shapeWidth, shapeHeight] = [width, height]) {
  const usedWidth = Math.min(shapeWidth, (shapeHeight * 3) / 4);
  const visible = [
    Math.max(320, (480 * usedWidth) / shapeHeight),
    Math.max(480, (320 * shapeHeight) / usedWidth),
  ];
  const scale = Math.min(width / visible[0], height / visible[1]);
  const onPage = (x, y) => [
    (width - 320 * scale) / 2 + x * scale,
    (height - 480 * scale) / 2 + y * scale,
  ];
  const device = screenOf(tab, [160 - visible[0] / 2, 240 - visible[1] / 2], onPage);
  return { device, child: childAt(device) };
}

// Puts `handle` before the host's own answer to each file of the app, which it gives, or not,
// with `answer()`.
export function interpose(server, handle) {
  const [answerOf] = server.listeners('request');
  server.removeAllListeners('request');
  server.on('request', (request, response) => {
    const file = decodeURIComponent(request.url.replace(/\?.*/, '')).slice('/app/'.length);
    return handle(file, response, () => answerOf(request, response));
  });
}

// A host whose link sends so many bytes a second, shared evenly among the answers under way, once
// `isSlow(file)` has held. Answers the function that ends it.
export function throttle(server, bytesPerSecond, isSlow) {
  const sending = [];
  const ticking = setInterval(() => {
    const share = Math.ceil(bytesPerSecond / 100 / Math.max(sending.length, 1));
    for (const answer of [...sending]) {
      if (answer.response.destroyed) sending.splice(sending.indexOf(answer), 1);
      if (answer.response.destroyed) continue;
      answer.write(answer.content.subarray(0, share));
      answer.content = answer.content.subarray(share);
      if (answer.content.length === 0) (sending.splice(sending.indexOf(answer), 1), answer.end());
    }
  }, 10);
  interpose(server, (file, response, answer) => {
    if (!isSlow(file)) return answer();
    const [write, end] = [response.write.bind(response), response.end.bind(response)];
    response.end = (content = '') =>
      void sending.push({ response, write, end, content: Buffer.from(content) });
    return answer();
  });
  return () => clearInterval(ticking);
}

// A copy of the bundle is served from a subfolder, and every other address is somewhere else.
export async function setUp(
  t,
  engine,
  device,
  {
    initScripts = [],
    delay,
    host,
    waitsForLoad = true,
    pageCache = false,
    keepsProfile = false,
  } = {},
) {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'brivano-'));
  const folder = path.join(site, 'app');
  fs.cpSync(bundle, folder, { recursive: true });
  fs.writeFileSync(path.join(site, 'other.html'), '<!doctype html><title>Other</title>');
  const pageChanges = host ? [host] : [];
  const page = (text) => pageChanges.reduce((changed, change) => change(changed), text);
  const server = await serve(site, 0, { delay, page });
  const ours = addressOf(server);
  const address = `${ours}app/`;
  const [errors, elsewhere, tabs] = [[], [], []];

  // What the host has sent, counted as it goes out, and a connection lost once it has sent so
  // much, or each time that it has sent so much more: every answer under way breaks off, and the
  // host cannot be reached for a moment, so that the browser's own tries again fail too.
  const connections = new Set();
  const outage = 1000; // milliseconds
  let [sentSoFar, breakAt, breakEvery, lostUntil] = [0, Infinity, Infinity, 0];
  server.on('connection', (socket) => {
    if (Date.now() < lostUntil) return socket.destroy();
    connections.add(socket);
    const write = socket.write;
    socket.write = function (data, ...rest) {
      sentSoFar += Buffer.byteLength(data);
      const written = write.call(this, data, ...rest);
      if (sentSoFar >= breakAt) {
        [breakAt, lostUntil] = [sentSoFar + breakEvery, Date.now() + outage];
        for (const connection of connections) connection.destroy();
      }
      return written;
    };
    socket.on('close', () => connections.delete(socket));
  });
  const sent = () => sentSoFar;
  const breakOffAfter = (bytes, { again = false } = {}) => {
    [breakAt, breakEvery] = [sentSoFar + bytes, again ? bytes : Infinity];
  };

  // A browser that keeps its profile can be quit and started again, as a parent's is.
  const profile = keepsProfile ? path.join(site, 'profile') : undefined;
  const launch = () =>
    engine.launch(device, {
      folder,
      profile,
      initScripts,
      pageCache,
      waitsForLoad,
      changePage: (change) => pageChanges.unshift(change),
      isOurs: (url) => url.startsWith(ours),
      error: (message) => errors.push(message),
      outside: (url) => elsewhere.push(url),
    });
  let browser = await launch();
  async function restart() {
    await (browser.kill ?? browser.close)();
    tabs.length = 0;
    browser = await launch();
  }
  const stopServer = () => (server.close(), server.closeAllConnections());
  t.after(async () => {
    await browser.close();
    stopServer();
    fs.rmSync(site, { recursive: true });
  });

  // Where the app's 320 × 480 content units fall on the screen, which adds to two sides.
  const scale = Math.min(device.width / 320, device.height / 480);
  const origin = [160 - device.width / scale / 2, 240 - device.height / scale / 2];
  const onPage = (x, y) => [(x - origin[0]) * scale, (y - origin[1]) * scale];

  async function open() {
    const tab = await browser.open(address);
    tabs.push(tab);
    // Its size is read with its address, from the page shown then: the app may start the page
    // afresh as soon as it has loaded.
    const shownNow = () =>
      tab
        .evaluate(() => [location.href, innerWidth, innerHeight, devicePixelRatio])
        .catch(() => []);
    let shown;
    await until('the page', async () => {
      const [at, ...size] = await shownNow();
      shown = size;
      return at === address;
    });
    if (`${shown}` !== `${[device.width, device.height, device.scale]}`) {
      throw new Error(`${engine.name} shows ${shown}, not the device's width, height and scale`);
    }
    const screen = screenOf(tab, origin, onPage);
    const shoot = (name) => {
      fs.mkdirSync('build/screenshots', { recursive: true });
      return tab.screenshot(`build/screenshots/${engine.name}-${name}.png`);
    };
    return { tab, device: screen, child: childAt(screen), onPage, shoot };
  }

  // For WebKit the page keeps its own errors until asked.
  async function problems() {
    for (const tab of tabs) await tab.collect?.();
    return { errors, elsewhere };
  }
  const otherPage = `${ours}other.html`;
  const parts = { open, folder, otherPage, server, stopServer, problems, elsewhere };
  return { ...parts, sent, breakOffAfter, restart };
}
