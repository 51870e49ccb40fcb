// One visit of one word at one level. It builds the board, sets the phases going (fly-in,
// dragging, ending) and leads on to the next scene.
#pragma once

#include <string_view>

#include "app/lessons/board.h"
#include "app/lessons/dragging.h"
#include "app/lessons/ending.h"
#include "app/shell.h"

namespace brivano {

class Lesson : public engine::Scene {
 public:
  Lesson(Shell& shell, const LessonId& id);

  void enter() override;
  void exit() override;

 private:
  void wireButtons(std::string_view nextScene);
  void leaveFor(std::string_view scene, Time crossFade);

  Shell& shell_;
  LessonPair drawn_;
  Layout layout_;
  Board board_;
  Dragging dragging_;
  Ending ending_;
  engine::Handle completionCheck_;
  bool isLeaving_ = false;
};

}  // namespace brivano
