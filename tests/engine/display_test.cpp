/*
 * Checks what reaches the screen: how the viewport fits the content into a window, how groups pass
 * on place, scale and alpha, when a frame is drawn again, and which file stands behind a picture.
 * Tests put images on a rig's stage, call look() for the names of what was drawn, and read areas
 * and alphas from host.frame. The fake host decides which files are missing, slow or withheld.
 * Those settings come before the images are added, because an image normally asks for its file as
 * soon as it is made.
 */
#include "support/matchers.h"
#include "support/rig.h"

namespace support {
namespace {

using engine::Group;
using engine::Image;

// The position is the image's centre, so by default it covers 150 to 170 across and 235 to 245
// down. The group owns the image, and the reference is good only until the image is removed.
Image& addImage(Rig& rig, Group& group, const std::string& file, Point centre = {160, 240}) {
  auto& image = group.add<Image>(rig.engine.pictures, file, Size{20, 10});
  image.position = centre;
  return image;
}

TEST(Viewport, ShowsTheContentAreaCentredAndAtMostThreeToFour) {
  const struct {
    Size window;
    Rect visible;
    Rect contentInPixels;
  } cases[] = {
      {{640, 960}, {0, 0, 320, 480}, {0, 0, 640, 960}},
      {{640, 1136}, {0, -44, 320, 568}, {0, 88, 640, 960}},
      {{720, 960}, {-20, 0, 360, 480}, {40, 0, 640, 960}},
      {{2000, 960}, {-20, 0, 360, 480}, {680, 0, 640, 960}},
  };
  // The scale is the largest at which 320 by 480 fits. At 640 by 1136 it is 2, which leaves 176
  // pixels, 88 above and below, or 44 units. At 2000 by 960 the visible width stops at 360 units,
  // three quarters of 480, while the content still starts at (2000 - 640) / 2 = 680.
  for (const auto& [window, visible, contentInPixels] : cases) {
    const engine::Viewport viewport{brivano::config::display, window};
    EXPECT_EQ(viewport.visibleArea(), visible);
    EXPECT_EQ(viewport.toPixels().apply(Rect{0, 0, 320, 480}), contentInPixels);
  }
}

TEST(Display, DrawsInOrderThroughItsGroupsPlaceScaleAndAlpha) {
  Rig rig;
  auto& group = rig.engine.stage.add<Group>();
  group.position = {100, 200};
  group.scale = {2, 2};
  group.alpha = 0.5;
  auto& a = addImage(rig, group, "a.png", {10, 10});
  auto& b = addImage(rig, group, "b.png", {30, 30});
  addImage(rig, group, "hidden.png", {}).alpha = 0;
  a.alpha = 0.5;
  EXPECT_THAT(rig.look(), ElementsAre("a.png", "b.png"));
  // The centre (10, 10) is doubled and moved to (120, 220), and the size becomes 40 by 20, so the
  // top left corner is (100, 210). The alphas multiply: 0.5 * 0.5 = 0.25.
  EXPECT_EQ(rig.host.frame[0].area, (Rect{100, 210, 40, 20}));
  EXPECT_EQ(rig.host.frame[0].alpha, 0.25);

  a.toFront();
  EXPECT_THAT(rig.look(), ElementsAre("b.png", "a.png"));
  // This takes b out of the group and puts it after the group on the stage, so it is drawn last.
  // Its position is kept as it stands and not converted: within the group it appeared at (160,
  // 260).
  rig.engine.stage.insert(b);
  EXPECT_THAT(rig.look(), ElementsAre("a.png", "b.png"));
  EXPECT_THAT(b, IsAt(30, 30));
}

TEST(Display, RedrawsOnlyWhenTheFrameOrTheWindowChanges) {
  Rig rig;
  auto& image = addImage(rig, rig.engine.stage, "a.png");
  const auto framesAfterDrawing = [&] {
    rig.wait(100ms);
    rig.engine.draw();
    return rig.host.framesDrawn;
  };
  EXPECT_EQ(framesAfterDrawing(), 1);
  // The count is a running total, so an unchanged 1 means that this call drew nothing.
  EXPECT_EQ(framesAfterDrawing(), 1);
  image.position.x += 1;
  EXPECT_EQ(framesAfterDrawing(), 2);
  rig.engine.resize(screen::exact);
  EXPECT_EQ(framesAfterDrawing(), 3);

  // The new image has the same place and size as the old one, so only its picture can tell the two
  // frames apart. The single live image afterwards shows that the old picture was let go.
  const Point samePlace = image.position;
  image.remove();
  addImage(rig, rig.engine.stage, "b.png", samePlace);
  EXPECT_EQ(framesAfterDrawing(), 4);
  EXPECT_EQ(rig.host.liveImages, 1);
}

TEST(Pictures, TakeTheDensestAlternateThatSuitsTheScreenAndExists) {
  const struct {
    double density;
    std::set<std::string> missing;
    std::string drawn;
  } cases[] = {
      {1.59, {}, "a.png"},
      {1.6, {}, "a@2x.png"},
      {3.59, {}, "a@2x.png"},
      {3.6, {}, "a@2x~ipad.png"},
      {4, {"a@2x~ipad.png"}, "a@2x.png"},
      {4, {"a@2x~ipad.png", "a@2x.png"}, "a.png"},
  };
  for (const auto& row : cases) {
    for (const bool isSlow : {false, true}) {
      // The window has exactly the shape of the content, so its density is the number of pixels to
      // a unit.
      Rig rig{{.window = {320 * row.density, 480 * row.density}}};
      rig.host.isMissing = [&](const std::string& file) { return row.missing.contains(file); };
      rig.host.isSlow = isSlow;
      addImage(rig, rig.engine.stage, "a.png");
      // While the host is slow nothing is drawn in place of the picture, and the same file must be
      // chosen once it answers.
      EXPECT_EQ(rig.look().empty(), isSlow);
      rig.host.isSlow = false;
      EXPECT_THAT(rig.look(), ElementsAre(row.drawn));
    }
  }
}

TEST(Pictures, OneMadeToLoadLaterReadsItsFileOnlyOnceAskedAndThenFallsBackAsUsual) {
  Rig rig{{.window = {640, 960}}};
  rig.host.isMissing = [](const std::string& file) { return file == "a@2x.png"; };
  auto& image =
      rig.engine.stage.add<Image>(rig.engine.pictures, "a.png", Size{20, 10}, engine::Load::Later);
  image.position = {160, 240};
  EXPECT_THAT(rig.look(), IsEmpty());
  EXPECT_THAT(rig.host.requested, IsEmpty());
  // The size comes from the constructor, so layout can rely on it before anything is loaded.
  EXPECT_EQ(image.size().width, 20);
  image.load();
  // A second call must not load the picture again, which the count of live images confirms.
  image.load();
  EXPECT_THAT(rig.look(), ElementsAre("a.png"));
  EXPECT_EQ(rig.host.liveImages, 1);
}

TEST(Pictures, AMissingImageIsNotDrawnButTakesTouches) {
  Rig rig;
  rig.host.isMissing = [](const std::string&) { return true; };
  auto& image = addImage(rig, rig.engine.stage, "a.png");
  // The stencil is missing too, so touches fall back on the plain rectangle: 169 lies within its
  // right edge at 170, and 171 does not.
  image.mask = {rig.engine.pictures.loadStencil("mask.png"), 7};
  image.onTouch = engine::swallowTouch;
  EXPECT_THAT(rig.look(), IsEmpty());
  EXPECT_EQ(rig.engine.root.touchedAt({169, 244}), &image);
  EXPECT_EQ(rig.engine.root.touchedAt({171, 244}), nullptr);
}

TEST(Pictures, NameTheFirstEssentialOneThatCannotBeReadInAnyOfItsFiles) {
  constexpr auto essential = std::to_array<std::string_view>({"ui/", "logo.png"});
  const struct {
    std::set<std::string> missing;
    std::string missingEssential;
  } cases[] = {
      {{}, ""},
      {{"ui/a@2x.png"}, ""},
      {{"words/b.png", "words/b@2x.png", "words/b.png"}, ""},
      {{"ui/a@2x.png", "ui/a.png"}, "ui/a.png"},
      {{"logo@2x.png", "logo.png", "ui/a@2x.png", "ui/a.png"}, "ui/a.png"},
  };
  // A picture counts as missing only when its plain file fails as well, and it is reported under
  // the plain name. In the last row two essential ones are lost, and ui/a.png is named because it
  // comes first.
  for (const auto& row : cases) {
    for (const bool isSlow : {false, true}) {
      engine::DisplayConfig display = brivano::config::display;
      display.essential = essential;
      Rig rig{{.window = {640, 960}, .display = display}};
      rig.host.isMissing = [&](const std::string& file) { return row.missing.contains(file); };
      rig.host.isSlow = isSlow;
      for (const auto* file : {"ui/a.png", "words/b.png", "logo.png"})
        addImage(rig, rig.engine.stage, file);
      if (isSlow) {
        EXPECT_EQ(rig.engine.pictures.missingEssential(), "");  // it cannot know yet
      }
      rig.host.isSlow = false;
      rig.look();
      EXPECT_EQ(rig.engine.pictures.missingEssential(), row.missingEssential);
    }
  }
}

// A host that waits long for files covers the app only while the screen lacks one it cannot do
// without.
TEST(Pictures, TellWhichEssentialOnesTheFrameWouldShowButLacks) {
  constexpr auto essential = std::to_array<std::string_view>({"ui/"});
  const struct {
    const char* file;
    Point centre;
    double alpha;
    std::set<std::string> withheld, missing, awaited;
  } cases[] = {
      {"ui/a.png", {160, 240}, 1, {"ui/a@2x.png"}, {}, {"ui/a@2x.png"}},
      {"ui/a.png", {160, 240}, 0.1, {"ui/a.png"}, {"ui/a@2x.png"}, {"ui/a.png"}},
      {"ui/a.png", {160, 240}, 1, {}, {}, {}},                           // it has come
      {"ui/a.png", {160, 240}, 1, {}, {"ui/a@2x.png", "ui/a.png"}, {}},  // it never will
      {"ui/a.png", {160, 240}, 0, {"ui/a@2x.png"}, {}, {}},              // not shown yet
      {"ui/a.png", {400, 240}, 1, {"ui/a@2x.png"}, {}, {}},              // beside the screen
      {"words/b.png", {160, 240}, 1, {"words/b@2x.png"}, {}, {}},        // it can do without
  };
  for (const auto& row : cases) {
    engine::DisplayConfig display = brivano::config::display;
    display.essential = essential;
    Rig rig{{.window = {640, 960}, .display = display}};
    rig.host.isMissing = [&](const std::string& file) { return row.missing.contains(file); };
    rig.host.withheld = row.withheld;
    addImage(rig, rig.engine.stage, row.file, row.centre).alpha = row.alpha;
    rig.look();
    // The name is that of the file being fetched at the moment, not the one the image was made
    // with: the plain file is awaited only after the dense one has proved missing. Even an alpha
    // of 0.1 counts as shown.
    EXPECT_EQ(rig.engine.pictures.awaited(), row.awaited) << row.file << " at " << row.alpha;
    rig.host.withheld.clear();
    rig.look();
    EXPECT_THAT(rig.engine.pictures.awaited(), IsEmpty());
  }
}

}  // namespace
}  // namespace support
