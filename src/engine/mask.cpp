#include "engine/mask.h"

#include <utility>

namespace engine {

Mask::Mask(std::unique_ptr<Stencil> stencil, double scale)
    : stencil_{std::move(stencil)}, scale_{scale} {}

bool Mask::shows(Point point) const {
  const Rect grid = this->grid();
  if (grid.isEmpty()) return true;
  const Point cell{point.x / scale_ - grid.left, point.y / scale_ - grid.top};
  return Rect{0, 0, grid.width, grid.height}.contains(cell) &&
         stencil_->isSolid(static_cast<int>(cell.x), static_cast<int>(cell.y));
}

// Masks are coarse, so one clipped copy per run of solid pixels is cheap, and it asks nothing of
// a canvas but a clip rectangle.
void Mask::fill(const Painter& painter, const Rect& area, const Paint& paint) const {
  const Rect grid = this->grid();
  if (grid.isEmpty()) return painter.fill(area, paint);
  const Transform fromCells{{grid.left * scale_, grid.top * scale_}, {scale_, scale_}};
  for (int row = 0; row < grid.height; ++row) {
    for (int column = 0; column < grid.width; ++column) {
      Rect run{static_cast<double>(column), static_cast<double>(row), 0, 1};
      for (; column < grid.width && stencil_->isSolid(column, row); ++column) ++run.width;
      if (!run.isEmpty()) painter.clippedTo(fromCells.apply(run)).fill(area, paint);
    }
  }
}

Rect Mask::grid() const { return Rect::around({}, stencil_ ? stencil_->size() : Size{}); }

}  // namespace engine
