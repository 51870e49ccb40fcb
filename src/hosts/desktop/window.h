// The app's window and its renderer.
#pragma once

#include <filesystem>

#include "engine/geometry.h"
#include "hosts/desktop/report.h"
#include "hosts/desktop/sdl.h"

namespace desktop {

class Window {
 public:
  // Throws std::runtime_error, which says why, if there is no display to open it on. Hidden until
  // shown, so that an app that cannot start leaves nothing on the screen.
  Window(const std::filesystem::path& icon, Report& report);

  void show();

  SDL_Renderer& renderer() const { return *renderer_; }
  engine::Size pixels() const;
  double pixelsPerPoint() const;  // above 1 on a high-density display
  int refreshRate() const;
  unsigned long x11Id() const;  // 0 on any other window system

 private:
  struct Video {
    Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    ~Video();
  };

  Video video_;
  Owned<SDL_Window, SDL_DestroyWindow> window_;
  OwnedRenderer renderer_;
};

}  // namespace desktop
