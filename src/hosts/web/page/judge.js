// What the host's answer to a request for one of the app's files means, and the other rules by
// which the page and the worker ask a host. Both go by these alone, so that they never disagree on
// whether a copy is damaged or the host, or the network before it, is in trouble. A classic script
// with no imports, so that the bundle can write it into the page and into the worker.
//
// judge(address, answer, { hash, heard }) reads the answer (a promise of the response) whole and
// resolves to { verdict, response }, where the verdict is one of `judge.verdict` and the response,
// read again, is there for a file that came whole:
//   whole        the file came, and is the build's own as far as can be told
//   missing      the host says that it does not have it: the copy is damaged
//   foreign      it came whole, and is not the build's own: the copy is damaged, or of two builds
//   stranger     a page in place of a file that is not one, as from a network that wants a login
//   trouble      any other answer, such as the host failing, or a script served as a type that
//                browsers refuse to run: asking again later may do
//   unreachable  no answer came, or it broke off: the network is gone, or the host
// `hash` is what the SHA-256 of the content begins with, in hexadecimal; by default the one that a
// file of the start carries in its name. Where the browser has no hashing (a page not served over
// HTTPS), a file that comes is taken as whole. `heard` is called as the answer's headers and each
// part of its body come. `signal` gives up the wait, and what has not come is unreachable.
//
// judge.asked(address, send, options) sends a request by `send(signal)` and judges its answer, and
// gives it up as unreachable, with `isSilent` set, once nothing of it has come for so long that the
// connection must be dead, as a phone's network often leaves one: neither answered nor closed.
//
// judge.gate() is one side's way to a host that is in trouble or cannot be reached: see there.

