#include "hosts/desktop/bitmap.h"

#include <SDL_image.h>

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "hosts/desktop/files.h"

namespace desktop {
namespace {

// The decoder would make the best of it, and show half a picture.
bool isJpegCutShort(std::string_view bytes) {
  return bytes.starts_with("\xFF\xD8") && !bytes.ends_with("\xFF\xD9");
}

// Smooth scaling blends in the colour of invisible pixels, which is usually black and leaves a
// dark fringe. So those next to the shape take on its colour, and stay invisible.
void bleedColors(std::span<Uint32> pixels, std::size_t width) {
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (alphaOf(pixels[i]) != 0) continue;
    for (const std::size_t next : {i - 1, i + 1, i - width, i + width, i - width - 1, i - width + 1,
                                   i + width - 1, i + width + 1}) {
      if (next < pixels.size() && alphaOf(pixels[next]) != 0) {
        pixels[i] = pixels[next] & 0x00FFFFFFU;
        break;
      }
    }
  }
}

// The decoder hands a grey PNG with a see-through shade over as pairs of grey and opacity, under a
// 16-bit colour format that they are not in. No other PNG comes with two bytes a pixel.
OwnedSurface fromGreyAndOpacity(const SDL_Surface& pairs) {
  OwnedSurface argb{
      SDL_CreateRGBSurfaceWithFormat(0, pairs.w, pairs.h, 32, SDL_PIXELFORMAT_ARGB8888)};
  if (!argb) return nullptr;
  const auto width = static_cast<std::size_t>(pairs.w);
  const std::span to{static_cast<Uint32*>(argb->pixels), width * static_cast<std::size_t>(pairs.h)};
  const std::span from{static_cast<const Uint8*>(pairs.pixels),
                       static_cast<std::size_t>(pairs.pitch) * static_cast<std::size_t>(pairs.h)};
  for (std::size_t i = 0; i < to.size(); ++i) {
    const std::size_t at = i / width * static_cast<std::size_t>(pairs.pitch) + 2 * (i % width);
    const Uint32 grey = from[at];
    const Uint32 opacity = from[at + 1];
    to[i] = opacity << 24U | grey * 0x010101U;
  }
  return argb;
}

OwnedSurface decode(const std::filesystem::path& file) {
  if (!isRegularFile(file)) return nullptr;
  std::size_t size = 0;
  const Owned<char, SDL_free> bytes{static_cast<char*>(SDL_LoadFile(file.c_str(), &size))};
  if (!bytes || isJpegCutShort({bytes.get(), size})) return nullptr;
  OwnedSurface decoded{
      IMG_Load_RW(SDL_RWFromConstMem(bytes.get(), static_cast<int>(size)), SDL_TRUE)};
  const bool isGreyAndOpacity = decoded && decoded->format->BytesPerPixel == 2 &&
                                std::string_view{bytes.get(), size}.starts_with("\x89PNG");
  return isGreyAndOpacity ? fromGreyAndOpacity(*decoded) : std::move(decoded);
}

}  // namespace

// The blit writes every pixel but those of a key colour, which would keep what the memory held
// before. So the memory is cleared only for a picture that has one.
bool Bitmap::read(const std::filesystem::path& file) {
  const OwnedSurface decoded = decode(file);
  const std::size_t needed =
      decoded ? static_cast<std::size_t>(decoded->w) * static_cast<std::size_t>(decoded->h) : 0;
  if (needed > capacity_) {
    memory_.reset(static_cast<Uint32*>(SDL_malloc(needed * sizeof(Uint32))));
    capacity_ = memory_ ? needed : 0;
  }
  const bool fits = decoded && needed <= capacity_;
  width_ = fits ? decoded->w : 0;
  height_ = fits ? decoded->h : 0;
  if (!fits) return false;

  if (SDL_HasColorKey(decoded.get())) std::fill_n(memory_.get(), needed, 0);
  SDL_SetSurfaceBlendMode(decoded.get(), SDL_BLENDMODE_NONE);
  SDL_BlitSurface(decoded.get(), nullptr, asSurface().get(), nullptr);
  isOpaque_ = decoded->format->BytesPerPixel == 3 && !SDL_HasColorKey(decoded.get());
  if (!isOpaque_) bleedColors({memory_.get(), count()}, static_cast<std::size_t>(width_));
  return true;
}

OwnedSurface Bitmap::asSurface() {
  return OwnedSurface{SDL_CreateRGBSurfaceWithFormatFrom(memory_.get(), width_, height_, 32,
                                                         4 * width_, SDL_PIXELFORMAT_ARGB8888)};
}

std::size_t Bitmap::count() const {
  return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
}

}  // namespace desktop
