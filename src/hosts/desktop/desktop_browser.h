// Hands addresses to the desktop's own programs, and shows a page inside the window through a
// helper program, so that the app itself never links or starts a browser engine.
#pragma once

#include <filesystem>

#include "engine/host.h"

namespace desktop {

class DesktopBrowser : public engine::Browser {
 public:
  DesktopBrowser(std::filesystem::path helper, unsigned long x11Window);

  engine::System system() const override { return engine::System::Other; }  // Linux
  void openOutside(const std::string& address) override;
  std::unique_ptr<engine::Page> openInside(const std::string& address) override;

 private:
  std::filesystem::path helper_;
  unsigned long x11Window_;
};

}  // namespace desktop
