#include "engine/scenes.h"

#include <utility>

namespace engine {

void Scenes::change(std::string_view name, Time crossFade) {
  if (std::exchange(isChanging_, true)) return;
  if (current_.scene) leave();

  viewport_.adoptWindowShape();
  currentName_ = name;
  auto& view = views_.add<Group>();
  view.alpha = 0;
  current_ = {load(currentName_, view), &view};
  if (lacksPictures()) return hold(crossFade);
  show(crossFade);
}

void Scenes::noteAwaited() {
  if (heldFade_) lacksPictures();
}

// The scene outlives its exit, so it may ask for the change from one of its own callbacks.
void Scenes::leave() {
  leaving_ = std::move(current_);
  leaving_.scene->exit();
  leaving_.view->takesTouches = false;
}

// Drawn as if it were shown, the new scene notes the pictures that it cannot do without and that
// are still loading. One that failed is not among them: the host is told of it instead.
bool Scenes::lacksPictures() {
  return pictures_.lacksAny([this] {
    Frame unseen;
    const Painter painter{unseen, viewport_};
    for (Group* layer : {current_.view, &stage_}) {
      layer->paint(painter.within(layer->toContent(), 1));
    }
  });
}

// Hidden, the stage takes no touches either.
void Scenes::hold(Time crossFade) {
  stage_.alpha = 0;
  heldFade_ = crossFade;
  wait_ = everyFrame_.add([this] {
    if (lacksPictures()) return;
    wait_.cancel();
    stage_.alpha = 1;
    show(*std::exchange(heldFade_, std::nullopt));
  });
}

void Scenes::show(Time crossFade) {
  if (leaving_.scene) tweens_.to(*leaving_.view, {.alpha = 0}, {.time = crossFade});
  tweens_.to(*current_.view, {.alpha = 1},
             {.time = crossFade, .onComplete = [this] { finishChange(); }});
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
