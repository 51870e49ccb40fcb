/*
 * Plays the app through touches and the simulated clock, keeping raw pointers to the lesson's
 * letter images between calls. Scene changes made here end in finishChange(), which gathers those
 * pointers again before waiting for the change to settle. Spelling then pairs the first open slot
 * with a tile of the same letter and drags it there, judging success by the slot's alpha.
 */
#include "support/player.h"

#include <stdexcept>

namespace support {

Player::Player(std::string_view scene, const Machine& machine) : Rig{machine} {
  finishChange();
  if (scene != brivano::menuScene) open(scene);
}

void Player::open(std::string_view scene) {
  engine.scenes.change(scene, brivano::fadeOnward);
  finishChange();
}

void Player::leaveBy(std::string_view buttonId) {
  closeAdvertisement();
  tap(buttonId);
  // The tap need not start the change at once. Without this wait, finishChange() could see nothing
  // changing and return early.
  waitUntil([this] { return engine.scenes.isChanging(); });
  finishChange();
}

void Player::finishChange() {
  lookAtLesson();
  waitUntil([this] { return !engine.scenes.isChanging(); });
}

void Player::closeAdvertisement() {
  if (shows(id::closeAd)) tap(id::closeAd);
}

Census Player::census() {
  engine.draw();  // the last frame drawn holds on to its textures
  return {objects().size(), host.liveImages, host.liveClips, engine.tweens.size(),
          engine.everyFrame.size()};
}

void Player::lookAtLesson() {
  slots_ = tiles_ = copies_ = {};
  for (engine::DisplayObject* object : objects()) {
    auto* image = dynamic_cast<engine::Image*>(object);
    if (!image) continue;
    // Copies share the tiles' file prefix, so only their group's vertical offset tells them apart.
    const bool isInEndingRow = image->parent()->position.y != 0;
    if (image->file().starts_with("letrasf")) slots_.push_back(image);
    if (image->file().starts_with("letrasv")) (isInEndingRow ? copies_ : tiles_).push_back(image);
  }
}

char Player::letter(int number) const {
  const std::string& file = tile(number).file();
  return file[file.find('/') + 1];
}

int Player::firstOpenSlot() const {
  for (int i = 1; i <= letters(); ++i) {
    if (!isFilled(i)) return i;
  }
  return 0;
}

Time Player::waitForTiles() {
  // Looked up once, before waiting: the button must already exist, even if transparent, or
  // button() throws.
  return waitUntil([&home = button(id::home)] { return home.alpha > 0; });
}

Time Player::waitForWord() {
  return waitUntil([&forward = button(id::forward)] { return forward.alpha > 0; });
}

void Player::drag(const engine::Image& tile, Point to) {
  press(tile.position);
  move(to);
}

void Player::drop(const engine::Image& tile, Point at) {
  drag(tile, at);
  release(at);
}

// Reaching for a tile may bring up another that lay on top of it. That one is set aside.
void Player::fillNextSlot() {
  const int open = firstOpenSlot();
  for (int attempt = 0; attempt < 50; ++attempt) {
    for (int i = 1; i <= letters(); ++i) {
      if (letter(i) != letter(open) || !tile(i).onTouch) continue;
      closeAdvertisement();
      drag(tile(i), slot(open).position);
      // Tested with the finger still down, since the move alone can fill the slot. Both outcomes
      // release, so no press is left hanging.
      if (isFilled(open)) return release(slot(open).position);
      // Eight resting places in two rows of four, reused in turn: the sixth tile has place 5 and
      // goes to (120, 410).
      const int place = tilesSetAside_++ % 8;
      const Point aside{40.0 + 80 * (place % 4), place < 4 ? 340.0 : 410.0};
      move(aside);
      release(aside);
    }
  }
  throw std::runtime_error{"slot " + std::to_string(open) + " cannot be filled"};
}

void Player::spellWord() {
  while (firstOpenSlot() != 0) fillNextSlot();
}

}  // namespace support
