// The reward for a finished word: the tiles fly away, the picture appears, the word rises over it
// and is spoken.
#pragma once

#include "app/lessons/board.h"
#include "app/shell.h"

namespace brivano {

class Ending {
 public:
  Ending(Shell& shell, Board& board);

  // For every frame of the lesson. Starts the ending once every slot is filled.
  void checkCompletion();

 private:
  void flyAway();
  void revealPicture();
  void fadeInPicture();
  void raiseWord();
  void nameWord();
  void tween(DisplayObject& object, const engine::Pose& target, engine::Timing timing = {});

  Shell& shell_;
  Board& board_;
  bool isDone_ = false;
  engine::Handle pictureWait_;
};

}  // namespace brivano
