// Assets of one kind, known by number. They load in the background, so no frame ever waits.

// As engine::Texture::State.
const [loading, ready, failed] = [0, 1, 2];

const unreadable = new Set(); // each is named once

function sayUnreadable(file, reason) {
  if (unreadable.has(file)) return;
  unreadable.add(file);
  console.error(`Brivano could not read assets/${file}: ${reason}`);
}

// The response to a file that has come whole, or else why not. See judge.js. A file that the host
// lacks, or that is another build's, makes the copy damaged, whatever the app would do without it.
function wholeOf(file, { verdict, response }) {
  if (verdict === judge.verdict.whole) return response;
  if (judge.isDamage(verdict))
    keeper.damaged(`the host lacks assets/${file}, or has another build’s`);
  throw new Error(
    verdict === judge.verdict.missing ? `${response.status} ${response.statusText}` : verdict,
  );
}

export class Files {
  #entries = new Map();
  #lastId = 0;
  #expected = new Map(); // file: a promise of the host's answer, judged

  // `decode` turns a response into a value. A value with a close() is closed when it is freed.
  // `settled` is called as each file that is still wanted has loaded or failed.
  constructor(decode, settled = () => {}) {
    this.decode = decode;
    this.settled = settled;
  }

  load(file) {
    const entry = { state: loading, abort: new AbortController() };
    entry.settled = this.#fetch(file, entry);
    this.#entries.set(++this.#lastId, entry);
    return this.#lastId;
  }

  // Starts to fetch a file that is to be loaded soon. Only the latest few wait to be taken up. One
  // that does not settle at once is fetched again when it is loaded, which waits if need be.
  expect(file) {
    if (this.#expected.size >= 4) this.#expected.delete(this.#expected.keys().next().value);
    this.#expected.set(file, keeper.askOnce(`assets/${file}`)); // see keeper.js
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

  get asked() {
    return this.#lastId;
  }

  allSettled() {
    return Promise.all([...this.#entries.values()].map((entry) => entry.settled));
  }

  async #fetch(file, entry) {
    const early = this.#expected.get(file);
    this.#expected.delete(file);
    const { signal } = entry.abort;
    try {
      const judged = await keeper.ask(`assets/${file}`, { signal, early });
      entry.value = await this.decode(wholeOf(file, judged));
      entry.state = ready;
    } catch (thrown) {
      entry.state = failed;
      if (!signal.aborted) sayUnreadable(file, thrown);
    }
    if (!signal.aborted) this.settled();
  }
}
