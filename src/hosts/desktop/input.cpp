/*
 * Sorts one SDL event by type and yields at most one touch, placed in window pixels. Mouse
 * positions come in points and are scaled by pixelsPerPoint, while finger positions come as
 * fractions of the window and are scaled by its size.
 */
#include "hosts/desktop/input.h"

namespace desktop {

using engine::Phase;

// SDL echoes fingers as mouse events, and may echo the mouse as a finger. Both are dropped.
std::optional<FingerEvent> asTouch(const SDL_Event& event, engine::Size pixels,
                                   double pixelsPerPoint) {
  const auto mouse = [&](Phase phase, const auto& at, bool isLeft) -> std::optional<FingerEvent> {
    constexpr engine::FingerId theMouse = -1;
    if (!isLeft || at.which == SDL_TOUCH_MOUSEID) return std::nullopt;
    // At 2 pixels per point, a click at (100, 50) lands on pixel (200, 100).
    return FingerEvent{theMouse, phase, {at.x * pixelsPerPoint, at.y * pixelsPerPoint}};
  };
  const auto finger = [&](Phase phase) -> std::optional<FingerEvent> {
    const SDL_TouchFingerEvent& at = event.tfinger;
    if (at.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
    return FingerEvent{at.fingerId, phase, {at.x * pixels.width, at.y * pixels.height}};
  };

  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      return mouse(Phase::Press, event.button, event.button.button == SDL_BUTTON_LEFT);
    case SDL_MOUSEMOTION:
      // Motion carries a mask of the buttons held, so a mouse that only hovers yields nothing.
      return mouse(Phase::Move, event.motion, (event.motion.state & SDL_BUTTON_LMASK) != 0);
    case SDL_MOUSEBUTTONUP:
      return mouse(Phase::Release, event.button, event.button.button == SDL_BUTTON_LEFT);
    case SDL_FINGERDOWN:
      return finger(Phase::Press);
    case SDL_FINGERMOTION:
      return finger(Phase::Move);
    case SDL_FINGERUP:
      return finger(Phase::Release);
    default:
      return std::nullopt;
  }
}

}  // namespace desktop
