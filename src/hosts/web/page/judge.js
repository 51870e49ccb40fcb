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
// part of its body come.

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
  async function bodyOf(response, heard) {
    if (!heard || !response.body) return response.arrayBuffer();
    const reader = response.body.getReader();
    const parts = [];
    for (let part = await reader.read(); !part.done; part = await reader.read()) {
      heard();
      parts.push(part.value);
    }
    return new Blob(parts).arrayBuffer();
  }

  async function judge(address, answer, { hash = hashInName(address), heard } = {}) {
    let response;
    let content;
    try {
      response = await answer;
      heard?.();
      content = await bodyOf(response, heard);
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
    if (hash && globalThis.crypto?.subtle) {
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', content));
      const hex = Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
      if (!hex.startsWith(hash)) return { verdict: verdict.foreign, response };
    }
    const { status, statusText, headers } = response;
    return {
      verdict: verdict.whole,
      response: new Response(content, { status, statusText, headers }),
    };
  }

  return Object.assign(judge, {
    verdict,
    // Whether the host's answer settles what became of the file: it came, or the copy is damaged.
    // Any other answer may yet come right, and the file is asked for again.
    settles: (judged) => [verdict.whole, verdict.missing, verdict.foreign].includes(judged),
    isDamage: (judged) => judged === verdict.missing || judged === verdict.foreign,
    retryMilliseconds: 2000,
    // The page looks at the host's silence so often, and the worker tells it no more often that
    // the host sends.
    heardMilliseconds: 500,
    // The page and the worker of one folder talk on this channel, where the browser has one.
    channel: (scope) => globalThis.BroadcastChannel && new BroadcastChannel(`brivano ${scope}`),
  });
})();
