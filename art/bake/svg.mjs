// Drawings, each a { width, height, body }, and their rendering.
//
// A drawing takes in another with <image href="kind:name" x y width height/>. The other is set
// inline, so it stays a vector at every density.
import fs from 'node:fs';
import { run } from './tools.mjs';

export function readDrawing(file) {
  const svg = fs.readFileSync(file, 'utf8');
  const [, width, height, body] = svg.match(/viewBox="0 0 (\d+) (\d+)">(.*)<\/svg>/s);
  return { width: Number(width), height: Number(height), body };
}

export function compose(drawing, find) {
  const body = drawing.body.replace(/<image href="([^"]+)"([^>]*)\/>/g, (_, name, placement) => {
    const inner = compose(find(name), find);
    return `<svg${placement} viewBox="0 0 ${inner.width} ${inner.height}">${inner.body}</svg>`;
  });
  return { ...drawing, body };
}

export function render({ width, height, body }, density) {
  const input = `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
    width="${width}" height="${height}" font-family="Andika" font-weight="bold"
    text-anchor="middle" text-rendering="geometricPrecision">${body}</svg>`;
  return run('rsvg-convert', ['--zoom', density], { input });
}
