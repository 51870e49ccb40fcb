#include "app/main.h"

#include "app/lessons/lesson.h"
#include "app/menu/scene1.h"

namespace brivano {

App::App(Engine& engine) : shell_{engine} {
  engine.everyFrame.add([this] { puntuacion(); });
  engine.scenes.load = [this](std::string_view name, Group& view) { return loadScene(name, view); };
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
  if (puntos == halfRound || puntos == fullRound) shell_.publicidad.PantallaCompleta();
  if (puntos == fullRound) puntos = 0;
}

}  // namespace brivano
