// The engine's speaker on SDL's mixer. With no sound device it loads and plays in silence.
#pragma once

#include <filesystem>

#include "engine/host.h"
#include "hosts/desktop/report.h"

namespace desktop {

class SdlSpeaker : public engine::Speaker {
 public:
  SdlSpeaker(std::filesystem::path assets, Report& report);
  ~SdlSpeaker() override;

  std::unique_ptr<engine::Clip> loadClip(const std::string& file) override;
  void silence() override;

 private:
  std::filesystem::path assets_;
  Report& report_;
  bool hasDevice_;
};

}  // namespace desktop
