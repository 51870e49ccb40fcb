#include "app/lessons/hints.h"

namespace brivano {

void Hints::onPress(const Tile& tile) {
  for (Slot& slot : slots_) {
    if (slot.pillado == HintState::Reserved && slot.parked == &tile) {
      slot.pillado = HintState::Lifted;
      slot.parked = nullptr;
    }
  }
}

// A finger that slides onto a parked tile picks it up without a press, and so frees its slot too.
void Hints::onMove(const Tile& tile) {
  for (Slot& slot : slots_) {
    if (slot.pillado == HintState::Lifted || slot.parked == &tile) {
      slot.pillado = HintState::Free;
      slot.parked = nullptr;
    }
  }
}

// With no slot to point at, the tile only drops out of the row, in silence.
void Hints::onRelease(const Tile& tile, Point touch) {
  if (!layout_.inDropBand(touch)) return;
  engine::Pose parked{.y = layout_.parkY()};
  if (Slot* slot = freeSlotFor(tile)) {
    shell_.engine.audio.play(shell_.serror);
    slot->pillado = HintState::Reserved;
    slot->parked = &tile;
    parked.x = slot->image.position.x;
  }
  shell_.engine.tweens.to(tile.image, parked, {.time = 250ms, .easing = easing::inQuad});
}

Slot* Hints::freeSlotFor(const Tile& tile) const {
  for (Slot& slot : slots_) {
    if (slot.isOpen() && slot.marca == tile.marca && slot.pillado == HintState::Free) return &slot;
  }
  return nullptr;
}

}  // namespace brivano
