// The blank level's help: a tile let go at the height of the slots glides to just below a slot of
// its letter. The slots' hint states keep twin letters apart; they never hinder a landing.
#pragma once

#include <span>

#include "app/lessons/layout.h"
#include "app/lessons/pieces.h"
#include "app/shell.h"

namespace brivano {

class Hints {
 public:
  Hints(Shell& shell, const Layout& layout, std::span<Slot> slots)
      : shell_{shell}, layout_{layout}, slots_{slots} {}

  void onPress(const Tile& tile);
  void onMove(const Tile& tile);
  void onRelease(const Tile& tile, Point touch);

 private:
  Slot* freeSlotFor(const Tile& tile) const;

  Shell& shell_;
  const Layout& layout_;
  std::span<Slot> slots_;
};

}  // namespace brivano
