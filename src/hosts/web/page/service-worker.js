// Keeps one whole build for use without a network. The bundle defines `build` above this line: its
// version, which it also writes into the page, and the SHA-256 of each of its other files but this
// one, which the browser fetches itself.
//
// Each build has a store of its own, and a file is put in it only once it has come whole and been
// found to be the build's own. What is stored stays across attempts, visits and restarts, so an
// attempt asks the host only for what its build still lacks, and what another build's store holds
// of it is copied from there. A build takes over only when its store is complete and no page runs
// the old one any more, so files of two builds never meet.
const prefix = `brivano ${registration.scope} `;
const store = prefix + build.version;
const pages = ['./', 'index.html'];
// Browsers open six connections at a time to one host over HTTP/1.1. The worker leaves two of them
// to the page, whose requests are for what the child waits for.
const fetchesAtOnce = 4;
// A file that may still come is asked for again a little later, so that a connection lost for a
// moment costs only what was under way, and while the host is in trouble or cannot be reached, the
// downloads go through a gate that gives it room to recover (judge.js). An attempt rides out an
// outage, but ends once it has stored nothing for so long, well within the few minutes that
// browsers give an install; the page, while it stays open, has another one made (keeper.js).
const storesWithinMilliseconds = 60000;
const gate = judge.gate();
const sleep = (milliseconds) => new Promise((wake) => setTimeout(wake, milliseconds));
// The app reads a picture from one of its files, the denser on a denser screen: the one that it
// names, or the one with a suffix of `densities` added to the name. A device stores each picture
// once, at the density that the page finds its screen to reach either way up (main.js), and
// answers a request for a less dense file with the denser one that it keeps: the app draws a
// picture at the size that it gives it, whichever file it comes from. A worker registered without
// a density keeps the densest.
const densities = ['', '@2x', '@2x~ipad'];
const densityDrawn = (() => {
  const asked = densities.indexOf(new URL(location).searchParams.get('pictures'));
  return asked >= 0 ? asked : densities.length - 1;
})();
function densityOf(address) {
  const name = address.replace(/\.\w+$/, '');
  for (let density = densities.length - 1; density > 0; --density) {
    if (name.endsWith(densities[density])) return density;
  }
  return 0;
}
// The files of the build that hold the same picture as this one, by density, undefined where
// there is none.
function filesOf(address) {
  const suffix = densities[densityOf(address)];
  const [, name, extension] = address.match(/^(.*?)(\.\w+)?$/);
  const plain = name.slice(0, name.length - suffix.length);
  return densities
    .map((other) => `${plain}${other}${extension ?? ''}`)
    .map((file) => (file in build.hashes ? file : undefined));
}
// The file of its picture that a device keeps: the densest up to the one that it draws, or else the
// least dense. Written for the older iPhones' browsers too, which have no findLast.
function keptOf(address) {
  const files = filesOf(address);
  const upToDrawn = files.slice(0, densityDrawn + 1).filter(Boolean);
  return upToDrawn[upToDrawn.length - 1] ?? files.find(Boolean);
}
const isKept = (address) => keptOf(address) === address;

// Held by a store until it is complete, so that a store that may never be completed, as when the
// host has moved on to a newer build, is told from the one in use. No page asks for this address.
const incomplete = new URL('brivano-store-incomplete', registration.scope).href;

