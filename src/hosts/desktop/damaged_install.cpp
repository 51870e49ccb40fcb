#include "hosts/desktop/damaged_install.h"

#include <SDL.h>

#include <array>

namespace desktop {

// The title is the one thing that a window lists show, and what a test looks for. Needing no
// renderer, the box opens even where the app's window could not.
void DamagedInstall::tellParent() const {
  const std::string text =
      "Brivano no se ha instalado bien. Vuelva a copiarlo entero.\n\nNo se puede leer:\n" +
      damaged_.string();
  const std::array buttons{SDL_MessageBoxButtonData{
      .flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
      .buttonid = 0,
      .text = "Aceptar"}};
  const SDL_MessageBoxData box{.flags = SDL_MESSAGEBOX_ERROR,
                               .window = nullptr,
                               .title = "Brivano no se ha instalado bien",
                               .message = text.c_str(),
                               .numbuttons = static_cast<int>(buttons.size()),
                               .buttons = buttons.data(),
                               .colorScheme = nullptr};
  int pressed = 0;
  SDL_ShowMessageBox(&box, &pressed);
}

}  // namespace desktop
