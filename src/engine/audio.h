// Plays sounds. A completion is timed by the engine's own clock and never waits on a device, so
// it comes once and on this thread even when nothing can be heard.
#pragma once

#include <memory>
#include <string>

#include "engine/host.h"
#include "engine/timers.h"

namespace engine {

using Sound = std::unique_ptr<Clip>;

class Audio {
 public:
  Audio(Speaker& speaker, const Time& now) : speaker_{speaker}, completions_{now} {}

  Sound load(const std::string& file);
  void play(const Sound& sound, Callback onComplete = {});

  // Also drops the completions still to come.
  void stopAll();

  void update();
  // Until the first completion is due.
  Time untilDue() const { return completions_.untilDue(); }

 private:
  Speaker& speaker_;
  Timers completions_;
};

}  // namespace engine
