// Plays the whole app at random, as a toddler would, and checks all along that it holds.
//
// TODDLER_EVENTS sets the number of touch events; TODDLER_SEED replays the one run of that seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <stdexcept>

#include "support/player.h"

namespace support {
namespace {

// play() compares against this only between rounds, so a run may exceed it by a whole round of
// random moves and the way out that follows.
constexpr long eventsPerRun = 20'000;
constexpr int fingers = 4;

// Throws rather than using a gtest assertion, so that a broken promise ends the whole run and not
// just the function that noticed it. ASSERT_NO_THROW in the test then reports it together with the
// seed.
void require(bool holds, const char* promise) {
  if (!holds) throw std::runtime_error{promise};
}

Size anyWindow(engine::Random& random) {
  const double height = random.between(300, 2400);
  return {std::round(height * random.between(429, 750) / 1000), height};  // 9:21 to 3:4
}

// Every fourth machine has no sound, and every third has lost or damaged some of its files.
Machine anyMachine(std::uint32_t seed) {
  engine::Random random{seed};
  const auto prepare = [seed](FakeHost& host) {
    host.hasSoundDevice = seed % 4 != 0;
    // Both lambdas copy the seed, because the host calls them after anyMachine() has returned.
    host.isMissing = [seed](const std::string& file) {
      // Adding seed / 3 shifts which quarter of the files is lost. Seeds 3, 6, 9 and 12 add 1, 2,
      // 3 and 4, so over those four runs each file is lost exactly once. Within a run the answer
      // for a name never changes.
      return seed % 3 == 0 && (std::hash<std::string>{}(file) + seed / 3) % 4 == 0;
    };
  };
  return {.window = anyWindow(random), .seed = seed, .prepare = prepare};
}

// Watches the app after every touch and every frame, whoever is playing.
class Referee {
 public:
  Referee(Player& child, std::set<std::string>& reached) : child_{child}, reached_{reached} {}

  // A change is noticed by comparing scene names, so this has to run often enough that no two
  // changes fall between calls. Otherwise undrawn_ would fall behind the rotation.
  void check() {
    if (child_.scene() != scene_) checkChangeOfScene();
    checkSlots();
  }

 private:
  const std::vector<brivano::LessonPair>& tablilla() const {
    return child_.app.shell().rotation.tablilla();
  }

  void checkChangeOfScene() {
    scene_ = child_.scene();
    child_.lookAtLesson();
    require(!tablilla().empty(), "the rotation is never empty");

    // What the exit consumed is what the scene drew: one pair that this cycle has not yet seen.
    const bool cycleEnds = undrawn_.size() == 1;
    // One pair is gone from the rotation, so the first place where the old list differs from the
    // new one is the drawn pair: A B C D against A C D stops at B. If nothing was consumed, this
    // is the end, and the next line fails. The last pair of a cycle is taken directly, for by then
    // the rotation is already full again.
    const auto drawn =
        cycleEnds ? undrawn_.begin() : std::ranges::mismatch(undrawn_, tablilla()).in1;
    require(drawn != undrawn_.end(), "every visit consumes a pair");
    // A scene that is not a lesson, such as the menu, consumes a pair as well but has none to
    // compare.
    if (const auto lesson = brivano::findLesson(scene_)) {
      require(lesson->pair == *drawn, "the lesson that opens is the one that was drawn");
      reached_.insert(scene_);
    }
    undrawn_.erase(drawn);
    if (cycleEnds) undrawn_.assign(brivano::tablet.begin(), brivano::tablet.end());
    // This compares the order too: the rotation must keep the remaining pairs in sequence and
    // begin a new cycle with the full tablet.
    require(tablilla() == undrawn_, "no pair is drawn twice in a cycle");
  }

