// Sound through Web Audio. What cannot be played now is skipped, but for what is played while the
// output starts: that is queued, and kept as far apart as it was played. The engine keeps its own
// time.
import { Files } from './files.js';

// How long the output is given to start after a tap before sounds are skipped instead of queued.
const wakingMilliseconds = 250;
// A sound queued longer ago than this no longer goes with what the screen shows.
const staleMilliseconds = 5000;

export function createSound(readString) {
  const decoder = new OfflineAudioContext(1, 1, 48000); // needs no tap, unlike the output
  const sounds = new Files(async (response) =>
    decoder.decodeAudioData(await response.arrayBuffer()),
  );
  const playing = new Set();
  const queued = []; // played while the output starts: each buffer, and when
  let output;
  let wokenAt = -Infinity;
  let wasRunning = false; // when it was last held
  let isLetGo = false; // while an output held when running starts again

  function begin(buffer, when = 0) {
    const source = new AudioBufferSourceNode(output, { buffer });
    source.onended = () => playing.delete(source);
    source.connect(output.destination);
    source.start(when);
    playing.add(source);
  }

  // An output may take seconds to start. What was played meanwhile is heard in the order and at the
  // spacing at which it was played, not all at once.
  function beginQueued() {
    if (output.state !== 'running') return;
    const fresh = queued.splice(0).filter(({ at }) => performance.now() - at < staleMilliseconds);
    for (const { buffer, at } of fresh)
      begin(buffer, output.currentTime + (at - fresh[0].at) / 1000);
  }

  return {
    // Browsers start sound only after a tap and may interrupt it later, so every touch tries.
    wake() {
      if (!output) {
        output = new AudioContext();
        output.addEventListener('statechange', beginQueued);
      }
      if (output.state === 'running') return;
      wokenAt = performance.now();
      output.resume().catch(() => {});
    },

    // Held while the page is hidden or covers the app. An output that was running starts again
    // when it is let go.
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
      // The bundle holds each sound that the module names as MP3.
      loadSound: (file) => sounds.load(readString(file).replace(/\.(caf|wav)$/, '.mp3')),
      freeSound: (id) => sounds.free(id),
      soundSeconds: (id) => sounds.value(id)?.duration ?? 0,
      playSound(id) {
        const buffer = sounds.value(id);
        if (!buffer || !output) return;
        if (output.state === 'running') return begin(buffer);
        const isStarting = isLetGo || performance.now() - wokenAt < wakingMilliseconds;
        if (isStarting) queued.push({ buffer, at: performance.now() });
      },
      silence() {
        for (const source of playing) source.stop();
        playing.clear();
        queued.length = 0;
      },
    },
  };
}
