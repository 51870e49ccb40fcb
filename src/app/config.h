// How the app meets the screen. Fixed: the pictures and the layouts are made for these values.
#pragma once

#include <array>
#include <string_view>

#include "engine/viewport.h"

namespace brivano::config {

inline constexpr engine::Rect content{0, 0, 320, 480};

// The visible area is never wider than this. Art that spans the screen is drawn this wide at its
// own proportions, and a narrower screen cuts off its plain ends.
inline constexpr double widestScreen = content.height * 3 / 4;

inline constexpr auto alternates =
    std::to_array<engine::Alternate>({{"@2x", 1.6}, {"@2x~ipad", 3.6}});

// Without its buttons, backgrounds and letters the app is of no use. A word's picture may be
// missing: the lesson is still played, and ends without it. So may an advertisement's, though it
// lies among the buttons: the advertisement is left out.
inline constexpr auto essential = std::to_array<std::string_view>(
    {"imagenes/programa/", "letrasf/", "letrasv/", "letrasff/", "letrasvv/"});

// The sky of the menu's picture, which runs out into it on tall screens.
inline constexpr engine::Color sky{158, 220, 247};

inline constexpr engine::DisplayConfig display{.content = content.size(),
                                               .widestAspect = widestScreen / content.height,
                                               .alternates = alternates,
                                               .background = sky,
                                               .essential = essential};

}  // namespace brivano::config
