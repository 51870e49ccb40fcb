/*
 * Says a path only when the set newly takes it, comparing spellings, not files.
 */
#include "hosts/desktop/report.h"

#include <string>

namespace desktop {

void Report::cannotRead(const std::filesystem::path& file) {
  if (unreadable_.insert(file).second) say("cannot read " + file.string());
}

}  // namespace desktop
