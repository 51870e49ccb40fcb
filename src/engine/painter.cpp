/*
 * Records shapes in window pixels and later replays them on a canvas. A painter is a small value:
 * within() and clippedTo() return narrowed copies that append to the same frame, so a child's
 * settings never leak to its siblings.
 */
#include "engine/painter.h"

#include <utility>

namespace engine {

void show(const Frame& frame, Color background, Canvas& canvas) {
  canvas.beginFrame(background);
  for (const Shape& shape : frame) {
    canvas.clip(shape.clip);
    if (const auto* color = std::get_if<Color>(&shape.paint)) {
      canvas.draw(*color, shape.area, shape.alpha);
    } else if (const auto* text = std::get_if<Text>(&shape.paint)) {
      canvas.draw(*text, shape.area, shape.alpha);
    } else {
      canvas.draw(*std::get<std::shared_ptr<const Texture>>(shape.paint), shape.area, shape.alpha);
    }
  }
  canvas.endFrame();
}

Painter::Painter(Frame& frame, const Viewport& viewport)
    : frame_{frame},
      toPixels_{viewport.toPixels()},
      clip_{snapToPixels(toPixels_.apply(viewport.visibleArea()))} {}

// Alphas multiply down the tree: 0.5 inside 0.5 draws at 0.25.
Painter Painter::within(const Transform& transform, double alpha) const {
  Painter inner = *this;
  inner.toPixels_ = toPixels_.apply(transform);
  inner.alpha_ *= alpha;
  return inner;
}

Painter Painter::clippedTo(const Rect& area) const {
  Painter inner = *this;
  inner.clip_ = clip_.overlap(snapToPixels(toPixels_.apply(area)));
  return inner;
}

bool Painter::reaches(const Rect& area) const {
  return !toPixels_.apply(area).overlap(clip_).isEmpty();
}

void Painter::fill(const Rect& area, Paint paint) const {
  // Shapes outside the clip are left out of the frame, so a change in one of them does not make
  // two frames differ.
  if (reaches(area)) frame_.push_back({std::move(paint), toPixels_.apply(area), clip_, alpha_});
}

void Painter::write(const Rect& centredIn, Text text) const {
  // The area is scaled by fill(), but the letters' size is part of the paint and has to be scaled
  // here, by the vertical scale.
  text.size *= toPixels_.scale.y;
  fill(centredIn, std::move(text));
}

}  // namespace engine
