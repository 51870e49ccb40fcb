#include "engine/pictures.h"

#include <algorithm>
#include <utility>

namespace engine {

Picture::Picture(Pictures& pictures, std::string file, std::size_t alternate, Load when)
    : pictures_{&pictures}, file_{std::move(file)}, alternate_{alternate} {
  if (when == Load::Now) load();
}

void Picture::load() {
  if (texture_) return;
  texture_ = pictures_->share(file_, alternate_);
  fallBackIfFailed();
}

std::shared_ptr<const Texture> Picture::texture() {
  if (!texture_) return nullptr;
  fallBackIfFailed();  // a host that loads in the background finds out late
  return texture_->state() == Texture::State::Ready ? texture_ : nullptr;
}

void Picture::fallBackIfFailed() {
  while (alternate_ > 0 && texture_->state() == Texture::State::Failed) {
    texture_ = pictures_->share(file_, --alternate_);
  }
}

Pictures::Pictures(Canvas& canvas, const Viewport& viewport, std::span<const Alternate> alternates)
    : canvas_{canvas}, viewport_{viewport}, alternates_{alternates} {}

Picture Pictures::load(const std::string& file, Load when) {
  const auto reached = std::count_if(
      alternates_.begin(), alternates_.end(),
      [this](const Alternate& alternate) { return viewport_.density() >= alternate.density; });
  return {*this, file, static_cast<std::size_t>(reached), when};
}

Picture Pictures::loadWithoutAlternates(const std::string& file) {
  return {*this, file, 0, Load::Now};
}

std::unique_ptr<Stencil> Pictures::loadStencil(const std::string& file) {
  return canvas_.loadStencil(file);
}

std::shared_ptr<const Texture> Pictures::share(std::string file, std::size_t alternate) {
  if (alternate > 0) file.insert(file.rfind('.'), alternates_[alternate - 1].suffix);
  std::erase_if(inUse_, [](const auto& entry) { return entry.second.expired(); });
  auto& known = inUse_[file];
  auto texture = known.lock();
  if (!texture) known = texture = canvas_.loadTexture(file);
  return texture;
}

}  // namespace engine
