// The real program in a real window, worked with real pointer events. Needs an X display.
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test as nodeTest } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { addressOf, serve } from '../../../scripts/serve.mjs';
import { childAt, until } from '../../support/child.mjs';

// A program that hangs fails its test instead of holding up the run. The limit is well beyond
// the minute that a test waits for anything before it tells what it waited for in vain.
function test(name, options, run) {
  if (typeof options === 'function') [options, run] = [{}, options];
  return nodeTest(name, { timeout: 90_000, ...options }, run);
}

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

// In a group of its own, as the box that tells of a damaged install is a process of its own too.
// A test that ends ends them all.
function spawnGroup(t, file, args, options) {
  const app = spawn(file, args, { ...options, detached: true });
  t.after(() => {
    try {
      process.kill(-app.pid, 'SIGKILL');
    } catch {} // they have all ended
  });
  return app;
}

// Sound goes to a file, links go to a list, and web pages go to a proxy that is not there.
async function launch(t, env = {}, file = program) {
  const folder = scratchFolder(t);
  const [sound, links] = [path.join(folder, 'sound.raw'), path.join(folder, 'links')];
  fs.writeFileSync(links, '');
  fs.writeFileSync(path.join(folder, 'xdg-open'), `#!/bin/sh\necho "$1" | tee -a '${links}'\n`, {
    mode: 0o755,
  });
  const app = spawnGroup(t, file, [], {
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

  let window = '';
  await until('the window', () => {
    assert.deepEqual([app.exitCode, app.signalCode], [null, null], `ended before its window`);
    const found = spawnSync('xdotool', ['search', '--onlyvisible', '--name', '^Brivano$']);
    return (window = `${found.stdout}`.trim());
  });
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

// Without a display, a damaged install has no box to wait for either.
test('says in one line why it cannot start', (t) => {
  const alone = path.join(scratchFolder(t), 'brivano');
  fs.copyFileSync(program, alone);
  for (const [file, reason] of [
    [alone, /^brivano: no asset folder.*\n$/],
    [program, /^brivano: no display.*\n$/],
  ]) {
    const run = spawnSync(file, { env: {}, encoding: 'utf8', timeout: 30_000 });
    const { status, stdout, stderr } = run;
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
const folderFor = (file) => {
  fs.rmSync(file);
  fs.mkdirSync(file);
};

// The box has its title only as UTF-8, which xdotool does not search.
const boxTitle = 'Brivano no se ha instalado bien';
function box() {
  const found = spawnSync('xwininfo', ['-name', boxTitle], { encoding: 'utf8' });
  return /Window id: (0x[0-9a-f]+)/.exec(found.stdout)?.[1];
}

// Waits for the box of a program that was started, and presses Return on it until it has gone.
async function closeBox(app) {
  let hasEnded = false;
  app.once('close', () => (hasEnded = true));
  await until('the box', () => hasEnded || box());
  assert.ok(box(), 'a box tells the parent');
  await until('the program to end', () => {
    const id = box();
    if (id) spawnSync('xdotool', ['key', '--window', id, 'Return']);
    return hasEnded;
  });
}

// Runs a program on a display of its own, a proxy that logs all that it asks of the real one. The
// program is handed the real display's key, for the proxy to pass on.
function traced(t, file) {
  const folder = scratchFolder(t);
  const [log, auth, status] = ['x.log', 'Xauthority', 'status'].map((f) => path.join(folder, f));
  const display = `:${1000 + (process.pid % 9000)}`;
  const cookie = `${execFileSync('xauth', ['list', process.env.DISPLAY])}`.trim().split(/\s+/)[2];
  execFileSync('xauth', ['-f', auth, 'add', display, 'MIT-MAGIC-COOKIE-1', cookie], {
    stdio: 'ignore', // that the file is new
  });
  const tracer = spawnGroup(
    t,
    'xtrace',
    ['-n', '-D', display, '-o', log, '--', 'sh', '-c', '"$0"; echo $? >"$1"', file, status],
    { env: { ...process.env, SDL_VIDEODRIVER: 'x11', XAUTHORITY: auth }, stdio: 'ignore' },
  );
  return { app: tracer, log, status: () => Number(fs.readFileSync(status, 'utf8')) };
}

// The box writes a letter at a time. Put back in rows, as they stand on the screen.
function linesWritten(log) {
  const rows = new Map();
  const letters = /PolyText8 drawable=\S+ gc=\S+ x=(\d+) y=(\d+) texts=\{delta=0 s='(.*?)'\};$/gm;
  for (const [, x, y, text] of log.matchAll(letters)) {
    if (!rows.has(+y)) rows.set(+y, new Map());
    rows.get(+y).set(+x, text);
  }
  const inOrder = (map) => [...map.entries()].sort(([a], [b]) => a - b).map(([, value]) => value);
  return inOrder(rows).map((row) => inOrder(row).join(''));
}

// Root reads every folder, so what is unreadable to others is tried by an ordinary user, who is
// given a key to the display that only root may read.
const nobodyIfRoot = process.getuid() === 0 ? { uid: 65534, gid: 65534 } : {};
function keyForAnyone(home) {
  if (!process.env.XAUTHORITY) return {};
  const key = path.join(home, 'Xauthority');
  fs.copyFileSync(process.env.XAUTHORITY, key);
  fs.chmodSync(key, 0o644);
  return { XAUTHORITY: key };
}

const noMenuPictures = (assets) =>
  fs.rmSync(path.join(assets, 'imagenes/programa'), { recursive: true });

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
    install: 'an asset folder that links to itself',
    damage: (assets) => {
      fs.rmSync(assets, { recursive: true });
      fs.symlinkSync('assets', assets);
    },
    missing: (assets) =>
      `cannot read the asset folder at ${assets} (Too many levels of symbolic links)`,
  },
  {
    install: 'no menu pictures',
    damage: noMenuPictures,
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
    let app, said;
    if (play) {
      const launched = await launch(t, {}, copy);
      await play(launched.child);
      [app, said] = [launched.app, launched.said];
    } else {
      const env = { ...process.env, ...(by.uid && keyForAnyone(path.dirname(assets))) };
      app = spawnGroup(t, copy, [], { ...by, env, stdio: ['ignore', 'ignore', 'pipe'] });
      let stderr = '';
      app.stderr.on('data', (text) => (stderr += text));
      said = () => stderr;
    }
    const closed = once(app, 'close');
    await closeBox(app);
    const [status] = await closed;
    assert.equal(status, 1);
    const lines = said().split('\n');
    assert.equal(lines.pop(), '');
    assert.ok(lines.pop().startsWith(`brivano: ${missing(assets)}`), said());
    for (const line of lines) assert.ok(line.startsWith(`brivano: cannot read ${assets}/`), line);
    assert.equal(new Set(lines).size, lines.length, 'each file is named once');
  });
}

test('tells a parent in Spanish what of the install is damaged', async (t) => {
  const { copy, assets } = damagedInstall(t, noMenuPictures);
  const { app, log, status } = traced(t, copy);
  await closeBox(app);
  assert.equal(status(), 1);
  const [advice, where, file, button, ...rest] = linesWritten(fs.readFileSync(log, 'utf8'));
  assert.deepEqual(
    [advice, where, button, rest],
    [
      'Brivano no se ha instalado bien. Vuelva a copiarlo entero.',
      'No se puede leer:',
      'Aceptar',
      [],
    ],
  );
  assert.ok(file.startsWith(`${assets}/imagenes/programa/`), file);
});

const eachOf = (files, damage) => ({
  damage: (assets) => files.forEach((file) => damage(path.join(assets, file))),
  named: (assets) => files.map((file) => `brivano: cannot read ${assets}/${file}\n`),
});

// Named, the pictures of the words that were played.
const wordPictures = (assets, lines) => {
  const picture = new RegExp(
    `^brivano: cannot read ${assets}/imagenes/[a-z]+(@2x|@2x~ipad)?\\.jpg\n$`,
  );
  return lines.filter((line) => picture.test(line));
};

// As some ways of installing leave it: every file a link to the one that they keep elsewhere.
const linkEachFile = (assets) => {
  const kept = `${assets}.kept`;
  fs.renameSync(assets, kept);
  for (const file of fs.readdirSync(kept, { recursive: true })) {
    const [original, link] = [path.join(kept, file), path.join(assets, file)];
    if (fs.statSync(original).isDirectory()) continue;
    fs.mkdirSync(path.dirname(link), { recursive: true });
    fs.symlinkSync(original, link);
  }
};

const spellAndGoOn = async ({ child }) => {
  await child.tap('nursery');
  await child.spellWord();
  await child.tap('forward');
  await child.waitFor('note');
};

for (const { install, damage, named, play } of [
  {
    install: "a button's picture and a sound cut short",
    ...eachOf(['imagenes/programa/adelante@2x.png', 'sonidoprograma/boton.caf'], cutShort),
    play: spellAndGoOn,
  },
  {
    install: 'folders in place of the icon, a button, the mask and a sound',
    ...eachOf(
      [
        'imagenes/programa/icono.png',
        'imagenes/programa/adelante@2x.png',
        'imagenes/programa/mascara.png',
        'sonidoprograma/boton.caf',
      ],
      folderFor,
    ),
    play: spellAndGoOn,
  },
  {
    install: 'no word pictures',
    damage: (assets) => {
      const pictures = path.join(assets, 'imagenes');
      for (const file of fs.readdirSync(pictures).filter((name) => name.endsWith('.jpg'))) {
        fs.rmSync(path.join(pictures, file));
      }
    },
    named: wordPictures,
    play: spellAndGoOn,
  },
  {
    install: 'every file a link to one elsewhere',
    damage: linkEachFile,
    named: () => [],
    play: spellAndGoOn,
  },
  {
    install: 'a font cut short',
    ...eachOf(['fuente.ttf'], cutShort),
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
    const { copy, assets } = damagedInstall(t, damage);
    const launched = await launch(t, {}, copy);
    await play(launched);
    assert.deepEqual(await launched.end('SIGTERM'), [0, null]);
    const lines = launched
      .said()
      .split(/(?<=\n)/)
      .filter((line) => line !== '');
    assert.deepEqual(lines.sort(), named(assets, lines).sort());
    assert.equal(new Set(lines).size, lines.length, 'each file is named once');
  });
}
