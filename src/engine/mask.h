// A bitmap mask, centred on an image: the image is seen and touched only at its solid pixels.
// A mask whose file is not there hides nothing.
#pragma once

#include <memory>

#include "engine/geometry.h"
#include "engine/host.h"
#include "engine/painter.h"

namespace engine {

class Mask {
 public:
  Mask() = default;
  Mask(std::unique_ptr<Stencil> stencil, double scale);

  bool shows(Point point) const;
  void fill(const Painter& painter, const Rect& area, const Paint& paint) const;

 private:
  Rect grid() const;

  std::unique_ptr<Stencil> stencil_;
  double scale_ = 1;
};

}  // namespace engine
