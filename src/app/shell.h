// All that outlives a scene. Start-up makes one, and every scene is handed it.
#pragma once

#include <string_view>
#include <vector>

#include "app/publicidad.h"
#include "app/rotation.h"
#include "app/vocabulary.h"

namespace brivano {

inline constexpr std::string_view menuScene = "scene1";
inline constexpr Time fadeOnward = 400ms;
inline constexpr Time fadeBack = 200ms;

struct Situacion {
  static constexpr int puntosPerLesson = 1000;

  int puntos = 0;
};

struct Shell {
  explicit Shell(Engine& engine) : engine{engine} {}

  void cancelatimer() { tiempo.cancelAll(); }
  void cancelatransition() { transicion.cancelAll(); }

  Engine& engine;
  Publicidad publicidad{engine};
  Situacion situacion;
  Rotation rotation;
  std::vector<engine::Picture> boardPictures;  // what every lesson shows, read once for the run

  Sound sletras = engine.audio.load("sonidoprograma/bubbles.caf");
  Sound sboton = engine.audio.load("sonidoprograma/boton.caf");
  Sound serror = engine.audio.load("sonidoprograma/error.caf");

  // The timers and the tweens of the current lesson.
  engine::Registry tiempo;
  engine::Registry transicion;
};

}  // namespace brivano
