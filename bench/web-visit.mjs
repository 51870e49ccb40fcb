// A first visit to the web app, watched from outside as a parent's phone makes it over a slow
// link: how long until the app is stored for use without a network, what the host sent by then,
// and what the browser stores. The page is left open, as the worker may need more than one
// attempt. Run from the root of a checkout with the web build and its browser tests set up:
//   node bench/web-visit.mjs [chromium|firefox|webkit] [kB a second, in all] [phone|tablet]
import { setTimeout as sleep } from 'node:timers/promises';
import { engines, phone, setUp, tablet, throttle } from '../tests/hosts/web/rig.mjs';

const [engineName = 'chromium', kBps = '50', deviceName = 'phone'] = process.argv.slice(2);
const engine = engines.find(({ name }) => name === engineName);
const device = { phone, tablet }[deviceName];
if (!engine || !device || !(Number(kBps) > 0)) {
  throw new Error('usage: web-visit.mjs [chromium|firefox|webkit] [kB a second] [phone|tablet]');
}
// Chromium ends a worker's install after five minutes, and a parent would not wait longer.
const longest = 600_000;

const cleanups = [];
const t = { after: (cleanup) => cleanups.push(cleanup), diagnostic: console.log };
try {
  const { open, server, sent } = await setUp(t, engine, device, { waitsForLoad: false });
  cleanups.push(throttle(server, Number(kBps) * 1000, () => true));
  const started = Date.now();
  const { tab } = await open();
  const isStored = () =>
    tab.evaluate(() => navigator.serviceWorker?.controller !== null).catch(() => false);
  while (!(await isStored()) && Date.now() - started < longest) await sleep(500);
  const seconds = (Date.now() - started) / 1000;
  const stored = await tab.evaluate(async () => {
    let bytes = 0;
    for (const name of await caches.keys()) {
      const store = await caches.open(name);
      for (const request of await store.keys()) {
        bytes += (await (await store.match(request)).arrayBuffer()).byteLength;
      }
    }
    return bytes;
  });
  const figures = {
    engine: engineName,
    device: deviceName,
    'kB a second': Number(kBps),
    'stored after s': (await isStored()) ? seconds : `not within ${longest / 1000}`,
    'kB sent': Math.round(sent() / 1000),
    'kB stored': Math.round(stored / 1000),
  };
  console.log(JSON.stringify(figures));
} finally {
  for (const cleanup of cleanups.reverse()) await cleanup();
}