  void checkSlots() {
    if (child_.firstOpenSlot() == 0 || child_.engine.scenes.isChanging()) return;
    int landed = 0;
    int filled = 0;
    for (int slot = 1; slot <= child_.letters(); ++slot) {
      // A tile that has landed no longer has a touch handler. Tiles and slots share the numbers 1
      // to letters(), so this one loop counts both.
      landed += child_.tile(slot).onTouch ? 0 : 1;
      if (!child_.isFilled(slot)) continue;
      ++filled;
      int held = 0;
      for (int tile = 1; tile <= child_.letters(); ++tile) {
        const engine::Image& image = child_.tile(tile);
        // Any tile of the right letter may fill a slot, not only the one with its number, so the
        // search goes by position. The comparison is exact: a landed tile must sit precisely on
        // its slot.
        if (image.onTouch || image.position != child_.slot(slot).position) continue;
        require(child_.letter(tile) == child_.letter(slot), "a slot holds a tile of its letter");
        ++held;
      }
      require(held == 1, "a filled slot holds exactly one tile, at its place");
    }
    require(landed == filled, "every landed tile is in a slot");
  }

  Player& child_;
  std::set<std::string>& reached_;
  // This and undrawn_ are initialised through child_, which must therefore stay declared above
  // them.
  std::string scene_ = child_.scene();
  std::vector<brivano::LessonPair> undrawn_ = tablilla();
};

class Toddler {
 public:
  Toddler(std::uint32_t seed, std::set<std::string>& reached)
      : random_{~seed}, child_{brivano::menuScene, anyMachine(seed)}, referee_{child_, reached} {
    // The listener keeps a pointer to this object, so a Toddler must not be copied or moved once
    // built.
    child_.engine.everyFrame.add([this] { referee_.check(); });
    firstCensus_ = child_.census();
  }

  void play() {
    while (events_ < eventsPerRun) {
      for (int moves = random_.between(1, 400); moves > 0; --moves) fidget();
      findTheWayOut();
    }
  }

  long events() const { return events_; }

 private:
  void fidget() {
    // The limits below are cumulative: a Move has 40 - 25 = 15 chances in 100. Shifting one limit
    // also changes the share of the next entry. The single phases pick a finger anew each time, so
    // releases without a press and repeated presses are part of the play.
    const int dice = random_.between(1, 100);
    if (dice <= 25) return pause();
    if (dice <= 40) return touch(Phase::Move, anyPoint(), anyFinger());
    if (dice <= 48) return touch(Phase::Press, anyPoint(), anyFinger());
    if (dice <= 60) return touch(Phase::Release, anyPoint(), anyFinger());
    if (dice <= 62) return touch(Phase::Cancel, anyPoint(), anyFinger());
    if (dice <= 63) return child_.engine.loseFocus();
    if (dice <= 64) return child_.engine.resize(anyWindow(random_));
    if (dice <= 65) return child_.engine.advance(10min);
    if (dice <= 67) return child_.engine.draw();
    if (dice <= 80) return stroke(anyPoint(), {});
    // Without letters the slot attempts become drags as well, since tryASlot() needs at least one
    // tile to choose from.
    if (dice <= 88 || child_.letters() == 0) return stroke(anyPoint(), {anyPoint(), anyPoint()});
    tryASlot();
  }

  void pause() {
    const bool isLong = random_.between(1, 4) == 1;
    // A long pause lasts up to 25 frames of 100 ms, or 2.5 s, and a short one up to 4 frames of 33
    // ms.
    for (int frames = random_.between(1, isLong ? 25 : 4); frames > 0; --frames) {
      child_.engine.advance(std::chrono::milliseconds{random_.between(1, isLong ? 100 : 33)});
    }
  }

  void tryASlot() {
    const int open = child_.firstOpenSlot();
    const int tile = random_.between(1, child_.letters());
    // Half the time this aims at the first open slot, which may want another letter, and otherwise
    // at the slot with the tile's own number.
    const int slot = open != 0 && random_.between(0, 1) == 0 ? open : tile;
    stroke(child_.tile(tile).position, {near(child_.slot(slot).position)});
  }

  void stroke(Point point, const std::vector<Point>& path) {
    const engine::FingerId finger = anyFinger();
    touch(Phase::Press, point, finger);
    for (const Point next : path) {
      if (random_.between(1, 5) == 1) pause();
      // The assignment keeps the last place reached, so that the release below happens there. With
      // an empty path the stroke is a tap.
      touch(Phase::Move, point = next, finger);
    }
    touch(Phase::Release, point, finger);
  }

