#include "app/lessons/ending.h"

#include <algorithm>
#include <utility>

namespace brivano {
namespace {

constexpr double flownY = -150;
constexpr double waitingY = 750;
constexpr double risenY = 425;

}  // namespace

Ending::Ending(Shell& shell, Board& board) : shell_{shell}, board_{board} {
  board_.endingRow.position.y = waitingY;
}

void Ending::checkCompletion() {
  const auto isOpen = [](const Slot& slot) { return slot.isOpen(); };
  if (isDone_ || std::any_of(board_.slots.begin(), board_.slots.end(), isOpen)) return;
  isDone_ = true;
  shell_.publicidad.hideBanner();
  board_.noteAndHome.hide();
  flyAway();
}

// The tiles leave in the order in which they landed.
void Ending::flyAway() {
  constexpr Time beat = 150ms;
  const auto& tiles = board_.tileGroup.children();
  engine::Timing timing{.time = 300ms + beat * std::ssize(tiles), .easing = easing::outElastic};
  for (const auto& tile : tiles) {
    timing.delay += beat;
    if (tile == tiles.back()) {
      timing.onComplete = [this] {
        revealPicture();
        raiseWord();
      };
    }
    tween(*tile, {.x = shell_.engine.random.between(200, 450), .y = flownY}, timing);
  }
}

void Ending::revealPicture() {
  board_.tileGroup.alpha = 0;  // a very tall screen reaches up to where they have flown
  tween(board_.background, {.alpha = 0});
  fadeInPicture();
}

// On a slow network the picture may still be on its way. It then fades in as it would have, from
// the frame on which it can be drawn, and the rest of the ending keeps its time without it.
void Ending::fadeInPicture() {
  const auto isOnItsWay = [this] {
    return board_.picture.state() == engine::Texture::State::Loading;
  };
  if (!isOnItsWay()) return tween(board_.picture, {.alpha = 1});
  pictureWait_ = shell_.engine.everyFrame.add([this, isOnItsWay] {
    if (isOnItsWay()) return;
    pictureWait_.cancel();
    tween(board_.picture, {.alpha = 1});
  });
  shell_.transicion.add(pictureWait_);
}

// The voice comes in while the last two letters are still bouncing.
void Ending::raiseWord() {
  board_.endingRow.toFront();
  const auto& copies = board_.endingRow.children();
  const auto& cue = copies[copies.size() - 3];
  engine::Timing timing{.time = 1100ms, .easing = easing::outElastic};
  for (const auto& copy : copies) {
    timing.delay += 200ms;
    timing.onComplete = copy == cue ? Callback{[this] { nameWord(); }} : nullptr;
    tween(*copy, {.y = risenY - waitingY}, timing);
  }
}

void Ending::nameWord() {
  shell_.engine.audio.play(board_.wordSound);
  board_.menuAndForward.show();
}

void Ending::tween(DisplayObject& object, const engine::Pose& target, engine::Timing timing) {
  shell_.transicion.add(shell_.engine.tweens.to(object, target, std::move(timing)));
}

}  // namespace brivano
