/*
 * Feeds hand-made SDL events to the conversion into finger events, and checks that the browser
 * survives a helper process that does not run. The event builders start from zeroed events and
 * fill in only what the cases need.
 */
#include "hosts/desktop/input.h"

#include <sys/wait.h>

#include "hosts/desktop/desktop_browser.h"
#include "support/matchers.h"
#include "support/rig.h"

namespace support {
namespace {

using desktop::FingerEvent;

SDL_Event mouseDown(Uint8 button, Uint32 which) {
  SDL_Event event{};
  event.button.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = button;
  event.button.which = which;
  event.button.x = 10;
  event.button.y = 20;
  return event;
}

SDL_Event mouseMotion(Uint32 buttons) {
  SDL_Event event{};
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.state = buttons;
  return event;
}

SDL_Event fingerUp(SDL_TouchID device) {
  SDL_Event event{};
  event.tfinger.type = SDL_FINGERUP;
  event.tfinger.touchId = device;
  event.tfinger.fingerId = 7;
  // A share of the window and not pixels: 0.5 of 640 is 320, and 0.25 of 960 is 240.
  event.tfinger.x = 0.5;
  event.tfinger.y = 0.25;
  return event;
}

TEST(Input, TakesEachRealTouchOnceAndInPixels) {
  // The mouse is finger -1, and its 10, 20 is doubled by the density of 2. SDL can also mimic a
  // mouse for a touch and a touch for the mouse; those copies carry the special ids and must be
  // dropped, or one press would count twice.
  const std::pair<SDL_Event, std::optional<FingerEvent>> cases[] = {
      {mouseDown(SDL_BUTTON_LEFT, 0), FingerEvent{-1, Phase::Press, {20, 40}}},
      {mouseDown(SDL_BUTTON_RIGHT, 0), std::nullopt},
      {mouseDown(SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), std::nullopt},
      {mouseMotion(SDL_BUTTON_LMASK), FingerEvent{-1, Phase::Move, {}}},
      {mouseMotion(0), std::nullopt},
      {fingerUp(3), FingerEvent{7, Phase::Release, {320, 240}}},
      {fingerUp(SDL_MOUSE_TOUCHID), std::nullopt},
  };
  for (const auto& [event, touch] : cases) EXPECT_EQ(desktop::asTouch(event, {640, 960}, 2), touch);
}

TEST(DesktopBrowser, OutlivesAHelperThatIsMissingOrEndsAtOnce) {
  for (const char* helper : {"/no/such/helper", "/bin/false"}) {
    desktop::DesktopBrowser browser{helper, 1};
    const auto page = browser.openInside("http://127.0.0.1/");
    // Gives the helper time to end before it is written to.
    SDL_Delay(50);
    page->place({0, 0, 10, 10});  // with a pipe, this would kill us
  }
  // The result is -1 only when no child is left: a running one would give 0 and an unreaped one
  // its id.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a helper was left unreaped";
}

}  // namespace
}  // namespace support
