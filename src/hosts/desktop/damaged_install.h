// A reason to stop that lies in the install: a file or folder of it is missing or cannot be read.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace desktop {

class DamagedInstall : public std::runtime_error {
 public:
  // `why` is said in English, like any other reason to stop, and names `damaged`.
  DamagedInstall(const std::string& why, std::filesystem::path damaged)
      : std::runtime_error{why}, damaged_{std::move(damaged)} {}

  // Started from a file manager, the program has no standard error that anyone reads. So a parent
  // is told in a box, in the app's language, what to do and what is damaged. Returns once the box
  // is closed, or at once where there is no screen to show it on.
  void tellParent() const;

 private:
  std::filesystem::path damaged_;
};

}  // namespace desktop
