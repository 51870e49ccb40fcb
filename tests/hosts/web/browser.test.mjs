// The web app in Chromium, WebKit and Firefox, as a phone and a tablet, worked by touch.
// Screenshots are left in build/screenshots. One engine plays at a time: side by side, three
// browsers that draw without a graphics card starved each other, and sounds and pages came late.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { describe } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { gzipSync } from 'node:zlib';
import { until } from '../../support/child.mjs';
import {
  engines,
  interpose,
  phone,
  rebuilt,
  servedAs,
  setUp,
  tablet,
  test,
  throttle,
  unhashed,
} from './rig.mjs';

const bundle = 'build/web';
const worker = 'service-worker.js';

// Runs in the page, to tell where the topmost image is, whether the sound's output has started and
// how many sounds were really played.
function spy() {
  const watch = (type, method, note) => {
    const real = type.prototype[method];
    type.prototype[method] = function (...args) {
      note(this, ...args);
      return real.apply(this, args);
    };
  };
  window.AudioContext = class extends AudioContext {
    constructor(...args) {
      super(...args);
      window.output = this;
    }
  };
  window.soundsPlayed = 0;
  window.soundLog = [];
  // A sound started while the output starts again is heard once it has.
  watch(AudioBufferSourceNode, 'start', ({ context, buffer }) => {
    const heard = () => {
      ++window.soundsPlayed;
      window.soundLog.push(`${Math.round(performance.now())} ${buffer.duration}`);
    };
    if (context.state === 'running') return heard();
    const whenRunning = () => context.state === 'running' && heard();
    context.addEventListener('statechange', whenRunning, { once: true });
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

// Runs in the page, to tell at what strength each frame draws a photograph: in a lesson, only its
// word's picture is one.
function watchPictureFades() {
  window.pictureAlphas = [];
  const decode = window.createImageBitmap;
  window.createImageBitmap = async (blob, ...rest) =>
    Object.assign(await decode(blob, ...rest), { isPhotograph: blob.type === 'image/jpeg' });
  const draw = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function (image, ...rest) {
    if (image.isPhotograph) window.pictureAlphas.push(Math.round(this.globalAlpha * 100) / 100);
    return draw.call(this, image, ...rest);
  };
}

// Runs in the page, to count each time that it covers the app.
function watchCovers() {
  window.covers = 0;
  new MutationObserver(() => {
    if (document.documentElement.matches('.waiting, .damaged')) ++window.covers;
  }).observe(document.documentElement, { attributes: true, attributeFilter: ['class'] });
}

// Runs in the page, to count the frames that it takes.
function countFrames() {
  window.framesTaken = 0;
  const ask = window.requestAnimationFrame;
  window.requestAnimationFrame = (step) => ask((now) => (++window.framesTaken, step(now)));
}

// The page's words to the parent, which it writes after itself while they hold.
const shows = (words) => (tab) =>
  tab.evaluate(
    (words) => getComputedStyle(document.documentElement, '::after').content.includes(words),
    words,
  );
const showsDamage = shows('Vuelva a copiarlo entero.');
const showsOffline = shows('Seguirá en cuanto vuelva.');
const showsNothing = (tab) =>
  tab.evaluate(() => getComputedStyle(document.documentElement, '::after').content === 'none');
const nothingWrong = { errors: [], elsewhere: [] };
// Every recording of the build, the length of each in seconds, and the name of its sound as served.
const recordings =
  `${execFileSync('find', ['build/assets', '-name', '*.wav', '-o', '-name', '*.caf'])}`
    .split('\n')
    .filter(Boolean)
    .map((file) => path.relative('build/assets', file))
    .sort();
const seconds =
  `${execFileSync('soxi', ['-D', ...recordings.map((file) => `build/assets/${file}`)])}`
    .split('\n')
    .map(Number);
const asServed = (file) => file.replace(/\w+$/, 'mp3');
// The worker fetches every file of the app itself, and would be taken for the page.
const withoutWorker = () => Object.defineProperty(navigator, 'serviceWorker', { value: null });

// A lost connection: the host no longer answers the files that `isCut` accepts, or breaks off
// half-way through them. It still says how long each is, as a host of static files does, which is
// how WebKit tells a body cut short.
function cutOff(server, isCut, { halfWay = false } = {}) {
  interpose(server, (file, response, answer) => {
    if (!isCut(file)) return answer();
    if (!halfWay) return response.socket.destroy();
    let head;
    const writeHead = response.writeHead.bind(response);
    response.writeHead = (...args) => ((head = args), response);
    response.end = (content) => {
      const [status, headers] = head;
      writeHead(status, { ...headers, 'content-length': content.length });
      response.write(content.subarray(0, content.length / 2));
      setTimeout(() => response.socket.destroy(), 100);
    };
    return answer();
  });
}

// Longer than the app waits before it asks again, so that it must ask more than once.
const whileOffline = 5000;

describe('the web app', () => {
  for (const engine of engines) {
    describe(engine.name, () => {
      const named = (what) => `${engine.name}: ${what}`;
      const launch = (t, device) => setUp(t, engine, device, { initScripts: [spy] });

      for (const [name, device, level] of [
        ['phone', phone, 'nursery'],
        ['phone', phone, 'children'],
        ['tablet', tablet, 'nursery'],
        ['tablet', tablet, 'children'],
      ]) {
        test(
          named(`a ${name} plays the ${level} level from the menu to the picture`),
          async (t) => {
            const { open, problems } = await launch(t, device);
            const { tab, device: screen, child, shoot } = await open();
            await child.waitFor(level);
            await shoot(`${name}-menu`);
            // A touch on the menu's picture wakes the sound, which a browser may be slow to start.
            await screen.press(260, 300);
            await screen.release(260, 300);
            await until('the sound', () => tab.evaluate(() => window.output?.state === 'running'));
            await child.tap(level);
            await child.waitFor('note');
            await shoot(`${name}-${level}`);
            await child.spellWord();
            await sleep(500);
            await shoot(`${name}-${level}-picture`);
            const sounds = await tab.evaluate(() => window.soundsPlayed);
            assert.ok(sounds >= 8, `only ${sounds} sounds: three letters make eight`);
            assert.deepEqual(await problems(), nothingWrong);
          },
        );
      }

      // Less than the 35 ms of silence that the encoder puts before each sound, so that an engine
      // that keeps it fails, and less than a child would hear as a letter said late.
      test(named('every sound decodes to the length of its recording'), async (t) => {
        const { open } = await launch(t, phone);
        const { tab } = await open();
        const decoded = await tab.evaluate(async (files) => {
          const decoder = new OfflineAudioContext(1, 1, 48000);
          const lengthOf = async (file) => {
            const sound = await (await fetch(`assets/${file}`)).arrayBuffer();
            return (await decoder.decodeAudioData(sound).catch(() => undefined))?.duration;
          };
          return Promise.all(files.map(lengthOf));
        }, recordings.map(asServed));
        const wrong = recordings
          .map((file, n) => [file, seconds[n], decoded[n]])
          .filter(([, recorded, heard]) => !(Math.abs(heard - recorded) < 0.02));
        assert.deepEqual(wrong, []);
      });

      // Through the parents' corner and a lesson of each level to its picture.
      for (const [name, device] of [
        ['2:3', { width: 640, height: 960, scale: 1 }],
        ['19.5:9', { width: 390, height: 844, scale: 3 }],
        ['9:21', { width: 360, height: 840, scale: 3 }],
        ['tablet', { width: 820, height: 1180, scale: 2 }],
      ]) {
        test(named(`every image keeps its own proportions on a ${name} screen`), async (t) => {
          const { open, problems } = await launch(t, device);
          const { tab, child, shoot } = await open();
          const misshapen = new Set();
          const takeNote = async () => {
            for (const what of await tab.evaluate(() => [...window.misshapen])) misshapen.add(what);
          };
          await child.tap('tab');
          await child.tap('web');
          await child.waitFor('back');
          await takeNote();
          for (const level of ['nursery', 'children']) {
            await tab.reload();
            await child.tap(level);
            await child.spellWord();
            await sleep(1000); // for the picture's fade
            await shoot(`${name.replace(':', 'x')}-${level}-picture`);
            await takeNote();
          }
          assert.deepEqual([[...misshapen], (await problems()).errors], [[], []]);
        });
      }

      const oneFinger = engine.fingers < 2 && 'its automation has a single pointer';
      test(
        named('a resting palm does not block a drag, and a second finger does not disturb it'),
        { skip: oneFinger },
        async (t) => {
          const { open, problems } = await launch(t, phone);
          const { tab, device, child, onPage } = await open();
          const isTopmostAt = async (x, y) => {
            const [topX, topY] = await tab.evaluate(() => window.topmost);
            return Math.hypot(topX - onPage(x, y)[0], topY - onPage(x, y)[1]) < 1;
          };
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
          assert.deepEqual((await problems()).errors, []);
        },
      );

      test(
        named('a tap whose pointer the browser does not hold still reaches the app'),
        async (t) => {
          // As assistive tools and scripts tap: the browser refuses to capture such a pointer.
          const { open, problems } = await launch(t, phone);
          const { tab, child, onPage } = await open();
          await child.waitFor('nursery');
          await sleep(200); // for the menu's fade
          await tab.evaluate(
            ([clientX, clientY]) => {
              for (const type of ['pointerdown', 'pointerup']) {
                const init = { pointerId: 77, clientX, clientY, bubbles: true, isPrimary: true };
                document.querySelector('canvas').dispatchEvent(new PointerEvent(type, init));
              }
            },
            onPage(...child.spot('nursery')),
          );
          await child.waitFor('note');
          assert.deepEqual((await problems()).errors, []);
        },
      );

      test(
        named('an untouched menu takes almost no frames, and still wakes to a tap'),
        async (t) => {
          const { open, problems } = await setUp(t, engine, phone, { initScripts: [countFrames] });
          const { tab, child } = await open();
          await child.waitFor('nursery');
          await sleep(2000); // for the menu's fade and the pictures that every lesson shows
          const before = await tab.evaluate(() => window.framesTaken);
          await sleep(10_000);
          const frames = (await tab.evaluate(() => window.framesTaken)) - before;
          t.diagnostic(`${frames} frames in 10 s`);
          assert.ok(frames <= 20, `${frames} frames in 10 s`);
          await child.tap('nursery');
          await child.waitFor('note');
          assert.deepEqual(await problems(), nothingWrong);
        },
      );

      test(
        named('the web view opens and closes, and the store opens as the finger lifts'),
        async (t) => {
          const { open, problems, elsewhere } = await launch(t, phone);
          const { tab, child, shoot } = await open();
          await child.tap('tab');
          await child.tap('web');
          await until('the web page', async () => (await tab.frameText('iframe')).includes('Hola'));
          const box = await tab.evaluate(() => {
            const { x, y, width, height } = document
              .querySelector('iframe')
              .getBoundingClientRect();
            return [x, y, width, height].map(Math.round);
          });
          assert.deepEqual(box, [0, 0, 390, 786]);
          await child.waitFor('back');
          await shoot('phone-web-view');
          await child.tap('back');
          await until('the web view to close', () =>
            tab.evaluate(() => !document.querySelector('iframe')),
          );

          await child.tap('buy');
          await until('the store', () =>
            elsewhere.some((address) => address.endsWith('id=com.oltesca.brivanoHD')),
          );
          assert.deepEqual((await problems()).errors, []);
        },
      );

      test(named('a first visit asks for every script and the module at once'), async (t) => {
        // Every answer comes a second late, so a file that is asked for only once another has come
        // is asked for after the first answer.
        const { open, server, problems } = await setUp(t, engine, phone, {
          delay: 1000,
          initScripts: [withoutWorker],
        });
        const start = ['brivano.wasm', 'canvas.js', 'files.js', 'main.js', 'popups.js', 'sound.js'];
        const asked = [];
        let askedBeforeAnswer;
        server.on('request', ({ url }, response) => {
          const file = unhashed(decodeURIComponent(url).slice('/app/'.length));
          if (!start.includes(file)) return;
          asked.push(file);
          response.on('finish', () => (askedBeforeAnswer ??= [...asked]));
        });
        const { tab, child } = await open();
        await child.waitFor('nursery');
        assert.deepEqual(askedBeforeAnswer.sort(), start);
        assert.deepEqual(asked.sort(), start, 'each once');
        assert.equal(await showsDamage(tab), false, 'a slow start is not a broken one');
        assert.deepEqual(await problems(), nothingWrong);
      });

      test(
        named('on a slow network the word picture is asked for as its lesson begins'),
        async (t) => {
          // Each picture takes 3 s to come; asked for only once the tiles have landed, it would
          // come as the word is complete, and appear at once, not fading in.
          const isPicture = (address) => /^\/app\/assets\/imagenes\/[^/]+\.jpg$/.test(address);
          const { open, server, problems } = await setUp(t, engine, phone, {
            delay: (address) => (isPicture(address) ? 3000 : 0),
            initScripts: [withoutWorker],
          });
          const { child } = await open();
          await child.waitFor('nursery');
          const asked = [];
          let askedAt;
          server.on('request', ({ url }) => {
            if (!isPicture(decodeURIComponent(url))) return;
            asked.push(url);
            askedAt ??= Date.now();
          });
          await child.tap('nursery');
          await child.waitFor('note'); // the tiles have landed
          const ahead = Date.now() - (askedAt ?? Infinity);
          assert.ok(ahead > 1500, `the picture was asked for ${ahead} ms before the tiles landed`);
          await child.spellWord();
          await sleep(3000); // for the picture's answer
          assert.equal(asked.length, 1, `the early download is the one drawn: ${asked}`);
          assert.deepEqual(await problems(), nothingWrong);
        },
      );

      test(named('a word picture that comes after the word is spelt still fades in'), async (t) => {
        const { open, server } = await setUp(t, engine, phone, {
          initScripts: [withoutWorker, watchPictureFades],
        });
        const isPicture = (url) => /^\/app\/assets\/imagenes\/[^/]+\.jpg$/.test(url);
        let letPicturesCome;
        const picturesMayCome = new Promise((resolve) => (letPicturesCome = resolve));
        interpose(server, async (file, response, answer) => {
          if (isPicture(`/app/${file}`)) await picturesMayCome;
          answer();
        });
        const { tab, child } = await open();
        await child.tap('nursery');
        await child.spellWord();
        await tab.evaluate(() => (window.pictureAlphas = [])); // not the menu's
        letPicturesCome();
        await until('the picture to be drawn at full strength', () =>
          tab.evaluate(() => window.pictureAlphas.includes(1)),
        );
        const [first] = await tab.evaluate(() => window.pictureAlphas);
        assert.ok(first < 0.2, `first drawn at ${first}`);
      });

      // Each damage leaves the parent a message, and the console the name of what could not be
      // read, unless the browser names it itself.
      const remove = (file) => fs.rmSync(file, { recursive: true });
      const cutShort = (file) => fs.truncateSync(file, Math.floor(fs.statSync(file).size / 2));
      const empty = (file) => fs.writeFileSync(file, '');
      // The page cut where `at` finds in its text.
      const cutPage = (at) => (file) => {
        const page = `${fs.readFileSync(file)}`;
        fs.writeFileSync(file, page.slice(0, at(page)));
      };
      const inScript = (n) => (page) => {
        let start = -1;
        for (let i = 0; i < n; ++i) start = page.indexOf('<script>', start + 1);
        return Math.round((start + page.indexOf('</script>', start)) / 2);
      };
      // As a copy cut short may leave it: what is left is read without an error.
      const withoutLastLine = (file) => {
        const script = `${fs.readFileSync(file)}`.trimEnd();
        fs.writeFileSync(file, script.slice(0, script.lastIndexOf('\n') + 1));
      };
      const menuBackground = ['', '@2x', '@2x~ipad'].map(
        (kind) => `assets/imagenes/programa/fmain${kind}.jpg`,
      );
      for (const [damage, files, harm, unreadable] of [
        ['no module', ['brivano.wasm'], remove, 'brivano.wasm'],
        ['a cut-short module', ['brivano.wasm'], cutShort, 'brivano.wasm'],
        ['no main.js', ['main.js'], remove],
        ['an empty main.js', ['main.js'], empty],
        ['a main.js without its last line', ['main.js'], withoutLastLine],
        [
          'a page cut short after its style',
          ['index.html'],
          cutPage((page) => page.indexOf('</style>') + '</style>'.length),
        ],
        ['a page cut short inside its second script', ['index.html'], cutPage(inScript(2))],
        ['a page cut short inside its third script', ['index.html'], cutPage(inScript(3))],
        [
          'a page cut short before its module',
          ['index.html'],
          cutPage((page) => page.indexOf('<script type="module"')),
        ],
        ['an empty canvas.js', ['canvas.js'], empty],
        ['no assets', ['assets'], remove, 'assets/sonidoprograma/boton.mp3'],
        // Told by the worker as it stores the densest, or by the page as it gives up the last.
        ['no menu background', menuBackground, remove, 'programa/fmain'],
      ]) {
        test(named(`a copy with ${damage} asks to be copied again`), async (t) => {
          const { open, folder, problems } = await launch(t, phone);
          for (const file of files) harm(path.join(folder, servedAs(folder, file)));
          const { tab, shoot } = await open();
          await until('the message', () => showsDamage(tab));
          await shoot(`damage-${damage.replaceAll(' ', '-')}`);
          const { errors } = await problems();
          assert.ok(!unreadable || errors.some((error) => error.includes(unreadable)), `${errors}`);
        });
      }

      test(named('an error once the app has started leaves it on screen'), async (t) => {
        const { open } = await launch(t, phone);
        const { tab, child } = await open();
        await child.waitFor('nursery');
        await tab.evaluate(async () => {
          setTimeout(() => {
            throw new Error('thrown late on purpose');
          });
          const image = Object.assign(new Image(), { src: 'nowhere.png' });
          document.body.append(image);
          await new Promise((done) => image.addEventListener('error', done));
          await new Promise((done) => setTimeout(done, 200));
        });
        await child.tap('nursery');
        await child.waitFor('note');
        assert.equal(await showsDamage(tab), false);
      });

      // Without a network, what the app asks for fails as it would for a copy cut short, but only
      // the network is wrong.
      const isServedAs = (name) => (file) => unhashed(file) === name;
      for (const [what, isCut, halfWay] of [
        ...['main.js', 'canvas.js', 'files.js', 'popups.js', 'sound.js'].map((script) => [
          script,
          isServedAs(script),
        ]),
        ['the module', isServedAs('brivano.wasm')],
        ['the module whole', isServedAs('brivano.wasm'), true],
      ]) {
        test(named(`a first visit that cannot fetch ${what} waits for the network`), async (t) => {
          const { open, server } = await setUp(t, engine, phone, { initScripts: [withoutWorker] });
          let isOnline = false;
          cutOff(server, (file) => !isOnline && isCut(file), { halfWay });
          const { tab, child } = await open();
          await until('the parent to be told', () => showsOffline(tab));
          await sleep(whileOffline);
          assert.deepEqual([await showsOffline(tab), await showsDamage(tab)], [true, false]);
          isOnline = true;
          // The page starts again, and what is asked of it while it does comes to nothing.
          await until('the menu', () => child.sees('nursery').catch(() => false));
          assert.equal(await showsOffline(tab), false);
        });
      }

      // A host in trouble answers every file but the page wrongly for a while, and then well. The
      // parent is told what is wrong, and the app goes on by itself.
      const isNotPage = (file) => file !== '' && file !== 'index.html';
      const isScript = (file) => !file.includes('/') && file.endsWith('.js');
      const answering = (status, body, headers) => (response) =>
        response.writeHead(status, headers).end(body);
      const loginPage = '<!doctype html><title>Wi-Fi</title><form>Room: <input name=room></form>';
      for (const [trouble, words, answerWrongly, isAffected = isNotPage] of [
        ['answers 503', 'Seguirá en cuanto se arregle.', answering(503)],
        ['answers 500', 'Seguirá en cuanto se arregle.', answering(500)],
        ['answers 502', 'Seguirá en cuanto se arregle.', answering(502, 'Bad Gateway')],
        [
          'is a network that wants a login',
          'Si le pide iniciar sesión',
          answering(200, loginPage, { 'content-type': 'text/html' }),
        ],
        ['holds its answers, then drops them', 'Brivano espera respuesta', () => {}],
        ['holds its scripts, then drops them', 'Brivano espera respuesta', () => {}, isScript],
      ]) {
        test(
          named(`a first visit while the host ${trouble} goes on once it is well`),
          async (t) => {
            const { open, server } = await setUp(t, engine, phone, {
              initScripts: [withoutWorker],
              waitsForLoad: false, // which a held answer would keep from coming
            });
            let isWell = false;
            const held = new Set();
            interpose(server, (file, response, answer) => {
              if (isWell || !isAffected(file)) return answer();
              held.add(response);
              response.on('close', () => held.delete(response));
              answerWrongly(response);
            });
            const { tab, child } = await open();
            await until('the parent to be told', () => shows(words)(tab));
            await sleep(whileOffline);
            assert.deepEqual([await shows(words)(tab), await showsDamage(tab)], [true, false]);
            isWell = true;
            for (const response of held) response.socket.destroy();
            const wellAt = Date.now();
            await until('the menu', () => child.sees('nursery').catch(() => false));
            t.diagnostic(`the menu came ${(Date.now() - wellAt) / 1000} s after the host was well`);
            assert.equal(await showsNothing(tab), true);
          },
        );
      }

      // As a browser too old for the app would fail: the page is started again once, not forever.
      test(
        named('a start that fails on whole files is tried once more, then given up'),
        async (t) => {
          const { open, folder, server } = await setUp(t, engine, phone, {
            initScripts: [withoutWorker],
          });
          const failing = rebuilt({ 'canvas.js': (text) => `${text}\nundefined();\n` });
          for (const [file, content] of failing) {
            if (!file.startsWith('assets/')) fs.writeFileSync(path.join(folder, file), content);
          }
          let pages = 0;
          server.on('request', ({ url }) => url.endsWith('/app/') && ++pages);
          const { tab } = await open();
          // What is asked of the page as it starts again comes to nothing.
          await until('the message', () => showsDamage(tab).catch(() => false));
          await sleep(2 * 2000);
          assert.equal(pages, 2);
        },
      );

      // On a whole copy and a good network, a child who looks at the menu for a while, and then at
      // a lesson, before she goes on: the host has long sent nothing when the next scene begins.
      test(named('a child who takes her time never sees the app covered'), async (t) => {
        const { open } = await setUp(t, engine, phone, { initScripts: [spy, watchCovers] });
        const { tab, child } = await open();
        await child.waitFor('nursery');
        await sleep(11000);
        await child.tap('nursery');
        await child.waitFor('note');
        await sleep(11000);
        await child.spellWord();
        await child.tap('forward');
        await sleep(3000);
        assert.equal(await tab.evaluate(() => window.covers), 0, 'times covered');
      });

      test(named('a lesson opened once the network has gone waits for it'), async (t) => {
        const { open, server } = await setUp(t, engine, phone, { initScripts: [withoutWorker] });
        let isOnline = true;
        cutOff(server, () => !isOnline);
        const { tab, child } = await open();
        await until('the menu to have read all that it reads', () =>
          tab.evaluate(() =>
            performance.getEntriesByType('resource').some(({ name }) => name.includes('/fondo')),
          ),
        );
        isOnline = false;
        await child.tap('nursery');
        await until('the parent to be told', () => showsOffline(tab));
        await sleep(whileOffline);
        assert.deepEqual([await showsOffline(tab), await showsDamage(tab)], [true, false]);
        isOnline = true;
        await until('the message to go', async () => !(await showsOffline(tab)));
        await child.spellWord();
        await child.tap('forward');
        await child.waitFor('note');
      });

      // The page covers the app only while its screen cannot be shown, and holds its time.
      const isWordPicture = (file) => /^assets\/imagenes\/[^/]+\.jpg$/.test(file);
      const showsWords = (tab) =>
        tab.evaluate(() => getComputedStyle(document.documentElement, '::after').content);

      test(named('a lesson whose picture waits on a lost network is still played'), async (t) => {
        const { open, server } = await setUp(t, engine, phone, { initScripts: [withoutWorker] });
        let isOnline = true;
        cutOff(server, (file) => !isOnline || isWordPicture(file));
        const { tab, child } = await open();
        await child.tap('nursery');
        await child.waitFor('note');
        isOnline = false;
        const told = new Set();
        const watching = setInterval(async () => told.add(await showsWords(tab)), 100);
        t.after(() => clearInterval(watching));
        await child.spellWord();
        clearInterval(watching);
        told.add(await showsWords(tab));
        assert.deepEqual([...told], ['none']);
      });

      test(named('a lesson that waits for the network is still, and is heard after'), async (t) => {
        const { open, server } = await setUp(t, engine, phone, {
          initScripts: [spy, withoutWorker],
        });
        let isOnline = true;
        cutOff(server, () => !isOnline);
        const { tab, device: screen, child } = await open();
        await child.waitFor('nursery');
        await screen.press(260, 300); // wakes the sound
        await screen.release(260, 300);
        await until('the sound', () => tab.evaluate(() => window.output?.state === 'running'));
        await sleep(1000); // for the menu's files
        isOnline = false;
        await child.tap('nursery');
        await until('the parent to be told', () => showsOffline(tab));
        await until('the output to be held', () =>
          tab.evaluate(() => window.output.state !== 'running'),
        );
        const heardBefore = await tab.evaluate(() => window.soundsPlayed);
        await sleep(whileOffline);
        assert.equal(await tab.evaluate(() => window.soundsPlayed), heardBefore, 'heard unseen');
        isOnline = true;
        await until('the message to go', async () => !(await showsOffline(tab)));
        // The lesson's sounds, which it can do without, are asked for again in their own time.
        await child.waitFor('note');
        await sleep(2500);
        await child.spellWord();
        await sleep(2000); // for the word to be said
        const heard = (await tab.evaluate(() => window.soundsPlayed)) - heardBefore;
        const log = await tab.evaluate(() => window.soundLog);
        assert.ok(heard >= 8, `only ${heard} sounds: three letters make eight: ${log}`);
      });

      test(named('a host that answers slowly is not taken for one that does not'), async (t) => {
        // Once the app has started to store itself, the host sends 30 kB a second in all, so the
        // worker's downloads take most of what it sends while the child opens a lesson.
        const { open, server } = await setUp(t, engine, phone);
        let isSlow = false;
        t.after(throttle(server, 30e3, (file) => (isSlow ||= file === worker)));
        const { tab, child } = await open();
        await child.waitFor('nursery');
        await until('the worker to store the app', () => isSlow);
        await sleep(3000);
        let unanswered = 0; // times seen, 5 a second
        const watching = setInterval(
          async () => (await showsWords(tab)).includes('espera respuesta') && ++unanswered,
          200,
        );
        t.after(() => clearInterval(watching));
        const tappedAt = Date.now();
        await child.tap('nursery');
        await child.waitFor('note');
        t.diagnostic(`the lesson's tiles landed ${(Date.now() - tappedAt) / 1000} s after the tap`);
        // Its sounds, asked for after its pictures, are still on their way.
        await sleep(tappedAt + 25000 - Date.now());
        clearInterval(watching);
        assert.equal(unanswered / 5, 0, 'seconds of "espera respuesta"');
      });

      test(named('a damaged copy starts no storing'), async (t) => {
        const { open, folder, server, sent } = await launch(t, phone);
        for (const file of menuBackground) fs.rmSync(path.join(folder, file));
        const asked = [];
        server.on('request', ({ url }) => asked.push(url));
        for (let visit = 1; visit <= 2; ++visit) {
          const before = sent();
          const { tab } = await open();
          await until('the message', () => showsDamage(tab));
          await sleep(3000);
          t.diagnostic(`visit ${visit}: ${Math.round((sent() - before) / 1000)} kB`);
          assert.ok(sent() - before < 1e6, `visit ${visit} downloaded ${sent() - before} bytes`);
          await tab.close();
        }
        const isWorker = (url) => url.replace(/\?.*/, '').endsWith(worker);
        assert.ok(!asked.some(isWorker), 'the worker was asked for');
        // Once it is mended, the next visit stores it.
        for (const file of menuBackground) {
          fs.copyFileSync(path.join(bundle, file), path.join(folder, file));
        }
        const { tab } = await open();
        await until('the app to be stored', () =>
          tab.evaluate(() => navigator.serviceWorker.controller !== null),
        );
      });

      test(named('a folder asked for without its last slash is gone to with it'), async (t) => {
        const { open, server } = await setUp(t, engine, phone, { initScripts: [withoutWorker] });
        const { tab, child } = await open();
        await child.waitFor('nursery');
        const [answerOf] = server.listeners('request');
        server.removeAllListeners('request');
        const asked = [];
        server.on('request', (request, response) => {
          asked.push(request.url);
          // As some hosts serve a folder: its page, at the address without the slash.
          if (request.url === '/app') request.url = '/app/';
          answerOf(request, response);
        });
        const address = await tab.evaluate(() => location.href);
        const before = await tab.evaluate(() => history.length);
        await tab.go(address.replace(/\/$/, ''));
        await until(
          'the address with its slash',
          async () => (await tab.evaluate(() => location.href).catch(() => '')) === address,
        );
        await child.waitFor('nursery');
        assert.equal(await tab.evaluate(() => history.length), before + 1, 'in place of the other');
        assert.deepEqual(
          asked.filter((url) => !url.startsWith('/app/')),
          ['/app'],
        );
      });

      test(named('scripts served as plain text are told as the host’s fault'), async (t) => {
        const { open, server } = await setUp(t, engine, phone, {
          initScripts: [withoutWorker],
          waitsForLoad: false,
        });
        let isWell = false;
        interpose(server, (file, response, answer) => {
          if (isWell || !file.endsWith('.js')) return answer();
          const writeHead = response.writeHead.bind(response);
          response.writeHead = (status, headers) =>
            writeHead(status, { ...headers, 'content-type': 'text/plain' });
          return answer();
        });
        const { tab, child } = await open();
        await until('the parent to be told', () => shows('Seguirá en cuanto se arregle.')(tab));
        await sleep(whileOffline);
        assert.equal(await showsDamage(tab), false);
        isWell = true;
        await until('the menu', () => child.sees('nursery').catch(() => false));
        assert.equal(await showsNothing(tab), true);
      });

      // The page cannot tell another build's picture from its own: the worker, which knows each
      // file's hash, finds it as it stores the app, and tells it.
      const wordPicture = ['', '@2x', '@2x~ipad'].map(
        (kind) => `assets/imagenes/aguila${kind}.jpg`,
      );
      for (const [what, harm] of [
        ['without a word picture', (file) => fs.rmSync(file)],
        ['with a word picture of another build', (file) => fs.appendFileSync(file, '!')],
      ]) {
        test(named(`a copy ${what} is told at every visit`), async (t) => {
          // A store kept on disk, as a device keeps it: what the first visit stored is kept.
          const { open, folder, sent } = await setUp(t, engine, phone, {
            initScripts: [spy],
            keepsProfile: true,
          });
          for (const file of wordPicture) harm(path.join(folder, file));
          for (let visit = 1; visit <= 2; ++visit) {
            const before = sent();
            const { tab } = await open();
            await until('the message', () => showsDamage(tab));
            await sleep(2000);
            t.diagnostic(`visit ${visit}: ${Math.round((sent() - before) / 1000)} kB`);
            if (visit > 1) assert.ok(sent() - before < 1e6, `downloaded ${sent() - before} bytes`);
            assert.equal(await showsDamage(tab), true, 'for good');
            await tab.close();
          }
        });
      }

      test(named('a copy without letter voices is told, and names each once'), async (t) => {
        // The words come in an order drawn from the time. At this time the first has a letter
        // twice, and so asks for its voice twice, as the lesson begins.
        const sameWords = () => (Date.now = () => 0);
        const { open, folder, server, problems } = await setUp(t, engine, phone, {
          initScripts: [spy, sameWords, withoutWorker],
        });
        fs.rmSync(path.join(folder, 'assets/sonidoletras'), { recursive: true });
        const asked = new Map();
        server.on('request', ({ url }) => asked.set(url, (asked.get(url) ?? 0) + 1));
        const { tab, child } = await open();
        await child.tap('nursery');
        await until('the message', () => showsDamage(tab));
        await sleep(2000);
        const twice = [...asked]
          .filter(([url, times]) => url.includes('/sonidoletras/') && times > 1)
          .map(([url]) => url.slice('/app/'.length));
        assert.notDeepEqual(twice, [], 'the word has a letter twice');
        const named = (await problems()).errors.filter((error) => error.includes('could not read'));
        assert.equal(new Set(named).size, named.length, `each once: ${named}`);
        for (const file of twice) {
          assert.ok(
            named.some((error) => error.includes(file)),
            file,
          );
        }
      });

      // The browser fetches the worker's script itself, and says nothing of why it would not run it.
      for (const [what, harm, told] of [
        ['without its worker', (folder) => fs.rmSync(path.join(folder, worker)), showsDamage],
        [
          'whose host serves its worker as plain text',
          () => {},
          shows('Seguirá en cuanto se arregle.'),
        ],
      ]) {
        test(named(`a copy ${what} is told`), async (t) => {
          const { open, folder, server } = await launch(t, phone);
          harm(folder);
          let isWell = false;
          interpose(server, (file, response, answer) => {
            if (isWell || file !== worker) return answer();
            const writeHead = response.writeHead.bind(response);
            response.writeHead = (status, headers) =>
              writeHead(status, { ...headers, 'content-type': 'text/plain' });
            return answer();
          });
          const { tab } = await open();
          await until('the parent to be told', () => told(tab));
          if (told === showsDamage) return;
          isWell = true;
          await until('the app to be stored', () =>
            tab.evaluate(() => navigator.serviceWorker.controller !== null),
          );
          assert.equal(await showsNothing(tab), true);
        });
      }

      test(named('the app is small'), async (t) => {
        const { open, server } = await launch(t, phone);
        const asked = [];
        server.on('request', ({ url }) =>
          asked.push(decodeURIComponent(url.replace(/\?.*/, '')).slice('/app/'.length)),
        );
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
    });
  }
});
