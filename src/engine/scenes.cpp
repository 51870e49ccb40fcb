#include "engine/scenes.h"

#include <utility>

namespace engine {

void Scenes::change(std::string_view name, Time crossFade) {
  if (std::exchange(isChanging_, true)) return;
  if (current_.scene) leave(crossFade);

  viewport_.adoptWindowShape();
  currentName_ = name;
  auto& view = views_.add<Group>();
  view.alpha = 0;
  current_ = {load(currentName_, view), &view};
  tweens_.to(view, {.alpha = 1}, {.time = crossFade, .onComplete = [this] { finishChange(); }});
}

// The scene outlives its exit, so it may ask for the change from one of its own callbacks.
void Scenes::leave(Time crossFade) {
  leaving_ = std::move(current_);
  leaving_.scene->exit();
  leaving_.view->takesTouches = false;
  tweens_.to(*leaving_.view, {.alpha = 0}, {.time = crossFade});
}

void Scenes::finishChange() {
  if (leaving_.scene) {
    leaving_.scene.reset();
    leaving_.view->remove();
  }
  isChanging_ = false;
  current_.scene->enter();
}

}  // namespace engine
