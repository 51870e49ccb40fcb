// The yardstick: the least that an SDL program with a window, a mixer and a texture can cost.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>

int main() {
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
  SDL_Window* window = SDL_CreateWindow("empty", 0, 0, 640, 960, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 512);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_RenderCopy(renderer, SDL_CreateTextureFromSurface(renderer, surface), nullptr, nullptr);
  SDL_RenderPresent(renderer);
  std::puts("first frame");
  std::fflush(stdout);
  for (SDL_Event event; SDL_WaitEvent(&event) && event.type != SDL_QUIT;) {
  }
}
