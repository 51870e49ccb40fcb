// Where a lesson's letters go, given its shape and the screen.
#pragma once

#include <cstddef>
#include <string_view>

#include "app/lessons/catalogue.h"
#include "app/vocabulary.h"

namespace brivano {

// What sets the lessons of one level and one word length apart from the others.
struct LessonShape {
  Level level;
  std::size_t letters;
  double rowBase;
  double leftMargin;    // of the slot row, from the edge of the screen
  double rightMargin;   // likewise
  double tileScale;     // of slots and tiles, never of the ending row
  double endingMargin;  // from the edges of the content area
  double hintOffset;
  engine::Grip afterLanding;  // Hold spends the touch; LetGo lets it go on to another tile
  std::string_view onlyScene{};
};

class Layout {
 public:
  Layout(const LessonId& lesson, const Rect& screen);

  Size letterSize() const;
  Point tileScale() const { return {shape_.tileScale, shape_.tileScale}; }
  engine::Grip afterLanding() const { return shape_.afterLanding; }

  Point slotCentre(std::size_t index) const;
  double endingX(std::size_t index) const;
  double parkY() const { return slotRowY() + shape_.hintOffset; }

  bool inDropBand(Point touch) const;
  bool inLandingBox(double slotX, Point touch) const;

 private:
  double slotRowY() const;
  double spread(std::size_t index, double left, double right) const;

  const LessonShape& shape_;
  Rect screen_;
};

}  // namespace brivano
