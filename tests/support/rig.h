// An engine on the fake host, with a clock to wind and fingers to touch it with.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/config.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "support/fake_host.h"

namespace support {

using namespace std::chrono_literals;
using engine::Phase;
using engine::Point;
using engine::Rect;
using engine::Size;
using engine::Time;

// At one pixel a unit, named after their screen origins.
namespace screen {
inline constexpr Size exact{320, 480};  // (0, 0)
inline constexpr Size tall{320, 568};   // (0, -44)
inline constexpr Size wide{360, 480};   // (-20, 0)
}  // namespace screen

struct Machine {
  Size window = screen::exact;
  std::uint32_t seed = 1;
  engine::DisplayConfig display = brivano::config::display;
  std::function<void(FakeHost&)> prepare{};
};

class Rig {
 public:
  explicit Rig(const Machine& machine = {});

  void wait(Time time);  // in frames of 10 ms
  // Answers how long it took. Throws if it has not happened within a minute.
  Time waitUntil(const std::function<bool()>& happened);
  // Waits as a host does that draws a frame only once the engine asks for one, and then one of
  // 10 ms at the soonest, and answers how many it took. Woken at the end, as by a touch, it takes
  // one more.
  int rest(Time time);

  // In content units.
  void touch(Phase phase, Point point, engine::FingerId finger = 0);
  void press(Point point, engine::FingerId finger = 0) { touch(Phase::Press, point, finger); }
  void move(Point point, engine::FingerId finger = 0) { touch(Phase::Move, point, finger); }
  void release(Point point, engine::FingerId finger = 0) { touch(Phase::Release, point, finger); }
  void tap(Point point);
  void tap(std::string_view buttonId) { tap(button(buttonId).position); }

  // From bottom to top, shown or not.
  std::vector<engine::DisplayObject*> objects() const;
  engine::Button* findButton(std::string_view id) const;
  engine::Button& button(std::string_view id) const;
  bool shows(std::string_view buttonId) const;

  // Draws, and answers the names of what is on the canvas, from bottom to top.
  std::vector<std::string> look();
  int timesHeard(std::string_view file) const;

  FakeHost host;
  engine::Engine engine;
};

}  // namespace support
