// The two kinds of piece that a word is built from. They meet by letter, never by position, so
// twin letters are interchangeable.
#pragma once

#include "app/vocabulary.h"

namespace brivano {

struct Tile {
  Image& image;
  char marca;
};

enum class HintState {
  Free,      // a hint may park a tile below the slot
  Reserved,  // a hint has done so
  Lifted,    // that tile has been pressed; the next drag frees the slot
};

struct Slot {
  Image& image;
  char marca;
  Sound sonido;
  HintState pillado = HintState::Free;
  // The tile that a reservation parked. The reservation goes with it wherever it stands, so that
  // a tile caught in mid-glide, or carried off by its spring, still gives the slot back.
  const Tile* parked = nullptr;

  bool isOpen() const { return image.alpha > 0; }
  void fill() { image.alpha = 0; }
};

}  // namespace brivano
