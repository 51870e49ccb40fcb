// The real program in a real window, worked with real pointer events. Needs an X display.
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { addressOf, serve } from '../../../scripts/serve.mjs';
import { childAt, until } from '../../support/child.mjs';

const program = path.resolve('build/brivano');
const helper = `${program}-web-view`;
const xdotool = (...args) => `${execFileSync('xdotool', args.map(String))}`.trim();
const helperOf = (app) =>
  `${spawnSync('pgrep', ['-P', app.pid, '-f', path.basename(helper)]).stdout}`.trim();

// Given back its rights first, as a test may take them from a part of it.
function scratchFolder(t) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'brivano-'));
  t.after(() => {
    execFileSync('chmod', ['-R', 'u+rwx', folder]);
    fs.rmSync(folder, { recursive: true, force: true });
  });
  return folder;
}

// Sound goes to a file, links go to a list, and web pages go to a proxy that is not there.
async function launch(t, env = {}, file = program) {
  const folder = scratchFolder(t);
  const [sound, links] = [path.join(folder, 'sound.raw'), path.join(folder, 'links')];
  fs.writeFileSync(links, '');
  fs.writeFileSync(path.join(folder, 'xdg-open'), `#!/bin/sh\necho "$1" | tee -a '${links}'\n`, {
    mode: 0o755,
  });
  const app = spawn(file, {
    cwd: folder,
    env: {
      ...process.env,
      PATH: `${folder}:${process.env.PATH}`,
      SDL_VIDEODRIVER: 'x11',
      SDL_AUDIODRIVER: 'disk',
      SDL_DISKAUDIOFILE: sound,
      https_proxy: 'http://127.0.0.1:9',
      ...env,
    },
  });
  let said = '';
  for (const stream of [app.stdout, app.stderr]) stream.on('data', (text) => (said += text));
  const closed = once(app, 'close');
  const end = (signal) => (app.kill(signal), closed);
  t.after(() => end('SIGKILL'));

  const window = xdotool('search', '--sync', '--onlyvisible', '--name', '^Brivano$');
  let scale = 2;
  const pixel = (x, y) => [x, y].map((n) => Math.round(n * scale));
  const pointAt = (x, y, ...then) =>
    xdotool('mousemove', '--window', window, ...pixel(x, y), ...then);
  xdotool('windowmove', '--sync', window, 0, 0);
  const child = childAt({
    origin: [0, 0],
    press: (x, y) => pointAt(x, y, 'mousedown', 1),
    move: (x, y) => pointAt(x, y),
    release: (x, y) => pointAt(x, y, 'mouseup', 1),
    colourAt: (x, y) =>
      execFileSync('import', [
        '-silent',
        '-window',
        'root',
        '-crop',
        `1x1+${pixel(x, y).join('+')}`,
        '-depth',
        '8',
        'rgb:-',
      ]),
  });
  function rescale(to) {
    scale = to;
    xdotool('windowsize', '--sync', window, ...pixel(320, 480));
  }
  return { app, window, child, rescale, end, closed, sound, links, said: () => said };
}

for (const [level, renderer] of [
  ['nursery', ''],
  ['children', 'software'],
]) {
  test(`plays the ${level} level aloud on the ${renderer || 'default'} renderer`, async (t) => {
    const { child, end, sound, said } = await launch(
      t,
      renderer && { SDL_RENDER_DRIVER: renderer },
    );
    await child.tap(level);
    await child.spellWord();

    const heardUntilNaming = fs.statSync(sound).size;
    await sleep(1000);
    assert.deepEqual(await end('SIGTERM'), [0, null]);
    const isLoud = (bytes) => bytes.some((byte, i) => i % 2 === 1 && byte > 8 && byte < 128);
    assert.ok(isLoud(fs.readFileSync(sound).subarray(heardUntilNaming)), 'the word is spoken');
    assert.equal(said(), '');
  });
}

test('opens links and the web view after a resize, without a sound device', async (t) => {
  const { app, child, rescale, end, links, said } = await launch(t, { SDL_AUDIODRIVER: 'none' });
  rescale(1.5);
  for (const control of ['buy', 'tab', 'rate', 'mail']) await child.tap(control);
  await until('three links', () =>
    /^https:.*\nhttps:.*\nmailto:.*\n$/.test(fs.readFileSync(links)),
  );

  await child.tap('web');
  await until('the helper', () => helperOf(app));
  await child.tap('back');
  await until('the helper to end', () => !helperOf(app));

  await sleep(700);
  await child.tap('web');
  await until('the helper', () => helperOf(app));
  const pid = helperOf(app);
  await end('SIGKILL');
  const stateOf = () => `${spawnSync('ps', ['-o', 'stat=', '-p', pid]).stdout}`;
  await until('the helper to follow the app', () => /^(Z|$)/.test(stateOf()));
  assert.equal(said(), '');
});

