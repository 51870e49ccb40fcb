// Images and drawing, on a 2D canvas with one pixel for each of the device's.
import { Files } from './files.js';

const css = (color) => `#${(color >>> 0).toString(16).padStart(8, '0')}`;

function readPixels(image) {
  const { width, height } = image;
  const scratch = Object.assign(document.createElement('canvas'), { width, height });
  const context = scratch.getContext('2d');
  context.drawImage(image, 0, 0);
  return context.getImageData(0, 0, width, height).data;
}

// `settled` is called as each image has loaded or failed, which the app does not ask about again
// until its next frame.
export function createCanvas(element, readString, settled) {
  const context = element.getContext('2d');
  const images = new Files(async (response) => createImageBitmap(await response.blob()), settled);

  // A clip can only be undone by going back to a saved state.
  function unclip() {
    context.restore();
    context.save();
  }

  function fill(color, left, top, width, height, alpha) {
    Object.assign(context, { fillStyle: css(color), globalAlpha: alpha });
    context.fillRect(left, top, width, height);
  }

  return {
    allLoaded: () => images.allSettled(),
    filesAsked: () => images.asked,

    // Answers whether the size changed, which wipes the canvas.
    fitToScreen() {
      const box = element.getBoundingClientRect();
      const [width, height] = [box.width, box.height].map((n) => Math.round(n * devicePixelRatio));
      if (width === element.width && height === element.height) return false;
      Object.assign(element, { width, height });
      return true;
    },

    imports: {
      loadImage: (file) => images.load(readString(file)),
      expectImage: (file) => images.expect(readString(file)),
      freeImage: (id) => images.free(id),
      imageState: (id) => images.state(id),
      imageWidth: (id) => images.value(id)?.width ?? 0,
      imageHeight: (id) => images.value(id)?.height ?? 0,
      isSolid(id, column, row) {
        const image = images.value(id);
        image.pixels ??= readPixels(image);
        return image.pixels[4 * (row * image.width + column) + 3] >= 128;
      },

      beginFrame(background) {
        unclip();
        fill(background, 0, 0, element.width, element.height, 1);
      },
      clip(left, top, width, height) {
        unclip();
        context.beginPath();
        context.rect(left, top, width, height);
        context.clip();
      },
      fill,
      drawImage(id, left, top, width, height, alpha) {
        context.globalAlpha = alpha;
        context.drawImage(images.value(id), left, top, width, height);
      },
      drawText(words, size, color, x, y, alpha) {
        Object.assign(context, {
          font: `bold ${size}px sans-serif`,
          textAlign: 'center',
          textBaseline: 'middle',
          fillStyle: css(color),
          globalAlpha: alpha,
        });
        context.fillText(readString(words), x, y);
      },
    },
  };
}
