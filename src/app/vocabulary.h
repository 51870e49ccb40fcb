// The engine's words that the app uses on every other line.
#pragma once

#include <chrono>

#include "engine/button.h"
#include "engine/engine.h"

namespace brivano {

using namespace std::chrono_literals;

using engine::Button;
using engine::ButtonLook;
using engine::Callback;
using engine::Color;
using engine::DisplayObject;
using engine::Engine;
using engine::Group;
using engine::Image;
using engine::Point;
using engine::Rect;
using engine::Size;
using engine::Sound;
using engine::Time;

namespace easing = engine::easing;

}  // namespace brivano
