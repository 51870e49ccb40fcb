// A host made of lists: it notes what would have been drawn, heard and opened.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/host.h"

namespace support {

struct Drawn {
  std::string what;  // a file, a text, or "colour"
  engine::Rect area;
  double alpha = 1;
};

struct OpenPage {
  std::string address;
  engine::Rect place{};
};

class FakeHost : public engine::Canvas, public engine::Speaker, public engine::Browser {
 public:
  static constexpr engine::Time clipLength = std::chrono::milliseconds{150};

  // How the machine behaves. Set these before anything is loaded, but for the two that hold
  // textures back, which may change at any moment.
  std::function<bool(const std::string&)> isMissing = [](const std::string&) { return false; };
  bool isSlow = false;               // every texture stays Loading while this holds
  std::set<std::string> withheld{};  // and these files' textures while they are listed
  // How long a texture takes to arrive once its file is first asked for.
  std::function<engine::Time(const std::string&)> fetchTime = [](const std::string&) {
    return engine::Time{};
  };
  bool hasSoundDevice = true;
  engine::System runsOn = engine::System::Other;

  // What has happened.
  std::vector<Drawn> frame;
  engine::Color background;
  int framesDrawn = 0;
  std::vector<std::string> heard;
  int timesSilenced = 0;
  std::vector<std::string> opened;
  std::optional<OpenPage> page;
  std::set<std::string> requested;
  std::map<std::string, engine::Time> askedAt;  // by a load or a hint, whichever came first
  engine::Time now{};                           // moved on by the rig
  int liveImages = 0;
  int liveClips = 0;
  std::multiset<std::string> liveTextures;  // by file

  engine::Host host() { return {*this, *this, *this}; }

  std::unique_ptr<engine::Texture> loadTexture(const std::string& file) override;
  void expect(const std::string& file) override { askedAt.try_emplace(file, now); }
  std::unique_ptr<engine::Stencil> loadStencil(const std::string& file) override;
  void beginFrame(engine::Color color) override {
    frame.clear();
    background = color;
  }
  void clip(const engine::Rect& /*wholePixels*/) override {}
  void draw(engine::Color color, const engine::Rect& area, double alpha) override;
  void draw(const engine::Texture& texture, const engine::Rect& area, double alpha) override;
  void draw(const engine::Text& text, const engine::Rect& centredIn, double alpha) override;
  void endFrame() override { ++framesDrawn; }

  std::unique_ptr<engine::Clip> loadClip(const std::string& file) override;
  void silence() override { ++timesSilenced; }

  engine::System system() const override { return runsOn; }
  void openOutside(const std::string& address) override { opened.push_back(address); }
  std::unique_ptr<engine::Page> openInside(const std::string& address) override;
};

}  // namespace support
