#include "app/menu/scene1.h"

#include "app/config.h"
#include "app/lessons/board.h"

namespace brivano {

Menu::Menu(Shell& shell, Group& view)
    : shell_{shell},
      drawn_{shell.rotation.draw(shell.engine.random)},
      levels_{view.add<Group>()},
      sharePanel_{shell, view} {
  addLevels();
}

// By now the menu is on the screen, and no lesson can have opened yet.
void Menu::enter() {
  if (shell_.boardPictures.empty()) shell_.boardPictures = loadWhatEveryBoardShows(shell_.engine);
}

void Menu::exit() {
  sharePanel_.closeWebView();
  levels_.remove();
  shell_.rotation.consume(drawn_);
}

void Menu::addLevels() {
  engine::Pictures& pictures = shell_.engine.pictures;
  levels_.add<Image>(pictures, "imagenes/programa/fmain.jpg", Size{420, 610}).position =
      config::content.centre();
  shell_.engine.background = config::sky;  // the picture's sky, which runs on past its edges

  // The buttons move apart by half of whatever room the screen adds.
  const Rect& screen = shell_.engine.viewport.visibleArea();
  const Point spread{-screen.left / 2, -screen.top / 2};
  addLevelButton(Level::Outline,
                 {.id = "botoncillo",
                  .normal = "imagenes/programa/guarderia2.png",
                  .pressed = "imagenes/programa/guarderia22.png",
                  .size = {200, 92}},
                 {220 + spread.x, 85 - spread.y});
  addLevelButton(Level::Blank,
                 {.id = "botoncillo1",
                  .normal = "imagenes/programa/ninos2.png",
                  .pressed = "imagenes/programa/ninos22.png",
                  .size = {200, 150}},
                 {100 - spread.x, 370 + spread.y});

  // Keeps a near miss of a share button from opening a lesson.
  auto& blocker = levels_.add<Image>(pictures, "imagenes/programa/transparente.png");
  blocker.position = {100 - spread.x, 479 + spread.y};
  blocker.onTouch = engine::swallowTouch;
}

void Menu::addLevelButton(Level level, const ButtonLook& look, Point centre) {
  levels_.add<Button>(shell_.engine.pictures, look, centre).onRelease = [this, level] {
    shell_.engine.audio.play(shell_.sboton);
    shell_.engine.scenes.change(sceneOf(drawn_, level), fadeOnward);
  };
}

}  // namespace brivano
