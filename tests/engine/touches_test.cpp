/*
 * Tests how touches are routed, first on plain pads and then on buttons. In the first fixture each
 * pad appends its name and the phase to a shared log, so a test drives the rig's fingers and then
 * compares the whole log, which shows both who was reached and in what order. The second fixture
 * counts releases and looks at which picture is drawn.
 */
#include "support/matchers.h"
#include "support/rig.h"

namespace support {
namespace {

using engine::Grip;

constexpr Point onA{50, 50};
constexpr Point onB{150, 50};
constexpr Point onNothing{250, 400};

// Two pads that note their touches, as "a:press", and hold on to them.
struct Touches : testing::Test, Rig {
  engine::Rectangle& addPad(const std::string& name, Point centre) {
    auto& pad =
        engine.stage.add<engine::Rectangle>(Rect::around(centre, {40, 40}), engine::Color{});
    pad.onTouch = [this, name](const engine::Touch& touch) {
      constexpr std::array phases{":press", ":move", ":release", ":cancel"};
      // The phase serves as an index, so this array must keep the order of the enum; at() throws
      // for a value past its end.
      log.push_back(name + phases.at(static_cast<std::size_t>(touch.phase)));
      // Read at the time of the touch, so a test can change the answer between two moves.
      return grip;
    };
    return pad;
  }

  std::vector<std::string> log;
  Grip grip = Grip::Hold;
  // The pads are made in this order, after the rig that holds the stage.
  engine::Rectangle& a = addPad("a", onA);
  engine::Rectangle& b = addPad("b", onB);
};

TEST_F(Touches, ReachTheTopmostShownObjectThatHasAHandler) {
  // All three lie over pad a. The deaf one is uppermost but has no handler and the hidden one has
  // alpha 0, so the touch falls through both to "top".
  addPad("top", onA);
  addPad("hidden", onA).alpha = 0;
  addPad("deaf", onA).onTouch = nullptr;
  tap(onA);
  EXPECT_THAT(log, ElementsAre("top:press", "top:release"));
}

TEST_F(Touches, FollowTheFingerUntilCapturedAndTheCaptorAfterwards) {
  grip = Grip::LetGo;
  press(onNothing);
  move(onA);
  grip = Grip::Hold;
  // The first move that is answered with Hold makes b the captor, so the move back over a is still
  // b's. The release ends that, and the next press finds a again.
  move(onB);
  move(onA);
  release(onNothing);
  press(onA);
  EXPECT_THAT(log, ElementsAre("a:move", "b:move", "b:move", "b:release", "a:press"));
}

TEST_F(Touches, ASecondFingerWaitsForADragButNotForARestingPalm) {
  press(onNothing, 1);
  press(onA, 2);
  press(onB, 3);
  move(onB, 1);
  release(onA, 3);
  // Finger 2 holds a, so it is still a that hears of this move over b. Finger 3 gets nothing until
  // finger 2 lets go, while finger 1, which never lifts, holds up nobody.
  move(onB, 2);
  release(onB, 2);
  press(onB, 3);
  EXPECT_THAT(log, ElementsAre("a:press", "a:move", "a:release", "b:press"));
}

TEST_F(Touches, LosingFocusOrAReleaseCancelsTheTouch) {
  press(onA);
  engine.loseFocus();
  move(onB);
  release(onB);
  press(onA);
  // A press while the last one was never released: the old captor hears of a cancel before b hears
  // of the press.
  press(onB);
  EXPECT_THAT(log, ElementsAre("a:press", "a:cancel", "a:press", "a:cancel", "b:press"));
}

TEST_F(Touches, AHandlerMayRemoveItsObjectWhichEndsTheCapture) {
  // Forty characters are too many for the usual in-place string buffer, so the name lives on the
  // heap. It is read after the removal, which works only if the handler outlives its own call.
  a.onTouch = [this, name = std::string(40, 'a')](const engine::Touch&) {
    a.remove();
    log.push_back(name.substr(0, 1));
    return Grip::Hold;
  };
  press(onA);
  move(onB);
  EXPECT_THAT(log, ElementsAre("a", "b:move"));
}

TEST_F(Touches, AHandlerMayRemoveItselfWhichSpendsOnlyThatTouch) {
  a.onTouch = [this, name = std::string(40, 'a')](const engine::Touch&) {
    a.onTouch = nullptr;
    log.push_back(name.substr(0, 1));
    return Grip::Hold;
  };
  press(onA, 1);
  // Unlike after a removal, a is still there and keeps this finger, so b hears nothing of the
  // move; a second finger is free to press b.
  move(onB, 1);
  press(onB, 2);
  EXPECT_THAT(log, ElementsAre("a", "b:press"));
}

TEST_F(Touches, StayTrueThroughAResizeAndMissTheBars) {
  addPad("outside", {-30, 50});
  engine.resize({2000, 960});
  // The content is scaled by 2 to 640 by 960, which leaves bars of (2000 - 640) / 2 = 680. This
  // finger is at content (-30, 50), on the outside pad but in the bar; the next is at (300 / 2,
  // 100 / 2), which is onB.
  engine.touch(0, Phase::Press, {680 - 60, 100});
  engine.touch(1, Phase::Press, {680 + 300, 100});
  EXPECT_THAT(log, ElementsAre("b:press"));
}

struct Buttons : testing::Test, Rig {
  engine::Button& it = engine.stage.add<engine::Button>(
      engine.pictures, engine::ButtonLook{"it", "up.png", "down.png", {40, 40}}, onA);
  int releases = 0;
};

TEST_F(Buttons, CountAReleaseOnOrNearThemByTheFingerThatPressed) {
  const struct {
    Point from, to;
    Phase end;
    int counts;
  } cases[] = {
      {onA, onA, Phase::Release, 1},       {onA, {85, 50}, Phase::Release, 1},
      {onA, onB, Phase::Release, 0},       {onA, onA, Phase::Cancel, 0},
      {onNothing, onA, Phase::Release, 0},
  };
  it.onRelease = [this] { ++releases; };
  for (const auto& [from, to, end, counts] : cases) {
    releases = 0;
    press(from);
    move(to);
    touch(end, to);
    EXPECT_EQ(releases, counts) << from << " to " << to;
    EXPECT_THAT(look(), ElementsAre("up.png"));
  }
}

TEST_F(Buttons, LookPressedWhileTheFingerIsNear) {
  press(onA);
  EXPECT_THAT(look(), ElementsAre("down.png"));
  move(onB);
  EXPECT_THAT(look(), ElementsAre("up.png"));
  move(onA);
  EXPECT_THAT(look(), ElementsAre("down.png"));
}

TEST_F(Buttons, DoNotActOnceHiddenAndMayRemoveThemselves) {
  it.onRelease = [this, one = std::make_shared<int>(1)] {
    it.remove();
    // The closure owns the number, so reading it after the removal needs the closure to be still
    // alive.
    releases += *one;
  };
  press(onA);
  it.alpha = 0;
  release(onA);
  ASSERT_EQ(releases, 0);
  it.alpha = 1;
  tap(onA);
  tap(onA);
  EXPECT_EQ(releases, 1);
}

}  // namespace
}  // namespace support
