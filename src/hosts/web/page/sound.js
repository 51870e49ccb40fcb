// Sound through Web Audio. What cannot be played now is skipped; the engine keeps its own time.
import { Files } from './files.js';

// How long the output is given to start before sounds are skipped instead of queued.
const wakingMilliseconds = 250;

export function createSound(readString) {
  const decoder = new OfflineAudioContext(1, 1, 48000); // needs no tap, unlike the output
  const sounds = new Files(async (response) =>
    decoder.decodeAudioData(await response.arrayBuffer()),
  );
  const playing = new Set();
  let output;
  let wokenAt = -Infinity;

  return {
    // Browsers start sound only after a tap and may interrupt it later, so every touch tries.
    wake() {
      output ??= new AudioContext();
      if (output.state === 'running') return;
      wokenAt = performance.now();
      output.resume().catch(() => {});
    },

    // Held while the page is hidden or covers the app. What is played as it is let go is queued.
    follow(isHeld) {
      if (output && !isHeld) wokenAt = performance.now();
      (isHeld ? output?.suspend() : output?.resume())?.catch(() => {});
    },

    imports: {
      loadSound: (file) => sounds.load(readString(file).replace(/\.caf$/, '.wav')),
      freeSound: (id) => sounds.free(id),
      soundSeconds: (id) => sounds.value(id)?.duration ?? 0,
      playSound(id) {
        const buffer = sounds.value(id);
        const isWaking = performance.now() - wokenAt < wakingMilliseconds;
        if (!buffer || !(output?.state === 'running' || isWaking)) return;
        const source = new AudioBufferSourceNode(output, { buffer });
        source.onended = () => playing.delete(source);
        source.connect(output.destination);
        source.start();
        playing.add(source);
      },
      silence() {
        for (const source of playing) source.stop();
        playing.clear();
      },
    },
  };
}
