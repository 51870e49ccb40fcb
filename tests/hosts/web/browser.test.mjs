// The web app in Chromium, as an emulated phone and tablet, worked with real touch events.
// Screenshots are left in build/screenshots.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { addressOf, serve } from '../../../scripts/serve.mjs';
import { childAt, until } from '../../support/child.mjs';

const bundle = 'build/web';
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 };
const tablet = { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2 };

// Runs in the page, to tell where the topmost image is and how many sounds were really played.
function spy() {
  const watch = (type, method, note) => {
    const real = type.prototype[method];
    type.prototype[method] = function (...args) {
      note(this, ...args);
      return real.apply(this, args);
    };
  };
  window.soundsPlayed = 0;
  watch(AudioBufferSourceNode, 'start', ({ context }) => {
    if (context.state === 'running') ++window.soundsPlayed;
  });
  window.misshapen = new Set();
  watch(CanvasRenderingContext2D, 'drawImage', (_, image, left, top, width, height) => {
    window.topmost = [left + width / 2, top + height / 2].map((n) => n / devicePixelRatio);
    const shape = width / height / (image.width / image.height);
    if (Math.abs(shape - 1) > 0.03) {
      window.misshapen.add(`${image.width} x ${image.height} drawn ${width} x ${height}`);
    }
  });
}

// A copy of the bundle is served from a subfolder. Other hosts answer with a stand-in page.
async function setUp(t, device) {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'brivano-'));
  const folder = path.join(site, 'app');
  fs.cpSync(bundle, folder, { recursive: true });
  const server = await serve(site);
  const address = `${addressOf(server)}app/`;
  const browser = await chromium.launch({
    executablePath: `${execFileSync('which', ['chromium'])}`.trim(),
    args: ['--disable-gpu', '--disable-quic'],
  });
  const context = await browser.newContext({ ...device, isMobile: true, hasTouch: true });
  const [errors, elsewhere] = [[], []];
  context.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  context.on('weberror', (error) => errors.push(`${error.error()}`));
  await context.addInitScript(spy);
  await context.route(/^https:/, (route) => {
    elsewhere.push(route.request().url());
    return route.fulfill({ contentType: 'text/html', body: '<h1>Hola</h1>' });
  });
  const stopServer = () => (server.close(), server.closeAllConnections());
  t.after(async () => {
    await browser.close();
    stopServer();
    fs.rmSync(site, { recursive: true });
  });
  return {
    open: () => open(context, address, device),
    folder,
    server,
    stopServer,
    errors,
    elsewhere,
  };
}

async function open(context, address, { viewport: { width, height } }) {
  const page = await context.newPage();
  await page.goto(address);
  const scale = Math.min(width / 320, height / 480);
  const origin = [160 - width / scale / 2, 240 - height / scale / 2];
  const onPage = (x, y) => ({ x: (x - origin[0]) * scale, y: (y - origin[1]) * scale });

  const session = await context.newCDPSession(page);
  const touch =
    (type) =>
    (x, y, id = 0) =>
      session.send('Input.dispatchTouchEvent', { type, touchPoints: [{ ...onPage(x, y), id }] });
  const device = {
    origin,
    press: touch('touchStart'),
    move: touch('touchMove'),
    release: touch('touchEnd'),
    colourAt: (x, y) =>
      page.evaluate(
        ({ x, y }) => {
          const canvas = document.querySelector('canvas').getContext('2d');
          return [...canvas.getImageData(x * devicePixelRatio, y * devicePixelRatio, 1, 1).data];
        },
        onPage(x, y),
      ),
  };
  async function isTopmostAt(x, y) {
    const [topX, topY] = await page.evaluate(() => window.topmost);
    return Math.hypot(topX - onPage(x, y).x, topY - onPage(x, y).y) < 1;
  }
  const shoot = (name) => page.screenshot({ path: `build/screenshots/${name}.png` });
  return { page, device, child: childAt(device), isTopmostAt, shoot };
}

const isStored = (page) => page.evaluate(() => navigator.serviceWorker.controller !== null);

for (const [name, device, level] of [
  ['phone', phone, 'nursery'],
  ['tablet', tablet, 'children'],
]) {
  test(`a ${name} plays the ${level} level from the menu to the picture`, async (t) => {
    const { open, errors, elsewhere } = await setUp(t, device);
    const { page, child, shoot } = await open();
    await child.waitFor(level);
    await shoot(`${name}-menu`);
    await child.tap(level);
    await child.waitFor('note');
    await shoot(`${name}-lesson`);
    await child.spellWord();
    await sleep(500);
    await shoot(`${name}-picture`);
    const sounds = await page.evaluate(() => window.soundsPlayed);
    assert.ok(sounds >= 8, `only ${sounds} sounds: three letters make eight`);
    assert.deepEqual([errors, elsewhere], [[], []]);
  });
}

