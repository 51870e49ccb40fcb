/*
 * Plays the menu through simulated touches and waits, and checks what is drawn, heard, opened and
 * left behind. Most tests build a Player, act on it by position or button id, let time pass, then
 * read the player's buttons and scene or its fake host's records. The waits carry much of the
 * meaning: the share buttons come in 100 ms apart, the return button needs 500 ms to slide in and
 * 600 ms to slide out. Tests check on either side of those moments, so a changed duration in the
 * app has to be followed here.
 */
#include <map>
#include <string>

#include "app/settings.h"
#include "support/matchers.h"
#include "support/player.h"

namespace support {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;

// The web button is the last of the three to arrive, 300 ms after the tab is tapped, so an earlier
// tap would miss it. The return button is still sliding in when this returns; callers that need it
// wait another 500 ms.
void openWebView(Player& child) {
  child.tap(shareTab);
  child.wait(300ms);
  child.tap(id::web);
}

// At the start on a slow host the page's blank screen stays until the whole menu can be seen: not
// its labels on plain blue, nor its pictures one after another as they come.
TEST(Menu, IsSeenOnlyOnceAllItsPicturesHaveCome) {
  const std::map<std::string, Time> late{{"imagenes/programa/fmain.jpg", 500ms},
                                         {"imagenes/programa/guarderia2.png", 1000ms},
                                         {"imagenes/programa/ninos2.png", 1500ms}};
  Rig rig{{.prepare = [&late](FakeHost& host) {
    host.fetchTime = [&late](const std::string& file) {
      return late.contains(file) ? late.at(file) : 0ms;
    };
  }}};
  const brivano::App app{rig.engine};
  Time blank{};
  for (; rig.look().empty(); blank += 10ms) {
    EXPECT_EQ(rig.host.background, brivano::config::sky);
    rig.wait(10ms);
  }
  // The slowest picture takes 1500 ms, and the menu appears one 10 ms step after it.
  EXPECT_EQ(blank, 1510ms);
  for (const auto& [file, time] : late) EXPECT_THAT(rig.look(), Contains(file));
}

// Extra room is shared out. At 320 by 560 there are 80 more units of height than at 480: the share
// row goes down by 40, the two menu buttons part by 20 each way, and the page grows from 432 to
// 512, leaving 48 for the bar.
TEST(Menu, SpreadsItsButtonsOverTallAndWideScreens) {
  const struct {
    Size window;
    Point nursery, children;
    double shareRowY;
    Rect page;
  } cases[] = {
      {screen::exact, {220, 85}, {100, 370}, 455, {0, 0, 320, 432}},
      {{320, 560}, {220, 65}, {100, 390}, 495, {0, 0, 320, 512}},
      {screen::wide, {230, 85}, {90, 370}, 455, {0, 0, 360, 432}},
  };
  for (const auto& [window, nursery, children, shareRowY, page] : cases) {
    Player child{brivano::menuScene, {.window = window}};
    EXPECT_EQ(child.button(id::nursery).position, nursery);
    EXPECT_EQ(child.button(id::children).position, children);
    openWebView(child);
    child.wait(500ms);
    EXPECT_THAT(child.button(id::rate), IsAt(50, shareRowY));
    EXPECT_THAT(child.button(id::mail), IsAt(100, shareRowY));
    EXPECT_THAT(child.button(id::web), IsAt(150, shareRowY));
    ASSERT_TRUE(child.host.page);
    EXPECT_EQ(child.host.page->place, page);
    child.look();
    // The bar's art is as wide as the widest screen, and a narrower one cuts off its ends.
    const Rect bar{(page.width - 360) / 2, page.height, 360, 48};
    // On a page 320 wide the bar starts at (320 - 360) / 2 = -20, so 20 units are lost at either
    // end; at 360 it starts at 0.
    EXPECT_THAT(child.host.frame, Contains(testing::FieldsAre("Volver a la app", bar, 1)));
  }
}

TEST(Menu, OffersOneWordAtBothLevelsAndLeavesAtTheRelease) {
  Player nursery;
  Player children;
  nursery.press({220, 85});
  EXPECT_EQ(nursery.scene(), "scene1");
  nursery.release({220, 85});
  children.tap(id::children);
  EXPECT_EQ(nursery.timesHeard(click), 1);
  // The children's scene name is the nursery's with its last character doubled, as scene33 is to
  // scene3. This holds only if both players, built alike, draw the same pair.
  EXPECT_EQ(children.scene(), nursery.scene() + nursery.scene().back());
}

// The two taps bracket the blocker's upper edge: 435 is stopped, while 420, just above, still
// reaches the button.
TEST(Menu, TheBlockerKeepsNearMissesOffTheChildrenButton) {
  Player child;
  child.tap({100, 435});
  EXPECT_EQ(child.scene(), "scene1");
  child.tap({100, 420});
  EXPECT_NE(child.scene(), "scene1");
}

TEST(SharePanel, SlidesInButtonByButtonOnlyFromWhereTheTabShows) {
  Player child;
  child.tap({125, 145});
  child.press(shareTab);
  // A cancelled touch must not count as a tap, so the panel is still out 300 ms later.
  child.touch(Phase::Cancel, shareTab);
  child.wait(300ms);
  EXPECT_FALSE(child.shows(id::rate));

  child.tap(shareTab);
  for (const int clicks : {1, 2, 3}) {
    EXPECT_EQ(child.waitUntil([&] { return child.timesHeard(click) == clicks; }), 100ms);
  }
  child.tap(shareTab);
  child.wait(100ms);
  // 530 is 75 below the button's place in the row, past the bottom of the screen. Sliding out
  // makes no click, so the count stays at 3.
  EXPECT_THAT(child.button(id::web), IsAt(150, 530));
  EXPECT_FALSE(child.shows(id::web));
  EXPECT_EQ(child.timesHeard(click), 3);
}

TEST(SharePanel, IsWhollyInOrWhollyOutHoweverQuicklyTheTabIsTapped) {
  for (const Time gap : {10ms, 30ms, 50ms, 150ms, 250ms}) {
    Player child;
    const auto alphas = [&child] {
      return std::vector{child.button(id::rate).alpha, child.button(id::mail).alpha,
                         child.button(id::web).alpha};
    };
    child.tap(shareTab);
    child.wait(gap);
    child.tap(shareTab);
    child.wait(300ms);
    EXPECT_THAT(alphas(), ElementsAre(0, 0, 0)) << "a second tap after " << gap / 1ms << " ms";
    // Only the buttons that arrived click: one every 100 ms.
    EXPECT_EQ(child.timesHeard(click), gap / 100ms) << "a second tap after " << gap / 1ms << " ms";
    child.tap(shareTab);
    child.wait(300ms);
    EXPECT_THAT(alphas(), ElementsAre(1, 1, 1)) << "a third tap after " << gap / 1ms << " ms";
    // Dividing durations drops the remainder: a gap of 250 ms gives 2 clicks from the interrupted
    // opening, and the full one after it brings the total to 5.
    EXPECT_EQ(child.timesHeard(click), gap / 100ms + 3) << "a third tap after " << gap / 1ms;
  }
}

TEST(SharePanel, OpensTheStoreAtThePressAndRatingAndMailAtTheRelease) {
  Player child;
  child.press({80, 165});  // where the buy button lies over the tab
  EXPECT_THAT(child.host.opened,
              ElementsAre("https://play.google.com/store/apps/details?id=com.oltesca.brivanoHD"));
  child.release({80, 165});

  // Forgets the address opened by the press, so the next check sees just those of rating and mail.
  child.host.opened.clear();
  child.tap(shareTab);
  child.wait(300ms);
  child.tap(id::rate);
  child.tap(id::mail);
  EXPECT_THAT(
      child.host.opened,
      ElementsAre("https://play.google.com/store/apps/details?id=com.oltesca.brivano",
                  AllOf(StartsWith("mailto:?subject=Brivano.%20Me%20encanta%20esta%20App%21&body="),
                        HasSubstr("ni%C3%B1os"), HasSubstr("details%3Fid%3Dcom"))));
}

// The ad-free edition is not in the App Store.
TEST(SharePanel, OpensOnlyTheStoreOfTheDevicesOwnSystem) {
  using engine::System;
  constexpr std::string_view play = "https://play.google.com/store/apps/details?id=com.oltesca.";
  const struct {
    System system;
    std::vector<std::string> opened;
  } cases[] = {
      {System::Ios, {"https://apps.apple.com/app/id0000000000?action=write-review"}},
      {System::Android, {std::string{play} + "brivanoHD", std::string{play} + "brivano"}},
      {System::Other, {std::string{play} + "brivanoHD", std::string{play} + "brivano"}},
  };
  for (const auto& [system, opened] : cases) {
    Player child;
    // Set once the app is already running, so the store has to be chosen at the tap.
    child.host.runsOn = system;
    child.tap({80, 165});
    child.tap(shareTab);
    child.wait(300ms);
    child.tap(id::rate);
    // Addresses are compared in the order of the taps, buy before rate. On iOS the buy tap adds
    // nothing, which leaves the rating page alone.
    EXPECT_EQ(child.host.opened, opened) << static_cast<int>(system);
  }
}

TEST(WebView, CoversTheMenuFollowsAResizeAndClosesAtThePressOfTheReturnButton) {
  Player child;
  openWebView(child);
  child.wait(500ms);
  ASSERT_TRUE(child.host.page);
  EXPECT_EQ(child.host.page->address, brivano::settings::webPage);
  child.tap(id::nursery);
  EXPECT_EQ(child.scene(), "scene1");

  child.engine.resize({1000, 960});
  child.wait(10ms);
  // A height of 960 doubles the 480 units, so the page of 320 by 432 becomes 640 by 864, centred
  // at (1000 - 640) / 2 = 180.
  EXPECT_EQ(child.host.page->place, (Rect{180, 0, 640, 864}));

  child.press(child.button(id::back).position);
  EXPECT_FALSE(child.host.page);
  child.wait(590ms);
  child.tap(id::web);
  EXPECT_FALSE(child.host.page) << "the return button is still sliding out";
  child.wait(10ms);
  EXPECT_FALSE(child.shows(id::back));
  child.tap(id::web);
  EXPECT_TRUE(child.host.page);
}

TEST(WebView, ReturningOnlyClicksAndBringsNoAdvertisement) {
  Player child;
  const Census before = child.census();
  openWebView(child);
  child.wait(500ms);
  child.tap(id::back);
  child.wait(1s);
  // Three clicks come from the share buttons arriving and one from the return button.
  EXPECT_EQ(child.timesHeard(click), 4);
  EXPECT_EQ(child.census(), before);
}

TEST(WebView, ClosesWhenTheMenuIsLeft) {
  // Without the blocker, the children button reaches into the strip below the page.
  const auto noBlocker = [](FakeHost& host) {
    host.isMissing = [](const std::string& file) { return file.ends_with("transparente.png"); };
  };
  Player child{brivano::menuScene, {.prepare = noBlocker}};
  openWebView(child);
  // Just below the page, which ends at 432, so the touch lands on the menu and not on the page.
  child.tap({10, 440});
  ASSERT_NE(child.scene(), "scene1");
  EXPECT_FALSE(child.host.page);

  child.tap({150, 455});
  EXPECT_FALSE(child.host.page) << "the fading menu's web button answered";
  EXPECT_THAT(child.engine.overlay.children(), IsEmpty());
}

TEST(WebView, ALeftOverSlideOutDoesNotHideTheWayBack) {
  // So tall that the return button stays within reach all through its slide-out.
  Player child{brivano::menuScene, {.window = {320, 746}}};
  openWebView(child);
  child.wait(500ms);
  child.tap(id::back);
  child.wait(590ms);
  // Taps the button again 10 ms before its slide-out ends. Whatever remains of that movement must
  // not hide the button once the page is reopened.
  child.tap(id::back);
  child.wait(10ms);
  child.tap(id::web);
  child.wait(1s);
  ASSERT_TRUE(child.host.page);
  child.tap(id::back);
  EXPECT_FALSE(child.host.page);
}

// On tall screens the return button's hidden place reaches into the share row.
TEST(WebView, ADoubleTapOnTheWebButtonLeavesItOpen) {
  for (const Size window : {Size{390, 844}, Size{320, 746}}) {
    for (const Time gap : {10ms, 100ms, 200ms, 300ms, 400ms, 490ms}) {  // the whole slide-in
      Player child{brivano::menuScene, {.window = window}};
      openWebView(child);
      child.wait(500ms);
      child.tap(id::back);
      child.wait(610ms);
      // The share row lies 25 above the bottom edge, so this is the web button's lower part, where
      // the return button may pass. The second tap lands there while that button slides in.
      const Point lowerPart{150, child.engine.viewport.visibleArea().bottom() - 5};
      child.tap(lowerPart);
      child.wait(gap);
      child.tap(lowerPart);
      EXPECT_TRUE(child.host.page) << window.height << " high, " << gap / 1ms << " ms apart";
      child.wait(500ms);
      child.tap(id::back);
      EXPECT_FALSE(child.host.page) << window.height << " high, " << gap / 1ms << " ms apart";
    }
  }
}

// Not while the advertisement waits for its pictures, unseen.
TEST(WebView, StepsAsideForAnAdvertisementOnceItIsSeen) {
  Player child;
  // Lessons score 1000 apiece, so the sixth reaches 6000, where advertisements begin and then
  // recur every 30 seconds, over the menu too.
  for (const auto& pair : std::span{brivano::tablet}.first(6)) child.open(pair.escena);
  child.closeAdvertisement();
  child.open(brivano::menuScene);
  openWebView(child);
  const std::string poster = "imagenes/programa/pantallaCompleta.png";
  // Holds back the poster so that the next advertisement is under way but cannot be seen; the page
  // must keep its place meanwhile.
  child.host.withheld = {poster};
  child.waitUntil([&] { return child.host.liveTextures.contains(poster); });
  child.wait(1s);
  ASSERT_TRUE(child.host.page);
  EXPECT_EQ(child.host.page->place, (Rect{0, 0, 320, 432}));
  child.host.withheld.clear();
  child.waitUntil([&] { return child.shows(id::closeAd); });
  child.wait(10ms);
  // The page is given an empty area rather than closed, so it can return to the same place
  // afterwards.
  EXPECT_TRUE(child.host.page->place.isEmpty());
  child.closeAdvertisement();
  child.wait(10ms);
  EXPECT_EQ(child.host.page->place, (Rect{0, 0, 320, 432}));
}

}  // namespace
}  // namespace support
