// The icons that home screens take from the build. A maskable one may be cut to any shape that
// keeps the circle of 40 % of its size around its centre, and fills the rest of its square with its
// own background; the touch icon of phones and tablets has its corners rounded by the system.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

const bundle = 'build/web';
const read = (file) => fs.readFileSync(path.join(bundle, file));

// A PNG file's size, and its pixels as RGBA.
function picture(file) {
  const content = read(file);
  assert.equal(content.toString('latin1', 1, 4), 'PNG', file);
  const [width, height] = [content.readUInt32BE(16), content.readUInt32BE(20)];
  const pixels = execFileSync('convert', ['png:-', '-alpha', 'on', '-depth', '8', 'rgba:-'], {
    input: content,
    maxBuffer: 2 ** 26,
  });
  return { size: `${width}x${height}`, width, height, pixels };
}

const isOpaque = ({ pixels }) => pixels.every((value, i) => i % 4 < 3 || value === 255);

// How far from the centre, in pixels, the farthest pixel unlike the top-left corner's lies.
function reachOf({ width, height, pixels }) {
  const background = pixels.subarray(0, 4);
  let reach = 0;
  for (let i = 0; i < width * height; ++i) {
    const pixel = pixels.subarray(4 * i, 4 * i + 4);
    if (pixel.every((value, channel) => Math.abs(value - background[channel]) <= 4)) continue;
    const [x, y] = [(i % width) + 0.5, Math.floor(i / width) + 0.5];
    reach = Math.max(reach, Math.hypot(x - width / 2, y - height / 2));
  }
  return reach;
}

test(
  'the manifest offers icons for any use and maskable ones, each of the size it says',
  { timeout: 30_000 },
  () => {
    const { icons } = JSON.parse(read('manifest.json'));
    const offered = icons.flatMap(({ purpose = 'any', sizes }) =>
      purpose.split(' ').map((use) => `${use} ${sizes}`),
    );
    for (const wanted of ['any 512x512', 'maskable 192x192', 'maskable 512x512']) {
      assert.ok(offered.includes(wanted), wanted);
    }
    for (const { src, sizes, type, purpose = 'any' } of icons) {
      const icon = picture(src);
      assert.deepEqual([icon.size, type], [sizes, 'image/png'], src);
      if (!purpose.split(' ').includes('maskable')) continue;
      assert.ok(isOpaque(icon), `${src} is opaque`);
      const reach = reachOf(icon);
      assert.ok(reach <= 0.4 * icon.width, `${src} reaches ${reach.toFixed(1)} px from its centre`);
    }
  },
);

test(
  'phones and tablets are given an opaque touch icon of the size they ask for',
  { timeout: 30_000 },
  () => {
    const [, src] = `${read('index.html')}`.match(/<link rel="apple-touch-icon" href="([^"]+)"/);
    const icon = picture(src);
    assert.equal(icon.size, '180x180', src);
    assert.ok(isOpaque(icon), `${src} is opaque`);
  },
);
