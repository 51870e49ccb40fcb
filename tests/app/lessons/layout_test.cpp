/*
 * Compares the lessons' geometry with a table of measured numbers, one row for each shape, on
 * windows of the content's own shape, a taller one and a wider one. The same table drives the
 * tests of placing, landing and parking, so a new shape is covered by adding a row. The buttons,
 * which follow the edges of the screen, are checked apart from it.
 */
#include "support/matchers.h"
#include "support/player.h"

namespace support {
namespace {

// What is expected of one shape, given by the length of the word and the kind of lesson. The
// vectors hold one x for each letter, from the left.
struct Geometry {
  std::string_view scene;
  std::vector<double> slotX;      // with no margins at the sides
  std::vector<double> wideSlotX;  // on 3:4
  // The row of letters at the end is centred on x 160: for four letters 82 and 238 lie 78 to
  // either side. The slots are not; theirs centre on 147.5.
  std::vector<double> endingX;
  // A tall window raises the row by 26.4, as from 140 to 113.6. The middle of the landing band
  // lies 4.4 below the raised row, at 118.
  double rowY, tallRowY, tallBandY;
  Size drawn;
  // Where a hint parks a tile. 0 marks an outline lesson, which parks none.
  double parkY = 0;
};

// clang-format off
const std::vector<Geometry> geometries{
    {"scene3", {92.5, 155, 217.5}, {82.5, 155, 227.5}, {92.5, 160, 227.5},
     140, 113.6, 118, {60, 60}},
    {"scene43", {97.5, 155, 212.5}, {87.5, 155, 222.5}, {92.5, 160, 227.5},
     140, 113.6, 118, {60, 60}},
    {"scene4", {68, 121, 174, 227}, {56, 117, 178, 239}, {82, 134, 186, 238},
     140, 113.6, 118, {60, 60}},
    {"scene19", {55, 100, 145, 190, 235}, {41.67, 93.33, 145, 196.67, 248.33},
     {60, 110, 160, 210, 260}, 135, 108.6, 113, {54, 54}},
    {"scene12", {48.29, 86.57, 124.86, 163.14, 201.43, 239.71}, {34, 78, 122, 166, 210, 254},
     {46.43, 91.86, 137.29, 182.71, 228.14, 273.57}, 130, 103.6, 108, {48, 48}},
    {"scene7", {47.5, 80, 112.5, 145, 177.5, 210, 242.5}, {32.5, 70, 107.5, 145, 182.5, 220, 257.5},
     {41.5, 81, 120.5, 160, 199.5, 239, 278.5}, 130, 103.6, 108, {39, 39}},
    {"scene433", {105, 160, 215}, {95, 160, 225}, {92.5, 160, 227.5},
     140, 113.6, 118, {60, 48}, 195},
    {"scene44", {68, 121, 174, 227}, {56, 117, 178, 239}, {82, 134, 186, 238},
     140, 113.6, 118, {60, 48}, 195},
    {"scene199", {54.17, 100.33, 146.5, 192.67, 238.83}, {40.83, 93.67, 146.5, 199.33, 252.17},
     {60, 110, 160, 210, 260}, 135, 108.6, 113, {60, 48}, 180},
    {"scene122", {48.571, 87.143, 125.714, 164.286, 202.857, 241.429},
     {34.286, 78.571, 122.857, 167.143, 211.429, 255.714},
     {46.429, 91.857, 137.286, 182.714, 228.143, 273.571}, 130, 103.6, 108, {51, 40.8}, 175},
    {"scene77", {48.125, 81.25, 114.375, 147.5, 180.625, 213.75, 246.875},
     {33.125, 71.25, 109.375, 147.5, 185.625, 223.75, 261.875},
     {41.5, 81, 120.5, 160, 199.5, 239, 278.5}, 130, 103.6, 108, {42, 33.6}, 175},
};
// clang-format on

MATCHER_P(IsDrawnAt, size, "") {
  // The bounds are in the object's own coordinates, and toContent() brings in its scaling. The
  // tolerance takes up rounding; the position is not compared.
  const Rect drawn = arg.toContent().apply(arg.bounds());
  return std::abs(drawn.width - size.width) < 1e-9 && std::abs(drawn.height - size.height) < 1e-9;
}

TEST(Layout, PlacesAndSizesTheLettersOfEveryShape) {
  for (const Geometry& shape : geometries) {
    SCOPED_TRACE(shape.scene);
    const Player exact{shape.scene};
    const Player tall{shape.scene, {.window = screen::tall}};
    const Player wide{shape.scene, {.window = screen::wide}};
    // Ends the test on a wrong count, before the loop reads past the end of the vectors.
    ASSERT_EQ(exact.letters(), shape.slotX.size());
    for (int number = 1; number <= exact.letters(); ++number) {
      const auto i = static_cast<std::size_t>(number - 1);
      EXPECT_THAT(exact.slot(number), IsAt(shape.slotX[i], shape.rowY));
      EXPECT_THAT(tall.slot(number), IsAt(shape.slotX[i], shape.tallRowY));
      EXPECT_THAT(wide.slot(number), IsAt(shape.wideSlotX[i], shape.rowY));
      EXPECT_THAT(wide.copy(number), IsAt(shape.endingX[i], 750));
      EXPECT_THAT(exact.slot(number), IsDrawnAt(shape.drawn));
      EXPECT_THAT(exact.tile(number), IsDrawnAt(shape.drawn));
      // The copies are 60 wide whatever the length of the word, and 48 high instead of 60 in a
      // blank lesson.
      EXPECT_THAT(exact.copy(number), IsDrawnAt(Size{60, shape.parkY == 0 ? 60.0 : 48.0}));
    }
  }
}

TEST(Layout, ALandingBoxLiesAboutTheDropBandAndLeavesOutItsEdges) {
  for (const Geometry& shape : geometries) {
    SCOPED_TRACE(shape.scene);
    Player child{shape.scene, {.window = screen::tall}};
    child.waitForTiles();
    const double x = child.slot(1).position.x;
    child.drag(child.tile(1), {x, shape.tallBandY + 20});
    // The finger jumps from one edge to the other across the whole box without filling the slot: a
    // move counts where it ends, not along its way.
    child.move({x, shape.tallBandY - 20});
    // Just past the edge instead of on it, because adding 20 to a fractional x can round to either
    // side.
    child.move({x + 20.001, shape.tallBandY});
    child.move({x - 20.001, shape.tallBandY});
    EXPECT_FALSE(child.isFilled(1));
    child.move({x - 19.9, shape.tallBandY + 19.9});
    // The tile was let in near a corner of the box, yet stands exactly on its slot, in the row and
    // not in the band.
    EXPECT_THAT(child.tile(1), IsAt(shape.slotX[0], shape.tallRowY));
  }
}

TEST(Layout, OnlyBlankLessonsParkATileAndEachAtItsOwnHeight) {
  for (const Geometry& shape : geometries) {
    SCOPED_TRACE(shape.scene);
    Player child{shape.scene};
    child.waitForTiles();
    // x 290 is right of the last landing box in each of these shapes: the furthest ends at 246.875
    // + 20.
    child.drop(child.tile(1), {290, shape.rowY});
    child.wait(250ms);
    EXPECT_THAT(child.tile(1),
                shape.parkY == 0 ? IsAt(290.0, shape.rowY) : IsAt(shape.slotX[0], shape.parkY));
    EXPECT_EQ(child.timesHeard(errorSound), shape.parkY == 0 ? 0 : 1);
  }
}

TEST(Layout, KeepsTheButtonsAtTheEdgesOfTheScreen) {
  Player tall{"scene4", {.window = screen::tall}};
  // The tall window shows 320 x 568, 44 more above and below the 480 of the content. The note
  // button's 37 on the wide screen thus becomes -7, and the menu button's 30 becomes -14.
  EXPECT_THAT(tall.button(id::note), IsAt(130, -7));
  EXPECT_THAT(tall.button(id::home), IsAt(190, -7));
  EXPECT_THAT(tall.button(id::menu), IsAt(30, -14));
  EXPECT_THAT(tall.button(id::forward), IsDrawnAt(Size{45, 40.5}));
  Player wide{"scene4", {.window = screen::wide}};
  EXPECT_THAT(wide.button(id::note), IsAt(130, 37));
  EXPECT_THAT(wide.button(id::menu), IsAt(10, 30));
  EXPECT_THAT(wide.button(id::forward), IsAt(310, 30));
}

}  // namespace
}  // namespace support
