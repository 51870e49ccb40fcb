// A frame as a flat list of shapes, and the painter that display objects fill it with.
// Frames can be compared, which is how the engine knows that nothing needs drawing.
#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "engine/geometry.h"
#include "engine/host.h"
#include "engine/viewport.h"

namespace engine {

// A frame keeps its textures alive, so a new texture is never mistaken for a freed one.
using Paint = std::variant<Color, std::shared_ptr<const Texture>, Text>;

struct Shape {
  Paint paint;
  Rect area;
  Rect clip;
  double alpha = 1;

  bool operator==(const Shape&) const = default;
};

using Frame = std::vector<Shape>;

void show(const Frame& frame, Color background, Canvas& canvas);

class Painter {
 public:
  Painter(Frame& frame, const Viewport& viewport);

  Painter within(const Transform& transform, double alpha) const;
  Painter clippedTo(const Rect& area) const;

  bool reaches(const Rect& area) const;  // whether any of it would be on the screen
  void fill(const Rect& area, Paint paint) const;
  void write(const Rect& centredIn, Text text) const;

 private:
  Frame& frame_;
  Transform toPixels_;
  Rect clip_;
  double alpha_ = 1;
};

}  // namespace engine
