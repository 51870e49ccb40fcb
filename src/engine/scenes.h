// Changes from one named scene to the next with a cross-fade of their views.
//
// The old scene exits, then the new one is made. The new one is shown only once it can be drawn
// whole: until then the old view stays as its exit left it, and the stage, where the new scene may
// have put objects of its own, is hidden. The cross-fade starts as it is shown; when the fade ends
// the old one is destroyed and the new one entered. Every visit gets a fresh scene.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display.h"
#include "engine/pictures.h"
#include "engine/timers.h"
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
  Scenes(Group& views, Group& stage, Tweens& tweens, FrameListeners& everyFrame, Viewport& viewport,
         Pictures& pictures)
      : views_{views},
        stage_{stage},
        tweens_{tweens},
        everyFrame_{everyFrame},
        viewport_{viewport},
        pictures_{pictures} {}

  // Makes the scene of that name, which fills the view it is given.
  std::function<std::unique_ptr<Scene>(std::string_view name, Group& view)> load;

  // Ignored while a change is under way.
  void change(std::string_view name, Time crossFade);

  // A scene waiting to be shown lacks what its first frame would show: it counts as awaited.
  void noteAwaited();

  const std::string& currentName() const { return currentName_; }
  bool isChanging() const { return isChanging_; }

 private:
  struct Visit {
    std::unique_ptr<Scene> scene;
    Group* view = nullptr;
  };

  void leave();
  bool lacksPictures();
  void hold(Time crossFade);
  void show(Time crossFade);
  void finishChange();

  Group& views_;
  Group& stage_;
  Tweens& tweens_;
  FrameListeners& everyFrame_;
  Viewport& viewport_;
  Pictures& pictures_;
  std::string currentName_;
  Visit current_;
  Visit leaving_;
  bool isChanging_ = false;
  std::optional<Time> heldFade_;  // the cross-fade of a scene that waits for its pictures
  Handle wait_;
};

}  // namespace engine
