// The pixels of an image file, made fit to be scaled.
#pragma once

#include <filesystem>
#include <vector>

#include "hosts/desktop/sdl.h"

namespace desktop {

struct Bitmap {
  // Answers false, and leaves the bitmap empty, if the file is missing or damaged.
  bool read(const std::filesystem::path& file);

  OwnedSurface asSurface();  // which only borrows the pixels

  int width = 0;
  int height = 0;
  bool isOpaque = false;
  std::vector<Uint32> pixels;  // ARGB
};

constexpr Uint32 alphaOf(Uint32 pixel) { return pixel >> 24U; }

}  // namespace desktop
