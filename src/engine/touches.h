// Delivers each finger's events: to the object that has captured it, or else to the topmost
// object under it that has a handler.
//
// Only one finger works at a time, but only a finger that holds something keeps the others out.
// A palm on the background is no obstacle.
#pragma once

#include <cstdint>
#include <map>

#include "engine/display.h"
#include "engine/touch.h"
#include "engine/viewport.h"

namespace engine {

using FingerId = std::int64_t;

class Touches {
 public:
  Touches(Group& root, const Viewport& viewport) : root_{root}, viewport_{viewport} {}

  void dispatch(FingerId id, Phase phase, Point pixel);

  // The fingers now down are ignored until they press again.
  void cancelAll();

  bool isAnyDown() const { return !down_.empty(); }

 private:
  struct Finger {
    Point point;
    Ref captor;
  };

  void deliver(FingerId id, Phase phase);
  DisplayObject* targetOf(const Finger& finger) const;

  Group& root_;
  const Viewport& viewport_;
  std::map<FingerId, Finger> down_;
};

}  // namespace engine
