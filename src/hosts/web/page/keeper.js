// The keeper of what the page shows in place of the app, and of whether the app is covered: one
// small state, changed by `show()` alone. The rest of the page asks the host through it, and tells
// it what the app's screen lacks; what the host answered is the judge's to say (judge.js). A
// classic script, which the bundle writes into the page after the judge, so that it holds before
// any file of the start has come.
//
// The app is covered only while its screen cannot be shown: before it has started, or while the
// host keeps it waiting for a file that its screen shows now and cannot do without. Whatever else
// waits, waits unseen. While covered, the app's time stands still and its sound is held. A copy
// found damaged is told for good.
//
// Its five jobs, in this order: what is shown; asking the host, again while it does not settle;
// the channel that it shares with the worker; telling why a start failed; and the worker, which
// it registers and follows.
const keeper = (() => {
  const { verdict } = judge;

  // What the page is doing: `starting` until the app has started, `checking` while the scripts of
  // a start that failed are asked for again to tell why, then `playing`, or `damaged` for good.
  const phase = Object.freeze({
    starting: 'starting',
    checking: 'checking',
    playing: 'playing',
    damaged: 'damaged',
  });
  // What the parent is told the page waits for, the most telling first: each a class of the page's
  // root, which holds the words. The host is `unanswered` while the app waits for it and it has
  // sent nothing for as long as the judge gives a silent request.
  const unanswered = 'unanswered';
  const notices = [verdict.stranger, verdict.trouble, verdict.unreachable, unanswered];

  const state = {
    phase: phase.starting,
    waiting: new Map(), // each request whose last answer did not settle it: { address, waitsFor, tells }
    asking: 0, // the page's requests under way, their retries included
    awaited: new Map(), // each file that the app's screen shows now and still lacks: since when
    startedAt: performance.now(),
    lastHeard: -Infinity, // when the host last sent anything
    hasWaited: false,
    shown: undefined, // what the parent is told: 'damaged', one of `notices`, or nothing
  };
  const coverListeners = [];

  // ---- What is shown ----

  // A request counts while the app has not started, or if the app's screen waits for its file, or
  // if it is one that the parent must hear of whatever the screen shows.
  const counts = ({ address, tells }) =>
    state.phase !== phase.playing || tells || state.awaited.has(address);
  const isWaitingFor = (notice) =>
    [...state.waiting.values()].some((wait) => wait.waitsFor === notice && counts(wait));

  // The host is silent once the page has waited so long for what the screen needs and heard
  // nothing meanwhile: silence is counted from when the wait began, not from the last word heard.
  function waitingSince() {
    if (state.phase !== phase.playing) return state.startedAt;
    return state.awaited.size > 0 ? Math.min(...state.awaited.values()) : undefined;
  }
  function isSilent() {
    const since = waitingSince();
    if (since === undefined) return false;
    return performance.now() - Math.max(since, state.lastHeard) >= judge.silentMilliseconds;
  }

  function telling() {
    if (state.phase === phase.damaged) return phase.damaged;
    return notices.find((notice) => (notice === unanswered ? isSilent() : isWaitingFor(notice)));
  }

  // The one place that changes what the page shows, called whenever what it follows changes.
  function show() {
    const shown = telling();
    if (shown === state.shown) return;
    const wasCovered = state.shown !== undefined;
    state.shown = shown;
    state.hasWaited ||= notices.includes(shown);
    const classes = document.documentElement.classList;
    for (const notice of notices) classes.toggle(notice, notice === shown);
    classes.toggle('waiting', notices.includes(shown));
    classes.toggle(phase.damaged, shown === phase.damaged);
    const isCovered = shown !== undefined;
    if (isCovered !== wasCovered) for (const listener of coverListeners) listener(isCovered);
  }
  setInterval(show, judge.heardMilliseconds); // for the host's silence

  function damaged(problem) {
    if (state.phase !== phase.damaged) console.error(`Brivano cannot go on: ${problem}`);
    state.phase = phase.damaged;
    show();
  }

  // ---- Asking the host ----

  function heard() {
    state.lastHeard = performance.now();
    if (state.shown === unanswered) show();
  }
  // The files that the browser fetches itself, as the start's scripts, are heard once each has
  // come. A request given up, as one that has sent nothing for too long, is noted too, though
  // nothing of it came, and Firefox gives one of ours a time of response all the same: our own
  // requests are heard part by part as they come, and only there.
  try {
    const hasCome = (entry) => entry.initiatorType !== 'fetch' && entry.responseStart > 0;
    new PerformanceObserver((list) => list.getEntries().some(hasCome) && heard()).observe({
      type: 'resource',
    });
  } catch {}

  // Wakes early once the request is given up.
  const sleep = (milliseconds, signal) =>
    new Promise((wake) => {
      setTimeout(wake, milliseconds);
      signal?.addEventListener('abort', wake, { once: true });
    });

  // The page's requests go through a gate of its own, which gives a host in trouble room to
  // recover (judge.js), and each is given up once it has sent nothing for so long that its
  // connection must be dead.
  const gate = judge.gate();
  const sent = (address, { signal, cache } = {}) =>
    gate.through(
      () => judge.asked(address, (given) => fetch(address, { signal: given, cache }), { heard }),
      signal,
    );

  // One request, judged, and not asked again whatever its answer: for a file wanted soon. None is
  // sent while the host is in trouble, and it resolves to nothing: the file is asked for when it is
  // wanted.
  async function askOnce(address) {
    if (gate.isClosed) return undefined;
    countAsking(+1);
    try {
      return await sent(address);
    } finally {
      countAsking(-1);
    }
  }

  // Asks for a file until the host's answer settles it, and resolves to the judge's verdict and
  // response. `fresh` goes past the browser's cache from the first request on; `early`, a promise
  // of an answer already judged, is taken if it settles; `tells(judged)` has the parent told of a
  // wait for such an answer whatever the screen shows. Given up, by `signal`, it asks no more.
  // Each request waits a little longer than the one before it, up to the judge's bound, and then
  // its turn at the gate. One given up as silent tells nothing new: the host's silence is told.
  async function ask(address, { signal, fresh = false, early, tells = () => false } = {}) {
    const judgedEarly = await early;
    if (judgedEarly && judge.settles(judgedEarly.verdict)) return judgedEarly;
    const request = {};
    countAsking(+1);
    try {
      for (let again = fresh, wait = judge.backoff.firstMilliseconds; ; again = true) {
        signal?.throwIfAborted();
        const judged = await sent(address, { signal, cache: again ? 'reload' : 'default' });
        signal?.throwIfAborted();
        if (judge.settles(judged.verdict)) return judged;
        const waitsFor = judged.isSilent ? undefined : judged.verdict;
        state.waiting.set(request, { address, waitsFor, tells: tells(judged) });
        show();
        await sleep(wait, signal);
        wait = Math.min(2 * wait, judge.backoff.mostMilliseconds);
      }
    } finally {
      state.waiting.delete(request);
      countAsking(-1);
      show();
    }
  }

  // ---- The channel shared with the worker ----

  // The worker tells what the host sends it, so that the page does not take the host for silent
  // while the worker's downloads hold its connections; and a file of this build that the host
  // lacks or serves as another build's. It waits with its own downloads while the page asks.
  const channel = judge.channel(new URL('./', location).href);
  const ownBuild = () => document.querySelector('meta[name=brivano-build]')?.content;
  channel?.addEventListener('message', ({ data }) => {
    if (data?.heard) heard();
    if (data?.refused && data.build === ownBuild()) {
      damaged(`the host lacks ${data.refused}, or has another build’s`);
    }
  });

  function countAsking(change) {
    state.asking += change;
    if (state.asking === 0 || (state.asking === 1 && change > 0)) {
      channel?.postMessage({ isAsking: state.asking > 0 });
    }
  }

  // ---- Telling why a start failed ----

  // A start that failed on files that all came whole, as when connections broke off while the
  // page arrived, is made again. Only once unless the host kept it waiting meanwhile: a start that
  // fails again on whole files would do so each time. Where the tab's storage cannot be used,
  // whether it has restarted is unknown, and so it is taken to have.
  const restartedKey = 'brivano restarted';
  const restarts = {
    hasRestarted() {
      try {
        return sessionStorage.getItem(restartedKey) !== null;
      } catch {
        return true;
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
    if (state.phase !== phase.starting) return;
    state.phase = phase.checking;
    show();
    const { signal } = stopChecking;
    const scripts = document.querySelectorAll('link[rel=modulepreload]');
    const asked = [...scripts].map(({ href }) => ask(href, { signal, fresh: true }));
    const judged = await Promise.all(asked).catch(() => undefined);
    if (judged === undefined) return; // main.js took over meanwhile
    const isWhole = judged.every((answer) => answer.verdict === verdict.whole);
    if (isWhole && (state.hasWaited || !restarts.hasRestarted())) restarts.restart();
    else if (isWhole) damaged('its start fails on whole files');
    else damaged('a script of its start is missing or another build’s');
  }
  addEventListener('error', failed, true);
  // A main.js cut short may still be read without an error, and then never takes over. A script's
  // load does not reach the window, so it is heard at the document.
  document.addEventListener(
    'load',
    ({ target }) => target.type === 'module' && !hasTakenOver && failed(),
    true,
  );

  // ---- The worker ----

  // The worker stores the app for use without a network, each picture at the density that the
  // device draws, which main.js tells by the suffix of its files. One that the browser will not register
  // is told as any file of the build: one that the host lacks makes the copy damaged, and one that
  // it serves whole, but as a type that browsers will not run, is the host's trouble, asked for
  // until it comes right. While the network or the host fails, it is asked for unseen: the app
  // plays without it. A browser that refuses workers for reasons of its own, as in a private
  // window, plays the app all the same, and nothing is said.
  const workerScript = 'service-worker.js';
  const cameButWillNotRun = ({ verdict: judged, response }) =>
    judged === verdict.trouble && response?.ok === true;
  let picturesStored;
  async function storeApp(pictures = picturesStored) {
    picturesStored = pictures;
    const workers = navigator.serviceWorker;
    if (!workers || state.phase === phase.damaged) return;
    const script =
      pictures === undefined
        ? workerScript
        : `${workerScript}?${new URLSearchParams({ pictures })}`;
    const register = () =>
      workers.register(script).then(
        (registration) => (storeAgainIfItFails(registration), true),
        () => false,
      );
    if (await register()) return;
    const judged = await ask(workerScript, { fresh: true, tells: cameButWillNotRun });
    if (judge.isDamage(judged.verdict)) damaged(`${workerScript} is missing or another build’s`);
    else await register();
  }

  // An attempt to store the build that ends before it is stored, as when the host stays in trouble
  // or cannot be reached for long, is made again while the page stays open, once the judge's
  // longest wait has passed. One that found the copy damaged has told the page so, and ends it.
  // The first build of a folder is registered again; a newer one is looked for again beside the
  // build in use, until the host answers.
  const followed = new WeakSet(); // each registration and worker once
  function storeAgainIfItFails(registration) {
    const again = () =>
      setTimeout(() => {
        if (state.phase === phase.damaged) return;
        if (!registration.active) return storeApp();
        registration.update().catch(again);
      }, judge.backoff.mostMilliseconds);
    const follow = (worker) => {
      if (!worker || followed.has(worker)) return;
      followed.add(worker);
      let hasInstalled = false;
      worker.addEventListener('statechange', () => {
        hasInstalled ||= worker.state === 'installed';
        if (worker.state === 'redundant' && !hasInstalled) again();
      });
    };
    follow(registration?.installing);
    if (!registration || followed.has(registration)) return;
    followed.add(registration);
    registration.addEventListener?.('updatefound', () => follow(registration.installing));
  }

  // The browser may keep a page that was left, its scripts as they were, and show it again on the
  // way back. By then a newer build may have taken over from the worker that served it and deleted
  // its files, and the page would be served the newer build's. So once that worker is gone, or is
  // no longer the page's, the page starts afresh under the build now stored. A page that came from
  // the host follows the first worker to take it over, if that worker is of the page's build.
  const servedBy = navigator.serviceWorker?.controller ?? null;
  function startAfreshWhenReplaced() {
    const workers = navigator.serviceWorker;
    if (!workers) return;
    let own = null;
    const follow = () => {
      if (own !== null && (workers.controller !== own || own.state === 'redundant')) {
        return location.reload();
      }
      own = workers.controller;
      if (own && own !== servedBy) startAfreshUnlessOwn(own);
      own?.addEventListener('statechange', follow);
    };
    workers.addEventListener('controllerchange', follow);
    follow();
  }

  // The first worker to take over a page that came from the host may be another build's, as when
  // a newer build was copied to the host while the page waited for its first screen, and then the
  // page's scripts would meet another build's files. The worker says which build it is; a worker
  // that says nothing is taken for the page's own.
  const asked = new WeakSet();
  function startAfreshUnlessOwn(worker) {
    if (asked.has(worker) || typeof MessageChannel !== 'function') return;
    asked.add(worker);
    const { port1, port2 } = new MessageChannel();
    port1.onmessage = ({ data }) => {
      port1.close();
      if (data?.build !== ownBuild()) location.reload();
    };
    worker.postMessage({ askBuild: true }, [port2]);
  }

  return {
    // Asked for at once rather than preloaded: WebKit never hands a preloaded response to fetch(),
    // and would download the module twice. main.js takes it up.
    module: ask('brivano.wasm'),
    ask,
    askOnce,
    damaged,
    storeApp,

    get isCovered() {
      return state.shown !== undefined;
    },
    get isDamaged() {
      return state.phase === phase.damaged;
    },
    onCover(listener) {
      coverListeners.push(listener);
    },

    // main.js's last line: from here on it tells of all that goes wrong.
    takeOver() {
      removeEventListener('error', failed, true);
      hasTakenOver = true;
      stopChecking.abort();
      if (state.phase === phase.checking) state.phase = phase.starting;
      restarts.forget();
      startAfreshWhenReplaced();
      show();
    },
    playing() {
      if (state.phase === phase.starting) state.phase = phase.playing;
      show();
    },
    // What the app's screen shows now and still lacks, by address, told every frame. Each is
    // waited for from the first frame that lacked it.
    awaits(addresses) {
      const isSame =
        addresses.length === state.awaited.size && addresses.every((a) => state.awaited.has(a));
      if (isSame) return;
      const now = performance.now();
      state.awaited = new Map(addresses.map((a) => [a, state.awaited.get(a) ?? now]));
      show();
    },
  };
})();
