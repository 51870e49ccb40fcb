// Store pages, mail, and the web view.

// As engine::System.
export const systems = { ios: 0, android: 1, other: 2 };

// A phone's store is its system's. An iPad may present itself as a Mac, but no Mac has a touch
// screen.
export function systemOf({ userAgent, maxTouchPoints }) {
  if (/iPhone|iPad|iPod/.test(userAgent)) return systems.ios;
  if (/Macintosh/.test(userAgent) && maxTouchPoints > 1) return systems.ios;
  if (/Android/.test(userAgent)) return systems.android;
  return systems.other;
}

export function createPopups(screen, readString) {
  let waitingAddress;
  let webView;

  return {
    // A browser lets a page open another only as a finger lifts, and the buy button asks at the
    // press. So an address waits for the end of the touch that asked for it.
    touchEnded(wasCancelled) {
      const href = waitingAddress;
      waitingAddress = undefined;
      if (!href || wasCancelled) return;
      const target = href.startsWith('mailto:') ? '_self' : '_blank';
      Object.assign(document.createElement('a'), { href, target, rel: 'noreferrer' }).click();
    },

    imports: {
      system: () => systemOf(navigator),
      openOutside(address) {
        waitingAddress = readString(address);
      },
      openWebView(address) {
        webView = Object.assign(document.createElement('iframe'), {
          sandbox: 'allow-scripts allow-forms',
          referrerPolicy: 'no-referrer',
          hidden: true,
          src: readString(address),
        });
        screen.append(webView);
      },
      placeWebView(...pixels) {
        const [left, top, width, height] = pixels.map((n) => `${n / devicePixelRatio}px`);
        Object.assign(webView.style, { left, top, width, height });
        webView.hidden = false;
      },
      closeWebView: () => webView.remove(),
    },
  };
}
