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
  let wasRunning = false; // when it was last held
  let isLetGo = false; // while an output held when running starts again

  return {
    // Browsers start sound only after a tap and may interrupt it later, so every touch tries.
    wake() {
      output ??= new AudioContext();
      if (output.state === 'running') return;
      wokenAt = performance.now();
      output.resume().catch(() => {});
    },

    // Held while the page is hidden or covers the app. An output that was running starts again
    // when it is let go, and what is played meanwhile is queued, not skipped.
    follow(isHeld) {
      if (!output) return;
      if (isHeld) {
        wasRunning ||= output.state === 'running';
        output.suspend().catch(() => {});
        return;
      }
      isLetGo = wasRunning;
      wasRunning = false;
      output
        .resume()
        .catch(() => {})
        .finally(() => (isLetGo = false));
    },

    imports: {
      loadSound: (file) => sounds.load(readString(file).replace(/\.caf$/, '.wav')),
      freeSound: (id) => sounds.free(id),
      soundSeconds: (id) => sounds.value(id)?.duration ?? 0,
      playSound(id) {
        const buffer = sounds.value(id);
        const isWaking = isLetGo || performance.now() - wokenAt < wakingMilliseconds;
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
