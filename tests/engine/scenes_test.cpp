#include <array>
#include <map>
#include <set>

#include "support/matchers.h"
#include "support/rig.h"

namespace support {
namespace {

// Notes its life, and has one button, which leads to the scene "next".
class NotingScene : public engine::Scene {
 public:
  NotingScene(engine::Engine& engine, engine::Group& view, std::vector<std::string>& log)
      : name_{engine.scenes.currentName()}, log_{log} {
    note("load");
    const engine::ButtonLook look{.normal = name_ + ".png", .size = {40, 40}};
    const Point place{name_ == "next" ? 150.0 : 50.0, 50};
    view.add<engine::Button>(engine.pictures, look, place).onRelease = [this, &engine] {
      engine.scenes.change("next", 400ms);
      note("tapped");
    };
  }
  ~NotingScene() override { note("destroy"); }

  void enter() override { note("enter"); }
  void exit() override { note("exit"); }

 private:
  void note(const std::string& event) { log_.push_back(event + " " + name_); }

  std::string name_;
  std::vector<std::string>& log_;
};

struct Scenes : testing::Test {
  Scenes() {
    rig.engine.scenes.load = [this](std::string_view, engine::Group& view) {
      return std::make_unique<NotingScene>(rig.engine, view, log);
    };
    rig.engine.scenes.change("first", 100ms);
    rig.wait(100ms);
  }

  std::vector<std::string> log;
  Rig rig;
};

TEST_F(Scenes, ExitBeforeLoadingAndEnterAfterTheFadeEvenWhenAskedFromWithin) {
  rig.tap({50, 50});
  rig.wait(390ms);
  EXPECT_THAT(log,
              ElementsAre("load first", "enter first", "exit first", "load next", "tapped first"));
  log.clear();
  rig.wait(10ms);
  EXPECT_THAT(log, ElementsAre("destroy first", "enter next"));
  EXPECT_THAT(rig.look(), ElementsAre("next.png"));
}

TEST_F(Scenes, DuringACrossFadeTheOldViewIsSeenButDeafAndOtherChangesAreIgnored) {
  rig.engine.scenes.change("next", 400ms);
  rig.wait(100ms);
  ASSERT_THAT(rig.look(), ElementsAre("first.png", "next.png"));
  EXPECT_EQ(rig.host.frame[0].alpha, 0.75);
  EXPECT_EQ(rig.host.frame[1].alpha, 0.25);

  log.clear();
  rig.tap({50, 50});
  rig.engine.scenes.change("third", 400ms);
  rig.wait(1s);
  EXPECT_THAT(log, ElementsAre("destroy first", "enter next"));
}

TEST_F(Scenes, AResizeRescalesTheRunningSceneAndReshapesTheNext) {
  rig.engine.resize({640, 1136});
  rig.look();
  EXPECT_EQ(rig.host.frame[0].area, (Rect{60, 148, 80, 80}));
  EXPECT_EQ(rig.engine.viewport.visibleArea().top, 0);
  rig.engine.scenes.change("next", 400ms);
  EXPECT_EQ(rig.engine.viewport.visibleArea().top, -44);
}

// What a scene shows, and where: in its view, or on the stage, as a lesson does.
struct Shown {
  std::string file;
  bool isOnStage = false;
  engine::Load when = engine::Load::Now;
  double alpha = 1;
  Point centre{160, 240};
};

// Shows its pictures, each with a button's touch, and notes when it is entered.
class PictureScene : public engine::Scene {
 public:
  PictureScene(engine::Engine& engine, engine::Group& view, const std::vector<Shown>& pictures,
               std::vector<std::string>& log)
      : name_{engine.scenes.currentName()}, log_{log} {
    for (const Shown& shown : pictures) {
      engine::Group& layer = shown.isOnStage ? engine.stage : view;
      auto& image = layer.add<engine::Image>(engine.pictures, shown.file, Size{40, 40}, shown.when);
      image.position = shown.centre;
      image.alpha = shown.alpha;
      image.onTouch = [this](const engine::Touch& touch) {
        if (touch.phase == Phase::Press) log_.push_back("touched " + name_);
        return engine::Grip::LetGo;
      };
    }
  }

  void enter() override { log_.push_back("enter " + name_); }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

// Only files under "ui/" are essential. The scene "old" is on show, still.
struct SceneRig {
  SceneRig() {
    rig.engine.scenes.load = [this](std::string_view name, engine::Group& view) {
      return std::make_unique<PictureScene>(rig.engine, view, scenes[std::string{name}], log);
    };
  }

  static Machine essentialUi() {
    Machine machine;
    machine.display.essential = essential;
    return machine;
  }

  void showOld() {
    rig.engine.scenes.change("old", 100ms);
    rig.wait(100ms);
    log.clear();
  }

