#include "hosts/desktop/desktop_browser.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <string>
#include <utility>

namespace desktop {
namespace {

// The helper reads rectangles from its standard input, and ends when that does: so it also ends
// if the app dies. A socket, unlike a pipe, can be written to safely after the helper has gone.
class HelperPage : public engine::Page {
 public:
  HelperPage(std::string program, std::string window, std::string address) {
    std::array<int, 2> ends{};
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()) != 0) return;
    const auto [ours, theirs] = ends;
    socket_ = ours;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs, STDIN_FILENO);
    const std::array<char*, 4> arguments{program.data(), window.data(), address.data(), nullptr};
    if (posix_spawn(&helper_, program.c_str(), &actions, nullptr, arguments.data(), environ) != 0) {
      helper_ = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(theirs);
  }

  // Killed rather than asked: it keeps nothing, and the page has to go at once.
  ~HelperPage() override {
    close(socket_);
    if (helper_ == 0) return;
    kill(helper_, SIGKILL);
    waitpid(helper_, nullptr, 0);
  }

  void place(const engine::Rect& wholePixels) override {
    send(socket_, &wholePixels, sizeof wholePixels, MSG_NOSIGNAL | MSG_DONTWAIT);
  }

 private:
  int socket_ = -1;
  pid_t helper_ = 0;
};

}  // namespace

DesktopBrowser::DesktopBrowser(std::filesystem::path helper, unsigned long x11Window)
    : helper_{std::move(helper)}, x11Window_{x11Window} {}

void DesktopBrowser::openOutside(const std::string& address) { SDL_OpenURL(address.c_str()); }

std::unique_ptr<engine::Page> DesktopBrowser::openInside(const std::string& address) {
  return std::make_unique<HelperPage>(helper_, std::to_string(x11Window_), address);
}

}  // namespace desktop
