/*
 * Draws a picture through its mask, centred on the object's origin, and accepts touches where
 * bounds and mask both allow them, whether or not the texture has come.
 */
#include "engine/image.h"

#include <utility>

namespace engine {

Image::Image(Pictures& pictures, const std::string& file, Size size, Load when)
    : picture_{pictures.load(file, when)}, size_{size} {}

Image::Image(Pictures& pictures, const std::string& file, Size size, Covering covering, Load when)
    : picture_{pictures.load(file, when, covering.scaleFor(size))}, size_{size} {
  scale.x = scale.y = covering.scaleFor(size);
}

// Leaves size_ unset, so size() follows the picture's own pixels.
Image::Image(Pictures& pictures, const std::string& file)
    : picture_{pictures.loadWithoutAlternates(file)} {}

void Image::paint(const Painter& painter) {
  if (auto shown = texture()) {
    mask.fill(painter, bounds(), std::move(shown));
  } else if (painter.reaches(bounds())) {
    // An image wholly outside the clip is not noted, so nothing waits for a picture that would not
    // be seen.
    picture_.noteShown();
  }
}

DisplayObject* Image::touchedAt(Point point) {
  return onTouch && bounds().contains(point) && mask.shows(point) ? this : nullptr;
}

}  // namespace engine
