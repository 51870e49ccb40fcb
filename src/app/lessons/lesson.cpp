#include "app/lessons/lesson.h"

#include <utility>

#include "app/lessons/fly_in.h"

namespace brivano {

Lesson::Lesson(Shell& shell, const LessonId& id)
    : shell_{shell},
      drawn_{shell.rotation.draw(shell.engine.random)},
      layout_{id, shell.engine.viewport.visibleArea()},
      board_{shell.engine, Esquema{id}, layout_},
      dragging_{shell, layout_, id.level, board_},
      ending_{shell, board_} {
  shell_.situacion.puntos += Situacion::puntosPerLesson;

  // Right after a refill of the rotation a lesson can draw itself. The menu takes its place.
  wireButtons(drawn_ == id.pair ? menuScene : sceneOf(drawn_, id.level));
}

// The word's picture is read once the tiles have landed, not with the board: it would hold up the
// lesson's first frame, or a frame of their flight. Every tile has yet to be placed, and then to
// fly away, before it is shown, which leaves a host that decodes in the background time to finish.
// A host on a slow network is told of it now, so that the file is at hand by then.
void Lesson::enter() {
  board_.picture.expect();
  board_.tileGroup.toFront();
  shell_.publicidad.Anuncio();
  flyIn(shell_, board_.tiles, board_.pictureSound, [this] {
    dragging_.unlock();
    board_.noteAndHome.show();
    board_.picture.load();
  });
  dragging_.start();
  completionCheck_ = shell_.engine.everyFrame.add([this] { ending_.checkCompletion(); });
}

void Lesson::exit() {
  // The home button's release may never come: the child can hold on, or slide off.
  shell_.publicidad.hideBanner();
  board_.remove();
  completionCheck_.cancel();
  shell_.cancelatimer();
  shell_.cancelatransition();
  shell_.engine.audio.stopAll();
  shell_.rotation.consume(drawn_);
}

void Lesson::wireButtons(std::string_view nextScene) {
  const auto& [note, home] = board_.noteAndHome;
  const auto& [menu, forward] = board_.menuAndForward;
  note.onRelease = [this] { shell_.engine.audio.play(board_.pictureSound); };
  home.onPress = [this] { leaveFor(menuScene, fadeBack); };
  home.onRelease = [this] { shell_.publicidad.hideBanner(); };
  menu.onRelease = [this] { leaveFor(menuScene, fadeBack); };
  forward.onRelease = [this, nextScene] { leaveFor(nextScene, fadeOnward); };
}

// Only the first press counts, and the click is heard out before the exit silences everything.
void Lesson::leaveFor(std::string_view scene, Time crossFade) {
  if (std::exchange(isLeaving_, true)) return;
  shell_.engine.audio.play(
      shell_.sboton, [this, scene, crossFade] { shell_.engine.scenes.change(scene, crossFade); });
}

}  // namespace brivano
