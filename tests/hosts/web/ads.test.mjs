// The advertisements of the web app on a phone: what they hold of its picture memory, and the
// full-screen one after the phone has turned. One engine plays at a time.
import assert from 'node:assert/strict';
import { describe } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { until } from '../../support/child.mjs';
import { engines, phone, screenOn, setUp, test } from './rig.mjs';

// Runs in the page, to know each picture that is decoded and not yet closed, by its file.
function watchPictures() {
  const fileOf = new WeakMap(); // a response, a body or its stream: the file it was fetched as
  for (const method of ['arrayBuffer', 'blob']) {
    const read = Response.prototype[method];
    Response.prototype[method] = async function () {
      const body = await read.call(this);
      const file = this.url ? decodeURIComponent(new URL(this.url).pathname) : fileOf.get(this);
      if (file) fileOf.set(body, file);
      return body;
    };
  }
  // A body read as it comes, through a stream of its own, is still of its file.
  const bodyOf = Object.getOwnPropertyDescriptor(Response.prototype, 'body').get;
  Object.defineProperty(Response.prototype, 'body', {
    get() {
      const body = bodyOf.call(this);
      const file = this.url ? decodeURIComponent(new URL(this.url).pathname) : fileOf.get(this);
      if (body && file) fileOf.set(body, file);
      return body;
    },
  });
  // And so are the parts read from it, the blob that they make and that blob's bytes.
  const getReader = ReadableStream.prototype.getReader;
  ReadableStream.prototype.getReader = function (...args) {
    const reader = getReader.apply(this, args);
    if (fileOf.has(this)) fileOf.set(reader, fileOf.get(this));
    return reader;
  };
  const readPart = ReadableStreamDefaultReader.prototype.read;
  ReadableStreamDefaultReader.prototype.read = async function () {
    const part = await readPart.call(this);
    if (part.value && fileOf.has(this)) fileOf.set(part.value, fileOf.get(this));
    return part;
  };
  const bytesOf = Blob.prototype.arrayBuffer;
  Blob.prototype.arrayBuffer = async function () {
    const bytes = await bytesOf.call(this);
    if (fileOf.has(this)) fileOf.set(bytes, fileOf.get(this));
    return bytes;
  };
  window.Blob = class extends Blob {
    constructor(parts, ...rest) {
      super(parts, ...rest);
      const file = parts?.map((part) => fileOf.get(part)).find(Boolean);
      if (file) fileOf.set(this, file);
    }
  };
  window.Response = class extends Response {
    constructor(body, init) {
      super(body, init);
      if (fileOf.has(body)) fileOf.set(this, fileOf.get(body));
    }
  };
  const decoded = new Map(); // a picture: its file
  const decode = window.createImageBitmap;
  window.createImageBitmap = async (source, ...rest) => {
    const picture = await decode(source, ...rest);
    decoded.set(picture, fileOf.get(source) ?? '');
    return picture;
  };
  const close = ImageBitmap.prototype.close;
  ImageBitmap.prototype.close = function () {
    decoded.delete(this);
    return close.call(this);
  };
  window.picturesHeld = () =>
    [...decoded].map(([{ width, height }, file]) => ({ file, width, height }));
}

const advertising = /\/programa\/(anuncio|pantallaCompleta|cerrar1?)[@.]/;
const nameOf = (file) => file.slice(file.lastIndexOf('/') + 1);

async function advertisingHeld(tab) {
  const held = await tab.evaluate(() => window.picturesHeld());
  return held.filter(({ file }) => advertising.test(file)).map(({ file }) => nameOf(file));
}

async function megabytesHeld(tab) {
  const held = await tab.evaluate(() => window.picturesHeld());
  return held.reduce((sum, { width, height }) => sum + width * height * 4, 0) / 1e6;
}

async function within(milliseconds, what, holds) {
  for (const deadline = Date.now() + milliseconds; !(await holds()); await sleep(50)) {
    if (Date.now() > deadline) throw new Error(`no ${what} within ${milliseconds} ms`);
  }
}

const home = (device) => [190, 37 + device.origin[1]];
const closeButton = [272, 48];
const aroundPoster = [255, 243, 214];

describe('the advertisements', () => {
  for (const engine of engines) {
    test(
      `${engine.name}: hold their pictures only while due, and come after the phone has turned`,
      { skip: engine.name === 'webkit' && 'its window cannot be turned here' },
      async (t) => {
        const { open, server } = await setUp(t, engine, phone, { initScripts: [watchPictures] });
        const asked = [];
        server.on('request', ({ url }) => asked.push(url));
        const { tab, shoot } = await open();
        const upright = [phone.width, phone.height];
        const onItsSide = [phone.height, phone.width];
        let { device, child } = screenOn(tab, upright);
        await until('the menu to have read all that it reads', () =>
          asked.some((url) => url.replace(/\?.*/, '').endsWith('/service-worker.js')),
        );
        // At the menu again, the pictures that every lesson shows are held too, for the run.
        const figures = {};
        for (let lesson = 1; lesson <= 6; ++lesson) {
          await child.waitFor('nursery');
          assert.deepEqual(await advertisingHeld(tab), [], `at the menu before lesson ${lesson}`);
          if (lesson <= 2) figures[lesson === 1 ? 'first menu' : 'menu'] = await megabytesHeld(tab);
          if (lesson === 6) {
            await tab.turn(...onItsSide);
            ({ child } = screenOn(tab, onItsSide, upright));
            await sleep(500); // for the page to follow
          }
          await child.tap('nursery');
          ({ device, child } = screenOn(tab, lesson === 6 ? onItsSide : upright));
          if (lesson === 6) break;
          await child.waitFor('note');
          await sleep(500); // for the banner
          assert.deepEqual(await advertisingHeld(tab), ['anuncio@2x~ipad.png'], `lesson ${lesson}`);
          if (lesson === 1) {
            figures.lesson = await megabytesHeld(tab);
            await shoot('ads-lesson');
          }
          await sleep(200); // for the last of a slide
          await device.press(...home(device));
          await device.release(...home(device));
        }

        const beside = [device.origin[0] / 2, 240];
        await within(5000, 'full-screen advertisement', () =>
          child.seesColour(beside, aroundPoster),
        );
        await sleep(500); // for all of it to be drawn
        await shoot('ads-full-screen-turned');
        const held = await advertisingHeld(tab);
        for (const file of ['pantallaCompleta@2x.png', 'cerrar@2x.png', 'cerrar1@2x.png']) {
          assert.ok(held.includes(file), `${file} in ${held}`);
        }
        await device.press(...closeButton);
        await device.release(...closeButton);
        await within(2000, 'closing', async () => !(await child.seesColour(beside, aroundPoster)));
        await child.waitFor('note');
        await shoot('ads-closed-turned');
        assert.deepEqual(await advertisingHeld(tab), ['anuncio@2x.png']);
        t.diagnostic(`decoded pictures, MB: ${JSON.stringify(figures)}`);
      },
    );
  }
});
