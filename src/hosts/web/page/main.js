// Starts the WebAssembly module and drives it: here is a touch, this much time has passed. It asks
// for frames only while the app needs them, as a still screen could be left open for an hour.
import { createCanvas } from './canvas.js';
import { createPopups } from './popups.js';
import { createSound } from './sound.js';

// As engine::Phase.
const phases = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };

let app; // the module's exports, once it has been read
let wake = () => {}; // brings a frame, once the game plays

function readString(address) {
  const bytes = new Uint8Array(app.memory.buffer, address);
  return new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
}

const element = document.querySelector('canvas');
const canvas = createCanvas(element, readString, () => wake());
const sound = createSound(readString);
const popups = createPopups(element.parentElement, readString);

// Reads the module and starts the game, which it answers.
async function start() {
  // Asked for as the page arrived, and waited for, by the keeper.
  const { verdict, response } = await keeper.module;
  if (verdict !== judge.verdict.whole) throw new Error(`the host's answer was judged ${verdict}`);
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

// A finger that leaves the canvas stays ours. The browser holds some pointers only loosely (those
// of assistive tools, or of a script), and refuses to hand them over; they are followed as they
// come.
function capture(pointer) {
  try {
    element.setPointerCapture(pointer);
  } catch {}
}

// The longest wait that a timer takes as given.
const longestTimeout = 2 ** 31 - 1;

function play(game) {
  // A hidden page gets no frames, and so stands still. So does a covered one, where the app is
  // only drawn, to tell what it still lacks: the time that either holds it is left out of the
  // app's.
  let lastFrame; // up to when the app's time has been counted
  let heldSince;
  let isFrameAsked = false;
  let hasStopped = false;
  let alarm;

  wake = () => {
    clearTimeout(alarm);
    if (isFrameAsked || hasStopped) return;
    isFrameAsked = true;
    requestAnimationFrame(frame);
  };

  function update(now) {
    if (canvas.fitToScreen()) app.resize(game, element.width, element.height);
    let missing;
    if (heldSince !== undefined) {
      missing = app.drawStill(game);
    } else {
      const seconds = Math.max(now - (lastFrame ?? now), 0) / 1000;
      lastFrame = Math.max(now, lastFrame ?? now);
      missing = app.step(game, seconds);
    }
    if (missing) {
      hasStopped = true;
      return keeper.damaged(`it needs assets/${readString(missing)}`);
    }
    const awaited = app.awaited(game);
    const files = awaited ? readString(awaited).trim().split('\n') : [];
    keeper.awaits(files.map((file) => `assets/${file}`));
  }

  // Then sleeps while the app is still, until its next timer; whatever else may change what it
  // shows wakes it sooner.
  function frame(now) {
    isFrameAsked = false;
    update(now);
    if (hasStopped || heldSince !== undefined) return;
    const rest = app.rest(game);
    if (rest === 0) wake();
    else if (rest < Infinity) alarm = setTimeout(wake, Math.min(rest * 1000, longestTimeout));
  }

  function hold() {
    const isHeld = document.hidden || keeper.isCovered;
    if (isHeld && heldSince === undefined) heldSince = performance.now();
    if (!isHeld && heldSince !== undefined) {
      if (lastFrame !== undefined) lastFrame += performance.now() - heldSince;
      heldSince = undefined;
    }
    sound.follow(isHeld);
    app.loseFocus(game);
    wake();
  }

  // The app's time is brought up to now before a touch that ends its sleep: what the touch starts
  // starts now.
  function onPointer(event) {
    const phase = phases[event.type];
    const isSideButton = event.button > 0;
    if (isSideButton && phase === phases.pointerdown) return;
    if (phase !== phases.pointermove) sound.wake();
    if (!isFrameAsked && !hasStopped) update(performance.now());
    const [x, y] = [event.offsetX, event.offsetY].map((n) => n * devicePixelRatio);
    app.touch(game, event.pointerId, phase, x, y);
    if (phase === phases.pointerdown) capture(event.pointerId);
    if (phase >= phases.pointerup) popups.touchEnded(phase === phases.pointercancel);
    wake();
  }

  for (const type of Object.keys(phases)) element.addEventListener(type, onPointer);
  element.addEventListener('touchend', sound.wake); // the only tap that older iPhones accept
  element.addEventListener('contextrestored', () => {
    app.resize(game, element.width, element.height);
    wake();
  });
  new ResizeObserver(() => wake()).observe(element);
  addEventListener('resize', () => wake()); // as for a new pixel ratio, which keeps the box
  addEventListener('pageshow', () => wake());
  for (const type of ['contextmenu', 'selectstart', 'touchmove', 'gesturestart']) {
    // A touch that is already scrolling cannot be held back, and saying so only fills the console.
    addEventListener(type, (event) => event.cancelable && event.preventDefault(), {
      passive: false,
    });
  }
  addEventListener('blur', () => (app.loseFocus(game), wake()));
  document.addEventListener('visibilitychange', hold);
  keeper.onCover(hold);

  if (document.hidden || keeper.isCovered) heldSince = performance.now();
  wake();
  keeper.playing();
}

const nextFrame = () => new Promise(requestAnimationFrame);

// Once every file of the first screen has come, or is known not to: a picture that is missing is
// followed by a smaller one on the next frame.
async function firstScreenSettled() {
  for (let asked; asked !== canvas.filesAsked();) {
    asked = canvas.filesAsked();
    await canvas.allLoaded();
    await nextFrame();
    await nextFrame();
  }
}

// The densest pictures that the app draws on this device, either way up, which are all of them
// that it stores: those of its screen, or of its window where that is larger, as one may be that
// spans two screens.
function densestPictures() {
  const [width, height] = [
    [screen.width, innerWidth],
    [screen.height, innerHeight],
  ].map((sizes) => Math.round(Math.max(...sizes) * devicePixelRatio));
  return readString(app.densestPictures(width, height));
}

// Only a whole copy of this file gets to its last line, which calls this. From here on, this file
// and all that it imports tell the keeper of damage themselves.
async function run() {
  keeper.takeOver();
  const game = await start().catch((thrown) => keeper.damaged(`brivano.wasm: ${thrown}`));
  if (game === undefined) return;
  play(game);
  // The worker stores the whole app for use without a network, but the menu comes first, and a
  // copy that is damaged is not stored.
  await firstScreenSettled();
  keeper.storeApp(densestPictures());
}

run();
