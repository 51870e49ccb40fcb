// Turns file names into textures: picks the alternate that suits the screen, falls back from
// one that is missing, and lets objects that show the same file share it.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "engine/host.h"
#include "engine/viewport.h"

namespace engine {

class Pictures;

// Which file of a picture drawn at `density` pixels per content unit is read: 0 for the named one,
// n for its n-th alternate. `alternates` rise in density.
std::size_t alternateFor(std::span<const Alternate> alternates, double density);

// When a picture reads its file: at once, or only once it is asked to, for one that is shown later.
enum class Load { Now, Later };

class Picture {
 public:
  const std::string& file() const { return file_; }
  Size pixels() const { return texture_ ? texture_->size() : Size{}; }

  void load();    // for one made to load later; it does nothing the second time
  void expect();  // for one made to load later, on a host that may take long to fetch it
  // Tells the pictures that the frame would show it now, which it cannot while it loads.
  void noteShown();

  // Loading also while one made to load later waits to be asked.
  Texture::State state();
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
  Pictures(Canvas& canvas, const Viewport& viewport, const DisplayConfig& config);

  // `scale` is how many times its size a picture is drawn. One drawn larger reads a denser file.
  Picture load(const std::string& file, Load when = Load::Now, double scale = 1);
  Picture loadWithoutAlternates(const std::string& file);
  std::unique_ptr<Stencil> loadStencil(const std::string& file);

  // A picture that the app goes on without, wherever its file lies: what shows it is left out.
  void allowMissing(const std::string& file) { allowedMissing_.insert(file); }

  // The first picture that the app cannot be used without and that could not be read, in any of
  // its files. Empty while there is none. A host stops the app when there is one.
  const std::string& missingEssential() const { return missingEssential_; }

  // The files that the last frame would have shown, that the app cannot be used without, and that
  // are still loading. While there is one, what the screen shows is not what it should: a host
  // that may wait long for files covers the app, and holds its time.
  const std::set<std::string>& awaited() const { return awaited_; }
  void beginFrame() { awaited_.clear(); }
  // Whether what `paint` draws would show such a file now. Those that it lacks are awaited too.
  bool lacksAny(const std::function<void()>& paint);

 private:
  friend class Picture;

  std::string fileOf(const std::string& file, std::size_t alternate) const;
  std::shared_ptr<const Texture> share(const std::string& file, std::size_t alternate);
  bool isEssential(const std::string& file) const;
  void noteUnreadable(const std::string& file);

  Canvas& canvas_;
  const Viewport& viewport_;
  std::span<const Alternate> alternates_;
  std::span<const std::string_view> essential_;
  std::map<std::string, std::weak_ptr<const Texture>> inUse_;
  std::set<std::string> allowedMissing_;
  std::string missingEssential_;
  std::set<std::string> awaited_;
};

}  // namespace engine
