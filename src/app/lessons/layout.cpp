#include "app/lessons/layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "app/config.h"

namespace brivano {
namespace {

using enum Level;
using enum engine::Grip;

// clang-format off
constexpr auto shapes = std::to_array<LessonShape>({
    // level  letters base left right scale ending hint  after landing
    {Outline, 3,      140, 40,  50,   1,    25,    0,    Hold, "scene43"},
    {Outline, 3,      140, 30,  40,   1,    25,    0,    Hold},
    {Outline, 4,      140, 15,  40,   1,    30,    0,    Hold},
    {Outline, 5,      135, 10,  40,   0.9,  10,    0,    LetGo},
    {Outline, 6,      130, 10,  42,   0.8,  1,     0,    LetGo},
    {Outline, 7,      130, 15,  45,   0.65, 2,     0,    LetGo},
    {Blank,   3,      140, 50,  50,   1,    25,    55,   Hold},
    {Blank,   4,      140, 15,  40,   1,    30,    55,   Hold},
    {Blank,   5,      135, 8,   35,   1,    10,    45,   LetGo},
    {Blank,   6,      130, 10,  40,   0.85, 1,     45,   Hold},
    {Blank,   7,      130, 15,  40,   0.7,  2,     45,   Hold},
});
// clang-format on

// Half the side of a landing box, and half the height of the drop band.
constexpr double reach = 20;

constexpr auto findShape(const LessonId& lesson) {
  return std::find_if(shapes.begin(), shapes.end(), [&](const LessonShape& shape) {
    return shape.level == lesson.level && shape.letters == lesson.pair.word.size() &&
           (shape.onlyScene.empty() || shape.onlyScene == sceneOf(lesson.pair, lesson.level));
  });
}

constexpr bool hasShapes(const LessonPair& pair) {
  return findShape({pair, Outline}) != shapes.end() && findShape({pair, Blank}) != shapes.end();
}

static_assert(std::all_of(tablet.begin(), tablet.end(), hasShapes),
              "a word in the catalogue is too short or too long");

}  // namespace

Layout::Layout(const LessonId& lesson, const Rect& screen)
    : shape_{*findShape(lesson)}, screen_{screen} {}

Size Layout::letterSize() const { return shape_.level == Outline ? Size{60, 60} : Size{60, 48}; }

Point Layout::slotCentre(std::size_t index) const {
  return {spread(index, screen_.left + shape_.leftMargin, screen_.right() - shape_.rightMargin),
          slotRowY()};
}

double Layout::endingX(std::size_t index) const {
  return spread(index, shape_.endingMargin, config::content.right() - shape_.endingMargin);
}

// On a tall screen the row moves up a little further than the band that catches the finger.
double Layout::slotRowY() const { return shape_.rowBase + 0.6 * screen_.top; }

bool Layout::inDropBand(Point touch) const {
  return std::abs(touch.y - (shape_.rowBase + 0.5 * screen_.top)) < reach;
}

bool Layout::inLandingBox(double slotX, Point touch) const {
  return std::abs(touch.x - slotX) < reach && inDropBand(touch);
}

// The letters cut the stretch into equal gaps, with one at each end.
double Layout::spread(std::size_t index, double left, double right) const {
  const double step = (right - left) / static_cast<double>(shape_.letters + 1);
  return left + static_cast<double>(index + 1) * step;
}

}  // namespace brivano
