// Assets of one kind, known by number. They load in the background, so no frame ever waits.

// As engine::Texture::State.
const [loading, ready, failed] = [0, 1, 2];

export class Files {
  #entries = new Map();
  #lastId = 0;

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
    try {
      const response = await fetch(`assets/${file}`, { signal: entry.abort.signal });
      entry.value = await this.decode(response); // the text of a 404 fails here
      entry.state = ready;
    } catch {
      entry.state = failed;
    }
  }
}
