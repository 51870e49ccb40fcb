// Matchers and printers for the engine's values.
#pragma once

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>

#include "engine/display.h"

namespace engine {

inline std::ostream& operator<<(std::ostream& out, const Point& point) {
  return out << '(' << point.x << ", " << point.y << ')';
}

inline std::ostream& operator<<(std::ostream& out, const Rect& rect) {
  return out << rect.width << " x " << rect.height << " at " << Point{rect.left, rect.top};
}

inline std::ostream& operator<<(std::ostream& out, const DisplayObject& object) {
  return out << "an object at " << object.toContent().shift;
}

}  // namespace engine

namespace support {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// In the content area, to two decimals.
MATCHER_P2(IsAt, x, y, "") {
  const engine::Point at = arg.toContent().shift;
  return std::abs(at.x - x) < 0.006 && std::abs(at.y - y) < 0.006;
}

// A picture drawn over the whole of `screen`, and no larger than it takes, in the proportions of
// `shape`.
MATCHER_P2(CoversAtItsOwnShape, screen, shape, "") {
  const engine::Rect& drawn = arg;
  const auto isNear = [](double a, double b) { return std::abs(a - b) < 0.01; };
  const bool isCentred =
      isNear(drawn.centre().x, screen.centre().x) && isNear(drawn.centre().y, screen.centre().y);
  const bool covers = drawn.width >= screen.width - 0.01 && drawn.height >= screen.height - 0.01;
  const bool isTight = isNear(drawn.width, screen.width) || isNear(drawn.height, screen.height);
  const bool keepsShape = isNear(drawn.width * shape.height, drawn.height * shape.width);
  return isCentred && covers && isTight && keepsShape;
}

}  // namespace support
