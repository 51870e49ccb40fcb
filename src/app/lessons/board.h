// Everything that a lesson shows and plays, built and stacked but not yet moving.
#pragma once

#include <vector>

#include "app/lessons/esquema.h"
#include "app/lessons/layout.h"
#include "app/lessons/pieces.h"

namespace brivano {

// Two buttons that come and go together.
struct ButtonPair {
  Button& left;
  Button& right;

  void show() const { left.alpha = right.alpha = 1; }
  void hide() const { left.alpha = right.alpha = 0; }
};

struct Board {
  Board(Engine& engine, const Esquema& esquema, const Layout& layout);

  // The board is on the stage, where no change of scene takes it away.
  void remove();

  Group& group;

  // From bottom to top. The first two wait beneath the backdrop until their moment comes.
  Group& tileGroup;
  Group& endingRow;
  engine::Rectangle& backdrop;
  Image& background;
  ButtonPair noteAndHome;
  Image& picture;  // hidden until the word is spelt, and read only once the tiles have landed
  ButtonPair menuAndForward;
  Group& slotRow;

  // Beside `group` on the stage, so that a dragged tile can rise above the banner too.
  Group& dragGroup;

  Sound pictureSound;
  Sound wordSound;
  std::vector<Slot> slots;
  std::vector<Tile> tiles;
};

// How many times its size a board draws its most enlarged picture, the background that covers a
// screen of this visible area. No other picture of the app is drawn larger.
double mostEnlarged(Size visibleArea);

// What every board shows, for the shell to keep loaded from one lesson to the next.
std::vector<engine::Picture> loadWhatEveryBoardShows(Engine& engine);

}  // namespace brivano
