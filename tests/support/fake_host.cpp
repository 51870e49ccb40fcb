/*
 * Makes the resources that the fake host hands out. Each one holds a reference to the host,
 * records itself there when it is made, and reads the host's settings to decide how it behaves, so
 * the host must outlive them all. Drawing only appends to the frame's list.
 */
#include "support/fake_host.h"

#include <cmath>
#include <utility>

namespace support {
namespace {

using engine::Rect;
using engine::Size;

// A file that counts as loaded for as long as it lives.
template <typename Resource>
struct FakeFile : Resource {
  // The name is moved into the file member first, and that member is what isMissing is asked
  // about, so the order of the members matters. The answer is kept for the life of the resource.
  FakeFile(FakeHost& host, int& live, std::string name)
      : host{host}, live{live}, file{std::move(name)}, isMissing{host.isMissing(file)} {
    host.requested.insert(file);
    ++live;
  }
  ~FakeFile() override { --live; }

  FakeHost& host;
  int& live;
  std::string file;
  bool isMissing;
};

// As large as the touch blocker, the one image whose own size matters.
struct FakeTexture : FakeFile<engine::Texture> {
  // The clock starts when the file is first asked for, even by a hint. With a hint at 0ms, a fetch
  // of 100ms and a load at 80ms, the texture arrives at 100ms and not at 180ms.
  FakeTexture(FakeHost& host, int& live, const std::string& name)
      : FakeFile{host, live, name},
        arrival{host.askedAt.try_emplace(name, host.now).first->second + host.fetchTime(name)} {
    host.liveTextures.insert(file);
  }
  // Erases one entry through its iterator; erasing by name would also drop other live textures of
  // the same file.
  ~FakeTexture() override { host.liveTextures.erase(host.liveTextures.find(file)); }

  State state() const override {
    // Checked before failure, so even a missing file is Loading until it would have arrived.
    if (host.isSlow || host.withheld.contains(file) || host.now < arrival) return State::Loading;
    return isMissing ? State::Failed : State::Ready;
  }
  Size size() const override { return state() == State::Ready ? Size{190, 104} : Size{}; }

  engine::Time arrival;
};

// Like the share tab's mask: a disc in the top left corner.
struct FakeStencil : FakeFile<engine::Stencil> {
  using FakeFile::FakeFile;

  Size size() const override { return isMissing ? Size{} : Size{17, 15}; }
  // Column 10, row 5 is 5 from the centre and solid; column 9, row 9 is about 5.66 away and is
  // not.
  bool isSolid(int column, int row) const override { return std::hypot(column - 5, row - 5) < 5.6; }
};

struct FakeClip : FakeFile<engine::Clip> {
  using FakeFile::FakeFile;

  void play() override {
    if (host.hasSoundDevice && !isMissing) host.heard.push_back(file);
  }
  engine::Time duration() const override {
    return isMissing ? engine::Time{} : FakeHost::clipLength;
  }
};

struct FakePage : engine::Page {
  explicit FakePage(FakeHost& host) : host{host} {}
  // Clears whatever page the host has on record, so a page must be gone before the next one is
  // opened.
  ~FakePage() override { host.page.reset(); }

  void place(const Rect& wholePixels) override { host.page->place = wholePixels; }

  FakeHost& host;
};

}  // namespace

std::unique_ptr<engine::Texture> FakeHost::loadTexture(const std::string& file) {
  return std::make_unique<FakeTexture>(*this, liveImages, file);
}

std::unique_ptr<engine::Stencil> FakeHost::loadStencil(const std::string& file) {
  // Stencils share the count of live images with textures.
  return std::make_unique<FakeStencil>(*this, liveImages, file);
}

void FakeHost::draw(engine::Color /*color*/, const Rect& area, double alpha) {
  frame.push_back({"colour", area, alpha});
}

void FakeHost::draw(const engine::Texture& texture, const Rect& area, double alpha) {
  // The cast is unchecked, so the texture must be one that loadTexture made.
  frame.push_back({static_cast<const FakeTexture&>(texture).file, area, alpha});
}

void FakeHost::draw(const engine::Text& text, const Rect& centredIn, double alpha) {
  frame.push_back({text.words, centredIn, alpha});
}

std::unique_ptr<engine::Clip> FakeHost::loadClip(const std::string& file) {
  return std::make_unique<FakeClip>(*this, liveClips, file);
}

std::unique_ptr<engine::Page> FakeHost::openInside(const std::string& address) {
  // Recorded before the page is made, since place() writes into this record.
  page = OpenPage{address};
  return std::make_unique<FakePage>(*this);
}

}  // namespace support
