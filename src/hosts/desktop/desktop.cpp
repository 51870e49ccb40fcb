#include "hosts/desktop/desktop.h"

#include <malloc.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "app/config.h"
#include "hosts/desktop/input.h"

namespace desktop {
namespace {

// An install without its assets would open a window of one colour.
std::filesystem::path findAssets(const std::filesystem::path& home) {
  using enum std::filesystem::file_type;
  auto assets = home / "assets";
  const std::string at = " asset folder at " + assets.string();
  std::error_code error;
  const auto type = status(assets, error).type();
  // What is there but cannot be looked at is left to the listing, which then says why.
  if (type == not_found || (type != directory && !error)) throw DamagedInstall{"no" + at, assets};
  const std::filesystem::directory_iterator files{assets, error};
  if (error) throw DamagedInstall{"cannot read the" + at + " (" + error.message() + ")", assets};
  if (files == std::filesystem::directory_iterator{}) throw DamagedInstall{"an empty" + at, assets};
  return assets;
}

// A lesson's large buffers, its decoded picture among them, are mapped for it alone and handed
// back when it is done. Kept in the heap, their holes would raise its high-water mark visit by
// visit, as they come in different sizes. A fixed threshold also stops the allocator from raising
// it to the size of the last buffer freed, which would put them back in the heap.
void handBackLargeBuffers() {
  constexpr int megabyte = 1 << 20;
  mallopt(M_MMAP_THRESHOLD, megabyte);
}

}  // namespace

Desktop::Desktop(const std::filesystem::path& home, Report& report)
    : assets_{findAssets(home)},
      window_{assets_ / "imagenes/programa/icono.png", report},
      canvas_{window_.renderer(), assets_, report},
      speaker_{assets_, report},
      browser_{home / "brivano-web-view", window_.x11Id()},
      engine_{{canvas_, speaker_, browser_},
              brivano::config::display,
              window_.pixels(),
              static_cast<std::uint32_t>(std::time(nullptr))} {
  handBackLargeBuffers();
  stopIfUnusable();
  window_.show();
}

// The engine's time is brought up to now before the input, which may have woken the loop from a
// long wait: what a touch starts starts now.
void Desktop::step() {
  const auto now = Clock::now();
  engine_.advance(std::chrono::duration_cast<engine::Time>(now - std::exchange(lastStep_, now)));
  for (SDL_Event event; SDL_PollEvent(&event);) handle(event);
  stopIfUnusable();
  engine_.draw();
}

// While anything moves, a frame's time rounded down, so that where drawing waits for the display,
// the display sets the pace. Otherwise until the next event, or until the engine's next timer,
// rounded up so as not to wake before it. Once the window has closed, not at all.
void Desktop::waitForNextFrame() {
  using std::chrono::milliseconds;
  if (!isOpen_) return;
  const engine::Time rest = engine_.rest();
  if (rest == engine::Time{}) {
    std::this_thread::sleep_until(lastStep_ + milliseconds{1000 / window_.refreshRate()});
  } else if (rest == engine::forever) {
    SDL_WaitEvent(nullptr);
  } else {
    const auto wait = std::chrono::ceil<milliseconds>(rest).count();
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<decltype(wait)>(wait, INT_MAX)));
  }
}

void Desktop::handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) isOpen_ = false;
  if (event.type == SDL_WINDOWEVENT) handle(event.window);
  if (const auto touch = asTouch(event, window_.pixels(), window_.pixelsPerPoint())) {
    engine_.touch(touch->finger, touch->phase, touch->pixel);
  }
}

void Desktop::handle(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.loseFocus();
  if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.event == SDL_WINDOWEVENT_EXPOSED) {
    engine_.resize(window_.pixels());
  }
}

// Without its buttons or its letters the app would leave a child tapping at what cannot be seen. It
// goes on without a word's picture, which the engine does not count among these.
void Desktop::stopIfUnusable() const {
  const std::string& missing = engine_.pictures.missingEssential();
  if (!missing.empty()) {
    throw DamagedInstall{"cannot be used without " + (assets_ / missing).string(),
                         assets_ / missing};
  }
}

}  // namespace desktop
