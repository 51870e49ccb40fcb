// Turns file names into textures: picks the alternate that suits the screen, falls back from
// one that is missing, and lets objects that show the same file share it.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "engine/host.h"
#include "engine/viewport.h"

namespace engine {

class Pictures;

// When a picture reads its file: at once, or only once it is asked to, for one that is shown later.
enum class Load { Now, Later };

class Picture {
 public:
  const std::string& file() const { return file_; }
  Size pixels() const { return texture_ ? texture_->size() : Size{}; }

  void load();  // for one made to load later; it does nothing the second time

  // Null until one of its files has loaded.
  std::shared_ptr<const Texture> texture();

 private:
  friend class Pictures;

  Picture(Pictures& pictures, std::string file, std::size_t alternate, Load when);
  void fallBackIfFailed();

  Pictures* pictures_;
  std::string file_;
  std::size_t alternate_;  // 0 is the named file itself
  std::shared_ptr<const Texture> texture_;
};

class Pictures {
 public:
  Pictures(Canvas& canvas, const Viewport& viewport, std::span<const Alternate> alternates);

  Picture load(const std::string& file, Load when = Load::Now);
  Picture loadWithoutAlternates(const std::string& file);
  std::unique_ptr<Stencil> loadStencil(const std::string& file);

 private:
  friend class Picture;

  std::shared_ptr<const Texture> share(std::string file, std::size_t alternate);

  Canvas& canvas_;
  const Viewport& viewport_;
  std::span<const Alternate> alternates_;
  std::map<std::string, std::weak_ptr<const Texture>> inUse_;
};

}  // namespace engine
