// Starts the WebAssembly module and drives it: here is a touch, this much time has passed.
import { createCanvas } from './canvas.js';
import { createPopups } from './popups.js';
import { createSound } from './sound.js';

// As engine::Phase.
const phases = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };

let app; // the module's exports, once it has been read

function readString(address) {
  const bytes = new Uint8Array(app.memory.buffer, address);
  return new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
}

const element = document.querySelector('canvas');
const canvas = createCanvas(element, readString);
const sound = createSound(readString);
const popups = createPopups(element.parentElement, readString);

// Reads the module and starts the game, which it answers.
async function start() {
  // Asked for by index.html as the page arrived, and waited for there.
  const { verdict, response } = await moduleAnswer;
  if (verdict !== 'whole') throw new Error(`the host's answer was judged ${verdict}`);
  const { instance } = await WebAssembly.instantiate(await response.arrayBuffer(), {
    page: { ...canvas.imports, ...sound.imports, ...popups.imports },
    wasi_snapshot_preview1: {
      proc_exit(status) {
        throw new Error(`the app gave up with status ${status}`);
      },
    },
  });
  app = instance.exports;
  app._initialize();
  canvas.fitToScreen();
  return app.start(element.width, element.height, Math.floor(Date.now() / 1000));
}

// The console says what is wrong, and the parent is told to copy the app again.
function giveUp(problem) {
  console.error(`Brivano cannot go on: ${problem}`);
  showProblem('damaged'); // see index.html
}

// A finger that leaves the canvas stays ours. The browser holds some pointers only loosely (those
// of assistive tools, or of a script), and refuses to hand them over; they are followed as they
// come.
function capture(pointer) {
  try {
    element.setPointerCapture(pointer);
  } catch {}
}

function play(game) {
  function onPointer(event) {
    const phase = phases[event.type];
    const isSideButton = event.button > 0;
    if (isSideButton && phase === phases.pointerdown) return;
    if (phase !== phases.pointermove) sound.wake();
    const [x, y] = [event.offsetX, event.offsetY].map((n) => n * devicePixelRatio);
    app.touch(game, event.pointerId, phase, x, y);
    if (phase === phases.pointerdown) capture(event.pointerId);
    if (phase >= phases.pointerup) popups.touchEnded(phase === phases.pointercancel);
  }

  for (const type of Object.keys(phases)) element.addEventListener(type, onPointer);
  element.addEventListener('touchend', sound.wake); // the only tap that older iPhones accept
  element.addEventListener('contextrestored', () =>
    app.resize(game, element.width, element.height),
  );
  for (const type of ['contextmenu', 'selectstart', 'touchmove', 'gesturestart']) {
    // A touch that is already scrolling cannot be held back, and saying so only fills the console.
    addEventListener(type, (event) => event.cancelable && event.preventDefault(), {
      passive: false,
    });
  }
  addEventListener('blur', () => app.loseFocus(game));
  document.addEventListener('visibilitychange', () => {
    app.loseFocus(game);
    sound.follow(document.hidden);
  });

  // A hidden page gets no frames, and so stands still.
  let lastFrame;
  requestAnimationFrame(function step(now) {
    if (canvas.fitToScreen()) app.resize(game, element.width, element.height);
    const missing = app.step(game, (now - (lastFrame ?? now)) / 1000);
    lastFrame = now;
    if (missing) return giveUp(`it needs assets/${readString(missing)}`);
    requestAnimationFrame(step);
  });
}

// The browser may keep a page that was left, its scripts as they were, and show it again on the
// way back. By then a newer build may have taken over from the worker that served it and deleted
// its files, and the page would be served the newer build's. So once that worker is gone, or is no
// longer the page's, the page starts afresh under the build now stored. A page that came from the
// host follows the first worker to take it over.
function startAfreshWhenReplaced() {
  const workers = navigator.serviceWorker;
  if (!workers) return;
  let own = null;
  const follow = () => {
    if (own !== null && (workers.controller !== own || own.state === 'redundant')) {
      return location.reload();
    }
    own = workers.controller;
    own?.addEventListener('statechange', follow);
  };
  workers.addEventListener('controllerchange', follow);
  follow();
}

// Only a whole copy of this file gets to its last line, which calls this. From here on, this file
// and all that it imports tell of damage themselves.
async function run() {
  takeOver(); // see index.html
  startAfreshWhenReplaced();
  const game = await start().catch((thrown) => giveUp(`brivano.wasm: ${thrown}`));
  if (game === undefined) return;
  play(game);
  // The worker stores the whole app for use without a network, but the menu comes first.
  await canvas.allLoaded();
  navigator.serviceWorker?.register('service-worker.js').catch(() => {});
}

run();
