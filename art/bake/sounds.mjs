// The recipes for every sound.
import fs from 'node:fs';
import path from 'node:path';
import * as edit from './samples.mjs';

const voiceLevel = -19;
const pictureLevel = -21;
const effectLevel = -23;

// A note that dies away, its pitch moving evenly from one frequency to the other.
function note({ seconds, from, to = from, decay, overtone = 0 }) {
  const samples = edit.synthesise(seconds, (t) => {
    const phase = 2 * Math.PI * (from + ((to - from) * t) / (2 * seconds)) * t;
    return (Math.sin(phase) + overtone * Math.sin(2 * phase)) * Math.exp(-t / decay);
  });
  return edit.fade(samples, 0.004, seconds / 3);
}

const effects = {
  // Two bubbles, the second smaller.
  bubbles: () =>
    edit.join(
      [
        note({ seconds: 0.13, from: 330, to: 1000, decay: 0.05 }),
        note({ seconds: 0.1, from: 620, to: 1600, decay: 0.025 }),
      ],
      -0.04,
    ),
  // A tap on wood. Leaving a lesson waits for it, so it stays short.
  boton: () => note({ seconds: 0.15, from: 880, to: 700, decay: 0.022, overtone: 0.35 }),
  // A soft falling third: "oh-oh", not a buzzer.
  error: () =>
    edit.join(
      [
        note({ seconds: 0.2, from: 440, decay: 0.11, overtone: 0.2 }),
        note({ seconds: 0.34, from: 349, decay: 0.15, overtone: 0.2 }),
      ],
      -0.04,
    ),
};

// Syllables recorded apart are cut close and blended, and the first carries the stress.
function speech(takes) {
  if (takes.length === 1) return edit.fade(edit.trim(takes[0], 36), 0.005, 0.02);
  const syllables = takes.map((take, i) => {
    const syllable = edit.trim(take, i < takes.length - 1 ? 16 : 26);
    return edit.setLoudness(edit.fade(syllable, 0.02, 0.05), i === 0 ? voiceLevel : voiceLevel - 3);
  });
  return edit.join(syllables, -0.045);
}

function pictureSound([take]) {
  const sound = edit.trim(edit.loudestStretch(edit.trim(take, 30), 3), 30);
  const seconds = edit.secondsOf(sound);
  const faded = edit.fade(sound, 0.005, Math.min(0.4, seconds / 5));
  return seconds < 0.3 ? edit.join(Array(4).fill(faded), 0.2) : faded;
}

function recipe(file, recordings, shape, level) {
  async function make(scratch) {
    const takes = await Promise.all(recordings.map(edit.decode));
    await edit.encode(edit.setLoudness(shape(takes), level), path.extname(file).slice(1), scratch);
    return fs.readFileSync(scratch);
  }
  return { file, ingredients: recordings.map((recording) => fs.readFileSync(recording)), make };
}

export function soundRecipes({ sources, words, letters }) {
  // "package:a+b+c" names several recordings of one package.
  function recordings(reference) {
    const [source, files] = reference.split(':');
    return files.split('+').map((file) => sources.file(`${source}:${file}`));
  }
  const spoken = (file, reference) => recipe(file, recordings(reference), speech, voiceLevel);

  return [
    ...words.flatMap(({ word, voice, picture_sound: sound }) => [
      spoken(`nombres/${word}1.wav`, voice),
      recipe(`sonidobichos/${word}.wav`, recordings(sound), pictureSound, pictureLevel),
    ]),
    ...letters.map((letter) =>
      spoken(`sonidoletras/${letter}.wav`, `klettres:es/alpha/${letter}.ogg`),
    ),
    ...Object.entries(effects).map(([name, effect]) =>
      recipe(`sonidoprograma/${name}.caf`, [], effect, effectLevel),
    ),
  ];
}
