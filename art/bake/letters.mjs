// The three alphabets: solid capitals, their hollow twins, and the small letters.
import { render } from './svg.mjs';
import { run } from './tools.mjs';

// A bright fill, a dark line and a white rim: one of the three stands out on any background.
// Letters that children confuse (b, d, p, q; a, o; i, l; m, n, u) never share a fill.
const fills = {
  ahvx: '#ffd84d',
  efmq: '#6fd8f5',
  blowy: '#ff9ec4',
  dru: '#a6e86b',
  gipz: '#ffab5e',
  jns: '#cdb0ff',
  ckt: '#7ff0cf',
};
const ink = '#2b2d5c';
const line = 1.3;
const rim = 2.8;

// The letters of the longest word stand 39.5 units apart, and must not cover each other.
const widestGlyph = 38.6 - 2 * rim;

const capitals = { width: 60, height: 60, fontSize: 55, baseline: 49 };
const smallLetters = { width: 60, height: 48, fontSize: 41.5, baseline: 35.2 };

// Where the glyph's ink lies when it is set at x 0.
async function measure(character, fontSize) {
  const [start, density] = [20, 8];
  const body = `<text x="${start}" y="70" text-anchor="start"
    font-size="${fontSize}">${character}</text>`;
  const input = await render({ width: 100, height: 100, body }, density);
  const box = await run('convert', ['png:-', '-format', '%@', 'info:'], { input });
  const [width, , left] = `${box}`.match(/\d+/g).map((pixels) => pixels / density);
  return { width, centre: left + width / 2 - start };
}

// Answers a function that sets the glyph, centred and narrowed to fit, grown by an edge.
async function typeset(character, { width, fontSize, baseline }) {
  const glyph = await measure(character, fontSize);
  const squeeze = Math.min(1, widestGlyph / glyph.width);
  return (color, edge = 0) =>
    `<text transform="translate(${width / 2} ${baseline}) scale(${squeeze} 1)" x="${-glyph.centre}"
      font-size="${fontSize}" fill="${color}" stroke="${color}" stroke-width="${2 * edge}"
      stroke-linejoin="round" text-anchor="start">${character}</text>`;
}

export async function drawLetter(letter) {
  const [, fill] = Object.entries(fills).find(([letters]) => letters.includes(letter));
  const solid = (set) => set('#fff', rim) + set(ink, line) + set(fill);
  const hollow = (set) =>
    `<mask id="hollow-${letter}">${set('#fff', rim)}${set('#000', line / 2)}</mask>
     <g opacity=".4">${set(ink, line)}</g>
     <rect width="60" height="60" fill="#fff" mask="url(#hollow-${letter})"/>`;

  const capital = await typeset(letter.toUpperCase(), capitals);
  const small = await typeset(letter, smallLetters);
  return {
    letrasf: { ...capitals, body: hollow(capital) },
    letrasv: { ...capitals, body: solid(capital) },
    letrasvv: { ...smallLetters, body: solid(small) },
  };
}
