// An image that can be pressed, with an optional pressed image and label.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/image.h"
#include "engine/tasks.h"

namespace engine {

struct ButtonLook {
  std::string id{};
  std::string normal{};
  std::string pressed{};
  Size size{};
  std::optional<Text> label{};
};

class Button : public Image {
 public:
  Button(Pictures& pictures, const ButtonLook& look, Point centre);

  Callback onPress;
  Callback onRelease;  // only if the finger that pressed it ends on or near it

  const std::string& id() const { return id_; }

  void paint(const Painter& painter) override;

 private:
  std::shared_ptr<const Texture> texture() override;
  Grip handle(const Touch& touch);
  bool isNear(Point point) const;

  std::string id_;
  std::optional<Picture> pressedPicture_;
  std::optional<Text> label_;
  bool isDown_ = false;
};

}  // namespace engine
