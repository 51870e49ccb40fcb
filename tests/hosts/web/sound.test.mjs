// What the page's sound does while its output is held or takes its time to start, on an output and
// a clock of the test's own.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

const clock = { now: 0 };
Object.defineProperty(globalThis, 'performance', { value: { now: () => clock.now } });

// An output that starts or stops only when the test says that the browser has done so.
class Output {
  static last;
  state = 'suspended';
  currentTime = 0;
  started = []; // when each sound is to begin, on the output's clock
  destination = {};
  #listeners = [];
  constructor() {
    Output.last = this;
  }
  addEventListener(type, listener) {
    this.#listeners.push(listener);
  }
  resume() {
    return new Promise((resolve) => (this.starts = resolve));
  }
  suspend() {
    this.state = 'suspended';
    return Promise.resolve();
  }
  // The browser has started the output, so long after it was asked to.
  run() {
    this.state = 'running';
    for (const listener of this.#listeners) listener();
    this.starts?.();
  }
}
globalThis.AudioContext = Output;
globalThis.OfflineAudioContext = class {
  decodeAudioData = async () => ({ duration: 0.5 });
};
globalThis.AudioBufferSourceNode = class {
  constructor(output) {
    this.output = output;
  }
  connect() {}
  start(when = 0) {
    this.output.started.push(when);
  }
  stop() {}
};
globalThis.keeper = {
  ask: async () => ({ verdict: 'whole', response: new Response('a sound') }),
};
globalThis.judge = { verdict: { whole: 'whole' }, isDamage: () => false };

const { createSound } = await import('../../../src/hosts/web/page/sound.js');
const settle = () => new Promise((resolve) => setTimeout(resolve, 5));

async function soundWithOne() {
  const sound = createSound(() => 'bubble.caf');
  const id = sound.imports.loadSound(0);
  await settle();
  sound.wake();
  return { sound, output: Output.last, play: () => sound.imports.playSound(id) };
}

describe('the sound', { timeout: 10000 }, () => {
  test('holds its output while the app is, and queues what is played as it starts again', async () => {
    const { sound, output, play } = await soundWithOne();
    output.run();
    play();
    assert.deepEqual(output.started, [0]);
    sound.follow(true);
    assert.equal(output.state, 'suspended', 'held');
    sound.follow(false);
    // The app goes on at once, and its output takes a second and a half to start again.
    for (const at of [0, 300, 600]) {
      clock.now += at === 0 ? 0 : 300;
      play();
    }
    assert.deepEqual(output.started, [0], 'not before the output runs');
    clock.now += 900;
    output.currentTime = 10;
    output.run();
    await settle();
    assert.deepEqual(output.started, [0, 10, 10.3, 10.6], 'as far apart as they were played');
  });

  test('skips what is played while the output has not been woken, or long ago', async () => {
    const { sound, output, play } = await soundWithOne();
    clock.now += 1000;
    play();
    output.run();
    assert.deepEqual(output.started, [], 'played after the tap’s moment');
    sound.follow(true);
    sound.follow(false);
    play();
    clock.now += 6000;
    output.run();
    await settle();
    assert.deepEqual(output.started, [], 'queued so long ago that it no longer fits the screen');
  });
});
