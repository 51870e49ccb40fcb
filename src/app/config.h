// How the app meets the screen. Fixed: the pictures and the layouts are made for these values.
#pragma once

#include <array>

#include "engine/viewport.h"

namespace brivano::config {

inline constexpr engine::Rect content{0, 0, 320, 480};

inline constexpr auto alternates =
    std::to_array<engine::Alternate>({{"@2x", 1.6}, {"@2x~ipad", 3.6}});

// The sky of the menu's picture, which runs out into it on tall screens.
inline constexpr engine::Color sky{158, 220, 247};

inline constexpr engine::DisplayConfig display{.content = content.size(),
                                               .widestAspect = 3.0 / 4,
                                               .alternates = alternates,
                                               .background = sky};

}  // namespace brivano::config
