// The main menu. It offers one word, drawn at random, at either level.
#pragma once

#include "app/menu/share_panel.h"
#include "app/shell.h"

namespace brivano {

class Menu : public engine::Scene {
 public:
  Menu(Shell& shell, Group& view);

  void enter() override;
  void exit() override;

 private:
  void addLevels();
  void addLevelButton(Level level, const ButtonLook& look, Point centre);

  Shell& shell_;
  LessonPair drawn_;
  Group& levels_;  // the background, the two level buttons and the touch blocker
  SharePanel sharePanel_;
};

}  // namespace brivano