// Through the parents' corner and a lesson of each level to its picture.
for (const [name, device] of [
  ['2:3', { viewport: { width: 640, height: 960 }, deviceScaleFactor: 1 }],
  ['19.5:9', { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 }],
  ['9:21', { viewport: { width: 360, height: 840 }, deviceScaleFactor: 3 }],
  ['tablet', { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2 }],
]) {
  test(`every image keeps its own proportions on a ${name} screen`, async (t) => {
    const { open, errors } = await setUp(t, device);
    const { page, child, shoot } = await open();
    const misshapen = new Set();
    const takeNote = async () => {
      for (const what of await page.evaluate(() => [...window.misshapen])) misshapen.add(what);
    };
    await child.tap('tab');
    await child.tap('web');
    await child.waitFor('back');
    await takeNote();
    for (const level of ['nursery', 'children']) {
      await page.reload();
      await child.tap(level);
      await child.spellWord();
      await sleep(1000); // for the picture's fade
      await shoot(`${name.replace(':', 'x')}-${level}-picture`);
      await takeNote();
    }
    assert.deepEqual([[...misshapen], errors], [[], []]);
  });
}

test('a resting palm does not block a drag, and a second finger does not disturb it', async (t) => {
  const { open, errors } = await setUp(t, phone);
  const { device, child, isTopmostAt } = await open();
  await child.tap('nursery');
  await child.waitFor('note');
  await device.press(300, 400, 1);
  for (const place of child.scatter) {
    await device.press(...place);
    await device.move(100, 380);
    await sleep(200);
    if (await isTopmostAt(100, 380)) break;
    await device.release(100, 380);
  }

  await device.press(190, 37 + device.origin[1], 2); // the home button
  await device.move(250, 350, 2);
  await device.release(250, 350, 2);
  await sleep(600);
  assert.ok(await isTopmostAt(100, 380));
  await device.move(60, 340);
  await until('the tile to follow', () => isTopmostAt(60, 340));
  assert.deepEqual(errors, []);
});

test('the web view opens and closes, and the store opens as the finger lifts', async (t) => {
  const { open, errors, elsewhere } = await setUp(t, phone);
  const { page, child, shoot } = await open();
  await child.tap('tab');
  await child.tap('web');
  await page.frameLocator('iframe[sandbox]').getByText('Hola').waitFor();
  const { x, y, width, height } = await page.locator('iframe').boundingBox();
  assert.deepEqual([x, y, width, height].map(Math.round), [0, 0, 390, 786]);
  await child.waitFor('back');
  await shoot('phone-web-view');
  await child.tap('back');
  await page.locator('iframe').waitFor({ state: 'detached' });

  await child.tap('buy');
  await until('the store', () => elsewhere.at(-1).endsWith('id=com.oltesca.brivanoHD'));
  assert.deepEqual(errors, []);
});

test('a new build replaces the old one whole, and starts with the server gone', async (t) => {
  const { open, folder, stopServer, errors } = await setUp(t, phone);
  const old = await open();
  await until('the app to be stored', () => isStored(old.page));

  const edit = (file, from, to) =>
    fs.writeFileSync(
      path.join(folder, file),
      `${fs.readFileSync(path.join(folder, file))}`.replace(from, to),
    );
  edit('index.html', '<title>Brivano', '<title>Newer');
  edit('service-worker.js', /"version":"\w+"/, '"version":"newer"');
  await old.page.evaluate(async () => void (await (await navigator.serviceWorker.ready).update()));
  await until('the new build to be stored', () =>
    old.page.evaluate(async () => (await navigator.serviceWorker.ready).waiting !== null),
  );
  await old.page.reload();
  assert.equal(await old.page.title(), 'Brivano', 'a running build is left alone');
  await old.page.close();
  stopServer();
  await sleep(1000);

  const { page, child } = await open();
  assert.equal(await page.title(), 'Newer');
  await child.tap('children');
  await child.waitFor('note');
  assert.equal((await page.evaluate(() => caches.keys())).length, 1);
  assert.deepEqual(errors, []);
});

test('the app is small', async (t) => {
  const { open, server } = await setUp(t, phone);
  const asked = [];
  server.on('request', ({ url }) => asked.push(decodeURIComponent(url).slice('/app/'.length)));
  const { child } = await open();
  await child.waitFor('nursery');
  await until('the worker', () => asked.includes('service-worker.js'));

  const read = (file) => fs.readFileSync(path.join(bundle, file || 'index.html'));
  const total = (files, pack = (bytes) => bytes) =>
    files.reduce((sum, file) => sum + pack(read(file)).length, 0);
  const all = `${execFileSync('find', [bundle, '-type', 'f', '-printf', '%P\n'])}`
    .trim()
    .split('\n');
  const sizes = {
    code: total(
      all.filter((file) => !file.startsWith('assets/')),
      gzipSync,
    ),
    bundle: total(all),
    beforeMenu: total(asked.slice(0, asked.indexOf('service-worker.js'))),
  };
  t.diagnostic(JSON.stringify(sizes));
  assert.ok(sizes.code <= 200e3 && sizes.bundle <= 20e6 && sizes.beforeMenu <= 1.5e6);
});
