#include "app/lessons/dragging.h"

#include "app/config.h"

namespace brivano {
namespace {

using engine::Grip;
using engine::Phase;

constexpr Rect playground = config::content.grownBy(-25);

}  // namespace

Dragging::Dragging(Shell& shell, const Layout& layout, Level level, Board& board)
    : engine_{shell.engine}, layout_{layout}, level_{level}, board_{board} {
  if (level == Level::Blank) hints_.emplace(shell, layout, board.slots);
}

void Dragging::start() {
  for (const Tile& tile : board_.tiles) {
    tile.image.onTouch = [this, &tile](const engine::Touch& touch) { return handle(tile, touch); };
  }
}

// A move needs no press before it: a finger that slides onto a tile picks it up.
Grip Dragging::handle(const Tile& tile, const engine::Touch& touch) {
  if (touch.phase == Phase::Press && !isLocked_) return press(tile);
  if (touch.phase == Phase::Move && !isLocked_) return move(tile, touch.point);
  if (touch.phase == Phase::Release && hints_) hints_->onRelease(tile, touch.point);
  return Grip::LetGo;
}

Grip Dragging::press(const Tile& tile) {
  if (tile.image.parent() == &board_.tileGroup) tile.image.toFront();
  if (hints_) hints_->onPress(tile);
  return Grip::Hold;
}

Grip Dragging::move(const Tile& tile, Point touch) {
  // A glide or a late spring would carry the tile away from the finger, or off its slot.
  engine_.tweens.cancelAllOf(tile.image);
  if (hints_) hints_->onMove(tile);

  if (Slot* slot = slotThatTakes(tile, touch)) {
    land(tile, *slot);
    return layout_.afterLanding();
  }
  board_.dragGroup.toFront();
  board_.dragGroup.insert(tile.image);
  tile.image.position = playground.clamp(touch);
  return Grip::Hold;
}

// Only the leftmost open slot takes a tile at the blank level, so the word is spelt in order.
Slot* Dragging::slotThatTakes(const Tile& tile, Point touch) const {
  for (Slot& slot : board_.slots) {
    if (!slot.isOpen()) continue;
    if (slot.marca == tile.marca && layout_.inLandingBox(slot.image.position.x, touch))
      return &slot;
    if (level_ == Level::Blank) break;
  }
  return nullptr;
}

// The tile goes to the end of its group, which so keeps the order of landing for the fly-away.
void Dragging::land(const Tile& tile, Slot& slot) {
  tile.image.position = slot.image.position;
  tile.image.onTouch = nullptr;
  board_.tileGroup.insert(tile.image);
  slot.fill();
  engine_.audio.play(slot.sonido);
}

}  // namespace brivano
