// Start-up. A host makes an engine, makes the app on it, and from then on only drives the engine.
#pragma once

#include <memory>
#include <string_view>

#include "app/shell.h"

namespace brivano {

class App {
 public:
  explicit App(Engine& engine);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  const Shell& shell() const { return shell_; }

 private:
  std::unique_ptr<engine::Scene> loadScene(std::string_view name, Group& view);
  void puntuacion();

  Shell shell_;
};

// The suffix of the densest files of pictures that the app reads on a screen of so many pixels,
// either way up: a device that keeps the app for use without a network needs those alone, and
// draws a less dense one from them. Empty for the named files themselves.
std::string_view densestPictures(engine::Size screen);

}  // namespace brivano
