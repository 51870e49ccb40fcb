/*
 * Draws a picture that can be pressed and turns touches into callbacks. The constructor routes the
 * image's touches to handle, which sets isDown_, and texture reads that flag to choose the
 * picture. onPress runs as a finger lands; onRelease runs only when the touch that the button
 * holds ends on or near it.
 */
#include "engine/button.h"

namespace engine {
namespace {

// Small fingers roll as they lift.
constexpr double releaseSlack = 20;

// Runs a copy, because the callback may remove the button that stores it.
void notify(const Callback& stored) {
  if (const Callback callback = stored) callback();
}

}  // namespace

Button::Button(Pictures& pictures, const ButtonLook& look, Point centre)
    : Image{pictures, look.normal, look.size}, id_{look.id}, label_{look.label} {
  if (!look.pressed.empty()) pressedPicture_ = pictures.load(look.pressed);
  position = centre;
  onTouch = [this](const Touch& touch) { return handle(touch); };
}

void Button::paint(const Painter& painter) {
  Image::paint(painter);
  if (label_) painter.write(bounds(), *label_);
}

std::shared_ptr<const Texture> Button::texture() {
  const auto pressed = isDown_ && pressedPicture_ ? pressedPicture_->texture() : nullptr;
  return pressed ? pressed : Image::texture();
}

Grip Button::handle(const Touch& touch) {
  if (touch.phase == Phase::Press) {
    isDown_ = true;
    notify(onPress);
    return Grip::Hold;
  }
  if (!touch.isFocus) return Grip::LetGo;  // a finger sliding by

  // Alpha counts too: a button that was hidden during the touch no longer fires on release.
  const bool isOnIt = alpha > 0 && isNear(touch.point);
  // Sliding off brings the normal picture back, and sliding on again shows the pressed one without
  // another onPress.
  isDown_ = isOnIt && touch.phase == Phase::Move;
  if (isOnIt && touch.phase == Phase::Release) notify(onRelease);
  return Grip::Hold;
}

bool Button::isNear(Point point) const {
  return toContent().apply(bounds()).grownBy(releaseSlack).contains(point);
}

}  // namespace engine
