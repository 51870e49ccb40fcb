// The order of the lessons: random, but no word twice until all have had their turn.
// Every scene draws a pair when it loads and consumes that pair when it exits.
#pragma once

#include <vector>

#include "app/lessons/catalogue.h"
#include "engine/random.h"

namespace brivano {

class Rotation {
 public:
  Rotation() { mantieneTabla(); }

  LessonPair draw(engine::Random& random) const;
  void consume(const LessonPair& drawn);

  const std::vector<LessonPair>& tablilla() const { return tablilla_; }

 private:
  void mantieneTabla();

  std::vector<LessonPair> tablilla_;  // never empty
};

}  // namespace brivano
