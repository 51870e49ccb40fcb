// What the program tells whoever started it: each file that it could not read, once however often
// it is asked for, and why it had to stop.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string_view>
#include <utility>

namespace desktop {

class Report {
 public:
  using Writer = std::function<void(std::string_view line)>;

  explicit Report(Writer write) : write_{std::move(write)} {}

  void cannotRead(const std::filesystem::path& file);
  void say(std::string_view line) const { write_(line); }

 private:
  Writer write_;
  std::set<std::filesystem::path> unreadable_;
};

}  // namespace desktop
