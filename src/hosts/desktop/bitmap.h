// The pixels of an image file, made fit to be scaled.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>

#include "hosts/desktop/sdl.h"

namespace desktop {

class Bitmap {
 public:
  // Answers false, and leaves the bitmap empty, if the file is missing or damaged. The memory of
  // the largest file read so far is kept for the next one.
  bool read(const std::filesystem::path& file);

  OwnedSurface asSurface();  // which only borrows the pixels

  int width() const { return width_; }
  int height() const { return height_; }
  bool isOpaque() const { return isOpaque_; }
  std::span<const Uint32> pixels() const { return {memory_.get(), count()}; }  // ARGB

 private:
  std::size_t count() const;

  int width_ = 0;
  int height_ = 0;
  bool isOpaque_ = false;
  Owned<Uint32, SDL_free> memory_;
  std::size_t capacity_ = 0;
};

constexpr Uint32 alphaOf(Uint32 pixel) { return pixel >> 24U; }

}  // namespace desktop