  static constexpr std::array<std::string_view, 1> essential{"ui/"};
  std::map<std::string, std::vector<Shown>> scenes{{"old", {{"old.png", false}}}};
  std::vector<std::string> log;
  Rig rig{essentialUi()};
};

// Until then the old view stays as it was, and neither the new view nor the stage is seen or
// touched. A host that waits long for files is told which the screen waits for.
TEST(HeldScenes, ASceneIsShownOnlyOnceItsEssentialPicturesHaveComeAndAwaitsThemMeanwhile) {
  SceneRig held;
  auto& [scenes, log, rig] = held;
  held.showOld();
  scenes["new"] = {{"ui/a.png"}, {"ui/b.png", true}, {"words/c.png", true}};
  rig.host.withheld = {"ui/a.png", "ui/b.png", "words/c.png"};
  rig.engine.scenes.change("new", 400ms);
  rig.wait(1s);
  ASSERT_THAT(rig.look(), ElementsAre("old.png"));
  EXPECT_EQ(rig.host.frame[0].alpha, 1);
  EXPECT_EQ(rig.engine.pictures.awaited(), (std::set<std::string>{"ui/a.png", "ui/b.png"}));
  rig.tap({160, 240});
  rig.engine.scenes.change("other", 400ms);
  EXPECT_EQ(rig.engine.scenes.currentName(), "new");

  rig.host.withheld = {"ui/b.png", "words/c.png"};
  rig.wait(1s);
  EXPECT_THAT(rig.look(), ElementsAre("old.png"));
  EXPECT_EQ(rig.engine.pictures.awaited(), std::set<std::string>{"ui/b.png"});

  // Once they have come the fade starts on the next frame, and the stage is seen whole at once.
  rig.host.withheld = {"words/c.png"};
  rig.wait(10ms);
  EXPECT_THAT(rig.look(), ElementsAre("old.png", "ui/b.png"));
  rig.wait(100ms);
  ASSERT_THAT(rig.look(), ElementsAre("old.png", "ui/a.png", "ui/b.png"));
  EXPECT_EQ(rig.host.frame[1].alpha, 0.25);
  EXPECT_THAT(rig.engine.pictures.awaited(), IsEmpty());
  EXPECT_THAT(log, IsEmpty());
  rig.wait(300ms);
  EXPECT_THAT(log, ElementsAre("enter new"));
  rig.tap({160, 240});
  EXPECT_THAT(log, ElementsAre("enter new", "touched new"));
}

// The page's own blank screen is the engine's background, and nothing else.
TEST(HeldScenes, TheFirstSceneWaitsOnABlankScreen) {
  SceneRig held;
  auto& [scenes, log, rig] = held;
  scenes["old"] = {{"ui/a.png"}};
  rig.host.withheld = {"ui/a.png"};
  held.showOld();
  EXPECT_THAT(rig.look(), IsEmpty());
  EXPECT_EQ(rig.host.background, brivano::config::display.background);
  EXPECT_EQ(rig.engine.pictures.awaited(), std::set<std::string>{"ui/a.png"});
  rig.host.withheld.clear();
  rig.wait(60ms);  // it fades in from the frame after its picture came
  ASSERT_THAT(rig.look(), ElementsAre("ui/a.png"));
  EXPECT_EQ(rig.host.frame[0].alpha, 0.5);
}

// Only what the scene's first frame would show, and could show once it has come.
TEST(HeldScenes, WaitOnlyForEssentialPicturesThatTheFirstFrameWouldShow) {
  const struct {
    Shown shown;
    bool isMissing, isAllowedMissing, waits;
  } cases[] = {
      {{"ui/a.png"}, false, false, true},
      {{"ui/a.png", true}, false, false, true},
      {{"ui/a.png", false, engine::Load::Now, 0.1}, false, false, true},
      {{"words/a.png"}, false, false, false},
      {{"ui/a.png"}, false, true, false},
      {{"ui/a.png"}, true, false, false},  // it never will: the host is told of it
      {{"ui/a.png", false, engine::Load::Now, 0}, false, false, false},
      {{"ui/a.png", false, engine::Load::Later, 0}, false, false, false},
      {{"ui/a.png", true, engine::Load::Later, 0}, false, false, false},
      {{"ui/a.png", true, engine::Load::Now, 1, {400, 240}}, false, false, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.shown.file + (row.shown.isOnStage ? " on the stage" : " in the view"));
    SceneRig held;
    held.showOld();
    held.scenes["new"] = {row.shown};
    held.rig.host.isMissing = [&row](const std::string&) { return row.isMissing; };
    if (!row.isMissing) held.rig.host.withheld = {row.shown.file};
    if (row.isAllowedMissing) held.rig.engine.pictures.allowMissing(row.shown.file);
    held.rig.engine.scenes.change("new", 400ms);
    held.rig.wait(1s);
    EXPECT_EQ(held.rig.engine.scenes.isChanging(), row.waits) << row.shown.alpha;
  }
}

}  // namespace
}  // namespace support
