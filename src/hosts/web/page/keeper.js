// What the page shows in place of the app, and whether the app is covered: one small state, changed
// here alone. The rest of the page tells it what it asks the host for, what the judge (judge.js)
// made of each answer, and what the app's screen lacks, and shows nothing itself. A classic
// script, which the bundle writes into the page after the judge, so that it holds before any file
// of the start has come.
//
// The app is covered only while its screen cannot be shown: before it has started, or while the
// host keeps it waiting for a file that its screen shows now and cannot do without. Whatever else
// waits, waits unseen. While covered, the app's time stands still and its sound is held.
const keeper = (() => {
  const retryMilliseconds = 2000;
  // Far longer than a host takes to send anything at all, even over a poor phone connection.
  const silentMilliseconds = 10000;
  const sleep = (milliseconds) => new Promise((wake) => setTimeout(wake, milliseconds));

  // What each of the judge's verdicts leads to: the request is settled, or else asked again every
  // so often while the page waits for what the verdict tells of.
  const verdicts = {
    whole: { settles: true },
    missing: { settles: true },
    foreign: { settles: true },
    stranger: { waitsFor: 'stranger' },
    trouble: { waitsFor: 'trouble' },
    unreachable: { waitsFor: 'unreachable' },
  };
  // What the parent is told of, the first of these that the page waits for. The host is
  // `unanswered` while it has sent nothing at all for so long and the app waits for it.
  const told = ['stranger', 'trouble', 'unreachable', 'unanswered'];

  const state = {
    // `starting` until the app has started, or `checking` once its start has failed, while its
    // scripts are asked for again to tell why; then `playing`, or `damaged` for good.
    phase: 'starting',
    waiting: new Map(), // each request whose last answer left it waiting: its address, and for what
    asking: 0, // the page's requests under way, their retries included
    awaited: new Set(), // the addresses that the app's screen shows now and still lacks
    lastHeard: performance.now(), // when the host last sent anything
    hasWaited: false,
    shown: undefined, // what the parent is told: 'damaged', one of `told`, or nothing
  };
  const coverListeners = [];

  const waitsForHost = () => state.phase !== 'playing' || state.awaited.size > 0;
  const counts = (address) => state.phase !== 'playing' || state.awaited.has(address);
  const isWaitingFor = (kind) =>
    [...state.waiting.values()].some(
      ({ address, waitsFor }) => waitsFor === kind && counts(address),
    );

  function telling() {
    if (state.phase === 'damaged') return 'damaged';
    const isSilent = waitsForHost() && performance.now() - state.lastHeard >= silentMilliseconds;
    return told.find((kind) => (kind === 'unanswered' ? isSilent : isWaitingFor(kind)));
  }

  // The one place that changes what the page shows, called whenever what it follows changes.
  function show() {
    const shown = telling();
    if (shown === state.shown) return;
    const wasCovered = state.shown !== undefined;
    state.shown = shown;
    state.hasWaited ||= told.includes(shown);
    const classes = document.documentElement.classList;
    for (const kind of told) classes.toggle(kind, kind === shown);
    classes.toggle('waiting', told.includes(shown));
    classes.toggle('damaged', shown === 'damaged');
    const isCovered = shown !== undefined;
    if (isCovered !== wasCovered) for (const listener of coverListeners) listener(isCovered);
  }
  setInterval(show, 500); // for the host's silence

  // The page and the worker share a channel: the worker tells what the host sends it, and waits
  // with its own downloads while the page asks for something.
  const scope = new URL('./', location).href;
  const channel = globalThis.BroadcastChannel && new BroadcastChannel(`brivano ${scope}`);
  channel?.addEventListener('message', ({ data }) => data?.heard && heard());

  function heard() {
    state.lastHeard = performance.now();
    if (state.shown === 'unanswered') show();
  }
  // The files that the browser fetches itself, as the start's scripts, are heard as they come.
  try {
    new PerformanceObserver(heard).observe({ type: 'resource' });
  } catch {}

  function countAsking(change) {
    state.asking += change;
    if (state.asking === 0 || (state.asking === 1 && change > 0)) {
      channel?.postMessage({ isAsking: state.asking > 0 });
    }
  }

  // One request, judged, and not asked again whatever its answer: for a file wanted soon.
  async function askOnce(address) {
    countAsking(+1);
    try {
      return await judge(address, fetch(address), { heard });
    } finally {
      countAsking(-1);
    }
  }

  // Asks for a file until the host's answer settles it, and resolves to the judge's verdict and
  // response. `fresh` goes past the browser's cache from the first request on, and `early`, a
  // promise of an answer already judged, is taken if it settles.
  async function ask(address, { signal, fresh = false, early } = {}) {
    const judgedEarly = await early;
    if (judgedEarly && verdicts[judgedEarly.verdict].settles) return judgedEarly;
    const request = {};
    countAsking(+1);
    try {
      for (let again = fresh; ; again = true) {
        const answer = fetch(address, { signal, cache: again ? 'reload' : 'default' });
        const judged = await judge(address, answer, { heard });
        if (signal?.aborted) throw signal.reason;
        const { settles, waitsFor } = verdicts[judged.verdict];
        if (settles) return judged;
        state.waiting.set(request, { address, waitsFor });
        show();
        await sleep(retryMilliseconds);
      }
    } finally {
      state.waiting.delete(request);
      countAsking(-1);
      show();
    }
  }

  function damaged(problem) {
    console.error(`Brivano cannot go on: ${problem}`);
    state.phase = 'damaged';
    show();
  }

  // A start that failed on files that all came whole, as when connections broke off while the
  // page arrived, is made again. Only once unless the host kept it waiting meanwhile: a start that
  // fails again on whole files would do so each time.
  const restartedKey = 'brivano restarted';
  const restarts = {
    hasRestarted() {
      try {
        return sessionStorage.getItem(restartedKey) !== null;
      } catch {
        return true; // unknown, so not again
      }
    },
    restart() {
      try {
        sessionStorage.setItem(restartedKey, '');
      } catch {}
      location.reload();
    },
    forget() {
      try {
        sessionStorage.removeItem(restartedKey);
      } catch {}
    },
  };

  // Until main.js has run to its last line and taken over, any error is one of the start: a script
  // that could not be fetched, or one that would not run. Which, each script is asked for afresh
  // to tell, which also takes the place of a failure that WebKit would otherwise keep for the
  // page's next start.
  let hasTakenOver = false;
  const stopChecking = new AbortController();
  async function failed() {
    if (state.phase !== 'starting') return;
    state.phase = 'checking';
    show();
    const { signal } = stopChecking;
    const scripts = document.querySelectorAll('link[rel=modulepreload]');
    const asked = [...scripts].map(({ href }) => ask(href, { signal, fresh: true }));
    const judged = await Promise.all(asked).catch(() => undefined);
    if (judged === undefined) return; // main.js took over meanwhile
    const isWhole = judged.every(({ verdict }) => verdict === 'whole');
    if (isWhole && (state.hasWaited || !restarts.hasRestarted())) restarts.restart();
    else if (isWhole) damaged('its start fails on whole files');
    else damaged('a script of its start is missing or another build’s');
  }
  addEventListener('error', failed, true);

  // The browser may keep a page that was left, its scripts as they were, and show it again on the
  // way back. By then a newer build may have taken over from the worker that served it and deleted
  // its files, and the page would be served the newer build's. So once that worker is gone, or is
  // no longer the page's, the page starts afresh under the build now stored. A page that came from
  // the host follows the first worker to take it over.
  function startAfreshWhenReplaced() {
    const workers = navigator.serviceWorker;
    if (!workers) return;
    let own = null;
    const follow = () => {
      if (own !== null && (workers.controller !== own || own.state === 'redundant')) {
        return location.reload();
      }
      own = workers.controller;
      own?.addEventListener('statechange', follow);
    };
    workers.addEventListener('controllerchange', follow);
    follow();
  }

  return {
    // Asked for at once rather than preloaded: WebKit never hands a preloaded response to fetch(),
    // and would download the module twice. main.js takes it up.
    module: ask('brivano.wasm'),
    ask,
    askOnce,
    damaged,

    get isCovered() {
      return state.shown !== undefined;
    },
    get isDamaged() {
      return state.phase === 'damaged';
    },
    onCover(listener) {
      coverListeners.push(listener);
    },

    // main.js's last line: from here on it tells of all that goes wrong.
    takeOver() {
      removeEventListener('error', failed, true);
      hasTakenOver = true;
      stopChecking.abort();
      if (state.phase === 'checking') state.phase = 'starting';
      restarts.forget();
      startAfreshWhenReplaced();
      show();
    },
    // A main.js cut short may still be read without an error, and then never takes over.
    loaded() {
      if (!hasTakenOver) failed();
    },
    playing() {
      if (state.phase === 'starting') state.phase = 'playing';
      show();
    },
    // What the app's screen shows now and still lacks, by address, told every frame.
    awaits(addresses) {
      const isSame =
        addresses.length === state.awaited.size && addresses.every((a) => state.awaited.has(a));
      if (isSame) return;
      state.awaited = new Set(addresses);
      show();
    },
  };
})();
