// The whole app on the fake host, played as a child plays it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/main.h"
#include "support/rig.h"

namespace support {

// The buttons' ids, by what they do.
namespace id {
inline constexpr std::string_view nursery = "botoncillo";
inline constexpr std::string_view children = "botoncillo1";
inline constexpr std::string_view rate = "pollastre";
inline constexpr std::string_view mail = "pollastre1";
inline constexpr std::string_view web = "pollastre2";
inline constexpr std::string_view back = "volver";
inline constexpr std::string_view note = "button";
inline constexpr std::string_view home = "inicio";
inline constexpr std::string_view menu = "boton";
inline constexpr std::string_view forward = "boton1";
inline constexpr std::string_view closeAd = "cerrar";
}  // namespace id

inline constexpr Point shareTab{62, 148};
inline constexpr std::string_view click = "sonidoprograma/boton.caf";
inline constexpr std::string_view errorSound = "sonidoprograma/error.caf";
inline constexpr std::string_view banner = "imagenes/programa/anuncio.png";

// How much is alive.
struct Census {
  std::size_t objects = 0;
  int images = 0;
  int sounds = 0;
  std::size_t tweens = 0;
  std::size_t listeners = 0;

  bool operator==(const Census&) const = default;
};

class Player : public Rig {
 public:
  // Stands at the moment the scene is entered.
  explicit Player(std::string_view scene = brivano::menuScene, const Machine& machine = {});

  const std::string& scene() const { return engine.scenes.currentName(); }
  void open(std::string_view scene);  // skips the rotation
  void leaveBy(std::string_view buttonId);
  void closeAdvertisement();
  Census census();

  // Takes note of the lesson's letters. Needed only after a change of scene made by other means.
  void lookAtLesson();
  int letters() const { return static_cast<int>(slots_.size()); }
  // Numbered from 1, in the order of the word.
  engine::Image& slot(int number) const { return *slots_.at(static_cast<std::size_t>(number - 1)); }
  engine::Image& tile(int number) const { return *tiles_.at(static_cast<std::size_t>(number - 1)); }
  engine::Image& copy(int number) const {
    return *copies_.at(static_cast<std::size_t>(number - 1));
  }
  char letter(int number) const;
  bool isFilled(int number) const { return slot(number).alpha == 0; }
  int firstOpenSlot() const;  // 0 once the word is complete

  Time waitForTiles();
  Time waitForWord();
  void drag(const engine::Image& tile, Point to);  // and keeps the finger down
  void drop(const engine::Image& tile, Point at);
  void fillNextSlot();
  void spellWord();

  brivano::App app{engine};

 private:
  void finishChange();

  std::vector<engine::Image*> slots_;
  std::vector<engine::Image*> tiles_;
  std::vector<engine::Image*> copies_;
  int tilesSetAside_ = 0;
};

}  // namespace support
