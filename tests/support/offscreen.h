// The real canvas on SDL's software renderer, drawing into pixels that a test can read, and
// reporting what it could not read in lines that a test can read.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/desktop/sdl_canvas.h"

namespace support {

struct Offscreen {
  Offscreen(int width, int height, const std::filesystem::path& assets)
      : screen{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)},
        renderer{SDL_CreateSoftwareRenderer(screen.get())},
        canvas{*renderer, assets, report} {}

  engine::Color at(int x, int y) const {
    engine::Color color;
    SDL_GetRGB(static_cast<const Uint32*>(screen->pixels)[y * screen->w + x], screen->format,
               &color.red, &color.green, &color.blue);
    return color;
  }

  std::vector<std::string> said;
  desktop::Report report{[this](std::string_view line) { said.emplace_back(line); }};
  desktop::OwnedSurface screen;
  desktop::OwnedRenderer renderer;
  desktop::SdlCanvas canvas;
};

}  // namespace support
