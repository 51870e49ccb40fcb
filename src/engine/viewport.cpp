/*
 * Chooses the visible area in content units from the window's shape, then derives the scale and
 * shift that centre it in the window. A resize repeats only the second step.
 */
#include "engine/viewport.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A minimised window may report no size at all.
Size atLeastOnePixel(Size window) {
  return {std::max(window.width, 1.0), std::max(window.height, 1.0)};
}

}  // namespace

Viewport::Viewport(const DisplayConfig& config, Size window)
    : content_{config.content},
      widestAspect_{config.widestAspect},
      window_{atLeastOnePixel(window)} {
  adoptWindowShape();
}

void Viewport::resize(Size window) {
  window_ = atLeastOnePixel(window);
  fit();
}

void Viewport::adoptWindowShape() {
  // Content of 800 by 600 with a widest aspect of 2, in a window of 1500 by 600, uses 1200 pixels
  // of width: the visible area is 1200 by 600, the scale 1, and a bar of 150 pixels is left on
  // either side.
  const double usedWidth = std::min(window_.width, window_.height * widestAspect_);
  const Size visible{std::max(content_.width, content_.height * usedWidth / window_.height),
                     std::max(content_.height, content_.width * window_.height / usedWidth)};
  visibleArea_ = Rect::around({content_.width / 2, content_.height / 2}, visible);
  fit();
}

void Viewport::fit() {
  const double scale =
      std::min(window_.width / visibleArea_.width, window_.height / visibleArea_.height);
  toPixels_ = {.shift = {(window_.width - content_.width * scale) / 2,
                         (window_.height - content_.height * scale) / 2},
               .scale = {scale, scale}};
}

Rect snapToPixels(const Rect& rect) {
  const double left = std::round(rect.left);
  const double top = std::round(rect.top);
  // Edges at 0.4 and 10.6 become 0 and 11, so a neighbour that starts at 10.6 starts at 11 too.
  return {left, top, std::round(rect.right()) - left, std::round(rect.bottom()) - top};
}

}  // namespace engine
