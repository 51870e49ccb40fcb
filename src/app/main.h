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

}  // namespace brivano
