/*
 * Keeps both kinds of callback in task lists that move on only when update() runs: a timer that
 * has fired leaves its list, while a listener stays until its handle cancels it.
 */
#include "engine/timers.h"

#include <algorithm>
#include <utility>

namespace engine {

Handle Timers::after(Time delay, Callback action) {
  return timers_.add({now_ + delay, std::move(action)});
}

void Timers::cancelAll() {
  timers_.cancelIf([](const Timer&) { return true; });
}

Time Timers::untilDue() const {
  Time until = forever;
  // An overdue timer counts as zero, not as negative: at 300 ms, timers due at 250 and 900 give 0.
  timers_.forEachPending(
      [&](const Timer& timer) { until = std::min(until, std::max(timer.due - now_, Time{})); });
  return until;
}

void Timers::update() {
  timers_.runRound([this](const Timer& timer) {
    if (now_ < timer.due) return true;
    timer.action();
    return false;
  });
}

Handle FrameListeners::add(Callback listener) { return listeners_.add(std::move(listener)); }

void FrameListeners::update() {
  listeners_.runRound([](const Callback& listener) {
    listener();
    return true;
  });
}

}  // namespace engine
