// A picture on the display list. One whose file is missing is not drawn but is still touched.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "engine/display.h"
#include "engine/mask.h"
#include "engine/pictures.h"

namespace engine {

// The area that an image is scaled to cover: evenly, as little as it takes when centred on it.
// What lies beyond is cut off by the edges of the screen.
struct Covering {
  Size area;

  double scaleFor(Size size) const {
    return std::max(area.width / size.width, area.height / size.height);
  }
};

class Image : public DisplayObject {
 public:
  Image(Pictures& pictures, const std::string& file, Size size, Load when = Load::Now);
  // Its file suits the size at which it is drawn, which may be well above the one given.
  Image(Pictures& pictures, const std::string& file, Size size, Covering covering,
        Load when = Load::Now);
  Image(Pictures& pictures, const std::string& file);  // at its own size: one unit a pixel

  Mask mask;

  const std::string& file() const { return picture_.file(); }
  Size size() const { return size_ ? *size_ : picture_.pixels(); }
  Rect bounds() const { return Rect::around({}, size()); }

  void load() { picture_.load(); }  // for one made to load later
  void expect() { picture_.expect(); }
  // Whether it can be drawn, may be soon, or never will.
  Texture::State state() { return picture_.state(); }

  void paint(const Painter& painter) override;
  DisplayObject* touchedAt(Point point) override;

 protected:
  virtual std::shared_ptr<const Texture> texture() { return picture_.texture(); }

 private:
  Picture picture_;
  std::optional<Size> size_;
};

}  // namespace engine
