/*
 * Checks the hints of a blank lesson: a tile released in the drop band sounds an error and glides
 * to a parking place under the leftmost slot that takes its letter and is neither filled nor
 * reserved. The reservation is what keeps twins apart, and these tests follow when it is made and
 * given back. The fixture waits for the unlock and spreads the tiles out, and askFor() then
 * performs one whole hint.
 */
#include "support/matchers.h"
#include "support/player.h"

namespace support {
namespace {

constexpr Point inBand{290, 135};

// perro: tiles 3 and 4 are twins, and their slots stand at x 146.5 and 192.67.
struct Hints : testing::Test {
  Hints() {
    child.waitForTiles();
    // The tiles stand at x 40, 100, 160, 220 and 280, so that a touch meets one tile and the band
    // is empty.
    for (int i = 1; i <= 5; ++i) child.tile(i).position = {60.0 * i - 20, 380};  // out of the way
  }

  engine::Image& askFor(int number) {
    child.drop(child.tile(number), inBand);
    // Long enough for the glide to end, so the position returned is the parking place.
    child.wait(250ms);
    return child.tile(number);
  }

  Player child{"scene55"};
};

TEST_F(Hints, ParkTwinLettersUnderDifferentSlots) {
  // Tile 4 asks first and gets slot 3, the leftmost for an "r"; tile 3 is left with slot 4.
  // Spelling the word still works with the two exchanged.
  EXPECT_THAT(askFor(4), IsAt(146.5, 180));
  EXPECT_THAT(askFor(3), IsAt(192.67, 180));
  EXPECT_EQ(child.timesHeard(errorSound), 2);
  child.spellWord();
  child.waitForWord();
}

TEST_F(Hints, ComeOnlyForAReleaseInsideTheBand) {
  // y 155 is exactly 20 below the band's middle, an edge that does not count as inside. The
  // cancelled touch leaves the tile in the band without a hint.
  child.drop(child.tile(2), {290, 155});
  child.drag(child.tile(2), inBand);
  child.touch(Phase::Cancel, inBand);
  child.wait(250ms);
  EXPECT_THAT(child.tile(2), IsAt(290, 135));
  EXPECT_EQ(child.timesHeard(errorSound), 0);
}

TEST_F(Hints, PassOverFilledSlots) {
  while (!child.isFilled(3)) child.fillNextSlot();
  EXPECT_THAT(askFor(4), IsAt(192.67, 180));
}

TEST_F(Hints, GiveASlotAgainOnceItsParkedTileIsPickedUp) {
  askFor(2);
  // There is one slot for "e", so a reservation left over from the first hint would leave none to
  // give.
  EXPECT_THAT(askFor(2), IsAt(100.33, 180));
  EXPECT_EQ(child.timesHeard(errorSound), 2);
}

TEST_F(Hints, ATileCaughtInMidGlideGivesItsSlotBack) {
  child.drop(child.tile(2), inBand);
  child.wait(100ms);
  EXPECT_THAT(askFor(2), IsAt(100.33, 180));
  EXPECT_EQ(child.timesHeard(errorSound), 2);
}

// The tap lifts the reservation, though the tile never moves; the next move of any tile frees it.
TEST_F(Hints, ATileTappedInMidGlideGivesItsSlotToItsTwinOnceAnotherTileMoves) {
  child.drop(child.tile(4), inBand);
  child.wait(100ms);
  child.tap(child.tile(4).position);
  child.wait(250ms);
  child.drop(child.tile(1), {40, 380});
  // Taken here so that the check below counts the sound of tile 3's own hint alone.
  const int errors = child.timesHeard(errorSound);
  EXPECT_THAT(askFor(3), IsAt(146.5, 180));
  EXPECT_EQ(child.timesHeard(errorSound), errors + 1);
}

TEST_F(Hints, ATileThatAFingerSlidesOntoGivesItsSlotBack) {
  askFor(4);
  child.press({160, 300});  // on nothing
  child.move(child.tile(4).position);
  child.move(inBand);
  child.release(inBand);
  child.wait(250ms);
  EXPECT_THAT(child.tile(4), IsAt(146.5, 180));
  EXPECT_THAT(askFor(3), IsAt(192.67, 180));
  EXPECT_EQ(child.timesHeard(errorSound), 3);
}

TEST_F(Hints, ATappedTileKeepsItsSlotUntilAnyTileMoves) {
  child.drag(child.tile(4), inBand);
  child.touch(Phase::Cancel, inBand);
  // Tile 3 reserves slot 3. The tap on it does not free that slot yet, so the tap on tile 4 brings
  // slot 4; the drag in askFor(4) is a move, and slot 3 is open again.
  child.drop(child.tile(3), {40, 135});
  child.wait(250ms);
  child.tap(child.tile(3).position);
  child.tap(child.tile(4).position);
  child.wait(250ms);
  EXPECT_THAT(child.tile(4), IsAt(192.67, 180));
  EXPECT_THAT(askFor(4), IsAt(146.5, 180));
}

TEST(HintsDuringTheFlyIn, SoundAndReserveButDoNotHoldUpTheUnlock) {
  Player child{"scene55"};
  const engine::Image& last = child.tile(5);
  child.wait(3900ms);
  child.tile(5).position = inBand;
  child.tap(inBand);
  EXPECT_EQ(child.timesHeard(errorSound), 1);
  // Five letters unlock at 4 s, which is 100 ms after the 3.9 s already waited: the glide adds
  // nothing.
  EXPECT_EQ(child.waitForTiles(), 100ms);
  child.wait(150ms);
  EXPECT_THAT(last, IsAt(238.83, 180));
}

TEST(HintsDuringTheFlyIn, LeaveNoSlotReservedForATileThatItsSpringCarriesOff) {
  Player child{"scene55"};
  child.wait(1000ms);
  child.tile(1).position = inBand;
  child.tap(inBand);
  child.waitForTiles();
  // The spring has taken the tile elsewhere, so slot 1 must be free for the second hint.
  EXPECT_THAT(child.tile(1), Not(IsAt(54.17, 180)));
  child.drop(child.tile(1), inBand);
  child.wait(250ms);
  EXPECT_THAT(child.tile(1), IsAt(54.17, 180));
  EXPECT_EQ(child.timesHeard(errorSound), 2);
}

}  // namespace
}  // namespace support
