/*
 * Runs the engine on simulated time and finds things in its tree of objects. The host's clock and
 * the engine are always moved by the same amount, clock first, so the two agree whenever the
 * engine advances. Searches walk the tree afresh on every call and return pointers that own
 * nothing.
 */
#include "support/rig.h"

#include <algorithm>
#include <stdexcept>

namespace support {
namespace {

constexpr Time frameTime = 10ms;

void collect(const engine::Group& group, std::vector<engine::DisplayObject*>& found) {
  for (const auto& child : group.children()) {
    found.push_back(child.get());
    if (const auto* inner = dynamic_cast<const engine::Group*>(child.get())) collect(*inner, found);
  }
}

}  // namespace

Rig::Rig(const Machine& machine)
    : engine{host.host(), machine.display, machine.window, machine.seed} {
  // The engine is already built here, but a derived class's members are not, so Player's app
  // starts on the prepared host.
  if (machine.prepare) machine.prepare(host);
}

void Rig::wait(Time time) {
  // The last step may be shorter: 25 ms runs as 10, 10 and 5. Zero or less does nothing.
  for (; time > 0ms; time -= frameTime) {
    host.now += std::min(time, frameTime);
    engine.advance(std::min(time, frameTime));
  }
}

Time Rig::waitUntil(const std::function<bool()>& happened) {
  Time waited{};
  // Tested before any time passes, so a condition that already holds answers zero.
  for (; !happened(); waited += frameTime) {
    if (waited > 1min) throw std::runtime_error{"waited in vain"};
    wait(frameTime);
  }
  return waited;
}

int Rig::rest(Time time) {
  int frames = 0;
  engine.draw();
  // The floor of one frame keeps the loop moving when the engine asks for no delay. If it always
  // does, rest(25ms) draws at 10 and 20 ms and answers 2; the closing 5 ms and its draw go
  // uncounted. A wait that reaches the end exactly is also left to that closing step.
  for (Time wait; (wait = std::max(engine.rest(), frameTime)) < time; ++frames) {
    host.now += wait;
    time -= wait;
    engine.advance(wait);
    engine.draw();
  }
  host.now += time;
  engine.advance(time);
  engine.draw();
  return frames;
}

void Rig::touch(Phase phase, Point point, engine::FingerId finger) {
  engine.touch(finger, phase, engine.viewport.toPixels().apply(point));
}

void Rig::tap(Point point) {
  press(point);
  release(point);
}

std::vector<engine::DisplayObject*> Rig::objects() const {
  std::vector<engine::DisplayObject*> found;
  collect(engine.root, found);
  return found;
}

engine::Button* Rig::findButton(std::string_view id) const {
  for (engine::DisplayObject* object : objects()) {
    auto* button = dynamic_cast<engine::Button*>(object);
    if (button && button->id() == id) return button;
  }
  return nullptr;
}

engine::Button& Rig::button(std::string_view id) const {
  if (engine::Button* found = findButton(id)) return *found;
  throw std::runtime_error{"no button " + std::string{id}};
}

// Nor is it while a group that holds it is not.
bool Rig::shows(std::string_view buttonId) const {
  const engine::Button* found = findButton(buttonId);
  // An unknown id skips the loop and answers false.
  for (const engine::DisplayObject* object = found; object; object = object->parent()) {
    if (object->alpha <= 0) return false;
  }
  return found != nullptr;
}

std::vector<std::string> Rig::look() {
  engine.draw();
  std::vector<std::string> names;
  names.reserve(host.frame.size());
  for (const Drawn& drawn : host.frame) names.push_back(drawn.what);
  return names;
}

int Rig::timesHeard(std::string_view file) const {
  return static_cast<int>(std::ranges::count(host.heard, file));
}

}  // namespace support
