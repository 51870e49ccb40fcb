// What an object is told of a touch, and what it answers.
#pragma once

#include <functional>

#include "engine/geometry.h"

namespace engine {

enum class Phase { Press, Move, Release, Cancel };

struct Touch {
  Phase phase = Phase::Press;
  Point point;           // in content units
  bool isFocus = false;  // the object has captured this touch
};

// Hold captures the touch: its next event comes to the same object, wherever the finger is.
enum class Grip { LetGo, Hold };

using TouchHandler = std::function<Grip(const Touch&)>;

// The handler of an object that is only there to be in the way.
inline Grip swallowTouch(const Touch& /*touch*/) { return Grip::LetGo; }

}  // namespace engine
