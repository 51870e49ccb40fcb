// The recipes for every image.
import fs from 'node:fs';
import path from 'node:path';
import { drawLetter } from './letters.mjs';
import { compose, readDrawing, render } from './svg.mjs';
import { run } from './tools.mjs';

const densities = { '': 1, '@2x': 2, '@2x~ipad': 4 };

// About the drawings in art/programa. The rest are PNG files in all three densities.
const opaque = ['fmain', 'btweet'];
const usedAtOwnSize = ['mascara', 'transparente'];
const pressedNames = {
  guarderia2: 'guarderia22',
  ninos2: 'ninos22',
  etiqueta: 'etiquetaBajo',
  sinPubli: 'sinPubliBajo',
  nota1: 'nota11',
  inicio: 'inicio1',
  menu: 'menu1',
  adelante: 'adelante1',
  cerrar: 'cerrar1',
};

// A pressed button sinks a little and darkens.
function pressed({ width, height, body }) {
  return {
    width,
    height,
    body: `<filter id="pressed" color-interpolation-filters="sRGB">
        <feColorMatrix values=".85 0 0 0 0  0 .85 0 0 0  0 0 .9 0 0  0 0 0 1 0"/></filter>
      <g filter="url(#pressed)"
        transform="translate(${width * 0.03} ${height * 0.04}) scale(.94)">${body}</g>`,
  };
}

// A maskable icon may be cut to any shape that keeps the circle of 40 % of its size around its
// centre. The icon's picture reaches a little beyond that, so it is drawn smaller, over its own
// background, which must still fill the whole square.
function maskable({ width, height, body }) {
  const scale = 0.85;
  const full = new RegExp(`^\\s*<rect width="${width}" height="${height}" fill="([^"]+)"/>`);
  const background = body.match(full)?.[1];
  if (!background) throw new Error('a maskable icon needs a background that fills it');
  return {
    width,
    height,
    body: `<rect width="${width}" height="${height}" fill="${background}"/>
      <g transform="translate(${(width * (1 - scale)) / 2} ${(height * (1 - scale)) / 2})
        scale(${scale})">${body}</g>`,
  };
}

// Home screens ask for icons at sizes of their own. Phones and tablets that round the touch icon's
// corners themselves take the icon as it is.
function homeScreenIcons(icon) {
  const at = (file, drawing, size) =>
    recipe(`imagenes/programa/${file}`, drawing, size / drawing.width);
  return [
    at('iconoTactil180.png', icon, 180),
    at('iconoRecortable192.png', maskable(icon), 192),
    at('iconoRecortable512.png', maskable(icon), 512),
  ];
}

function recipe(file, drawing, density) {
  async function make() {
    const png = await render(drawing, density);
    // Every lesson loads the background. It has few colours, and a palette decodes far faster.
    if (file.includes('/fondo')) return run('pngquant', ['--nofs', '-'], { input: png });
    if (file.endsWith('.png')) return png;
    const quality = density < 4 ? 90 : 80;
    return run('convert', ['png:-', '-strip', '-quality', quality, 'jpg:-'], { input: png });
  }
  return { file, ingredients: [JSON.stringify(drawing)], make };
}

function atEveryDensity(file, drawing) {
  return Object.entries(densities).map(([suffix, density]) =>
    recipe(file.replace(/\.\w+$/, `${suffix}$&`), drawing, density),
  );
}

export async function pictureRecipes({ art, sources, words, letters }) {
  const alphabet = Object.fromEntries(
    await Promise.all(letters.map(async (letter) => [letter, await drawLetter(letter)])),
  );
  const read = (...file) => readDrawing(`${path.join(art, ...file)}.svg`);
  function find(reference) {
    const [kind, name] = reference.split(':');
    if (kind === 'noto') return sources.illustration(name);
    return kind === 'parts' ? read('parts', name) : alphabet[name][kind];
  }

  function wordPicture({ word, picture, setting }) {
    const findWithSubject = (name) => find(name === 'subject' ? picture : name);
    const drawing = compose(read('settings', setting), findWithSubject);
    return atEveryDensity(`imagenes/${word}.jpg`, drawing);
  }

  const letterImages = (letter) => [
    ...atEveryDensity(`letrasf/_${letter}.png`, alphabet[letter].letrasf),
    ...atEveryDensity(`letrasv/${letter}.png`, alphabet[letter].letrasv),
    ...atEveryDensity(`letrasvv/${letter}.png`, alphabet[letter].letrasvv),
  ];

  function programImages(source) {
    const { name } = path.parse(source);
    const drawing = compose(read('programa', name), find);
    const fileOf = (stem) => `imagenes/programa/${stem}.${opaque.includes(stem) ? 'jpg' : 'png'}`;
    if (usedAtOwnSize.includes(name)) return [recipe(fileOf(name), drawing, 1)];
    return [
      ...atEveryDensity(fileOf(name), drawing),
      ...(name === 'icono' ? homeScreenIcons(drawing) : []),
      ...(pressedNames[name] ? atEveryDensity(fileOf(pressedNames[name]), pressed(drawing)) : []),
    ];
  }

  return [
    ...words.flatMap(wordPicture),
    ...letters.flatMap(letterImages),
    ...atEveryDensity('letrasff/_g.png', find('parts:blank')),
    ...fs.readdirSync(path.join(art, 'programa')).flatMap(programImages),
  ];
}
