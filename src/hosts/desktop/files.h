// What every reader of the install's files checks first.
#pragma once

#include <filesystem>
#include <system_error>

namespace desktop {

// A folder or a device in a file's place opens as if it were one, and the libraries then take its
// size for the largest there can be, and write through the memory that they cannot get for it. So
// they are given only regular files, or links to them.
inline bool isRegularFile(const std::filesystem::path& file) {
  std::error_code unreadable;
  return std::filesystem::is_regular_file(file, unreadable);
}

}  // namespace desktop
