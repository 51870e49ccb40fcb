/*
 * Turns the host's calls into frames: touches and resizes are taken as they come, advance() moves
 * the clock and then updates the services that read it, draw() paints the tree into a list of
 * shapes, and rest() tells how long the next advance may wait.
 */
#include "engine/engine.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// After a stall or a suspend the app carries on where it was, and its sounds do not pile up. A rest
// that the engine allowed is no stall.
constexpr Time longestStep = std::chrono::milliseconds{100};

}  // namespace

Engine::Engine(const Host& host, const DisplayConfig& config, Size window, std::uint32_t seed)
    : viewport{config, window},
      pictures{host.canvas, viewport, config},
      random{seed},
      audio{host.speaker, now_},
      popups{host.browser, overlay, viewport},
      background{config.background},
      canvas_{host.canvas} {}

void Engine::touch(FingerId finger, Phase phase, Point pixel) {
  touches.dispatch(finger, phase, pixel);
  isTouched_ = true;
}

void Engine::loseFocus() {
  touches.cancelAll();
  isTouched_ = true;
}

void Engine::resize(Size window) {
  viewport.resize(window);
  mustRedraw_ = true;
}

// After a rest answered as 2 s, an elapsed 5 s counts as 2.1 s; with no rest it counts as 0.1 s.
// Near forever, adding longestStep would overflow, hence the comparison by subtraction.
void Engine::advance(Time elapsed) {
  const Time rested = std::exchange(rest_, Time{});
  now_ +=
      std::clamp(elapsed, Time{}, rested < forever - longestStep ? rested + longestStep : forever);
  isTouched_ = false;
  timers.update();
  audio.update();
  tweens.update();
  everyFrame.update();
  popups.update();
}

Time Engine::rest() {
  const bool mustFrame = isTouched_ || mustRedraw_ || touches.isAnyDown();
  rest_ = mustFrame ? Time{} : std::min({tweens.untilDue(), timers.untilDue(), audio.untilDue()});
  return rest_;
}

void Engine::draw() {
  pictures.beginFrame();
  root.paint(Painter{next_, viewport});
  scenes.noteAwaited();
  if (std::exchange(mustRedraw_, false) || next_ != shown_ || background != shownBackground_) {
    show(next_, background, canvas_);
  }
  shownBackground_ = background;
  // The frame just painted becomes the one to compare with next time, and the older one is emptied
  // for reuse.
  std::swap(shown_, next_);
  next_.clear();
}

}  // namespace engine
