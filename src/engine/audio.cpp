/*
 * Starts clips and times each completion by the clip's duration, counted from the start of play;
 * update delivers those due, and stopAll drops the ones still waiting.
 */
#include "engine/audio.h"

#include <utility>

namespace engine {

Sound Audio::load(const std::string& file) { return speaker_.loadClip(file); }

void Audio::play(const Sound& sound, Callback onComplete) {
  sound->play();
  if (onComplete) completions_.after(sound->duration(), std::move(onComplete));
}

void Audio::stopAll() {
  speaker_.silence();
  completions_.cancelAll();
}

void Audio::update() { completions_.update(); }

}  // namespace engine
