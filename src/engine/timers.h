// Callbacks that come once after a delay, and callbacks that come on every frame.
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
