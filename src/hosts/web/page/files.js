// Assets of one kind, known by number. They load in the background, so no frame ever waits.

// As engine::Texture::State.
const [loading, ready, failed] = [0, 1, 2];

const unreadable = new Set(); // each is named once

function sayUnreadable(file, reason) {
  if (unreadable.has(file)) return;
  unreadable.add(file);
  console.error(`Brivano could not read assets/${file}: ${reason}`);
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

  // Starts to fetch a file that is to be loaded soon. Only the latest few wait to be taken up.
  expect(file) {
    if (this.#expected.size >= 4) this.#expected.delete(this.#expected.keys().next().value);
    this.#expected.set(file, this.#download(file).catch(() => undefined));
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

  // Read whole, so that the browser does not wait for someone to take the body.
  async #download(file) {
    const response = await fetch(`assets/${file}`);
    return new Response(await response.blob(), response);
  }

  async #fetch(file, entry) {
    const expected = this.#expected.get(file);
    this.#expected.delete(file);
    try {
      const response =
        (await expected) ?? (await fetch(`assets/${file}`, { signal: entry.abort.signal }));
      if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
      entry.value = await this.decode(response);
      entry.state = ready;
    } catch (thrown) {
      entry.state = failed;
      if (!entry.abort.signal.aborted) sayUnreadable(file, thrown);
    }
  }
}
