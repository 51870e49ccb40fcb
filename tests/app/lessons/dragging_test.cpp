/*
 * Drives lessons with a simulated finger and checks where tiles may go, when they land and what
 * ends their own movement. A tile lands during a move, as soon as it enters the box of a slot that
 * accepts it, so many tests move through several slots before they release. Slots and tiles are
 * numbered from 1, and the positions are in content coordinates.
 */
#include "support/matchers.h"
#include "support/player.h"

namespace support {
namespace {

TEST(Dragging, WaitsForTheTilesToSettle) {
  Player child{"scene4"};
  // Four letters unlock 3.4 s after the lesson is entered, so at 3 s tile 1 is in place but cannot
  // be dragged yet.
  child.wait(3s);
  const Point settled = child.tile(1).position;
  child.drag(child.tile(1), child.slot(1).position);
  EXPECT_EQ(child.tile(1).position, settled);
  EXPECT_FALSE(child.isFilled(1));
}

TEST(Dragging, KeepsTheTileUnderTheFingerAndInsideTheContentArea) {
  Player child{"scene4", {.window = screen::tall}};
  child.waitForTiles();
  child.press({10, 400});
  child.move(child.tile(1).position);
  child.move({100, 350});
  EXPECT_THAT(child.tile(1), IsAt(100, 350)) << "a finger that slides onto a tile picks it up";
  child.move({300, -30});
  // The tile's centre stays 25 inside the 320 x 480 content area: x is held to 25..295 and y to
  // 25..455.
  EXPECT_THAT(child.tile(1), IsAt(295, 25));
  child.move({5, 500});
  child.release({5, 500});
  EXPECT_THAT(child.tile(1), IsAt(25, 455));
  child.drop(child.tile(1), child.slot(1).position);
  EXPECT_TRUE(child.isFilled(1)) << "the banner kept the tile";
}

TEST(Dragging, AnOutlineLessonTakesAnyOrderAndEitherTwin) {
  Player child{"scene10"};  // vaca
  child.waitForTiles();
  child.drop(child.tile(2), child.slot(4).position);
  // Slot 4 already holds the other "a", so tile 4 passes over it, then over the "c" of slot 3, and
  // lands in slot 2.
  child.drag(child.tile(4), child.slot(4).position);
  child.move(child.slot(3).position);
  EXPECT_FALSE(child.isFilled(3));
  child.move(child.slot(2).position);
  child.release({});
  EXPECT_THAT(child.tile(2), IsAt(227, 140));
  EXPECT_THAT(child.tile(4), IsAt(121, 140));
  EXPECT_EQ(child.timesHeard("sonidoletras/a.wav"), 2);

  child.drop(child.tile(2), {200, 400});
  EXPECT_THAT(child.tile(2), IsAt(227, 140)) << "a landing is final";
}

TEST(Dragging, ABlankLessonFillsOnlyFromTheLeft) {
  Player child{"scene111"};  // coche
  child.waitForTiles();
  // Tile 3 is a "c" too, but slot 3 stays shut while slots 1 and 2 are open. The same tile then
  // fills slot 1.
  child.drag(child.tile(3), child.slot(3).position);
  EXPECT_FALSE(child.isFilled(3));
  child.move(child.slot(1).position);
  child.release({});
  EXPECT_TRUE(child.isFilled(1));
  child.drag(child.tile(1), child.slot(2).position);
  child.move(child.slot(3).position);
  EXPECT_FALSE(child.isFilled(2) || child.isFilled(3));
}

TEST(Dragging, AMoveIntoTwoOverlappingBoxesFillsOnlyTheLeftOne) {
  for (const std::string_view scene : {"scene7", "scene77"}) {  // caballo
    Player child{scene};
    child.waitForTiles();
    while (!child.isFilled(4)) child.fillNextSlot();
    // Both boxes reach 20 to either side. In scene7 the slots stand at 177.5 and 210, so x 195 is
    // 17.5 from one and 15 from the other: the left slot wins although the right one is nearer.
    child.drop(child.tile(6), {195, 130});
    EXPECT_EQ(child.firstOpenSlot(), 6);
    child.drop(child.tile(5), {195, 130});
    EXPECT_EQ(child.firstOpenSlot(), 7);
  }
}

TEST(Dragging, SomeShapesLetOneTouchGoOnToAnotherTile) {
  const std::pair<std::string_view, bool> shapes[] = {
      {"scene3", false}, {"scene43", false}, {"scene4", false},  {"scene5", true},
      {"scene6", true},  {"scene7", true},   {"scene33", false}, {"scene44", false},
      {"scene55", true}, {"scene66", false}, {"scene77", false},
  };
  for (const auto& [scene, goesOn] : shapes) {
    Player child{scene};
    child.waitForTiles();
    // The finger is not lifted after the landing; the moves that follow try to pick up tile 2 with
    // the same touch.
    child.drag(child.tile(1), child.slot(1).position);
    child.move(child.tile(2).position);
    child.move(child.slot(2).position);
    EXPECT_EQ(child.isFilled(2), goesOn) << scene;
  }
}

TEST(Dragging, ALandedTileStaysOnASlotOutsideTheClampRange) {
  Machine veryWide{.window = {640, 480}};
  veryWide.display.widestAspect = 2;
  Player child{"scene44", veryWide};
  child.waitForTiles();
  child.drop(child.tile(1), child.slot(1).position);
  // Slot 1 lies at x -28 in this window, beyond the 25 at which a dragged tile is stopped. Landing
  // sets the slot's own position, without that limit.
  EXPECT_THAT(child.tile(1), IsAt(-28, 140));
}

TEST(Dragging, EndsAHintGlide) {
  Player child{"scene44"};
  child.waitForTiles();
  // A release here starts a glide to the parking place at y 195. The tile is caught 50 ms into it,
  // and a glide still running would pull it out of its slot during the last second.
  child.drop(child.tile(1), {290, 140});
  child.wait(50ms);
  child.drop(child.tile(1), child.slot(1).position);
  child.wait(1s);
  EXPECT_THAT(child.tile(1), IsAt(68, 140));
}

TEST(Dragging, EndsASpringAfterAnEarlyUnlock) {
  Player child{"scene4"};
  child.wait(2490ms);
  child.tile(4).position.x = 100;  // the chance that unlocks as the first spring ends
  child.wait(10ms);
  ASSERT_TRUE(child.shows(id::home));
  child.spellWord();
  child.wait(140ms);
  EXPECT_THAT(child.tile(4), IsAt(227, 140));
  child.wait(1s);
  EXPECT_FALSE(child.shows(id::home));
}

}  // namespace
}  // namespace support
