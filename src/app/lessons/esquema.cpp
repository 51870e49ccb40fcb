/*
 * Turns a word and a level into the file names that a board loads, one entry per letter in
 * spelling order.
 */
#include "app/lessons/esquema.h"

namespace brivano {

Esquema::Esquema(const LessonId& lesson) {
  const std::string word{lesson.pair.word};
  const bool isOutline = lesson.level == Level::Outline;
  for (const char marca : word) {
    const std::string letter{marca};
    // At the blank level all slots share one file: an o gets letrasff/_g.png and the tile
    // letrasvv/o.png.
    letters.push_back({.marca = marca,
                       .fijas = isOutline ? "letrasf/_" + letter + ".png" : "letrasff/_g.png",
                       .variables = (isOutline ? "letrasv/" : "letrasvv/") + letter + ".png",
                       .sonido = "sonidoletras/" + letter + ".wav"});
  }
  imagen = "imagenes/" + word + ".jpg";
  sonido = "nombres/" + word + "1.wav";
  sonidono = "sonidobichos/" + word + ".wav";
}

}  // namespace brivano
