#include "engine/image.h"

#include <algorithm>
#include <utility>

namespace engine {

Image::Image(Pictures& pictures, const std::string& file, Size size, Load when)
    : picture_{pictures.load(file, when)}, size_{size} {}

Image::Image(Pictures& pictures, const std::string& file)
    : picture_{pictures.loadWithoutAlternates(file)} {}

void Image::cover(Size area) {
  const double factor = std::max(area.width / size().width, area.height / size().height);
  scale = {factor, factor};
}

void Image::paint(const Painter& painter) {
  if (auto shown = texture()) mask.fill(painter, bounds(), std::move(shown));
}

DisplayObject* Image::touchedAt(Point point) {
  return onTouch && bounds().contains(point) && mask.shows(point) ? this : nullptr;
}

}  // namespace engine
