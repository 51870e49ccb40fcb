// The display list: a tree of objects, each owned by its group and drawn over those before it.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "engine/painter.h"
#include "engine/touch.h"

namespace engine {

class DisplayObject;
class Group;

// Points at an object until the object is removed, and at nothing afterwards.
class Ref {
 public:
  Ref() = default;
  explicit Ref(const DisplayObject& object);

  DisplayObject* get() const { return object_ ? *object_ : nullptr; }

 private:
  std::shared_ptr<DisplayObject* const> object_;
};

class DisplayObject {
 public:
  DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;
  virtual ~DisplayObject() { *self_ = nullptr; }

  Point position;  // of its centre, or of a group's origin, in its parent
  Point scale{1, 1};
  double alpha = 1;      // at 0 it is neither drawn nor touched
  TouchHandler onTouch;  // without one, touches pass through

  Group* parent() const { return parent_; }
  Transform toParent() const { return {position, scale}; }
  Transform toContent() const;

  void toFront();
  void remove();  // destroys it at once, which its own callbacks may do

  // Both work in the object's own coordinates.
  virtual void paint(const Painter& painter) = 0;
  virtual DisplayObject* touchedAt(Point point) = 0;

 private:
  friend class Group;
  friend class Ref;

  Group* parent_ = nullptr;
  std::shared_ptr<DisplayObject*> self_ = std::make_shared<DisplayObject*>(this);
};

class Group : public DisplayObject {
 public:
  bool takesTouches = true;

  template <typename Object, typename... Arguments>
  Object& add(Arguments&&... arguments) {
    auto object = std::make_unique<Object>(std::forward<Arguments>(arguments)...);
    Object& added = *object;
    adopt(std::move(object));
    return added;
  }

  // Takes `object` out of the group that holds it and puts it on top of this one.
  void insert(DisplayObject& object);

  const std::vector<std::unique_ptr<DisplayObject>>& children() const { return children_; }

  void paint(const Painter& painter) override;
  DisplayObject* touchedAt(Point point) override;

 private:
  friend class DisplayObject;

  void adopt(std::unique_ptr<DisplayObject> object);
  std::unique_ptr<DisplayObject> release(const DisplayObject& child);

  std::vector<std::unique_ptr<DisplayObject>> children_;
};

class Rectangle : public DisplayObject {
 public:
  Rectangle(const Rect& area, Color color);

  Color color() const { return color_; }

  void paint(const Painter& painter) override;
  DisplayObject* touchedAt(Point point) override;

 private:
  Rect bounds_;
  Color color_;
};

}  // namespace engine
