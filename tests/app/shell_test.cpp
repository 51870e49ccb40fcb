#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "support/matchers.h"
#include "support/player.h"

namespace support {
namespace {

using brivano::tablet;

// Leaves the menu for a lesson, or a lesson for the menu.
void moveOn(Player& child) {
  if (child.scene() == brivano::menuScene) return child.leaveBy(id::nursery);
  child.waitForTiles();
  child.leaveBy(id::home);
}

void visitLessons(Player& child, int count) {
  for (int i = 0; i < count; ++i) {
    if (child.scene() != brivano::menuScene) moveOn(child);
    moveOn(child);
  }
}

TEST(Rotation, EveryVisitConsumesOnePairAndTheLastOfACycleRefillsInOrder) {
  Player child;
  const auto& tablilla = child.app.shell().rotation.tablilla();
  std::vector<std::vector<std::string>> cycles;
  while (cycles.size() < 3) {
    EXPECT_THAT(tablilla, testing::ElementsAreArray(tablet));
    auto& lessons = cycles.emplace_back();
    for (std::size_t left = tablet.size(); left > 0; --left) {
      ASSERT_EQ(tablilla.size(), left);
      moveOn(child);
      if (child.scene() != brivano::menuScene) lessons.push_back(child.scene());
    }
    EXPECT_EQ(std::set(lessons.begin(), lessons.end()).size(), lessons.size());
  }
  EXPECT_NE(cycles[0], cycles[1]);
}

TEST(Rotation, ALessonThatDrawsItselfLeadsOnToTheMenu) {
  // Opened out of turn, a lesson is still in the rotation, and sooner or later draws itself.
  bool hasHappened = false;
  for (std::uint32_t seed = 1; seed < 500 && !hasHappened; ++seed) {
    Player child{"scene33", {.seed = seed}};
    child.waitForTiles();
    child.spellWord();
    child.waitForWord();
    child.tap(id::forward);
    child.wait(FakeHost::clipLength);
    ASSERT_NE(child.scene(), "scene33");
    hasHappened = child.scene() == brivano::menuScene;
    if (!hasHappened) continue;
    EXPECT_EQ(child.waitUntil([&] { return !child.engine.scenes.isChanging(); }), 400ms);
    EXPECT_THAT(child.app.shell().rotation.tablilla(), Not(Contains(tablet[0])));
  }
  EXPECT_TRUE(hasHappened);
}

TEST(Score, WhileItStandsAt6000TheAdvertisementComesEveryThirtySeconds) {
  Player child;
  visitLessons(child, 5);
  moveOn(child);
  EXPECT_FALSE(child.shows(id::closeAd));
  child.tap(id::nursery);
  EXPECT_EQ(child.app.shell().situacion.puntos, 6000);
  EXPECT_EQ(child.waitUntil([&] { return child.shows(id::closeAd); }), 10ms);

  // Its timers outlive the lesson's exit, and it comes over the menu too.
  child.closeAdvertisement();
  child.waitForTiles();
  child.leaveBy(id::home);
  child.waitUntil([&] { return child.shows(id::closeAd); });
  child.closeAdvertisement();
  EXPECT_EQ(child.waitUntil([&] { return child.shows(id::closeAd); }), 30s);

  moveOn(child);
  child.wait(1min);
  EXPECT_FALSE(child.shows(id::closeAd));
}

// On a host that takes frames only when the engine asks for them.
TEST(Score, AnUntouchedMenuAsksForNoFramesYetItsAdvertisementComesOnTime) {
  Player child;
  EXPECT_EQ(child.rest(1h), 0);
  visitLessons(child, 5);
  moveOn(child);
  child.tap(id::nursery);
  child.waitUntil([&] { return child.shows(id::closeAd); });
  child.closeAdvertisement();
  child.waitForTiles();
  child.leaveBy(id::home);
  child.waitUntil([&] { return child.shows(id::closeAd); });
  child.closeAdvertisement();
  EXPECT_EQ(child.rest(29990ms), 3) << "the release of the close button, the reload and its report";
  EXPECT_FALSE(child.shows(id::closeAd));
  child.rest(20ms);
  EXPECT_TRUE(child.shows(id::closeAd));
}

TEST(Score, StartsAgainAt12000WhetherOrNotAnAdvertisementIsDue) {
  for (const bool isDue : {true, false}) {
    Player child;
    for (std::size_t visit = 1; visit <= 12; ++visit) {
      child.closeAdvertisement();
      if (visit == 12 && isDue) child.wait(30s);
      child.open(tablet.at(visit).escena);
    }
    EXPECT_EQ(child.shows(id::closeAd), isDue);
    EXPECT_EQ(child.app.shell().situacion.puntos, 0);
  }
}

// Its name and then its density, if any: "cerrar" is not "cerrar1".
bool isPictureOf(std::string_view name, const std::string& file) {
  const std::string stem = "imagenes/programa/" + std::string{name};
  return file.starts_with(stem) && file.find_first_of(".@", stem.size()) == stem.size();
}

// Without one of its pictures an advertisement would be an empty frame, or a screen that a close
// button nobody can see would have to free. It is left out, and the app goes on without it.
TEST(Publicidad, LeavesOutAnAdvertisementWithAPictureMissingAndTheAppGoesOn) {
  const struct {
    std::vector<std::string_view> missing;
    bool showsBanner, showsFullScreen;
  } cases[] = {
      {{}, true, true},
      {{"anuncio"}, false, true},
      {{"pantallaCompleta"}, true, false},
      {{"cerrar"}, true, false},
      {{"cerrar1"}, true, false},
      {{"anuncio", "pantallaCompleta", "cerrar", "cerrar1"}, false, false},
  };
  for (const auto& row : cases) {
    const auto& [missing, showsBanner, showsFullScreen] = row;
    SCOPED_TRACE(testing::PrintToString(missing));
    const auto damage = [&row](FakeHost& host) {
      host.isMissing = [&row](const std::string& file) {
        return std::ranges::any_of(row.missing,
                                   [&](std::string_view name) { return isPictureOf(name, file); });
      };
    };
    Player child{brivano::menuScene, {.prepare = damage}};
    for (const auto& pair : std::span{tablet}.first(6)) child.open(pair.escena);
    child.wait(10ms);
    EXPECT_EQ(child.shows(id::closeAd), showsFullScreen);
    EXPECT_EQ(child.engine.overlay.children().empty(), !showsFullScreen);
    child.closeAdvertisement();
    EXPECT_EQ(std::ranges::count(child.look(), banner), showsBanner ? 1 : 0);

    child.waitForTiles();
    child.spellWord();
    child.waitForWord();
    child.leaveBy(id::forward);
    EXPECT_EQ(child.app.shell().situacion.puntos, 7000);
    EXPECT_EQ(child.engine.pictures.missingEssential(), "");
  }
}

bool isAdvertisingPicture(const std::string& file) {
  return std::ranges::any_of(std::array{"anuncio", "pantallaCompleta", "cerrar", "cerrar1"},
                             [&file](std::string_view name) { return isPictureOf(name, file); });
}

// The advertisements' pictures that are read and not yet let go, by file.
std::multiset<std::string> advertisingPicturesHeld(Player& child) {
  child.look();  // the last frame drawn holds on to its textures
  std::multiset<std::string> held;
  std::ranges::copy_if(child.host.liveTextures, std::inserter(held, held.end()),
                       isAdvertisingPicture);
  return held;
}

std::multiset<std::string> filesOf(std::initializer_list<std::string_view> names,
                                   std::string_view density) {
  std::multiset<std::string> files;
  for (const std::string_view name : names) {
    files.insert(std::string{"imagenes/programa/"}.append(name).append(density).append(".png"));
  }
  return files;
}

// A phone upright reads the densest files, and on its side the next ones. Its pictures come late,
// as from a host that fetches and decodes them in the background, yet before the cross-fade ends.
TEST(Publicidad, HoldsItsPicturesOnlyWhileTheyAreDueAndWaitsForThemAfterATurn) {
  constexpr Size upright{1170, 2532};
  constexpr Size onItsSide{2532, 1170};
  const auto slowly = [](FakeHost& host) {
    host.fetchTime = [](const std::string& file) {
      return isAdvertisingPicture(file) ? 300ms : 0ms;
    };
  };
  Player child{brivano::menuScene, {.window = upright, .prepare = slowly}};
  std::string_view density = "@2x~ipad";
  for (int lesson = 1; lesson <= 12; ++lesson) {
    SCOPED_TRACE(lesson);
    EXPECT_THAT(advertisingPicturesHeld(child), IsEmpty()) << "at the menu";
    const bool bringsFullScreen = lesson == 6 || lesson == 12;
    if (bringsFullScreen) {
      child.engine.resize(lesson == 6 ? onItsSide : upright);
      density = lesson == 6 ? "@2x" : "@2x~ipad";
      if (lesson == 12) child.wait(30s);  // since the attempt at the sixth, as a child takes
    }
    child.leaveBy(id::nursery);
    EXPECT_EQ(child.shows(id::closeAd), bringsFullScreen);
    child.waitForTiles();
    if (bringsFullScreen) {
      EXPECT_EQ(advertisingPicturesHeld(child),
                filesOf({"anuncio", "pantallaCompleta", "cerrar", "cerrar1"}, density));
      child.closeAdvertisement();
    }
    EXPECT_EQ(advertisingPicturesHeld(child), filesOf({"anuncio"}, density));
    child.leaveBy(id::home);
  }
  EXPECT_THAT(advertisingPicturesHeld(child), IsEmpty());
}

// Its pictures come after the cross-fade into the sixth lesson: the advertisement then due is not
// seen over the lesson that the child has begun, where her drags would hit it, but as she leaves.
TEST(Publicidad, AFullScreenOneWhosePicturesComeLateWaitsForTheNextChangeOfScene) {
  const auto slowly = [](FakeHost& host) {
    host.fetchTime = [](const std::string& file) { return isAdvertisingPicture(file) ? 1s : 0ms; };
  };
  Player child{brivano::menuScene, {.prepare = slowly}};
  visitLessons(child, 5);
  moveOn(child);
  child.leaveBy(id::nursery);
  EXPECT_GT(child.waitForTiles(), 1s);
  EXPECT_FALSE(child.shows(id::closeAd));
  child.spellWord();
  child.waitForWord();
  EXPECT_FALSE(child.shows(id::closeAd));
  child.tap(id::forward);
  child.waitUntil([&] { return child.engine.scenes.isChanging(); });
  EXPECT_TRUE(child.shows(id::closeAd));
}

TEST(Publicidad, AFruitlessAttemptStillReloadsAfter15SecondsAndRearmsAfter30) {
  Rig rig;
  brivano::Publicidad publicidad{rig.engine};
  publicidad.PantallaCompleta();  // before the client has started
  rig.wait(14990ms);
  EXPECT_EQ(rig.engine.timers.size(), 2);
  rig.wait(20ms);
  EXPECT_EQ(rig.engine.timers.size(), 1);
  const Time untilShown = rig.waitUntil([&] {
    publicidad.PantallaCompleta();
    return rig.shows(id::closeAd);
  });
  EXPECT_EQ(untilShown, 14990ms);
}

// A device that keeps the app stores each picture at one density alone, and would draw some less
// sharply than it could if that were not the densest that the app reads on its screen. Played on
// each screen either way up, through the menu, the full-screen advertisement and a lesson to its
// picture. The third screen's lessons reach the densest files only by their background, which
// covers a tall screen; the fourth's only turned upright.
TEST(DensestPictures, AreTheDensestThatTheAppReadsOnTheScreenEitherWayUp) {
  const std::vector<std::string_view> byDensity{"", "@2x", "@2x~ipad"};
  const auto densityOf = [&byDensity](const std::string& file) {
    const auto dot = file.rfind('.');
    for (std::size_t n = byDensity.size() - 1; n > 0; --n) {
      if (std::string_view{file}.substr(0, dot).ends_with(byDensity[n])) return n;
    }
    return std::size_t{0};
  };
  const struct {
    Size screen;
    std::string_view densest;
  } cases[] = {
      {{1170, 2532}, "@2x~ipad"}, {{1640, 2360}, "@2x~ipad"}, {{1081, 2402}, "@2x~ipad"},
      {{1920, 1080}, "@2x~ipad"}, {{750, 1334}, "@2x"},       {{320, 480}, ""},
  };
  for (const auto& [screen, densest] : cases) {
    SCOPED_TRACE(testing::PrintToString(std::pair{screen.width, screen.height}));
    EXPECT_EQ(brivano::densestPictures(screen), densest);
    std::size_t read = 0;
    for (const Size window : {screen, Size{screen.height, screen.width}}) {
      Player child{brivano::menuScene, {.window = window}};
      for (const auto& pair : std::span{tablet}.first(6)) child.open(pair.escena);
      child.closeAdvertisement();
      child.waitForTiles();
      child.spellWord();
      child.waitForWord();
      for (const auto& file : child.host.requested) read = std::max(read, densityOf(file));
    }
    EXPECT_EQ(byDensity.at(read), densest);
  }
}

}  // namespace
}  // namespace support
