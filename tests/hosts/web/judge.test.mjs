// What the page and the worker make of each answer that a host may give.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import { test } from 'node:test';
import vm from 'node:vm';

const rule = fs.readFileSync(new URL('../../../src/hosts/web/page/judge.js', import.meta.url));

// The script as a page or a worker runs it, at the app's address, with or without hashing.
function judgeIn({ subtle = crypto.subtle } = {}) {
  const location = new URL('https://example.org/app/');
  const globals = {
    Response,
    TextDecoder,
    TransformStream,
    Blob,
    URL,
    location,
    crypto: { subtle },
  };
  return vm.runInNewContext(`${rule}; judge`, globals);
}

const script = 'export const sound = 1;\n';
const hash = createHash('sha256').update(script).digest('hex');
const named = `main.${hash.slice(0, 12)}.js`;
const module = '\0asm\x01\0\0\0';
const moduleNamed = `brivano.${createHash('sha256').update(module).digest('hex').slice(0, 12)}.wasm`;
const portal = '<!doctype html><title>Wi-Fi</title><form>Enter your room number</form>';
const ownPage = '<html><head><meta content="1f2e" name=brivano-build></head></html>';
const html = { 'content-type': 'text/html; charset=utf-8' };
const js = { 'content-type': 'text/javascript' };
const answer = (body, status = 200, headers = {}) => new Response(body, { status, headers });
const asScript = (body, type = js['content-type']) => answer(body, 200, { 'content-type': type });
const noAnswer = { then: (_, reject) => reject(new TypeError('Failed to fetch')) };
const brokenOff = () =>
  new Response(
    new ReadableStream({
      start: (stream) => (stream.enqueue(new Uint8Array([1, 2])), stream.error(new TypeError())),
    }),
  );

test('each answer is judged by one rule', { timeout: 30000 }, async () => {
  for (const [what, address, response, verdict, judge = judgeIn()] of [
    ['a start file whole', named, asScript(script), 'whole'],
    [
      'a script by another name for its type',
      named,
      asScript(script, 'application/javascript'),
      'whole',
    ],
    [
      'a script whose type has a charset',
      named,
      asScript(script, 'text/javascript; charset=utf-8'),
      'whole',
    ],
    ['a script whose type is in capitals', named, asScript(script, 'TEXT/JAVASCRIPT'), 'whole'],
    ['a module, of no type that matters', moduleNamed, answer(module), 'whole'],
    ['a start file of another build', named, asScript(`${script} `), 'foreign'],
    ['a start file cut short', named, asScript(script.slice(0, 9)), 'foreign'],
    // Browsers refuse to run it, however whole it came.
    ['a script served as plain text', named, asScript(script, 'text/plain'), 'trouble'],
    ['a script served without a type', named, answer(script), 'trouble'],
    ['an asset', 'assets/fondo.png', answer('\x89PNG'), 'whole'],
    ['a file the host does not have', named, answer('Not Found', 404, html), 'missing'],
    ['a file the host no longer has', 'assets/fondo.png', answer('', 410), 'missing'],
    ['a host in trouble', named, answer('', 503, html), 'trouble'],
    ['a host that fails', 'assets/fondo.png', answer('', 500), 'trouble'],
    ['a gateway in trouble', 'brivano.0123456789ab.wasm', answer('', 502), 'trouble'],
    ['a forbidden file', named, answer('', 403), 'trouble'],
    ['a login page in place of a script', named, answer(portal, 200, html), 'stranger'],
    ['a login page in place of an asset', 'assets/a.wav', answer(portal, 200, html), 'stranger'],
    ["the app's page in place of a file", named, answer(ownPage, 200, html), 'missing'],
    ['the page itself', './', answer(ownPage, 200, html), 'whole'],
    ['the page by name', 'index.html', answer(ownPage, 200, html), 'whole'],
    ['no answer', named, noAnswer, 'unreachable'],
    ['an answer broken off', 'assets/fondo.png', brokenOff(), 'unreachable'],
    ['without hashing', named, asScript(`${script} `), 'whole', judgeIn({ subtle: null })],
  ]) {
    const judged = await judge(address, Promise.resolve(response));
    assert.equal(judged.verdict, verdict, what);
  }
});

test(
  'a file that came whole can still be read, as can what came in its place',
  { timeout: 30000 },
  async () => {
    const headers = { ...js, etag: '"a"' };
    const whole = await judgeIn()(named, Promise.resolve(answer(script, 200, headers)));
    const { response } = whole;
    assert.deepEqual([await response.text(), response.headers.get('etag')], [script, '"a"']);
    const missing = await judgeIn()(named, Promise.resolve(answer('', 404)));
    assert.equal(missing.response.status, 404);
    const worker = await judgeIn()('assets/x.txt', Promise.resolve(answer(script)), { hash });
    assert.equal(worker.verdict, 'whole', 'with the whole hash, as the worker knows it');
  },
);

test(
  'tells of each part of an answer as it comes, and of its start',
  { timeout: 30000 },
  async () => {
    const parts = ['export ', 'const ', 'sound = 1;\n'];
    const body = new ReadableStream({
      start(stream) {
        for (const part of parts) stream.enqueue(new TextEncoder().encode(part));
        stream.close();
      },
    });
    let times = 0;
    const heard = () => ++times;
    const judged = await judgeIn()(named, Promise.resolve(answer(body, 200, js)), { heard });
    assert.deepEqual([judged.verdict, times], ['whole', 1 + parts.length]);
    assert.equal(await judged.response.text(), script);
  },
);
