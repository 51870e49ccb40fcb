/*
 * Chooses, loads and shares the files behind pictures. A Picture holds a file name and the number
 * of an alternate, 0 being the plain file; Pictures turns the two into a real name and hands out
 * one texture for all who use it at the time. Failures are found when a picture is loaded or its
 * state is asked for, and lead step by step back to the plain file.
 */
#include "engine/pictures.h"

#include <algorithm>
#include <utility>

namespace engine {

// Counts the alternates that the density reaches, which picks the densest of them if they are
// listed in rising order: with 1.5 and 3, a density of 2 gives 1, the first alternate.
std::size_t alternateFor(std::span<const Alternate> alternates, double density) {
  return static_cast<std::size_t>(std::count_if(
      alternates.begin(), alternates.end(),
      [density](const Alternate& alternate) { return density >= alternate.density; }));
}

Picture::Picture(Pictures& pictures, std::string file, std::size_t alternate, Load when)
    : pictures_{&pictures}, file_{std::move(file)}, alternate_{alternate} {
  if (when == Load::Now) load();
}

void Picture::load() {
  if (texture_) return;
  texture_ = pictures_->share(file_, alternate_);
  fallBackIfFailed();
}

void Picture::expect() {
  if (!texture_) pictures_->canvas_.expect(pictures_->fileOf(file_, alternate_));
}

// Asking state() first matters, since it may fall back to another alternate, and the name noted
// must be that of the file now awaited.
void Picture::noteShown() {
  if (state() == Texture::State::Loading && pictures_->isEssential(file_)) {
    pictures_->awaited_.insert(pictures_->fileOf(file_, alternate_));
  }
}

Texture::State Picture::state() {
  if (!texture_) return Texture::State::Loading;
  fallBackIfFailed();  // a host that loads in the background finds out late
  return texture_->state();
}

std::shared_ptr<const Texture> Picture::texture() {
  return state() == Texture::State::Ready ? texture_ : nullptr;
}

void Picture::fallBackIfFailed() {
  // Stops at the first file that has not failed, which may still be loading, so a later state()
  // may have to carry on from there.
  while (alternate_ > 0 && texture_->state() == Texture::State::Failed) {
    texture_ = pictures_->share(file_, --alternate_);
  }
  if (texture_->state() == Texture::State::Failed) pictures_->noteUnreadable(file_);
}

Pictures::Pictures(Canvas& canvas, const Viewport& viewport, const DisplayConfig& config)
    : canvas_{canvas},
      viewport_{viewport},
      alternates_{config.alternates},
      essential_{config.essential} {}

// Set apart, so that what the frame lacks elsewhere does not count.
bool Pictures::lacksAny(const std::function<void()>& paint) {
  std::set<std::string> elsewhere = std::exchange(awaited_, {});
  paint();
  const bool lacks = !awaited_.empty();
  // Puts back what was set aside, so awaited_ ends up with both the earlier names and those from
  // this paint.
  awaited_.merge(elsewhere);
  return lacks;
}

// Only a picture that is enlarged reads a denser file: one drawn smaller keeps the screen's.
Picture Pictures::load(const std::string& file, Load when, double scale) {
  // At a density of 2, a scale of 1.5 asks for 3, while a scale of 0.5 still asks for 2.
  return {*this, file, alternateFor(alternates_, viewport_.density() * std::max(scale, 1.0)), when};
}

Picture Pictures::loadWithoutAlternates(const std::string& file) {
  return {*this, file, 0, Load::Now};
}

std::unique_ptr<Stencil> Pictures::loadStencil(const std::string& file) {
  return canvas_.loadStencil(file);
}

std::string Pictures::fileOf(const std::string& file, std::size_t alternate) const {
  if (alternate == 0) return file;
  std::string named = file;
  // The suffix goes before the last dot, so the name must have one: "a.png" with "-big" becomes
  // "a-big.png".
  named.insert(named.rfind('.'), alternates_[alternate - 1].suffix);
  return named;
}

std::shared_ptr<const Texture> Pictures::share(const std::string& file, std::size_t alternate) {
  // The map does not keep textures alive, so entries whose users have gone are dropped here,
  // before the reference into it is taken.
  std::erase_if(inUse_, [](const auto& entry) { return entry.second.expired(); });
  auto& known = inUse_[fileOf(file, alternate)];
  auto texture = known.lock();
  if (!texture) known = texture = canvas_.loadTexture(fileOf(file, alternate));
  return texture;
}

bool Pictures::isEssential(const std::string& file) const {
  return !allowedMissing_.contains(file) &&
         std::any_of(essential_.begin(), essential_.end(),
                     [&file](std::string_view part) { return file.starts_with(part); });
}

void Pictures::noteUnreadable(const std::string& file) {
  // The first unreadable essential file is kept, and later ones do not replace it.
  if (isEssential(file) && missingEssential_.empty()) {
    missingEssential_ = file;
  }
}

}  // namespace engine
