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

}  // namespace
}  // namespace support
