/*
 * Takes the engine's own advertisements, a banner and a full-screen poster, through loading,
 * showing, hiding and closing. The fixture is itself a rig, so tests call wait(), tap() and look()
 * directly, and it gathers the reported phases as words. Reports come only when time passes, so a
 * test has to wait between a request and its result. The fake host withholds or loses pictures to
 * show what happens between show() and the moment an advertisement can be seen.
 */
#include "engine/house_ads.h"

#include "support/matchers.h"
#include "support/rig.h"

namespace support {
namespace {

using engine::AdKind;

struct HouseAds : testing::Test, Rig {
  HouseAds() {
    ads.start([this](const engine::AdEvent& event) { phases.emplace_back(event.phase); }, "app");
  }

  void load(AdKind kind) {
    ads.load(kind, "unit");
    wait(10ms);
  }

  std::vector<std::string> phases;
  // The Rig is a base class and so is built before this member, which needs its engine.
  engine::HouseAds ads{engine,
                       {.banner = "banner.png",
                        .bannerSize = {360, 50},
                        .poster = "poster.png",
                        .posterArea = {0, 0, 320, 480},
                        .aroundPoster = {},
                        .close = {.id = "close", .normal = "close.png", .size = {80, 80}},
                        .closeCentre = {272, 48}}};
};

TEST_F(HouseAds, ReportLaterAndFailToLoadWithoutAUnit) {
  ads.load(AdKind::Banner, "");
  ads.load(AdKind::FullScreen, "unit");
  EXPECT_THAT(phases, IsEmpty());
  EXPECT_FALSE(ads.isLoaded(AdKind::FullScreen));
  wait(10ms);
  // Nothing is reported from within a call, and the reports keep the order of the requests.
  EXPECT_THAT(phases, ElementsAre("init", "failed", "loaded"));
  EXPECT_TRUE(ads.isLoaded(AdKind::FullScreen));
  ads.show(AdKind::Banner);
  EXPECT_THAT(look(), IsEmpty());
}

TEST_F(HouseAds, TheBannerStandsAtTheBottomOfTheScreenAndOutlastsBeingHidden) {
  engine.resize(screen::tall);
  // A resize alone does not reshape the visible area, and no scene changes here to do it.
  engine.viewport.adoptWindowShape();
  load(AdKind::Banner);
  ads.show(AdKind::Banner);
  ads.hide();
  ads.hide();
  EXPECT_THAT(look(), IsEmpty());
  ads.show(AdKind::Banner);
  // Repeated calls change nothing: the banner is drawn once, and it needs no new load after being
  // hidden.
  ads.show(AdKind::Banner);
  ASSERT_THAT(look(), ElementsAre("banner.png"));
  EXPECT_EQ(host.frame[0].area, (Rect{-20, 518, 360, 50}));  // a narrow screen cuts its ends
}

TEST_F(HouseAds, TheFullScreenOneTakesOverUntilClosedIsUsedUpAndNeverStacks) {
  std::vector<Phase> beneath;
  engine.stage.add<engine::Rectangle>(Rect{0, 0, 320, 480}, engine::Color{}).onTouch =
      [&](const engine::Touch& touch) {
        beneath.push_back(touch.phase);
        return engine::Grip::Hold;
      };
  load(AdKind::FullScreen);
  press({100, 100}, 1);
  ads.show(AdKind::FullScreen);
  EXPECT_FALSE(ads.isLoaded(AdKind::FullScreen));

  load(AdKind::FullScreen);
  ads.show(AdKind::FullScreen);
  // This concerns the banner only, so the poster stays up.
  ads.hide();
  move({110, 110}, 1);
  tap({100, 100});
  // The finger that was down is cancelled when the poster appears, and neither its later move nor
  // the tap reaches what lies beneath.
  EXPECT_THAT(beneath, ElementsAre(Phase::Press, Phase::Cancel));

  tap("close");
  // The colour left is the rectangle beneath. One close was enough, so the second show did not
  // stack another poster.
  EXPECT_THAT(look(), ElementsAre("colour"));
  EXPECT_EQ(phases.back(), "closed");
}

// A host that fetches in the background may not have them yet, and one may never come.
TEST_F(HouseAds, AreSeenOnlyOnceAllTheirPicturesCanBeDrawn) {
  host.withheld = {"banner.png", "poster.png", "close.png"};
  load(AdKind::Banner);
  load(AdKind::FullScreen);
  ads.show(AdKind::Banner);
  ads.show(AdKind::FullScreen);
  wait(10ms);
  EXPECT_THAT(look(), IsEmpty());
  EXPECT_FALSE(shows("close"));

  host.withheld = {"close.png"};
  wait(10ms);
  EXPECT_THAT(look(), ElementsAre("banner.png"));
  EXPECT_FALSE(shows("close"));

  // The one on its way is not dropped once the screen is denser, nor doubled.
  engine.resize({640, 960});
  load(AdKind::FullScreen);
  ads.show(AdKind::FullScreen);
  wait(10ms);
  host.withheld.clear();
  wait(10ms);
  // The names are still the plain ones, for the poster shown before the resize kept the files it
  // had asked for.
  EXPECT_THAT(look(), ElementsAre("banner.png", "colour", "poster.png", "close.png"));
  tap("close");
  // This uses the load made while the first poster was on its way, which the show at that time
  // left unspent.
  ads.show(AdKind::FullScreen);
  EXPECT_THAT(look(), ElementsAre("banner.png", "colour", "poster@2x.png", "close@2x.png"));
}

// From the show until it has gone, and one that cannot be read not even that long.
TEST_F(HouseAds, HoldTheirPicturesOnlyWhileTheyAreShownOrOnTheirWay) {
  const auto held = [this] {
    look();  // the last frame drawn holds on to its textures
    return host.liveTextures;
  };
  load(AdKind::Banner);
  load(AdKind::FullScreen);
  // Loading alone holds no textures; they come with the show.
  EXPECT_THAT(held(), IsEmpty());
  ads.show(AdKind::Banner);
  EXPECT_THAT(held(), ElementsAre("banner.png"));
  ads.show(AdKind::Banner);
  EXPECT_THAT(held(), ElementsAre("banner.png"));
  ads.hide();
  EXPECT_THAT(held(), IsEmpty());

  ads.show(AdKind::FullScreen);
  EXPECT_THAT(held(), ElementsAre("close.png", "poster.png"));
  tap("close");
  EXPECT_THAT(held(), IsEmpty());

  engine.resize({640, 960});  // for files not yet asked for
  host.fetchTime = [](const std::string&) { return 100ms; };
  host.isMissing = [](const std::string& file) { return file.starts_with("close"); };
  load(AdKind::FullScreen);
  ads.show(AdKind::FullScreen);
  wait(90ms);
  EXPECT_THAT(held(), ElementsAre("close@2x.png", "poster@2x.png"));
  wait(20ms);
  // One unreadable picture gives up the whole advertisement, including the poster that could be
  // read, and leaves neither a child in the overlay nor a frame listener.
  EXPECT_THAT(held(), IsEmpty());
  EXPECT_THAT(engine.overlay.children(), IsEmpty());
  EXPECT_EQ(engine.everyFrame.size(), 0);
}

}  // namespace
}  // namespace support
