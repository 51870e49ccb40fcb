// How the page tells the system that it runs on, from what the browser says of itself.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { systemOf, systems } from '../../../src/hosts/web/page/popups.js';

const safari = 'AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5';
const chrome = 'AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0.0.0 Safari/537.36';
const mac = 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)';

test('each device is told by its browser', { timeout: 30_000 }, () => {
  for (const [device, userAgent, maxTouchPoints, system] of [
    ['iPhone', `Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) ${safari}`, 5, 'ios'],
    ['older iPad', `Mozilla/5.0 (iPad; CPU OS 12_5 like Mac OS X) ${safari}`, 5, 'ios'],
    ['iPad as a Mac', `${mac} ${safari}`, 5, 'ios'],
    ['Mac', `${mac} ${safari}`, 0, 'other'],
    ['Android phone', `Mozilla/5.0 (Linux; Android 10; K) ${chrome}`, 5, 'android'],
    ['Linux', `Mozilla/5.0 (X11; Linux x86_64) ${chrome}`, 0, 'other'],
    ['Windows tablet', `Mozilla/5.0 (Windows NT 10.0; Win64; x64) ${chrome}`, 10, 'other'],
  ]) {
    assert.equal(systemOf({ userAgent, maxTouchPoints }), systems[system], device);
  }
});
