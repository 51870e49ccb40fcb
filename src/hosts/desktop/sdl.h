// SDL's objects as values that free themselves.
#pragma once

#include <SDL.h>

#include <memory>

namespace desktop {

// The release function is part of the type, so no pointer to it is stored, and unique_ptr skips
// the call for null.
template <auto Destroy>
struct Calls {
  void operator()(auto* object) const { Destroy(object); }
};

template <typename Object, auto Destroy>
using Owned = std::unique_ptr<Object, Calls<Destroy>>;

using OwnedSurface = Owned<SDL_Surface, SDL_FreeSurface>;
using OwnedTexture = Owned<SDL_Texture, SDL_DestroyTexture>;
using OwnedRenderer = Owned<SDL_Renderer, SDL_DestroyRenderer>;

}  // namespace desktop
