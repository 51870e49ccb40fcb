// Turns SDL's mouse and finger events into the engine's touches, each exactly once.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/touches.h"

namespace desktop {

struct FingerEvent {
  engine::FingerId finger = 0;
  engine::Phase phase = engine::Phase::Press;
  engine::Point pixel;

  bool operator==(const FingerEvent&) const = default;
};

std::optional<FingerEvent> asTouch(const SDL_Event& event, engine::Size pixels,
                                   double pixelsPerPoint);

}  // namespace desktop
