// Keeps one whole build for use without a network. The bundle defines `build` above this line.
//
// A new build is stored beside the old one, and takes over only when it is complete and no page
// runs the old one any more. So files of two builds never meet.
const prefix = `brivano ${registration.scope} `;
const store = prefix + build.version;

async function install() {
  const cache = await caches.open(store);
  await cache.addAll(
    ['./', ...build.files].map((file) => new Request(file, { cache: 'no-cache' })),
  );
}

async function activate() {
  const older = (await caches.keys()).filter((name) => name.startsWith(prefix) && name !== store);
  await Promise.all(older.map((name) => caches.delete(name)));
  await clients.claim();
}

async function answer(request) {
  return (await caches.match(request, { cacheName: store, ignoreSearch: true })) ?? fetch(request);
}

addEventListener('install', (event) => event.waitUntil(install()));
addEventListener('activate', (event) => event.waitUntil(activate()));
addEventListener('fetch', (event) => event.respondWith(answer(event.request)));
