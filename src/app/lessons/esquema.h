// The lesson record: the letters of a word and the names of its files.
#pragma once

#include <string>
#include <vector>

#include "app/lessons/catalogue.h"

namespace brivano {

struct LetterEntry {
  char marca = 0;         // the letter itself
  std::string fijas;      // the slot's image
  std::string variables;  // the tile's image, also used in the ending row
  std::string sonido;     // the letter, spoken
};

struct Esquema {
  explicit Esquema(const LessonId& lesson);

  std::vector<LetterEntry> letters;
  std::string imagen;    // the word's picture
  std::string sonido;    // the word, spoken
  std::string sonidono;  // the sound of the pictured thing
};

}  // namespace brivano
