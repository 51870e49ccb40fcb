// The program: quiet, unless it cannot read a file of its own, or has to stop.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "hosts/desktop/desktop.h"

namespace {

// Sound and graphics libraries, and the programs that open links, all like to talk. This sends
// them nowhere and answers the real standard error.
int silenceOutput() {
  const int realError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  dup2(nowhere, STDOUT_FILENO);
  dup2(nowhere, STDERR_FILENO);
  return realError;
}

}  // namespace

int main() {
  desktop::Report report{[realError = silenceOutput()](std::string_view line) {
    dprintf(realError, "brivano: %.*s\n", static_cast<int>(line.size()), line.data());
  }};
  SDL_setenv("MESA_SHADER_CACHE_DISABLE", "true", SDL_FALSE);  // or the driver writes files for us
  try {
    const desktop::Owned<char, SDL_free> home{SDL_GetBasePath()};
    desktop::Desktop desktop{home ? home.get() : ".", report};
    while (desktop.isOpen()) {
      desktop.step();
      desktop.waitForNextFrame();
    }
  } catch (const desktop::DamagedInstall& damage) {
    report.say(damage.what());
    damage.tellParent();
    return EXIT_FAILURE;
  } catch (const std::exception& error) {
    report.say(error.what());
    return EXIT_FAILURE;
  }
}
