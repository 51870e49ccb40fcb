/*
 * Plays whole lessons through a simulated child and a fake host, and checks what is heard, drawn
 * and read from files, and when. Time moves only as the tests let it, so the durations are
 * compared exactly. A lesson goes through the fly-in, the spelling and the ending with its
 * picture, and waitForTiles(), spellWord() and waitForWord() take it from one to the next in that
 * order. Other tests hold files back or leave them out, and the last ones follow the buttons that
 * lead away.
 */
#include <optional>
#include <set>
#include <stdexcept>

#include "support/matchers.h"
#include "support/player.h"

namespace support {
namespace {

using testing::AnyOf;
using testing::Each;
using testing::EndsWith;
using testing::HasSubstr;

TEST(EveryLesson, PlaysFromLoadToTheSpokenWordAndLeavesNothingBehind) {
  for (const brivano::LessonPair& pair : brivano::tablet) {
    for (const std::string_view scene : {pair.escena, pair.escenad}) {
      SCOPED_TRACE(scene);
      const std::string word{pair.word};
      Player child;
      // Taken before the lesson opens and compared after it is left: an object that outlives its
      // lesson would change it.
      const Census atTheMenu = child.census();
      child.open(scene);
      child.waitForTiles();
      child.spellWord();
      child.waitForWord();

      // The order counts. "pez" gives three bubbles, the animal's sound, p, e and z as the tiles
      // land, and the name: eight sounds.
      std::vector<std::string> expected(word.size(), "sonidoprograma/bubbles.caf");
      expected.push_back("sonidobichos/" + word + ".wav");
      for (const char letter : word)
        expected.push_back(std::string{"sonidoletras/"} + letter + ".wav");
      expected.push_back("nombres/" + word + "1.wav");
      EXPECT_EQ(child.host.heard, expected);
      EXPECT_THAT(child.look(), Contains("imagenes/" + word + ".jpg"));

      child.leaveBy(id::forward);
      // The button may also lead to a scene that is no lesson, and findLesson() then gives
      // nothing. From a lesson the way back is the home button, which is hidden until the tiles
      // have settled.
      if (const auto next = brivano::findLesson(child.scene())) {
        EXPECT_EQ(next->level, brivano::findLesson(scene)->level);
        child.waitForTiles();
        child.leaveBy(id::home);
      }
      child.wait(10ms);
      EXPECT_EQ(child.census(), atTheMenu);
      EXPECT_EQ(child.engine.timers.size(), 0);
    }
  }
}

TEST(Lesson, KeepsItsTimesAtEveryLength) {
  const struct {
    std::vector<std::string_view> scenes;
    Time lastBubble, pictureSound, unlock;  // after it is entered
    // For n letters the last bubble comes at 300n, the picture's sound at 300n + 1200 and the
    // unlock at 600n + 1000. The reveal follows completion by 300n + 300, the naming by 500n +
    // 1000 and rest by 400 more. Four letters give 1200, 2400, 3400, 1500, 3000 and 3400.
    Time reveal, naming, atRest;            // after the frame that finds the word complete
  } timelines[] = {
      {{"scene3", "scene43", "scene33"}, 900ms, 2100ms, 2800ms, 1200ms, 2500ms, 2900ms},
      {{"scene4", "scene44"}, 1200ms, 2400ms, 3400ms, 1500ms, 3000ms, 3400ms},
      {{"scene5", "scene55"}, 1500ms, 2700ms, 4000ms, 1800ms, 3500ms, 3900ms},
      {{"scene6", "scene66"}, 1800ms, 3000ms, 4600ms, 2100ms, 4000ms, 4400ms},
      {{"scene7", "scene77"}, 2100ms, 3300ms, 5200ms, 2400ms, 4500ms, 4900ms},
  };
  for (const auto& times : timelines) {
    for (const std::string_view scene : times.scenes) {
      SCOPED_TRACE(scene);
      Player child{scene};
      // Gives the time waited, not the time of day, which is why the checks below add each result
      // to now and depend on their order.
      const auto untilHeard = [&](int sounds) {
        return child.waitUntil([&] { return std::ssize(child.host.heard) == sounds; });
      };
      Time now = untilHeard(1);
      EXPECT_EQ(now, 300ms);
      EXPECT_EQ(now += untilHeard(child.letters()), times.lastBubble);
      EXPECT_EQ(now += untilHeard(child.letters() + 1), times.pictureSound);
      EXPECT_EQ(now += child.waitForTiles(), times.unlock);

      child.spellWord();
      // The frame that finds the word complete; the second group of times counts from its end.
      child.wait(10ms);
      now = child.waitUntil([&] { return child.tile(1).parent()->alpha == 0; });
      EXPECT_EQ(now, times.reveal);
      EXPECT_EQ(now += child.waitForWord(), times.naming);
      EXPECT_EQ(now += child.waitUntil([&] { return child.engine.tweens.size() == 0; }),
                times.atRest);
      EXPECT_EQ(child.copy(child.letters()).toContent().shift.y, 425);
    }
  }
}

TEST(Lesson, ScattersTheTilesOverEightPlacesAndNeverTwoOnOne) {
  using Places = std::set<std::pair<double, double>>;
  Places ofFirstTile;
  // Seven tiles share eight places, so one place stays empty each time. Over these fixed seeds the
  // first tile has to turn up on all eight.
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    Player child{"scene7", {.window = screen::tall, .seed = seed}};
    child.waitForTiles();
    Places taken;
    // Tiles on the same place would fall together in the set and leave it smaller than 7.
    for (int i = 1; i <= 7; ++i) taken.emplace(child.tile(i).position.x, child.tile(i).position.y);
    EXPECT_EQ(taken.size(), 7);
    ofFirstTile.emplace(child.tile(1).position.x, child.tile(1).position.y);
  }
  EXPECT_EQ(ofFirstTile, (Places{{78, 184},
                                 {148, 181},
                                 {225, 183},
                                 {112, 225},
                                 {148, 270},
                                 {183, 228},
                                 {90, 282},
                                 {212, 281}}));
}

TEST(Lesson, ShowsWhatBelongsToEachPhaseInItsOrder) {
  Player child{"scene1", {.window = screen::tall}};
  child.engine.scenes.change("scene43", 400ms);
  child.lookAtLesson();
  const auto lookAtLesson = [&] {  // leaves out the backdrop and what it hides
    auto names = child.look();
    names.erase(names.begin(), std::ranges::find(names, "colour") + 1);
    return names;
  };
  // During the fly-in's first frame there are the outlines alone, with neither tiles nor buttons.
  EXPECT_THAT(lookAtLesson(), ElementsAre(EndsWith("fondo.png"), "letrasf/_p.png", "letrasf/_e.png",
                                          "letrasf/_z.png"));
  const auto background =
      std::ranges::find(child.host.frame, "imagenes/programa/fondo.png", &Drawn::what);
  EXPECT_THAT(background->area, CoversAtItsOwnShape(Rect{0, 0, 320, 568}, Size{384, 512}));

  child.waitForTiles();
  // Left over the banner, tile 1 is drawn above it. Tile 2 lands in its slot, and its outline
  // goes.
  child.drop(child.tile(1), {160, 455});
  child.drop(child.tile(2), child.slot(2).position);
  // The tile picked up last does not simply come out on top: "e" has landed and lies above "z" but
  // under the banner, while "p", which is loose, stays over it.
  EXPECT_THAT(lookAtLesson(),
              ElementsAre(EndsWith("fondo.png"), EndsWith("nota1.png"), EndsWith("inicio.png"),
                          "letrasf/_p.png", "letrasf/_z.png", "letrasv/z.png", "letrasv/e.png",
                          banner, "letrasv/p.png"));

  child.spellWord();
  child.wait(10ms);
  // The tiles now follow the order of landing, "e" having been first. The copies in the ending are
  // back in the order of the word.
  EXPECT_THAT(lookAtLesson(), ElementsAre(EndsWith("fondo.png"), "letrasv/e.png", "letrasv/p.png",
                                          "letrasv/z.png"));

  child.wait(5s);
  EXPECT_THAT(lookAtLesson(),
              ElementsAre("imagenes/pez.jpg", EndsWith("menu.png"), EndsWith("adelante.png"),
                          "letrasv/p.png", "letrasv/e.png", "letrasv/z.png"));
  EXPECT_THAT(child.host.frame[1].area, CoversAtItsOwnShape(Rect{0, 0, 320, 568}, Size{420, 610}));
}

// On a slow network the lesson is not seen piece by piece. Until its letters have come the screen
// waits for them, showing nothing of the board, and the lesson then plays as on a quick host.
TEST(Lesson, IsSeenOnlyOnceItsLettersHaveComeAndThenFliesInOnTime) {
  Player quick{"scene43"};
  // The flight on a host without delay is the measure for the slow one below.
  const Time flight = quick.waitForTiles();

  Player child;
  child.host.fetchTime = [](const std::string& file) {
    return file.starts_with("letras") ? 3s : 0s;
  };
  child.engine.scenes.change("scene43", 400ms);
  child.wait(2s);
  EXPECT_THAT(child.look(), Each(Not(AnyOf(HasSubstr("letras"), HasSubstr("fondo")))));
  EXPECT_EQ(child.engine.pictures.awaited(),
            (std::set<std::string>{"letrasf/_e.png", "letrasf/_p.png", "letrasf/_z.png",
                                   "letrasv/e.png", "letrasv/p.png", "letrasv/z.png"}));
  // Of the 3 s that the letters take, 2 s have passed; the fade of 400 ms begins once the last
  // second is over.
  EXPECT_EQ(child.waitUntil([&] { return !child.engine.scenes.isChanging(); }), 1s + 400ms);
  child.lookAtLesson();
  // The same flight as on the quick host: the lesson's clock has not run while the files were
  // awaited.
  EXPECT_EQ(child.waitForTiles(), flight);
}

TEST(Lesson, LetsItsBackdropColourTheBarsBesideAWindowTooWideForIt) {
  Player child{"scene1", {.window = {640, 480}}};
  child.look();
  EXPECT_EQ(child.host.background, brivano::config::sky);
  child.open("scene4");
  child.look();
  const auto objects = child.objects();
  const auto isBackdrop = [](auto* object) { return dynamic_cast<engine::Rectangle*>(object); };
  // The first rectangle among the lesson's objects is its backdrop, and the host must clear the
  // bars to the same colour.
  const auto* backdrop =
      dynamic_cast<engine::Rectangle*>(*std::ranges::find_if(objects, isBackdrop));
  EXPECT_EQ(child.host.background, backdrop->color());
  child.waitForTiles();
  child.leaveBy(id::home);
  child.look();
  EXPECT_EQ(child.host.background, brivano::config::sky);
}

// The background, the same in every lesson, is read once the menu is up, and kept. The word's
// picture is read when the tiles have landed, before the word can be spelt.
TEST(Lesson, ReadsTheBackgroundOnceAndThePictureOnlyOnceTheTilesHaveLanded) {
  Player child;
  EXPECT_THAT(child.host.requested, Contains(EndsWith("fondo.png")));
  // Forgets what the menu read, so that a later request for the background would show up at the
  // end of the test.
  child.host.requested.clear();
  // Both scenes spell the same word. As the list is emptied between them, the second round shows
  // that the picture is read again for each lesson.
  for (const std::string_view scene : {"scene43", "scene433"}) {
    child.engine.scenes.change(scene, brivano::fadeOnward);
    child.lookAtLesson();
    // Still within the fly-in, when the picture has not been read yet.
    child.wait(brivano::fadeOnward + 1s);
    EXPECT_THAT(child.host.requested, Not(Contains("imagenes/pez.jpg")));
    child.waitForTiles();
    EXPECT_THAT(child.host.requested, Contains("imagenes/pez.jpg"));
    child.leaveBy(id::home);
    child.host.requested.clear();
  }
  EXPECT_THAT(child.host.requested, Not(Contains(EndsWith("fondo.png"))));
}

// On a tall screen the background and the word's picture are drawn larger than their size, and so
// read from denser files than the screen alone would choose. The letters keep the screen's choice.
TEST(Lesson, ReadsEachPictureFromTheFileThatSuitsTheSizeItIsDrawnAt) {
  // To cover 360 x 840, the background of 384 x 512 would have to grow 840 / 512 = 1.64 times and
  // the picture of 420 x 610 just 1.38 times. The first is read from the @2x file, the second from
  // the plain one.
  const struct {
    Size window;
    std::string background, picture, letter;
  } cases[] = {
      {{1080, 2520}, "fondo@2x~ipad.png", "pez@2x~ipad.jpg", "p@2x.png"},       // 360 x 840 at 3
      {{1170, 2532}, "fondo@2x~ipad.png", "pez@2x~ipad.jpg", "p@2x~ipad.png"},  // 390 x 844 at 3
      {{640, 960}, "fondo@2x.png", "pez@2x.jpg", "p@2x.png"},                   // 320 x 480 at 2
      {{1536, 2048}, "fondo@2x~ipad.png", "pez@2x~ipad.jpg", "p@2x~ipad.png"},  // 768 x 1024 at 2
      {{360, 840}, "fondo@2x.png", "pez.jpg", "p.png"},
      {{320, 480}, "fondo.png", "pez.jpg", "p.png"},
  };
  for (const auto& [window, background, picture, letter] : cases) {
    SCOPED_TRACE(picture);
    Player child{"scene1", {.window = window}};
    child.open("scene43");
    child.waitForTiles();
    const auto& asked = child.host.requested;
    EXPECT_THAT(asked,
                testing::AllOf(Contains("imagenes/programa/" + background),
                               Contains("imagenes/" + picture), Contains("letrasv/" + letter)));
    EXPECT_THAT(asked, Contains(HasSubstr("fondo")).Times(1));  // the menu read the right one
    // One file for the picture, with no second read at another density.
    EXPECT_THAT(asked, Contains(HasSubstr("imagenes/pez")).Times(1));
  }
}

// On a slow network the picture is on its way from the moment the lesson is entered, and so it
// fades in on time, when a quick child has spelt the word.
TEST(Lesson, HasThePictureAtHandWhenItsFadeBeginsThoughItsFileTakesThreeSeconds) {
  for (const auto& [window, file] : {std::pair{screen::exact, "imagenes/pez.jpg"},
                                     std::pair{Size{1080, 2520}, "imagenes/pez@2x~ipad.jpg"}}) {
    Player child{"scene1", {.window = window}};
    // Counted from the lesson's start, 3 s end 200 ms after the unlock at 2.8 s, and the reveal
    // comes 1.2 s after the word is complete. A fetch begun at the unlock would end at 5.8 s, too
    // late for it.
    child.host.fetchTime = [](const std::string& name) { return name.ends_with(".jpg") ? 3s : 0s; };
    child.open("scene43");
    child.waitForTiles();
    child.spellWord();
    const auto pictureAlpha = [&, file = file]() -> std::optional<double> {
      child.look();
      const auto picture = std::ranges::find(child.host.frame, file, &Drawn::what);
      if (picture == child.host.frame.end()) return std::nullopt;
      return picture->alpha;
    };
    child.waitUntil([&] { return pictureAlpha().has_value(); });
    // The first frame that shows the picture is near the start of its fade, so it does not jump in
    // half visible.
    EXPECT_LT(*pictureAlpha(), 0.1) << file;
  }
}

// What the host stops the app for. A word's picture is not among it: the lesson ends without one.
TEST(Lesson, PlaysToItsEndWithAnyPictureMissingAndNamesOnlyAnEssentialOne) {
  const struct {
    std::string_view missing;  // every file that begins so
    std::string named;
  } cases[] = {
      {"imagenes/pez", ""},
      {"imagenes/programa/fmain", "imagenes/programa/fmain.jpg"},
      {"imagenes/programa/fondo", "imagenes/programa/fondo.png"},
      {"imagenes/programa/adelante", "imagenes/programa/adelante.png"},
      {"letrasf/_e", "letrasf/_e.png"},
      {"letrasv/z", "letrasv/z.png"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.missing);
    // Handed over through prepare, because the menu's pictures are requested while the Player is
    // being made. The prefix takes in the files of all densities.
    const auto damage = [missing = row.missing](FakeHost& host) {
      host.isMissing = [missing](const std::string& file) { return file.starts_with(missing); };
    };
    Player child{"scene43", {.prepare = damage}};
    child.waitForTiles();
    child.spellWord();
    child.waitForWord();
    child.leaveBy(id::forward);
    // The lesson can be finished and left in all these cases; the name of the missing file is what
    // tells the host to stop.
    EXPECT_NE(child.scene(), "scene43");
    EXPECT_EQ(child.engine.pictures.missingEssential(), row.named);
  }
}

// The picture's alpha on each frame that draws it, until it stands at full strength, and when it
// was first drawn and the word named, counted from the word's completion. The host holds the
// picture's file back until `heldBack` has passed.
struct Reveal {
  std::vector<double> alphas;
  Time firstDrawn{};
  Time named{};
};

Reveal watchThePicture(Time heldBack) {
  Player child{"scene43"};
  child.host.withheld = {"imagenes/pez.jpg"};
  child.waitForTiles();
  child.spellWord();
  Reveal reveal;
  const auto isFull = [&alphas = reveal.alphas] { return !alphas.empty() && alphas.back() == 1; };
  // Goes on until the picture is at full strength and the word is named, whichever comes last. A
  // named of 0 means not yet, which is why the count starts at 10 ms.
  for (Time since = 10ms; !isFull() || reveal.named == 0ms; since += 10ms) {
    // Ends the run with an error if the picture never arrives, where the loop would otherwise not
    // end.
    if (since > 1min) throw std::runtime_error{"the picture never came to full strength"};
    // Released before the frame is played. With heldBack at 0 that is the first frame after the
    // spelling.
    if (since > heldBack) child.host.withheld.clear();
    child.wait(10ms);
    child.look();
    const auto picture = std::ranges::find(child.host.frame, "imagenes/pez.jpg", &Drawn::what);
    // Recording stops with the first alpha of 1, so the length of the list is the length of the
    // fade in frames of 10 ms.
    if (picture != child.host.frame.end() && !isFull()) {
      if (reveal.alphas.empty()) reveal.firstDrawn = since;
      reveal.alphas.push_back(picture->alpha);
    }
    // The forward button's appearance stands for the moment of naming.
    if (reveal.named == 0ms && child.shows(id::forward)) reveal.named = since;
  }
  return reveal;
}

// On a slow network the picture may come after the background has faded, or while it fades.
TEST(Lesson, FadesInALatePictureFromWhenItCanBeDrawnAndNamesTheWordOnTime) {
  const Reveal onTime = watchThePicture(0ms);
  EXPECT_LT(onTime.alphas.front(), 0.05);
  EXPECT_EQ(onTime.alphas.size(), 50);  // its half second
  // For three letters the board is gone at 1200 ms and the word is named at 2500 ms. 1450 ms falls
  // between the two, and 4000 ms after both.
  for (const Time heldBack : {1450ms, 4000ms}) {
    SCOPED_TRACE(heldBack / 1ms);
    const Reveal late = watchThePicture(heldBack);
    // A late picture runs through the same 50 steps from the beginning; it neither skips ahead nor
    // shortens its fade.
    EXPECT_EQ(late.alphas, onTime.alphas);
    EXPECT_LE(late.firstDrawn, heldBack + 20ms);
    EXPECT_EQ(late.named, onTime.named);
  }
}

TEST(Lesson, LeftBeforeItsPictureArrivesLeavesNothingWaitingForIt) {
  Player child;
  const Census atTheMenu = child.census();
  child.host.withheld = {"imagenes/pez.jpg"};
  child.open("scene43");
  child.waitForTiles();
  child.spellWord();
  child.waitForWord();
  child.leaveBy(id::menu);
  child.wait(10ms);
  EXPECT_EQ(child.census(), atTheMenu);
  // The file arrives when its lesson is gone, and must not bring anything into the menu.
  child.host.withheld.clear();
  child.wait(1s);
  EXPECT_EQ(child.census(), atTheMenu);
}

TEST(Lesson, FliesTheTilesAwayInTheOrderTheyLanded) {
  Player child{"scene43"};
  child.waitForTiles();
  // Landing out of the word's order tells apart the order of landing and the order of the letters.
  for (const int i : {3, 1, 2}) child.drop(child.tile(i), child.slot(i).position);
  child.wait(20ms);
  for (const int i : {3, 1, 2}) {
    // The row is at y 140, so a smaller y means that the tile has taken off. They leave 150 ms
    // apart.
    EXPECT_EQ(child.waitUntil([&] { return child.tile(i).position.y < 140; }), 150ms);
  }
  child.waitForWord();
  EXPECT_THAT(child.tile(2).position,
              testing::FieldsAre(testing::AllOf(testing::Ge(200), testing::Le(450)), -150));
}

TEST(Navigation, OnlyTheFirstPressCountsAndWaitsForItsClick) {
  const struct {
    std::string_view first, second;
    bool reachesMenu;
    Time crossFade;
  } cases[] = {{id::menu, id::forward, true, 200ms}, {id::forward, id::menu, false, 400ms}};
  for (const auto& [first, second, reachesMenu, crossFade] : cases) {
    Player child{"scene4"};
    child.waitForTiles();
    child.spellWord();
    child.waitForWord();
    child.tap(first);
    child.tap(second);
    // The scene changes when the click has been heard out. The second button is pressed within
    // that time and must neither redirect the exit nor click again.
    EXPECT_EQ(child.waitUntil([&] { return child.scene() != "scene4"; }), FakeHost::clipLength);
    EXPECT_EQ(child.scene() == "scene1", reachesMenu);
    EXPECT_EQ(child.waitUntil([&] { return !child.engine.scenes.isChanging(); }), crossFade);
    EXPECT_EQ(child.timesHeard(click), 1);
  }
}

TEST(Navigation, TheNoteButtonPlaysUntilTheExitSilencesIt) {
  Player child{"scene4"};
  child.tap(id::home);
  child.tap(id::note);
  // No time has passed since the lesson opened, and the first bubble is due at 300 ms, so a sound
  // here could come from the buttons alone.
  EXPECT_THAT(child.host.heard, IsEmpty()) << "both are hidden during the fly-in";
  child.waitForTiles();
  child.tap(id::home);
  EXPECT_THAT(child.look(), Not(Contains(banner)));
  child.tap(id::note);
  // Once during the fly-in and once from the note button, which still works while the exit waits
  // for its click.
  EXPECT_EQ(child.timesHeard("sonidobichos/gato.wav"), 2);
  child.wait(FakeHost::clipLength);
  EXPECT_EQ(child.host.timesSilenced, 1);
}

TEST(Navigation, HoldingTheHomeButtonDoesNotTakeTheBannerIntoTheMenu) {
  Player child{"scene4"};
  child.waitForTiles();
  // The finger is never lifted: the press itself starts the exit.
  child.press(child.button(id::home).position);
  child.wait(1s);
  EXPECT_EQ(child.scene(), "scene1");
  EXPECT_THAT(child.look(), Not(Contains(banner)));
}

}  // namespace
}  // namespace support