test('the helper shows a web page at the rectangle it is given, and nothing else', async (t) => {
  const { window, child } = await launch(t);
  const folder = scratchFolder(t);
  fs.writeFileSync(path.join(folder, 'index.html'), '<body style="background:#ff00ff">');
  const server = await serve(folder);
  t.after(() => server.close());
  assert.equal(spawnSync(helper, [window, `file://${folder}/index.html`]).status, 1);

  const page = spawn(helper, [window, addressOf(server)], { stdio: ['pipe', 'ignore', 'ignore'] });
  t.after(() => page.kill());
  const place = (...rect) => page.stdin.write(Buffer.from(Float64Array.from(rect).buffer));
  const showsAt = (spot) => child.seesColour(spot, [255, 0, 255]);
  place(100, 100, 200, 200);
  await until('the page', () => showsAt([55, 55]));
  assert.ok(!(await showsAt([155, 155])));
  place(0, 0, 640, 864);
  await until('the page to grow', () => showsAt([315, 425]));
  place(0, 0, 0, 0);
  await child.waitFor('nursery');
});

test('says in one line why it cannot start', (t) => {
  const alone = path.join(scratchFolder(t), 'brivano');
  fs.copyFileSync(program, alone);
  for (const [file, env, reason] of [
    [alone, process.env, /^brivano: no asset folder.*\n$/],
    [program, {}, /^brivano: no display.*\n$/],
  ]) {
    const { status, stdout, stderr } = spawnSync(file, { env, encoding: 'utf8', timeout: 30_000 });
    assert.deepEqual([status, stdout], [1, '']);
    assert.match(stderr, reason);
  }
});

// The program and its helper beside a copy of the assets, which `damage` is given to work on.
function damagedInstall(t, damage) {
  const home = scratchFolder(t);
  for (const file of [program, helper]) fs.copyFileSync(file, path.join(home, path.basename(file)));
  const assets = path.join(home, 'assets');
  fs.cpSync('build/assets', assets, { recursive: true });
  damage(assets);
  return { copy: path.join(home, 'brivano'), assets };
}

const cutShort = (file) => fs.truncateSync(file, Math.floor(fs.statSync(file).size / 2));

// Root reads every folder, so what is unreadable to others is tried by an ordinary user.
const nobodyIfRoot = process.getuid() === 0 ? { uid: 65534, gid: 65534 } : {};

for (const { install, damage, play, missing, by = {} } of [
  {
    install: 'an empty asset folder',
    damage: (assets) => {
      fs.rmSync(assets, { recursive: true });
      fs.mkdirSync(assets);
    },
    missing: (assets) => `an empty asset folder at ${assets}`,
  },
  {
    install: 'an unreadable asset folder',
    damage: (assets) => {
      fs.chmodSync(assets, 0);
      fs.chmodSync(path.dirname(assets), 0o755); // for the program to be run as someone else
    },
    missing: (assets) => `cannot read the asset folder at ${assets} (Permission denied)`,
    by: nobodyIfRoot,
  },
  {
    install: 'no menu pictures',
    damage: (assets) => fs.rmSync(path.join(assets, 'imagenes/programa'), { recursive: true }),
    missing: (assets) => `cannot be used without ${assets}/imagenes/programa/`,
  },
  {
    install: 'no tiles',
    damage: (assets) => {
      for (const tiles of ['letrasv', 'letrasvv']) {
        fs.rmSync(path.join(assets, tiles), { recursive: true });
      }
    },
    play: (child) => child.tap('nursery'),
    missing: (assets) => `cannot be used without ${assets}/letrasv`,
  },
]) {
  test(`stops with ${install}, saying what is missing`, { timeout: 90_000 }, async (t) => {
    const { copy, assets } = damagedInstall(t, damage);
    let status, said;
    if (play) {
      const launched = await launch(t, {}, copy);
      await play(launched.child);
      [status, said] = [(await launched.closed)[0], launched.said()];
    } else {
      ({ status, stderr: said } = spawnSync(copy, { ...by, encoding: 'utf8', timeout: 30_000 }));
    }
    assert.equal(status, 1);
    const lines = said.split('\n');
    assert.equal(lines.pop(), '');
    assert.ok(lines.pop().startsWith(`brivano: ${missing(assets)}`), said);
    for (const line of lines) assert.ok(line.startsWith(`brivano: cannot read ${assets}/`), line);
    assert.equal(new Set(lines).size, lines.length, 'each file is named once');
  });
}

for (const { install, damaged, play } of [
  {
    install: "a button's picture and a sound cut short",
    damaged: ['imagenes/programa/adelante@2x.png', 'sonidoprograma/boton.caf'],
    play: async ({ child }) => {
      await child.tap('nursery');
      await child.spellWord();
      await child.tap('forward');
      await child.waitFor('note');
    },
  },
  {
    install: 'a font cut short',
    damaged: ['fuente.ttf'],
    play: async ({ app, child }) => {
      await child.tap('tab');
      await child.tap('web');
      await until('the helper', () => helperOf(app));
      await child.tap('back');
      await until('the helper to end', () => !helperOf(app));
    },
  },
]) {
  test(`goes on with ${install}, naming each once`, async (t) => {
    const { copy, assets } = damagedInstall(t, (assets) =>
      damaged.forEach((file) => cutShort(path.join(assets, file))),
    );
    const launched = await launch(t, {}, copy);
    await play(launched);
    assert.deepEqual(await launched.end('SIGTERM'), [0, null]);
    const lines = launched.said().split(/(?<=\n)/);
    const named = damaged.map((file) => `brivano: cannot read ${assets}/${file}\n`);
    assert.deepEqual(lines.sort(), named.sort());
  });
}