// The version that a page names in its meta element, read as a browser reads the markup, so that a
// host may order, quote, space and case it as it likes, and add tags and comments. What lies in a
// comment, a script or a style is not markup, and a copy of an older meta there does not count.
function versionOf(page) {
  const markup = page.replace(/<!--[^]*?(-->|$)|<(script|style)\b[^>]*>[^]*?(<\/\2|$)/gi, '');
  for (const [, attributes] of markup.matchAll(/<meta\b((?:"[^"]*"|'[^']*'|[^"'>])*)>/gi)) {
    const values = {};
    for (const [, name, ...value] of attributes.matchAll(
      /([^\s"'>/=]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))?/g,
    )) {
      values[name.toLowerCase()] ??= value.find((text) => text !== undefined) ?? '';
    }
    if (values.name?.toLowerCase() === 'brivano-build') return values.content;
  }
  return undefined;
}

// The file, read in full, if the host answered it whole and it is this build's own; otherwise
// whether it may still come as it should, as when the network was gone or the host in trouble for
// a moment. The judge is the one that the page goes by. A host may add a line of its own to the
// page, so the page is known by the version written in it; every other file by its content.
// `send(signal)` sends the request.
async function ownOf(address, send, { signal } = {}) {
  const judged = await judge.asked(address, send, { hash: build.hashes[address], heard, signal });
  const { verdict, response } = judged;
  if (verdict !== judge.verdict.whole) {
    if (judge.isDamage(verdict)) refused(address);
    return { ...judged, mayComeLater: !judge.isDamage(verdict) };
  }
  const isOwnPage = async () => versionOf(await response.clone().text()) === build.version;
  return !pages.includes(address) || (await isOwnPage())
    ? { verdict, response }
    : { verdict: judge.verdict.foreign };
}

// Sent in its turn at the gate, for which `ends` gives up the wait, and given up itself, to be
// asked again, once it has sent nothing for so long that its connection must be dead.
const fetchOwn = (address, ends) =>
  gate.through(
    () => ownOf(address, (signal) => fetch(new Request(address, { cache: 'no-cache', signal }))),
    ends,
  );

// The page and the worker share a channel. The page is told that the host sends something, so
// that it does not take the host for silent while the worker's downloads hold its connections,
// and which file of its build the host lacks or has another build's, so that the copy is told as
// damaged. While the page asks for files, the worker starts no download of its own, for at most so
// long, in case the page went without saying. A browser too old for such a channel stores the app
// all the same.
const channel = judge.channel(registration.scope);
const longestPause = 5000;
let pageAskedAt;
channel?.addEventListener('message', ({ data }) => {
  if (data?.isAsking !== undefined) pageAskedAt = data.isAsking ? Date.now() : undefined;
});
let lastTold = 0;
function heard() {
  if (Date.now() - lastTold < judge.heardMilliseconds) return;
  lastTold = Date.now();
  channel?.postMessage({ heard: true });
}
// Only a page of this build takes it for its own copy's damage: another build's worker may be
// storing a build that is still being copied to the host.
const refused = (address) => channel?.postMessage({ refused: address, build: build.version });
const isPageAsking = () => pageAskedAt !== undefined && Date.now() - pageAskedAt < longestPause;
async function afterThePage() {
  while (isPageAsking()) await sleep(100);
}

// What the build still lacks, the page first, then the start (the module and the scripts, named
// after their content), then the assets.
async function lacking(cache) {
  const stored = new Set((await cache.keys()).map(({ url }) => url));
  const isStored = (address) => address && stored.has(new URL(address, registration.scope).href);
  const isAsset = (address) => address.startsWith('assets/');
  // A picture is not lacking where a denser file of it is kept, as from a screen that was denser.
  const isLacking = (address) =>
    isAsset(address)
      ? !filesOf(address).slice(densityOf(address)).some(isStored)
      : !isStored(address);
  const others = [pages[1], ...Object.keys(build.hashes).filter(isKept)].filter(isLacking);
  return {
    page: isLacking(pages[0]) ? [pages[0]] : [],
    others: others.sort((a, b) => isAsset(a) - isAsset(b)),
  };
}

// A store is marked incomplete before the first file is put in it, and is marked so until none is
// lacking. Only this build's store and complete ones are kept: the one in use, and one waiting.
async function forgetOtherIncompleteStores() {
  const others = (await caches.keys()).filter((name) => name.startsWith(prefix) && name !== store);
  for (const name of others) {
    if (await (await caches.open(name)).match(incomplete)) await caches.delete(name);
  }
}

// Most files are the same from one build to the next. One that a store of another build of this
// folder holds, under its name and with this build's content, is copied from there rather than
// downloaded again; what is copied is this build's own, so two builds' files never meet. Answers
// what is still to be downloaded.
async function copyUnchanged(cache, addresses) {
  const { scope } = registration;
  const left = new Set(addresses);
  const others = (await caches.keys()).filter((name) => name.startsWith(prefix) && name !== store);
  for (const name of others) {
    const other = await caches.open(name);
    for (const address of left) {
      const found = address in build.hashes && (await other.match(new URL(address, scope).href));
      if (!found) continue;
      const content = await found.arrayBuffer();
      if ((await judge.sha256(content)) !== build.hashes[address]) continue;
      const { status, statusText, headers } = found;
      await cache.put(address, new Response(content, { status, statusText, headers }));
      left.delete(address);
    }
  }
  return [...left];
}

// Each file is stored as soon as it is found to be the build's own. The page comes first and alone:
// it is the file most often another build's, and then nothing else is asked for. After it, the
// first file refused ends the attempt: the copy is damaged, or of two builds, and is not stored
// whatever else comes, so the rest is not downloaded. A file whose answer may yet come right goes
// to the back of the line.
async function install() {
  await forgetOtherIncompleteStores();
  const cache = await caches.open(store);
  const { page, others: lackingOthers } = await lacking(cache);
  // A store that was complete stays so, for it may be in use, as when the device's screen is
  // found to draw denser pictures than it stored. The mark of one that is not holds the file that
  // ended the last attempt, if the host lacked it or had another build's.
  const mark = await cache.match(incomplete);
  const wasComplete = (await cache.keys()).length > 0 && !mark;
  const refusedBefore = (await mark?.text()) || undefined;
  const markAs = (address) =>
    wasComplete ? undefined : cache.put(incomplete, new Response(address ?? ''));
  if (page.length + lackingOthers.length > 0) await markAs(refusedBefore);
  let refused = 0;
  let lastStored = Date.now();
  // Ends the downloads that wait for their turn, too.
  const ends = new AbortController();
  const lookAtProgress = () => {
    if (ends.signal.aborted) return;
    const left = lastStored + storesWithinMilliseconds - Date.now();
    if (left > 0) setTimeout(lookAtProgress, left);
    else ends.abort(new Error(`nothing stored for ${storesWithinMilliseconds / 1000} s`));
  };
  setTimeout(lookAtProgress, storesWithinMilliseconds);
  async function storeEach(addresses, later = addresses) {
    while (addresses.length > 0 && !ends.signal.aborted) {
      await afterThePage();
      if (addresses.length === 0 || ends.signal.aborted) break;
      const address = addresses.shift();
      const judged = await fetchOwn(address, ends.signal).catch(() => undefined);
      if (judged === undefined) break; // the attempt ended as it waited
      const { verdict, response, mayComeLater } = judged;
      if (verdict === judge.verdict.whole) {
        await cache.put(address, response);
        lastStored = Date.now();
      } else if (mayComeLater) {
        // Back in line only after the wait, or another download would ask for it at once.
        await sleep(judge.backoff.firstMilliseconds);
        later.push(address);
      } else {
        refused += 1;
        ends.abort(new Error(`${address} is not the build’s`));
        await markAs(address);
      }
    }
  }
  await storeEach(page);
  // Only once the page is the build's: until then, the host may not have the build at all.
  const others = refused === 0 ? await copyUnchanged(cache, lackingOthers) : [];
  // The file that ended the last attempt is asked for again alone: a copy still damaged is then
  // told for its cost.
  const suspect = others.includes(refusedBefore)
    ? others.splice(others.indexOf(refusedBefore), 1)
    : [];
  if (refused === 0) await storeEach(suspect, others);
  if (refused === 0) {
    await Promise.all(Array.from({ length: fetchesAtOnce }, () => storeEach(others)));
  }
  // Looked at again, as a store kept in memory only may have let go of what an earlier attempt
  // put in it.
  ends.abort();
  const stillLacking = await lacking(cache);
  if (refused > 0 || stillLacking.page.length + stillLacking.others.length > 0) {
    const holdsOnlyItsMark = (await cache.keys()).length === 1;
    if (holdsOnlyItsMark) await caches.delete(store);
    throw new Error(`the host did not serve build ${build.version} whole`);
  }
  await cache.delete(incomplete);
}

// The stores of older builds go: this one is now in use. One still being filled is kept, for the
// next attempt of its build to go on from, until the host is found to serve this build again.
async function activate() {
  const older = (await caches.keys()).filter((name) => name.startsWith(prefix) && name !== store);
  for (const name of older) {
    if (!(await (await caches.open(name)).match(incomplete))) await caches.delete(name);
  }
  await clients.claim();
}

// A newer build whose attempt failed leaves its incomplete store beside the one in use, for its
// next attempt to go on from. Once the host serves this build's worker again, as when it went back
// from the newer build, no such attempt will come, and the store goes. Looked at on each visit, and
// only while there is one, as the host is asked.
async function forgetStoresLeftBehind() {
  const others = (await caches.keys()).filter((name) => name.startsWith(prefix) && name !== store);
  const isIncomplete = async (name) => (await caches.open(name)).match(incomplete);
  if (!(await Promise.all(others.map(isIncomplete))).some(Boolean)) return;
  try {
    await registration.update();
  } catch {
    return; // the host could not tell
  }
  if (!registration.installing && !registration.waiting) await forgetOtherIncompleteStores();
}

// A file of the build that its store no longer holds, as a browser that keeps its stores in
// memory only may let go of what an attempt that failed had put there, is fetched again and stored
// once it is found to be the build's own. No other build's file is served in its place, though a
// picture may come from another file of its own (see `keptOf`). A page that
// the store cannot give goes to the network as it was asked, so that what the network answers, as
// a login page, is shown as it came.
async function answer(request) {
  const stored = await caches.match(request, { cacheName: store, ignoreSearch: true });
  if (stored) return stored;
  if (request.mode === 'navigate') return fetch(request);
  const { origin, pathname } = new URL(request.url);
  const address = `${origin}${pathname}`.slice(registration.scope.length) || pages[0];
  if (!pages.includes(address) && !(address in build.hashes)) return fetch(request);
  // Another file of the picture that the store holds, the first of `files` that it has.
  const storedOf = async (files) => {
    for (const file of files.filter(Boolean)) {
      const stored = await caches.match(new URL(file, registration.scope).href, {
        cacheName: store,
      });
      if (stored) return stored;
    }
  };
  const files = pages.includes(address) ? [address] : filesOf(address);
  const denser = await storedOf(files.slice(densityOf(address) + 1));
  if (denser) return denser;
  const send = (signal) => fetch(request, { signal });
  const { response, verdict } = await ownOf(address, send, { signal: request.signal });
  if (verdict === judge.verdict.whole) {
    await (await caches.open(store)).put(address, response.clone());
    return response;
  }
  if (verdict === judge.verdict.unreachable) {
    // Without a network, a picture denser than the device keeps is drawn from the one it keeps.
    return (await storedOf(files.slice(0, densityOf(address)).reverse())) ?? Response.error();
  }
  return new Response('', { status: verdict === judge.verdict.missing ? 404 : 503 });
}

// A page that this worker has taken over asks which build it is (keeper.js).
addEventListener('message', ({ data, ports }) => {
  if (data?.askBuild) ports[0]?.postMessage({ build: build.version });
});
addEventListener('install', (event) => event.waitUntil(install()));
addEventListener('activate', (event) => event.waitUntil(activate()));
addEventListener('fetch', (event) => {
  event.respondWith(answer(event.request));
  if (event.request.mode === 'navigate') event.waitUntil(forgetStoresLeftBehind());
});
