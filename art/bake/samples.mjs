// Editing sound as plain arrays of mono samples from -1 to 1.
import { run } from './tools.mjs';

// The desktop host opens its mixer at this rate too, and so never has to resample.
const rate = 32000;
const raw = ['-t', 'f32', '-r', rate, '-c', 1];

export const count = (seconds) => Math.round(seconds * rate);
export const secondsOf = (samples) => samples.length / rate;

const energy = (samples) => samples.reduce((sum, sample) => sum + sample * sample, 0);
const peak = (samples) => samples.reduce((most, sample) => Math.max(most, Math.abs(sample)), 0);
const decibels = (level) => 10 ** (level / 20);

export async function decode(file) {
  // Turned down first, so that resampling cannot clip. The filter removes any offset and rumble.
  const bytes = await run('sox', ['-R', '-v', 0.5, file, ...raw, '-', 'highpass', 40]);
  return Array.from({ length: bytes.length / 4 }, (_, i) => bytes.readFloatLE(4 * i));
}

// Into a file and not a pipe, because the header is only completed at the end.
export function encode(samples, type, file) {
  const input = Buffer.from(Float32Array.from(samples).buffer);
  return run('sox', ['-R', '-D', ...raw, '-', '-t', type, '-e', 'signed', '-b', 16, file], {
    input,
  });
}

export function synthesise(seconds, wave) {
  return Array.from({ length: count(seconds) }, (_, i) => wave(i / rate));
}

// The strength of each hundredth of a second.
const slice = count(0.01);
function envelope(samples) {
  return Array.from({ length: Math.ceil(samples.length / slice) }, (_, i) =>
    Math.sqrt(energy(samples.slice(i * slice, (i + 1) * slice)) / slice),
  );
}

// Drops both ends as far as they are `depth` decibels below the loudest moment.
export function trim(samples, depth) {
  const levels = envelope(samples);
  const threshold = peak(levels) * decibels(-depth);
  const isHeard = levels.map((level) => level > threshold);
  const first = Math.max(isHeard.indexOf(true) - 1, 0);
  return samples.slice(first * slice, (isHeard.lastIndexOf(true) + 2) * slice);
}

export function loudestStretch(samples, seconds) {
  const levels = envelope(samples);
  const length = count(seconds) / slice;
  const energies = levels.map((_, start) => energy(levels.slice(start, start + length)));
  const start = energies.indexOf(peak(energies));
  return samples.slice(start * slice, (start + length) * slice);
}

export function fade(samples, secondsIn, secondsOut) {
  const gain = (i) =>
    Math.min(1, i / count(secondsIn), (samples.length - 1 - i) / count(secondsOut));
  return samples.map((sample, i) => sample * gain(i));
}

// Each starts `gap` seconds after the one before has ended; a negative gap blends them.
export function join(pieces, gap) {
  const joined = [];
  for (const piece of pieces) {
    const start = joined.length && joined.length + count(gap);
    piece.forEach((sample, i) => (joined[start + i] = (joined[start + i] ?? 0) + sample));
  }
  return Array.from(joined, (sample) => sample ?? 0);
}

// Brings the parts that are not pauses to `level` decibels, as far as the peaks leave room.
export function setLoudness(samples, level) {
  const levels = envelope(samples);
  const pause = peak(levels) * decibels(-20);
  const heard = levels.filter((each) => each > pause);
  const loudness = Math.sqrt(energy(heard) / heard.length);
  const gain = Math.min(decibels(level) / loudness, decibels(-2) / peak(samples));
  return samples.map((sample) => sample * gain);
}
