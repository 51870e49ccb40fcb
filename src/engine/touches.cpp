/*
 * Routes finger events to handlers: dispatch keeps an entry for each finger that is down, targetOf
 * picks the object, and deliver calls its handler and stores the capture it answers with. Events
 * of a finger without an entry are dropped until it presses.
 */
#include "engine/touches.h"

namespace engine {

void Touches::dispatch(FingerId id, Phase phase, Point pixel) {
  if (phase == Phase::Press) {
    if (down_.contains(id)) deliver(id, Phase::Cancel);  // its release was lost
    down_[id] = {};
  }
  if (const auto finger = down_.find(id); finger != down_.end()) {
    finger->second.point = viewport_.toPixels().undo(pixel);
    deliver(id, phase);
  }
}

void Touches::cancelAll() {
  while (!down_.empty()) deliver(down_.begin()->first, Phase::Cancel);
}

void Touches::deliver(FingerId id, Phase phase) {
  const Finger finger = down_[id];
  // Erased before the handler runs, so that the loop in cancelAll comes to an end and a handler
  // that calls it does not meet this finger again.
  if (phase == Phase::Release || phase == Phase::Cancel) down_.erase(id);

  const DisplayObject* target = targetOf(finger);
  if (!target || !target->onTouch) return;

  // The handler may remove itself or its object, or cancel this very touch.
  const TouchHandler handler = target->onTouch;
  const Ref touched{*target};
  const Grip grip = handler({phase, finger.point, target == finger.captor.get()});
  // A finger that has ended has no entry, and indexing the map unchecked would bring it back.
  if (down_.contains(id)) down_[id].captor = grip == Grip::Hold ? touched : Ref{};
}

DisplayObject* Touches::targetOf(const Finger& finger) const {
  if (DisplayObject* captor = finger.captor.get()) return captor;
  for (const auto& [id, other] : down_) {
    const DisplayObject* held = other.captor.get();
    if (held && held->onTouch) return nullptr;
  }
  return viewport_.visibleArea().contains(finger.point) ? root_.touchedAt(finger.point) : nullptr;
}

}  // namespace engine
