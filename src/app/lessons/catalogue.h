// The words that the app teaches, and the names of their two lessons.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace brivano {

struct LessonPair {
  std::string_view escena;   // the outline lesson
  std::string_view escenad;  // the blank lesson
  std::string_view word;     // three to seven letters from a to z; it names the word's files

  bool operator==(const LessonPair&) const = default;
};

// clang-format off
inline constexpr auto tablet = std::to_array<LessonPair>({
    {"scene3",  "scene33",  "oso"},
    {"scene4",  "scene44",  "gato"},
    {"scene5",  "scene55",  "perro"},
    {"scene6",  "scene66",  "corona"},
    {"scene7",  "scene77",  "caballo"},
    {"scene8",  "scene88",  "burro"},
    {"scene9",  "scene99",  "pato"},
    {"scene10", "scene100", "vaca"},
    {"scene11", "scene111", "coche"},
    {"scene12", "scene122", "cuervo"},
    {"scene13", "scene133", "rana"},
    {"scene14", "scene144", "toro"},
    {"scene15", "scene155", "pavo"},
    {"scene16", "scene166", "rayo"},
    {"scene17", "scene177", "rata"},
    {"scene18", "scene188", "moto"},
    {"scene19", "scene199", "oveja"},
    {"scene20", "scene200", "pera"},
    {"scene21", "scene211", "mano"},
    {"scene22", "scene222", "luna"},
    {"scene23", "scene233", "tigre"},
    {"scene24", "scene244", "cebra"},
    {"scene25", "scene255", "gorila"},
    {"scene26", "scene266", "ciervo"},
    {"scene27", "scene277", "castor"},
    {"scene28", "scene288", "ardilla"},
    {"scene29", "scene299", "regalo"},
    {"scene30", "scene300", "orca"},
    {"scene31", "scene311", "zorro"},
    {"scene32", "scene322", "cerdo"},
    {"scene34", "scene344", "ballena"},
    {"scene35", "scene355", "ganso"},
    {"scene37", "scene377", "tijera"},
    {"scene38", "scene388", "flor"},
    {"scene40", "scene400", "aguila"},
    {"scene41", "scene411", "mosca"},
    {"scene42", "scene422", "nutria"},
    {"scene43", "scene433", "pez"},
});
// clang-format on

enum class Level {
  Outline,  // every slot shows its letter, and they fill in any order
  Blank,    // the slots are all alike and fill from the left, with hints
};

struct LessonId {
  LessonPair pair;
  Level level = Level::Outline;
};

constexpr std::string_view sceneOf(const LessonPair& pair, Level level) {
  return level == Level::Outline ? pair.escena : pair.escenad;
}

constexpr std::optional<LessonId> findLesson(std::string_view scene) {
  for (const LessonPair& pair : tablet) {
    if (scene == pair.escena) return LessonId{pair, Level::Outline};
    if (scene == pair.escenad) return LessonId{pair, Level::Blank};
  }
  return std::nullopt;
}

}  // namespace brivano
