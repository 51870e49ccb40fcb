// Plays the real app from outside, knowing only where things stand and what colour they are.
//
// `device` works in content units and offers press, move, release, colourAt and the screen's
// top-left corner as `origin`.
import { setTimeout as sleep } from 'node:timers/promises';

const scatter = [
  [78, 184],
  [148, 181],
  [225, 183],
  [112, 225],
  [148, 270],
  [183, 228],
  [90, 282],
  [212, 281],
];

export async function until(what, holds) {
  for (const deadline = Date.now() + 60_000; !(await holds()); await sleep(50)) {
    if (Date.now() > deadline) throw new Error(`waited in vain for ${what}`);
  }
}

export function childAt(device) {
  const [left, top] = device.origin;

  // For each control, a plain spot on it and the colour there.
  const controls = {
    nursery: [
      [135 - left / 2, 55 + top / 2],
      [255, 148, 64],
    ],
    children: [
      [160 + left / 2, 315 - top / 2],
      [122, 107, 224],
    ],
    tab: [
      [45, 165],
      [43, 181, 164],
    ],
    buy: [
      [85, 200],
      [255, 243, 214],
    ],
    rate: [
      [50, 470 - top],
      [255, 171, 31],
    ],
    mail: [
      [100, 470 - top],
      [242, 99, 123],
    ],
    web: [
      [150, 471 - top],
      [59, 155, 232],
    ],
    back: [
      [220, 472 - top],
      [234, 250, 255],
    ],
    note: [
      [130, 50 + top],
      [155, 107, 232],
    ],
    forward: [
      [290 - left, 43 + top],
      [47, 180, 87],
    ],
  };

  async function seesColour(spot, expected) {
    const colour = await device.colourAt(...spot);
    return expected.every((part, i) => Math.abs(part - colour[i]) <= 4);
  }

  const sees = (name) => seesColour(...controls[name]);
  const waitFor = (name) => until(`the ${name} button`, () => sees(name));

  async function tap(name) {
    await waitFor(name);
    await sleep(200); // for the last of a fade or a slide
    await device.press(...controls[name][0]);
    await device.release(...controls[name][0]);
  }

  // Whatever lies at each place is drawn along the whole slot row, and put back if no slot took
  // it. A round lands at least one tile. The note button goes once the word is complete.
  async function spellWord() {
    await waitFor('note');
    for (let round = 0; round < 7 && (await sees('note')); ++round) {
      for (const place of scatter) {
        await device.press(...place);
        for (let x = 30; x <= 270; x += 30) await device.move(x, 135 + top / 2);
        await device.move(...place);
        await device.release(...place);
      }
    }
    await waitFor('forward');
  }

  const spot = (name) => controls[name][0];
  return { scatter, spot, sees, seesColour, waitFor, tap, spellWord };
}
