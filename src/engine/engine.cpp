#include "engine/engine.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// After a stall or a suspend the app carries on where it was, and its sounds do not pile up.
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

void Engine::resize(Size window) {
  viewport.resize(window);
  mustRedraw_ = true;
}

void Engine::advance(Time elapsed) {
  now_ += std::clamp(elapsed, Time{}, longestStep);
  timers.update();
  audio.update();
  tweens.update();
  everyFrame.update();
  popups.update();
}

void Engine::draw() {
  pictures.beginFrame();
  root.paint(Painter{next_, viewport});
  scenes.noteAwaited();
  if (std::exchange(mustRedraw_, false) || next_ != shown_ || background != shownBackground_) {
    show(next_, background, canvas_);
  }
  shownBackground_ = background;
  std::swap(shown_, next_);
  next_.clear();
}

}  // namespace engine
