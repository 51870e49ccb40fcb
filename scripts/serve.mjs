// Serves a folder on loopback: node serve.mjs <folder>
import fs from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.mp3': 'audio/mpeg',
};

// Resolves to the listening server. Port 0 takes any that is free. A delay holds back answers by
// that many milliseconds, as a slow network would: every answer, or as a function of the address.
// Some hosts add something of their own to every page they serve; `page` does so to the text of
// each, in the tests.
export function serve(folder, port = 0, { delay = 0, page = (text) => text } = {}) {
  const delayOf = typeof delay === 'function' ? delay : () => delay;
  const server = http.createServer(async (request, response) => {
    try {
      const asked = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
      await sleep(delayOf(asked));
      // Normalised while it still starts at the root, so that ".." cannot leave the folder.
      const file = path.join(folder, path.normalize(asked.replace(/\/$/, '/index.html')));
      const read = await fs.readFile(file);
      const content = file.endsWith('.html') ? page(`${read}`) : read;
      response.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'text/plain' });
      response.end(content);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject).listen(port, '127.0.0.1', () => resolve(server));
  });
}

export const addressOf = (server) => `http://127.0.0.1:${server.address().port}/`;

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const server = await serve(process.argv[2], 8320).catch(() => serve(process.argv[2]));
  console.log(`Brivano is at ${addressOf(server)}`);
}
