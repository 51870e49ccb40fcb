// The small values that positions, sizes and colours are told in.
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// Plain values for places, extents and colours, with the arithmetic that layout, clipping and
// touch tests are built on. Rect stores a corner and extents and derives its far edges, while
// Transform carries inner coordinates outwards with apply() and back with undo().
struct Point {
  double x = 0;
  double y = 0;

  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0;
  double height = 0;
};

struct Rect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;

  static constexpr Rect around(Point centre, Size size) {
    return {centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height};
  }

  constexpr double right() const { return left + width; }
  constexpr double bottom() const { return top + height; }
  constexpr Point centre() const { return {left + width / 2, top + height / 2}; }
  constexpr Size size() const { return {width, height}; }
  constexpr bool isEmpty() const { return width <= 0 || height <= 0; }

  // The right and bottom edges lie outside, so of two rectangles side by side just one holds a
  // point on the shared edge.
  constexpr bool contains(Point point) const {
    return left <= point.x && point.x < right() && top <= point.y && point.y < bottom();
  }

  constexpr Rect grownBy(double margin) const {
    return {left - margin, top - margin, width + 2 * margin, height + 2 * margin};
  }

  // Rectangles that do not meet give a negative extent, which isEmpty() catches: 0 to 10 against
  // 15 to 20 gives left 15 and width -5.
  constexpr Rect overlap(const Rect& other) const {
    const double x = std::max(left, other.left);
    const double y = std::max(top, other.top);
    return {x, y, std::min(right(), other.right()) - x, std::min(bottom(), other.bottom()) - y};
  }

  // Needs extents that are not negative, as std::clamp wants ordered limits. The result may lie on
  // the right or bottom edge, which contains() rejects.
  constexpr Point clamp(Point point) const {
    return {std::clamp(point.x, left, right()), std::clamp(point.y, top, bottom())};
  }

  bool operator==(const Rect&) const = default;
};

// A scaling followed by a shift. Nothing here rotates, so rectangles stay rectangles.
struct Transform {
  Point shift;
  Point scale{1, 1};

  constexpr Point apply(Point point) const {
    return {point.x * scale.x + shift.x, point.y * scale.y + shift.y};
  }

  constexpr Rect apply(const Rect& rect) const {
    const Point corner = apply(Point{rect.left, rect.top});
    return {corner.x, corner.y, rect.width * scale.x, rect.height * scale.y};
  }

  // The inner transform acts first: shift 10, scale 2 around shift 3, scale 4 gives shift 16,
  // scale 8.
  constexpr Transform apply(const Transform& inner) const {
    return {apply(inner.shift), {scale.x * inner.scale.x, scale.y * inner.scale.y}};
  }

  // Divides by the scale, so neither part of it may be 0.
  constexpr Point undo(Point point) const {
    return {(point.x - shift.x) / scale.x, (point.y - shift.y) / scale.y};
  }
};

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t opacity = 255;

  bool operator==(const Color&) const = default;
};

}  // namespace engine
