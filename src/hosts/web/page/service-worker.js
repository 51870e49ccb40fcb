// Keeps one whole build for use without a network. The bundle defines `build` above this line: its
// version, which it also writes into the page, and the SHA-256 of each of its other files but this
// one, which the browser fetches itself.
//
// A new build is stored beside the old one, and takes over only when it is complete and no page
// runs the old one any more. So files of two builds never meet. A host filled one file at a time
// may serve this worker beside the old build's files: then the install fails, nothing of it is kept
// and the build in use stays. The browser tries again when it next looks for an update.
const prefix = `brivano ${registration.scope} `;
const store = prefix + build.version;
const pages = ['./', 'index.html'];
// As many as a browser opens to one host at a time over HTTP/1.1.
const fetchesAtOnce = 6;

const hex = (bytes) =>
  Array.from(new Uint8Array(bytes), (byte) => byte.toString(16).padStart(2, '0')).join('');

// A host may add a line of its own to the page, so the page is known by the version written in it.
async function isOwn(address, response) {
  if (pages.includes(address)) {
    const version = (await response.text()).match(/<meta name="brivano-build" content="(\w+)"/);
    return version?.[1] === build.version;
  }
  const digest = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
  return hex(digest) === build.hashes[address];
}

// The file, read in full, if it is this build's own.
async function fetchOwn(address, signal) {
  const response = await fetch(new Request(address, { cache: 'no-cache', signal }));
  if (!response.ok || !(await isOwn(address, response.clone()))) {
    throw new Error(`${address} is not the one of build ${build.version}`);
  }
  return response;
}

// Each file is stored once it is found to be this build's. The first that is not ends the
// install, so a host that cannot serve this build whole is not downloaded whole at every visit.
// The page comes first and alone: it is the file most often another build's, or changed by a host.
async function install() {
  const cache = await caches.open(store);
  const stop = new AbortController();
  // Takes the next address until there is none, or until one of them fails.
  async function storeEach(addresses) {
    try {
      while (addresses.length > 0 && !stop.signal.aborted) {
        const address = addresses.shift();
        await cache.put(address, await fetchOwn(address, stop.signal));
      }
    } catch (thrown) {
      if (!stop.signal.aborted) stop.abort(thrown);
    }
  }
  await storeEach([pages[0]]);
  const rest = [...pages.slice(1), ...Object.keys(build.hashes)];
  await Promise.all(Array.from({ length: fetchesAtOnce }, () => storeEach(rest)));
  if (stop.signal.aborted) {
    await caches.delete(store);
    throw stop.signal.reason;
  }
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
