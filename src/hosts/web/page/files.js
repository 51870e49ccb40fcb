// Assets of one kind, known by number. They load in the background, so no frame ever waits.

// As engine::Texture::State.
const [loading, ready, failed] = [0, 1, 2];

const retryMilliseconds = 2000;
const sleep = (milliseconds) => new Promise((wake) => setTimeout(wake, milliseconds));

const unreadable = new Set(); // each is named once

function sayUnreadable(file, reason) {
  if (unreadable.has(file)) return;
  unreadable.add(file);
  console.error(`Brivano could not read assets/${file}: ${reason}`);
}

// How many files wait for the network to come back. While any does, the parent is told.
let waiting = 0;

function wait(change) {
  waiting += change;
  showProblem('offline', waiting > 0); // see index.html
}

// Read whole, so that the browser does not wait for someone to take the body. `asked` is the
// response to a request already made for it.
async function fetchOnce(address, { signal, asked = fetch(address, { signal }) } = {}) {
  const response = await asked;
  return new Response(await response.blob(), response);
}

// A browser rejects with a TypeError where the host could not be reached or stopped answering.
// Such a file is asked for again until it comes, as the host will have it once the network is
// back. A file that the host does not have is answered like any other, with its status.
export async function fetchWhole(address, { signal, asked } = {}) {
  for (let isWaiting = false; ; asked = undefined) {
    try {
      const response = await fetchOnce(address, { signal, asked });
      if (isWaiting) wait(-1);
      return response;
    } catch (thrown) {
      const isUnreachable = thrown instanceof TypeError && !signal?.aborted;
      if (isWaiting !== isUnreachable) wait(isUnreachable ? +1 : -1);
      isWaiting = isUnreachable;
      if (!isUnreachable) throw thrown;
      await sleep(retryMilliseconds);
    }
  }
}

export class Files {
  #entries = new Map();
  #lastId = 0;
  #expected = new Map(); // file: a promise of its response, already read

  // `decode` turns a response into a value. A value with a close() is closed when it is freed.
  constructor(decode) {
    this.decode = decode;
  }

  load(file) {
    const entry = { state: loading, abort: new AbortController() };
    entry.settled = this.#fetch(file, entry);
    this.#entries.set(++this.#lastId, entry);
    return this.#lastId;
  }

  // Starts to fetch a file that is to be loaded soon. Only the latest few wait to be taken up. One
  // that fails is fetched again when it is loaded, which waits for the network if need be.
  expect(file) {
    if (this.#expected.size >= 4) this.#expected.delete(this.#expected.keys().next().value);
    this.#expected.set(file, fetchOnce(`assets/${file}`).catch(() => undefined));
  }

  free(id) {
    const entry = this.#entries.get(id);
    this.#entries.delete(id);
    entry.abort.abort();
    entry.settled.then(() => entry.value?.close?.());
  }

  state(id) {
    return this.#entries.get(id).state;
  }

  // Undefined until it has loaded.
  value(id) {
    return this.#entries.get(id).value;
  }

  allSettled() {
    return Promise.all([...this.#entries.values()].map((entry) => entry.settled));
  }

  async #fetch(file, entry) {
    const expected = this.#expected.get(file);
    this.#expected.delete(file);
    const { signal } = entry.abort;
    try {
      const response = (await expected) ?? (await fetchWhole(`assets/${file}`, { signal }));
      if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
      entry.value = await this.decode(response);
      entry.state = ready;
    } catch (thrown) {
      entry.state = failed;
      if (!signal.aborted) sayUnreadable(file, thrown);
    }
  }
}
