// Fits the content area into the window and converts between pixels and content units.
#pragma once

#include <span>
#include <string_view>

#include "engine/geometry.h"

namespace engine {

// From `density` pixels per content unit on, "name.png" is read from "name<suffix>.png".
struct Alternate {
  std::string_view suffix;
  double density = 0;
};

struct DisplayConfig {
  Size content;
  double widestAspect = 0;                // width over height; a wider window gets bars
  std::span<const Alternate> alternates;  // by rising density
  Color background;
  // The folders and files of the pictures that the app cannot be used without.
  std::span<const std::string_view> essential;
};

class Viewport {
 public:
  Viewport(const DisplayConfig& config, Size window);

  // A scene lays itself out once, so a resize only rescales the visible area. The area takes the
  // window's new proportions when told to, between two scenes.
  void resize(Size window);
  void adoptWindowShape();

  // In content units. Its top-left corner is the screen origin: 0 or negative on either axis.
  const Rect& visibleArea() const { return visibleArea_; }
  const Transform& toPixels() const { return toPixels_; }
  double density() const { return toPixels_.scale.x; }

 private:
  void fit();

  Size content_;
  double widestAspect_;
  Size window_;
  Rect visibleArea_;
  Transform toPixels_;
};

// Rounds edges, not sizes, so that rectangles which touched still touch.
Rect snapToPixels(const Rect& rect);

}  // namespace engine
