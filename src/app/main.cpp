/*
 * Hooks the app to an engine: a score check on every frame and a loader that makes a scene from
 * its name. Each Lesson adds points to the shared Shell as it is built, and the frame check reads
 * them there. A separate function picks the picture files for a screen.
 */
#include "app/main.h"

#include <algorithm>

#include "app/config.h"
#include "app/lessons/board.h"
#include "app/lessons/lesson.h"
#include "app/menu/scene1.h"

namespace brivano {

App::App(Engine& engine) : shell_{engine} {
  engine.everyFrame.add([this] { puntuacion(); });
  engine.scenes.load = [this](std::string_view name, Group& view) { return loadScene(name, view); };
  // The loader has to be in place before this first change asks for a scene.
  engine.scenes.change(menuScene, fadeOnward);
}

std::unique_ptr<engine::Scene> App::loadScene(std::string_view name, Group& view) {
  if (const auto lesson = findLesson(name)) return std::make_unique<Lesson>(shell_, *lesson);
  return std::make_unique<Menu>(shell_, view);
}

// The score is only there to pace the full-screen advertisement: every sixth lesson.
void App::puntuacion() {
  constexpr int halfRound = 6000;
  constexpr int fullRound = 12000;
  int& puntos = shell_.situacion.puntos;
  // At 1000 points a lesson the score reaches 6000 with the sixth and stays there for many frames;
  // the 30-second arming in Publicidad holds back the repeats.
  if (puntos == halfRound || puntos == fullRound) shell_.publicidad.PantallaCompleta();
  if (puntos == fullRound) puntos = 0;
}

std::string_view densestPictures(engine::Size screen) {
  std::size_t densest = 0;
  for (const engine::Size window : {screen, engine::Size{screen.height, screen.width}}) {
    const engine::Viewport viewport{config::display, window};
    const double enlarged = std::max(mostEnlarged(viewport.visibleArea().size()), 1.0);
    densest =
        std::max(densest, engine::alternateFor(config::alternates, viewport.density() * enlarged));
  }
  return densest == 0 ? std::string_view{} : config::alternates.at(densest - 1).suffix;
}

}  // namespace brivano
