/*
 * Keeps the display tree, in which the order of children_ is the drawing order and, read
 * backwards, the order in which touches are offered. Moving and removing go through the parent's
 * release(), so an object needs a parent first. Transforms are applied on the way down when
 * painting and undone when looking for a touch.
 */
#include "engine/display.h"

#include <algorithm>

namespace engine {

Ref::Ref(const DisplayObject& object) : object_{object.self_} {}

Transform DisplayObject::toContent() const {
  return parent_ ? parent_->toContent().apply(toParent()) : toParent();
}

void DisplayObject::toFront() { parent_->insert(*this); }

void DisplayObject::remove() { parent_->release(*this); }

// Works within one group too, because release comes before adopt: with children A, B, C, inserting
// A leaves B, C, A.
void Group::insert(DisplayObject& object) { adopt(object.parent_->release(object)); }

void Group::paint(const Painter& painter) {
  for (const auto& child : children_) {
    if (child->alpha > 0) child->paint(painter.within(child->toParent(), child->alpha));
  }
}

DisplayObject* Group::touchedAt(Point point) {
  if (!takesTouches) return nullptr;
  for (std::size_t above = children_.size(); above > 0; --above) {
    DisplayObject& child = *children_[above - 1];
    if (child.alpha <= 0) continue;
    if (DisplayObject* touched = child.touchedAt(child.toParent().undo(point))) return touched;
  }
  return nullptr;
}

void Group::adopt(std::unique_ptr<DisplayObject> object) {
  object->parent_ = this;
  children_.push_back(std::move(object));
}

// Expects child to be in children_. Ownership passes to the caller, so remove(), which drops the
// result, destroys the object.
std::unique_ptr<DisplayObject> Group::release(const DisplayObject& child) {
  const auto place = std::find_if(children_.begin(), children_.end(),
                                  [&](const auto& candidate) { return candidate.get() == &child; });
  auto released = std::move(*place);
  children_.erase(place);
  return released;
}

Rectangle::Rectangle(const Rect& area, Color color)
    : bounds_{Rect::around({}, area.size())}, color_{color} {
  position = area.centre();
}

void Rectangle::paint(const Painter& painter) { painter.fill(bounds_, color_); }

DisplayObject* Rectangle::touchedAt(Point point) {
  return onTouch && bounds_.contains(point) ? this : nullptr;
}

}  // namespace engine
