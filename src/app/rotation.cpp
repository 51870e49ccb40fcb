/*
 * Draws at random from the words still to come without removing them; consume takes one out and
 * refills an emptied list at once, so that draw always finds a pair.
 */
#include "app/rotation.h"

namespace brivano {

LessonPair Rotation::draw(engine::Random& random) const { return random.oneOf(tablilla_); }

void Rotation::consume(const LessonPair& drawn) {
  std::erase(tablilla_, drawn);
  mantieneTabla();
}

void Rotation::mantieneTabla() {
  if (tablilla_.empty()) tablilla_.assign(tablet.begin(), tablet.end());
}

}  // namespace brivano
