// Everything the engine asks of the machine it runs on. Files are named relative to the assets,
// and rectangles are in the window's pixels.
#pragma once

#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/geometry.h"

namespace engine {

// What a host hands out or implements is used in place and never copied.
class Interface {
 public:
  Interface() = default;
  Interface(const Interface&) = delete;
  Interface& operator=(const Interface&) = delete;
  virtual ~Interface() = default;
};

class Texture : public Interface {
 public:
  // A host that cannot wait for a file answers Loading until it knows, and then brings a frame,
  // which the engine does not ask for.
  enum class State { Loading, Ready, Failed };

  virtual State state() const = 0;
  virtual Size size() const = 0;  // empty unless Ready
};

// An image read as a grid of see-through and solid pixels.
class Stencil : public Interface {
 public:
  virtual Size size() const = 0;  // empty while it loads, and for good if it failed
  virtual bool isSolid(int column, int row) const = 0;
};

struct Text {
  std::string words;
  double size = 0;
  Color color;

  bool operator==(const Text&) const = default;
};

class Canvas : public Interface {
 public:
  virtual std::unique_ptr<Texture> loadTexture(const std::string& file) = 0;
  // A file that will be loaded soon. A host that is slow to fetch files may start on it now.
  virtual void expect(const std::string& file) = 0;
  virtual std::unique_ptr<Stencil> loadStencil(const std::string& file) = 0;

  virtual void beginFrame(Color background) = 0;
  virtual void clip(const Rect& wholePixels) = 0;
  virtual void draw(Color color, const Rect& area, double alpha) = 0;
  virtual void draw(const Texture& texture, const Rect& area, double alpha) = 0;
  virtual void draw(const Text& text, const Rect& centredIn, double alpha) = 0;
  virtual void endFrame() = 0;
};

// A recording. One that could not be read is silent and lasts no time.
class Clip : public Interface {
 public:
  virtual void play() = 0;
  virtual Time duration() const = 0;
};

class Speaker : public Interface {
 public:
  virtual std::unique_ptr<Clip> loadClip(const std::string& file) = 0;
  virtual void silence() = 0;
};

// A web page inside the window, above all that is drawn. Destroying it closes it.
class Page : public Interface {
 public:
  virtual void place(const Rect& wholePixels) = 0;  // an empty rectangle hides it
};

// A phone's system has a store of its own.
enum class System { Ios, Android, Other };

class Browser : public Interface {
 public:
  virtual System system() const = 0;
  virtual void openOutside(const std::string& address) = 0;
  virtual std::unique_ptr<Page> openInside(const std::string& address) = 0;
};

struct Host {
  Canvas& canvas;
  Speaker& speaker;
  Browser& browser;
};

}  // namespace engine
