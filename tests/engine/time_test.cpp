/*
 * Checks what the engine does by the clock: tweens, timers, frame listeners, the completions of
 * sounds, and how long it says a host may rest. Tests move a fake clock themselves, so results do
 * not depend on the speed of the machine and times can be compared exactly. Waiting goes in frames
 * of 10 ms, and things that fall due between two frames happen on the later one. Several tests
 * cancel or remove something from within its own callback, which the engine has to survive.
 */
#include <functional>
#include <string_view>
#include <vector>

#include "support/matchers.h"
#include "support/rig.h"

namespace support {
namespace {

struct Tweens : testing::Test, Rig {
  // The stage owns the group, so this reference must not be used once a test has removed it.
  engine::Group& object = engine.stage.add<engine::Group>();
};

TEST_F(Tweens, DefaultToHalfASecondLinearAndLeaveOtherPropertiesAlone) {
  object.position = {0, 7};
  engine.tweens.to(object, {.x = 100, .alpha = 0});
  wait(250ms);
  EXPECT_THAT(object, IsAt(50, 7));
  EXPECT_EQ(object.alpha, 0.5);
  wait(250ms);
  EXPECT_EQ(engine.tweens.size(), 0);
}

TEST_F(Tweens, SetOutFromWhereTheObjectIsWhenTheDelayEnds) {
  // The object jumps to (200, 0) at once and travels back to where it was, so after 100 ms it is
  // at 100. There the second tween sets out, and 50 ms later it is half way to 300, while the
  // first alone would give 50.
  engine.tweens.from(object, {200, 0}, {.time = 200ms});
  EXPECT_THAT(object, IsAt(200, 0));
  engine.tweens.to(object, {.x = 300}, {.time = 100ms, .delay = 100ms});
  wait(150ms);
  EXPECT_THAT(object, IsAt(200, 0)) << "half way from 100 to 300, and the later tween shows";
}

TEST_F(Tweens, EndExactlyAndCompleteBeforeALaterTweenMovesTheObject) {
  // From so large a start, adding the full distance would lose 0.1 to rounding, so the tween has
  // to set its end value itself.
  object.position.x = 1e9 / 7;
  double seen = 0;
  engine.tweens.to(object, {.x = 0.1},
                   {.time = 95ms, .easing = engine::easing::outElastic, .onComplete = [&] {
                      seen = object.position.x;
                    }});
  engine.tweens.to(object, {.x = 500}, {.time = 200ms});
  // The first tween ends at 95 ms and so completes on the frame at 100 ms. On that frame the
  // second one moves the object too, but only after onComplete has read its place.
  wait(100ms);
  EXPECT_EQ(seen, 0.1);
}

TEST_F(Tweens, EndSilentlyWhenCancelledOrWhenTheirObjectGoes) {
  const auto never = [] { ADD_FAILURE() << "completed"; };
  auto& child = object.add<engine::Group>();
  const engine::Handle cancelled = engine.tweens.to(child, {.x = 500}, {.onComplete = never});
  wait(100ms);
  cancelled.cancel();
  // This completes on the same frame as the tween below. Removing the object takes its child
  // along, so that one must end without a call.
  engine.tweens.to(object, {.x = 1}, {.onComplete = [this] { object.remove(); }});
  engine.tweens.to(child, {.y = 1}, {.onComplete = never});
  wait(100ms);
  EXPECT_EQ(child.position.x, 100);
  wait(1s);
  // Cancelling again, even after the object has gone, does nothing.
  cancelled.cancel();
  EXPECT_EQ(engine.tweens.size(), 0);
}

TEST(Timers, FireOnceOnTimeUnlessTheirRegistryIsCancelled) {
  Rig rig;
  engine::Registry registry;
  std::string log;
  registry.add(rig.engine.timers.after(100ms, [&] {
    // This cancels the running timer and the one for b, which is due at the same moment. The
    // captures are still used afterwards, so a callback has to outlive its own cancellation.
    registry.cancelAll();
    log += 'a';
    rig.engine.timers.after(0ms, [&] { log += 'c'; });
  }));
  registry.add(rig.engine.timers.after(100ms, [&] { log += 'b'; }));
  rig.wait(99ms);
  EXPECT_EQ(log, "");
  rig.wait(1ms);
  // A timer of 0 ms set from a callback waits for a later frame.
  EXPECT_EQ(log, "a");
  rig.wait(1s);
  EXPECT_EQ(log, "ac");
}

TEST(Timers, AStallCountsForATenthOfASecond) {
  Rig rig;
  bool hasFired = false;
  rig.engine.timers.after(150ms, [&] { hasFired = true; });
  rig.engine.advance(1h);
  // The hour counted for 100 ms, which leaves 50 of the 150.
  EXPECT_EQ(rig.waitUntil([&] { return hasFired; }), 50ms);
}

TEST(FrameListeners, RunInOrderAndMayRemoveThemselves) {
  Rig rig;
  std::string log;
  engine::Handle once;
  rig.engine.everyFrame.add([&] { log += 'a'; });
  // The name is read after the listener has removed itself, so the callable must not be destroyed
  // during its call. Forty characters are too many for the usual std::string to keep within
  // itself, so the text lies on the heap.
  once = rig.engine.everyFrame.add([&, name = std::string(40, 'b')] {
    once.cancel();
    log += name[0];
  });
  rig.engine.everyFrame.add([&] { log += 'c'; });
  rig.wait(20ms);
  // The first frame runs all three, and c is not skipped when b goes. The second runs a and c.
  EXPECT_EQ(log, "abcac");
}

TEST(Audio, ACompletionComesOnceAndLaterWhateverBecomesOfTheSound) {
  for (const bool isMissing : {false, true}) {
    Rig rig;
    rig.host.isMissing = [=](const std::string&) { return isMissing; };
    int completions = 0;
    rig.engine.audio.play(rig.engine.audio.load("a.wav"), [&] { ++completions; });
    // A missing sound completes on the next frame, not within play(), so callers see the same
    // order of events either way.
    EXPECT_EQ(rig.waitUntil([&] { return completions > 0; }), isMissing ? 10ms : 150ms);
    rig.wait(1s);
    EXPECT_EQ(completions, 1);
  }
}

TEST(Audio, StoppingAllSoundDropsThePendingCompletions) {
  Rig rig;
  const engine::Sound sound = rig.engine.audio.load("a.wav");
  rig.engine.audio.play(sound, [&] { rig.engine.audio.stopAll(); });
  // Both sounds end together, so the first completion must drop one that is already due.
  rig.engine.audio.play(sound, [] { ADD_FAILURE() << "completed"; });
  rig.wait(1s);
  EXPECT_EQ(rig.host.timesSilenced, 1);
}

// What the engine waits for, from a still start that has been drawn.
TEST(Rest, LastsUntilTheNextThingThatMovesSoundsOrFires) {
  const struct {
    std::string_view what;
    std::function<void(Rig&)> happen;
    Time rest;
  } cases[] = {
      {"nothing", [](Rig&) {}, engine::forever},
      {"a timer", [](Rig& rig) { rig.engine.timers.after(150ms, [] {}); }, 150ms},
      {"a cancelled timer",
       [](Rig& rig) {
         rig.engine.timers.after(150ms, [] {}).cancel();
         rig.engine.timers.after(2s, [] {});
       },
       2s},
      {"a timer that came",
       [](Rig& rig) {
         rig.engine.timers.after(50ms, [] {});
         rig.wait(50ms);
       },
       engine::forever},
      {"a tween",
       [](Rig& rig) {
         rig.engine.tweens.to(rig.engine.stage.add<engine::Group>(), {.x = 1});
         rig.wait(100ms);
       },
       0ms},
      {"a tween yet to set out",
       [](Rig& rig) {
         rig.engine.tweens.to(rig.engine.stage.add<engine::Group>(), {.x = 1}, {.delay = 300ms});
         rig.wait(100ms);
       },
       200ms},
      {"a tween whose object has gone",
       [](Rig& rig) {
         auto& object = rig.engine.stage.add<engine::Group>();
         rig.engine.tweens.to(object, {.x = 1});
         object.remove();
       },
       engine::forever},
      {"a sound whose end is awaited",
       [](Rig& rig) { rig.engine.audio.play(rig.engine.audio.load("a.wav"), [] {}); },
       FakeHost::clipLength},
      {"a sound that nothing awaits",
       [](Rig& rig) { rig.engine.audio.play(rig.engine.audio.load("a.wav")); }, engine::forever},
      {"a finger down",
       [](Rig& rig) {
         rig.press({10, 10});
         rig.wait(1s);
       },
       0ms},
      {"a touch that has ended",
       [](Rig& rig) {
         rig.tap({10, 10});
       },
       0ms},
      {"a touch followed by a frame",
       [](Rig& rig) {
         rig.tap({10, 10});
         rig.wait(10ms);
       },
       engine::forever},
      {"focus lost", [](Rig& rig) { rig.engine.loseFocus(); }, 0ms},
      {"a new size", [](Rig& rig) { rig.engine.resize(screen::tall); }, 0ms},
      {"a new size drawn",
       [](Rig& rig) {
         rig.engine.resize(screen::tall);
         rig.engine.draw();
       },
       engine::forever},
  };
  for (const auto& [what, happen, rest] : cases) {
    Rig rig;
    // A new rig still has its first frame to draw, which would hide what the case itself does to
    // the rest.
    rig.engine.draw();
    EXPECT_EQ(rig.engine.rest(), engine::forever) << "before " << what;
    happen(rig);
    EXPECT_EQ(rig.engine.rest(), rest) << what;
  }
}

// As when a host sleeps until the engine's next timer.
TEST(Rest, AHostThatRestsAsAskedMissesNothingAndFindsEachTimerOnTime) {
  Rig rig;
  rig.engine.draw();
  std::vector<Time> fired;
  const auto note = [&] { fired.push_back(rig.host.now); };
  rig.engine.timers.after(150ms, note);
  rig.engine.timers.after(5s, [&] {
    note();
    rig.engine.timers.after(1min, note);
  });
  // The host wakes three times in two minutes, once for each timer, including the one set while it
  // was awake: 5 s and 1 min make 65 s.
  EXPECT_EQ(rig.rest(2min), 3);
  EXPECT_THAT(fired, testing::ElementsAre(150ms, 5s, 65s));
}

}  // namespace
}  // namespace support