// Only `judge` is seen by the scripts after it.
const judge = (() => {
  const verdict = Object.freeze({
    whole: 'whole',
    missing: 'missing',
    foreign: 'foreign',
    stranger: 'stranger',
    trouble: 'trouble',
    unreachable: 'unreachable',
  });

  // As the bundle names the files of the start: name.<the first 12 hexadecimal digits>.extension.
  const hashInName = (address) => address.match(/\.([0-9a-f]{12})\.\w+$/)?.[1];

  const pathOf = (address) => new URL(address, location).pathname;
  const isPageAddress = (address) => /(\/|\.html)$/.test(pathOf(address));
  // A browser runs a module only if it comes as JavaScript.
  const isScriptAddress = (address) => /\.m?js$/.test(pathOf(address));
  const javaScriptType = /^\s*(text|application)\/(x-)?(javascript|ecmascript)\s*(;|$)/i;

  // The answer's body, with `heard` told of each part as it comes. Read part by part rather than
  // piped, so that an answer given up half-way, as a file freed while it comes, ends quietly.
  // A connection given up frees itself only where the browser ties the answer to the signal, so
  // each wait also ends with the signal.
  async function bodyOf(response, heard, until) {
    if (!response.body) return until(response.arrayBuffer());
    const reader = response.body.getReader();
    const parts = [];
    const next = () => until(reader.read());
    try {
      for (let part = await next(); !part.done; part = await next()) {
        heard?.();
        parts.push(part.value);
      }
    } catch (reason) {
      reader.cancel(reason).catch(() => {});
      throw reason;
    }
    return new Blob(parts).arrayBuffer();
  }

  // Each promise given, or the signal's reason once it gives up the wait.
  function untilGivenUp(signal) {
    if (!signal) return (promise) => promise;
    const givenUp = new Promise((_, reject) => {
      if (signal.aborted) reject(signal.reason);
      signal.addEventListener('abort', () => reject(signal.reason), { once: true });
    });
    givenUp.catch(() => {}); // given up once the answer has come, it tells nothing
    return (promise) => Promise.race([promise, givenUp]);
  }

  // In hexadecimal; undefined where the browser has no hashing.
  async function sha256(content) {
    if (!globalThis.crypto?.subtle) return undefined;
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', content));
    return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
  }

  async function judge(address, answer, { hash = hashInName(address), heard, signal } = {}) {
    let response;
    let content;
    const until = untilGivenUp(signal);
    try {
      response = await until(answer);
      heard?.();
      content = await bodyOf(response, heard, until);
    } catch (reason) {
      return { verdict: verdict.unreachable, reason };
    }
    if (response.status === 404 || response.status === 410)
      return { verdict: verdict.missing, response };
    if (!response.ok) return { verdict: verdict.trouble, response };
    const type = response.headers.get('content-type') ?? '';
    // A page of the app's own in place of a file is how some hosts say that they do not have it.
    if (/html/.test(type) && !isPageAddress(address)) {
      const text = new TextDecoder().decode(content);
      return { verdict: /brivano-build/.test(text) ? verdict.missing : verdict.stranger, response };
    }
    if (isScriptAddress(address) && !javaScriptType.test(type)) {
      return { verdict: verdict.trouble, response };
    }
    const hex = hash && (await sha256(content));
    if (hex && !hex.startsWith(hash)) return { verdict: verdict.foreign, response };
    const { status, statusText, headers } = response;
    return {
      verdict: verdict.whole,
      response: new Response(content, { status, statusText, headers }),
    };
  }

  const settles = (judged) => [verdict.whole, verdict.missing, verdict.foreign].includes(judged);

  // A host that answers at all sends something of an answer, its headers or the next part of its
  // body, well within this, even over a poor phone connection; nor does the page tell the parent
  // of the host's silence before it. The page and the worker give up a request that has sent
  // nothing for so long, and ask again.
  const silentMilliseconds = 10000;

  async function asked(address, send, { signal, ...options } = {}) {
    const giveUp = new AbortController();
    const follow = () => giveUp.abort(signal.reason);
    if (signal?.aborted) follow();
    signal?.addEventListener('abort', follow, { once: true });
    let lastHeard = performance.now();
    let isSilent = false;
    let isDone = false;
    // Looked at again when the wait would end, rather than set afresh at each part.
    const lookAtSilence = () => {
      if (isDone) return;
      const left = lastHeard + silentMilliseconds - performance.now();
      if (left > 0) return void setTimeout(lookAtSilence, left);
      isSilent = true;
      giveUp.abort(new Error(`nothing came for ${silentMilliseconds / 1000} s`));
    };
    setTimeout(lookAtSilence, silentMilliseconds);
    const heard = () => {
      lastHeard = performance.now();
      options.heard?.();
    };
    try {
      const judged = await judge(address, send(giveUp.signal), {
        ...options,
        heard,
        signal: giveUp.signal,
      });
      return isSilent ? { ...judged, isSilent } : judged;
    } finally {
      isDone = true;
      signal?.removeEventListener('abort', follow);
    }
  }

  // A host that is in trouble, or cannot be reached, is given room to recover: the page and the
  // worker each ask it through a gate of their own. While it is well, every request goes at once.
  // Once one is answered with anything that may yet come right, the gate closes: one request at a
  // time, the one that has waited longest, goes to find out whether the host is well again, each
  // after a wait that doubles from the first step up to the bound, or as long as the host asks in
  // Retry-After, up to a bound of its own. A child is waiting, so neither is more than a few
  // seconds. An answer that settles opens the gate to all that wait.
  const backoff = { firstMilliseconds: 2000, mostMilliseconds: 8000 };
  const retryAfterMostMilliseconds = 10000;

  // What Retry-After asks, in seconds or as a date, within its bound.
  function retryAfterOf(response) {
    const value = response?.headers?.get('retry-after')?.trim();
    if (!value) return 0;
    const asked = /^\d+$/.test(value) ? Number(value) * 1000 : Date.parse(value) - Date.now();
    return Number.isFinite(asked) ? Math.min(Math.max(asked, 0), retryAfterMostMilliseconds) : 0;
  }

  function gate() {
    let wait = 0; // the last wait, none while the host is well
    let opensAt = 0; // when the next one may go to find out
    let isFindingOut = false;
    const waiting = []; // each request waiting its turn: { go(findsOut) }

    function next() {
      if (wait === 0) {
        for (const request of waiting.splice(0)) request.go(false);
        return;
      }
      if (isFindingOut || waiting.length === 0) return;
      const left = opensAt - performance.now();
      if (left > 0) return void setTimeout(next, left);
      isFindingOut = true;
      waiting.shift().go(true);
    }

    function turn(signal) {
      return new Promise((resolve, reject) => {
        signal?.throwIfAborted();
        const request = {
          go(findsOut) {
            signal?.removeEventListener('abort', leave);
            resolve(findsOut);
          },
        };
        const leave = () => {
          waiting.splice(waiting.indexOf(request), 1);
          reject(signal.reason);
        };
        signal?.addEventListener('abort', leave, { once: true });
        waiting.push(request);
        next();
      });
    }

    function tell(judged, findsOut) {
      if (findsOut) isFindingOut = false;
      if (judged === undefined) return next(); // given up: it tells nothing of the host
      const now = performance.now();
      if (settles(judged.verdict)) {
        wait = 0;
      } else if (findsOut || wait === 0) {
        wait =
          wait === 0 ? backoff.firstMilliseconds : Math.min(2 * wait, backoff.mostMilliseconds);
        opensAt = now + Math.max(wait, retryAfterOf(judged.response));
      } else {
        // One that was under way as the host fell into trouble.
        opensAt = Math.max(opensAt, now + retryAfterOf(judged.response));
      }
      next();
    }

    return {
      // Sends `send()`, a promise of a judged answer, in its turn, and resolves to that answer.
      async through(send, signal) {
        const findsOut = await turn(signal);
        let judged;
        try {
          judged = await send();
          return judged;
        } finally {
          tell(judged, findsOut);
        }
      },
      get isClosed() {
        return wait > 0;
      },
    };
  }

  return Object.assign(judge, {
    verdict,
    // Whether the host's answer settles what became of the file: it came, or the copy is damaged.
    // Any other answer may yet come right, and the file is asked for again.
    settles,
    isDamage: (judged) => judged === verdict.missing || judged === verdict.foreign,
    asked,
    gate,
    sha256,
    silentMilliseconds,
    backoff,
    retryAfterMostMilliseconds,
    // The page looks at the host's silence so often, and the worker tells it no more often that
    // the host sends.
    heardMilliseconds: 500,
    // The page and the worker of one folder talk on this channel, where the browser has one.
    channel: (scope) => globalThis.BroadcastChannel && new BroadcastChannel(`brivano ${scope}`),
  });
})();
