// The engine's services in one place, and the calls by which a host drives them: here is a touch,
// this much time has passed, draw.
#pragma once

#include <cstdint>

#include "engine/audio.h"
#include "engine/display.h"
#include "engine/host.h"
#include "engine/pictures.h"
#include "engine/popups.h"
#include "engine/random.h"
#include "engine/scenes.h"
#include "engine/timers.h"
#include "engine/touches.h"
#include "engine/tweens.h"
#include "engine/viewport.h"

namespace engine {

class Engine {
  Time now_{};  // first, because the services below read it

 public:
  Engine(const Host& host, const DisplayConfig& config, Size window, std::uint32_t seed);

  void touch(FingerId finger, Phase phase, Point pixel);
  void loseFocus();
  void resize(Size window);  // also for a window whose pixels were lost
  void advance(Time elapsed);
  void draw();  // leaves the canvas alone if the frame is the one it already shows

  // How long the host may go without a frame: not at all while anything moves, a finger is down,
  // or a touch or a new size has yet to be followed by a frame; else until the next timer or the
  // end of a sound, or forever. A host that rests so long has not stalled: the next advance takes
  // the whole of it.
  Time rest();

  Viewport viewport;
  Pictures pictures;
  Random random;

  // From bottom to top.
  Group root;
  Group& views = root.add<Group>();
  Group& stage = root.add<Group>();
  Group& overlay = root.add<Group>();

  Touches touches{root, viewport};
  Timers timers{now_};
  Tweens tweens{now_};
  FrameListeners everyFrame;
  Audio audio;
  Popups popups;
  Scenes scenes{views, stage, tweens, everyFrame, viewport, pictures};

  // Fills the window before anything is drawn, so it is also the colour of the bars beside a
  // visible area that the window is too wide for. A scene sets what it has at its edges.
  Color background;

 private:
  Canvas& canvas_;
  Color shownBackground_;
  Frame shown_;
  Frame next_;
  bool mustRedraw_ = true;
  bool isTouched_ = false;  // since the last advance, whose listeners may answer the touch
  Time rest_{};             // as last answered, until the next advance
};

}  // namespace engine
