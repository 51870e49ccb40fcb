/*
 * Each update() steps the pending tweens once, blending from the pose that an object had at its
 * first step after the delay to the target. A tween leaves the list when its time is up or its
 * object is gone.
 */
#include "engine/tweens.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

Handle Tweens::to(DisplayObject& object, const Pose& target, Timing timing) {
  const Time begins = now_ + timing.delay;
  return tweens_.add({Ref{object}, target, std::move(timing), begins});
}

Handle Tweens::from(DisplayObject& object, Point start, Timing timing) {
  // The object waits at `start` through the delay too, since the first step reads its position
  // only afterwards.
  const Point home = std::exchange(object.position, start);
  return to(object, {.x = home.x, .y = home.y}, std::move(timing));
}

void Tweens::cancelAllOf(const DisplayObject& object) {
  tweens_.cancelIf([&](const Tween& tween) { return tween.object.get() == &object; });
}

void Tweens::update() {
  tweens_.runRound([this](Tween& tween) { return step(tween); });
}

Time Tweens::untilDue() const {
  Time until = forever;
  tweens_.forEachPending([&](const Tween& tween) {
    if (tween.object.get()) until = std::min(until, std::max(tween.begins - now_, Time{}));
  });
  return until;
}

bool Tweens::step(Tween& tween) const {
  DisplayObject* object = tween.object.get();
  if (!object) return false;
  if (now_ < tween.begins) return true;
  if (!tween.start) tween.start = {object->position, object->alpha};

  using Seconds = std::chrono::duration<double>;
  const Time elapsed = now_ - tween.begins;
  // A tween of no time ends on its first step, which also keeps the division below from dividing
  // by zero. With 500 ms, 125 ms in, the easing is given 0.25.
  const bool hasEnded = elapsed >= tween.timing.time;
  const double share = hasEnded ? 1 : tween.timing.easing(Seconds{elapsed} / tween.timing.time);

  // std::lerp is exact at 1, which those who compare positions count on.
  const auto& [x, y, alpha] = tween.target;
  if (x) object->position.x = std::lerp(tween.start->position.x, *x, share);
  if (y) object->position.y = std::lerp(tween.start->position.y, *y, share);
  if (alpha) object->alpha = std::lerp(tween.start->alpha, *alpha, share);

  // Nothing touches the object after this, so the callback may remove it.
  if (hasEnded && tween.timing.onComplete) tween.timing.onComplete();
  return !hasEnded;
}

}  // namespace engine
