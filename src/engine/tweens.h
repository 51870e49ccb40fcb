// Moves and fades display objects over time.
//
// Tweens run in the order they were started, so of several on one property the latest shows. One
// that ends writes its exact target and completes before a later one can move the object again.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

#include "engine/clock.h"
#include "engine/display.h"
#include "engine/easing.h"
#include "engine/tasks.h"

namespace engine {

// What is left out is left alone.
struct Pose {
  std::optional<double> x{};
  std::optional<double> y{};
  std::optional<double> alpha{};
};

struct Timing {
  Time time = std::chrono::milliseconds{500};
  Time delay{};
  Easing easing = easing::linear;
  Callback onComplete{};
};

class Tweens {
 public:
  explicit Tweens(const Time& now) : now_{now} {}

  // Sets out from wherever the object is when the delay ends. Ends with the object.
  Handle to(DisplayObject& object, const Pose& target, Timing timing = {});

  // Puts the object at `start` at once and brings it back to where it stood.
  Handle from(DisplayObject& object, Point start, Timing timing = {});

  void cancelAllOf(const DisplayObject& object);

  void update();
  std::size_t size() const { return tweens_.size(); }
  // Until the first one moves its object: none while one does, and forever while there is none.
  Time untilDue() const;

 private:
  struct Start {
    Point position;
    double alpha = 0;
  };

  struct Tween {
    Ref object;
    Pose target;
    Timing timing;
    Time begins;
    std::optional<Start> start{};
  };

  bool step(Tween& tween) const;

  const Time& now_;
  TaskList<Tween> tweens_;
};

}  // namespace engine
