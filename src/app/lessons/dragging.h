// The play of a lesson: tiles follow the finger, and land the moment it brings one to its slot.
#pragma once

#include <optional>

#include "app/lessons/board.h"
#include "app/lessons/hints.h"
#include "app/shell.h"

namespace brivano {

class Dragging {
 public:
  Dragging(Shell& shell, const Layout& layout, Level level, Board& board);

  // The tiles take touches from the start, but stay put until they are unlocked.
  void start();
  void unlock() { isLocked_ = false; }

 private:
  engine::Grip handle(const Tile& tile, const engine::Touch& touch);
  engine::Grip press(const Tile& tile);
  engine::Grip move(const Tile& tile, Point touch);
  Slot* slotThatTakes(const Tile& tile, Point touch) const;
  void land(const Tile& tile, Slot& slot);

  Engine& engine_;
  const Layout& layout_;
  Level level_;
  Board& board_;
  std::optional<Hints> hints_;
  bool isLocked_ = true;
};

}  // namespace brivano
