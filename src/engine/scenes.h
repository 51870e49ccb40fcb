// Changes from one named scene to the next with a cross-fade of their views.
//
// The old scene exits, then the new one is made; when the fade ends the old one is destroyed and
// the new one entered. Every visit gets a fresh scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display.h"
#include "engine/tweens.h"
#include "engine/viewport.h"

namespace engine {

class Scene : public Interface {
 public:
  virtual void enter() {}
  virtual void exit() {}
};

class Scenes {
 public:
  Scenes(Group& views, Tweens& tweens, Viewport& viewport)
      : views_{views}, tweens_{tweens}, viewport_{viewport} {}

  // Makes the scene of that name, which fills the view it is given.
  std::function<std::unique_ptr<Scene>(std::string_view name, Group& view)> load;

  // Ignored while a change is under way.
  void change(std::string_view name, Time crossFade);

  const std::string& currentName() const { return currentName_; }
  bool isChanging() const { return isChanging_; }

 private:
  struct Visit {
    std::unique_ptr<Scene> scene;
    Group* view = nullptr;
  };

  void leave(Time crossFade);
  void finishChange();

  Group& views_;
  Tweens& tweens_;
  Viewport& viewport_;
  std::string currentName_;
  Visit current_;
  Visit leaving_;
  bool isChanging_ = false;
};

}  // namespace engine
