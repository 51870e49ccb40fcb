// The opening of a lesson: the tiles spring in, one after the other, to scattered places.
#pragma once

#include <span>

#include "app/lessons/pieces.h"
#include "app/shell.h"

namespace brivano {

// `onArrival` comes when the last tile has settled, at the latest, and may come more than once.
void flyIn(Shell& shell, std::span<const Tile> tiles, const Sound& pictureSound,
           const Callback& onArrival);

}  // namespace brivano
