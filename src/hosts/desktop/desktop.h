// The desktop host: the app in a window, with the loop that drives it.
#pragma once

#include <chrono>
#include <filesystem>

#include "app/main.h"
#include "hosts/desktop/damaged_install.h"
#include "hosts/desktop/desktop_browser.h"
#include "hosts/desktop/report.h"
#include "hosts/desktop/sdl_canvas.h"
#include "hosts/desktop/sdl_speaker.h"
#include "hosts/desktop/window.h"

namespace desktop {

class Desktop {
 public:
  // `home` holds the assets and the web view's helper. Throws std::runtime_error, which says why,
  // if the app cannot start, and a DamagedInstall if that is why. The files that it cannot read go
  // to `report`.
  Desktop(const std::filesystem::path& home, Report& report);

  // Takes the input, moves time on, and draws if anything changed. Throws a DamagedInstall, which
  // says why, if the app cannot go on.
  void step();
  void waitForNextFrame();
  bool isOpen() const { return isOpen_; }

  engine::Engine& engine() { return engine_; }

 private:
  using Clock = std::chrono::steady_clock;

  void handle(const SDL_Event& event);
  void handle(const SDL_WindowEvent& event);
  void stopIfUnusable() const;

  std::filesystem::path assets_;
  Window window_;
  SdlCanvas canvas_;
  SdlSpeaker speaker_;
  DesktopBrowser browser_;
  engine::Engine engine_;
  brivano::App app_{engine_};
  Clock::time_point lastStep_ = Clock::now();
  bool isOpen_ = true;
};

}  // namespace desktop