  void touch(Phase phase, Point point, engine::FingerId finger) {
    child_.touch(phase, point, finger);
    ++events_;
    referee_.check();
  }

  engine::FingerId anyFinger() { return random_.between(1, fingers); }

  Point near(Point point) {
    return {point.x + random_.between(-22, 22), point.y + random_.between(-22, 22)};
  }

  // Mostly at something that is on the screen, sometimes far beside it.
  Point anyPoint() {
    if (random_.between(1, 3) == 1) {
      return {random_.between(-1000, 4200) / 10.0, random_.between(-2000, 6800) / 10.0};
    }
    return near(random_.oneOf(child_.objects())->toContent().shift);
  }

  // The random play stops, and someone who knows the game takes over, with touches alone.
  void findTheWayOut() {
    // Random play may have left any of the fingers down.
    for (int finger = 1; finger <= fingers; ++finger) touch(Phase::Release, anyPoint(), finger);
    settle();
    if (child_.letters() != 0) finishLesson();
    if (child_.scene() == brivano::menuScene) checkMenu();
    child_.host.heard.clear();
    child_.host.opened.clear();
  }

  // Long enough for any click, cross-fade or slide that is under way.
  void settle() {
    child_.wait(700ms);
    child_.closeAdvertisement();
  }

  void finishLesson() {
    // Random play may have completed the word already, and then there are no tiles to wait for.
    if (child_.firstOpenSlot() != 0) child_.waitForTiles();
    child_.wait(250ms);
    child_.spellWord();
    child_.waitForWord();
    child_.leaveBy(random_.between(1, 3) == 1 ? id::menu : id::forward);
    // Only the menu has to be still, for checkMenu(). After going forward, random play may resume
    // in the middle of the change.
    if (child_.scene() == brivano::menuScene) settle();
  }

  void checkMenu() {
    if (child_.host.page) {
      require(child_.shows(id::back), "an open web view has its return button");
      child_.tap(id::back);
      settle();
    }
    require(!child_.host.page, "an open web view can be closed");
    require(!child_.shows(id::closeAd), "an advertisement can be closed");
    require(child_.census() == firstCensus_, "the menu is as it was the first time");

    // Left to chance, the play would seldom get as far as the web view.
    if (random_.between(1, 3) != 1)
      return child_.tap(random_.between(0, 1) ? id::nursery : id::children);
    if (!child_.shows(id::web)) child_.tap(shareTab);
    settle();
    // The round ends here, so the next random moves meet the web view, and a later checkMenu() has
    // to close it if it is still open.
    child_.tap(id::web);
  }

  engine::Random random_;
  Player child_;
  Referee referee_;
  Census firstCensus_;
  long events_ = 0;
};

long setting(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  // A value that is not a number makes std::stol throw.
  return value ? std::stol(value) : otherwise;
}

TEST(Toddler, CannotBreakTheAppOrGetStuckInIt) {
  const long replay = setting("TODDLER_SEED", 0);
  // Any run counts more than one event, so a replay stops after a single Toddler. Otherwise a
  // million events take at most 50 runs of 20,000 or more.
  const long events = replay != 0 ? 1 : setting("TODDLER_EVENTS", 1'000'000);
  std::set<std::string> reached;
  auto seed = static_cast<std::uint32_t>(std::max(replay, 1L));
  for (long played = 0; played < events; ++seed) {
    std::cout << "TODDLER_SEED=" << seed << std::endl;  // at once, for a crash tells no seed
    Toddler toddler{seed, reached};
    ASSERT_NO_THROW(toddler.play()) << "replay with TODDLER_SEED=" << seed;
    played += toddler.events();
  }
  // Each pair stands for two lessons, and all must have been opened across the runs. One replayed
  // run need not reach them all.
  EXPECT_TRUE(replay != 0 || reached.size() == 2 * brivano::tablet.size()) << reached.size();
}

}  // namespace
}  // namespace support
