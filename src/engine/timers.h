// Callbacks that come once after a delay, and callbacks that come on every frame.
//
// A frame listener asks for no frames of its own: it runs on those that what it waits for brings.
// A touch, a tween, a timer and a picture that a host has loaded in the background each bring one.
#pragma once

#include <cstddef>

#include "engine/clock.h"
#include "engine/tasks.h"

namespace engine {

class Timers {
 public:
  explicit Timers(const Time& now) : now_{now} {}

  // Never fires inside this call, even with no delay.
  Handle after(Time delay, Callback action);
  void cancelAll();

  void update();
  std::size_t size() const { return timers_.size(); }
  // Until the first one is due: none once it is, and forever while there is none.
  Time untilDue() const;

 private:
  struct Timer {
    Time due;
    Callback action;
  };

  const Time& now_;
  TaskList<Timer> timers_;
};

class FrameListeners {
 public:
  Handle add(Callback listener);

  void update();
  std::size_t size() const { return listeners_.size(); }

 private:
  TaskList<Callback> listeners_;
};

}  // namespace engine
