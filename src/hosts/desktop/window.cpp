/*
 * Starts SDL's video, opens a hidden window with a renderer synchronised to the display, and
 * reports its size, density and refresh rate. The constructor goes from video to window to
 * renderer, each needing the one before, and throws where one fails. An icon that cannot be read
 * is merely reported.
 */
#include "hosts/desktop/window.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "hosts/desktop/bitmap.h"

namespace desktop {
namespace {

[[noreturn]] void fail(const std::string& what) {
  throw std::runtime_error{what + " (" + SDL_GetError() + ")"};
}

// Finding no display, SDL settles for a driver that shows nothing.
bool isBlind() {
  // Needs SDL_InitSubSystem to have succeeded: until then the name is null, from which no
  // string_view can be made. A driver asked for in SDL_VIDEODRIVER is accepted even if it shows
  // nothing.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  return (driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER");
}

// 640 x 960, or the largest 2:3 that fits the display.
SDL_Point startingSize() {
  int step = 320;
  if (SDL_Rect room{}; SDL_GetDisplayUsableBounds(0, &room) == 0) {
    // Whole steps keep the ratio exact: 1366 x 728 of usable room gives min(320, 683, 242) = 242,
    // and so 484 x 726.
    step = std::min({step, room.w / 2, room.h / 3});
  }
  return {2 * step, 3 * step};
}

}  // namespace

Window::Video::Video() {
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("no display");
  if (isBlind()) throw std::runtime_error{"no display"};
}

// Runs after the renderer and the window are gone, since video_ is declared before them in Window.
Window::Video::~Video() { SDL_Quit(); }

Window::Window(const std::filesystem::path& icon, Report& report) {
  const auto [width, height] = startingSize();
  window_.reset(
      SDL_CreateWindow("Brivano", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
  if (!window_) fail("cannot open a window");
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_PRESENTVSYNC));
  if (!renderer_) fail("cannot draw in the window");
  if (Bitmap bitmap; bitmap.read(icon)) {
    SDL_SetWindowIcon(window_.get(), bitmap.asSurface().get());
  } else {
    report.cannotRead(icon);
  }
}

// Not before it has its renderer, which may have to make the window anew.
void Window::show() { SDL_ShowWindow(window_.get()); }

engine::Size Window::pixels() const {
  SDL_Point size{};
  SDL_GetRendererOutputSize(renderer_.get(), &size.x, &size.y);
  return {static_cast<double>(size.x), static_cast<double>(size.y)};
}

double Window::pixelsPerPoint() const {
  int points = 0;
  SDL_GetWindowSize(window_.get(), &points, nullptr);
  // 1280 pixels over 640 points give 2. The floor of 1 keeps a width of 0 from dividing by zero.
  return pixels().width / std::max(points, 1);
}

int Window::refreshRate() const {
  SDL_DisplayMode mode{};
  SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_.get()), &mode);
  return mode.refresh_rate > 0 ? mode.refresh_rate : 60;
}

unsigned long Window::x11Id() const {
  SDL_SysWMinfo system{};
  // SDL checks this version before it fills in the rest, so it has to be set first.
  SDL_GetVersion(&system.version);
  const bool isX11 =
      SDL_GetWindowWMInfo(window_.get(), &system) && system.subsystem == SDL_SYSWM_X11;
  return isX11 ? system.info.x11.window : 0;
}

}  // namespace desktop
