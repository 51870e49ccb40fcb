// The host for phones and tablets: the engine's interfaces, passed straight on to the page.
#include <chrono>
#include <limits>
#include <string>

#include "app/config.h"
#include "app/main.h"
#include "hosts/web/page.h"

namespace web {
namespace {

using engine::Color;
using engine::Rect;

std::uint32_t packed(Color color) {
  std::uint32_t all = 0;
  for (const auto part : {color.red, color.green, color.blue, color.opacity})
    all = all << 8U | part;
  return all;
}

engine::Time fromSeconds(double seconds) {
  return std::chrono::duration_cast<engine::Time>(std::chrono::duration<double>{seconds});
}

struct WebImage : engine::Texture, engine::Stencil {
  explicit WebImage(const std::string& file) : id{page::loadImage(file.c_str())} {}
  ~WebImage() override { page::freeImage(id); }

  State state() const override { return static_cast<State>(page::imageState(id)); }
  engine::Size size() const override { return {page::imageWidth(id), page::imageHeight(id)}; }
  bool isSolid(int column, int row) const override { return page::isSolid(id, column, row); }

  int id;
};

struct WebClip : engine::Clip {
  explicit WebClip(const std::string& file) : id{page::loadSound(file.c_str())} {}
  ~WebClip() override { page::freeSound(id); }

  void play() override { page::playSound(id); }
  engine::Time duration() const override { return fromSeconds(page::soundSeconds(id)); }

  int id;
};

struct WebPage : engine::Page {
  explicit WebPage(const std::string& address) { page::openWebView(address.c_str()); }
  ~WebPage() override { page::closeWebView(); }

  void place(const Rect& at) override { page::placeWebView(at.left, at.top, at.width, at.height); }
};

struct WebHost : engine::Canvas, engine::Speaker, engine::Browser {
  std::unique_ptr<engine::Texture> loadTexture(const std::string& file) override {
    return std::make_unique<WebImage>(file);
  }
  void expect(const std::string& file) override { page::expectImage(file.c_str()); }
  std::unique_ptr<engine::Stencil> loadStencil(const std::string& file) override {
    return std::make_unique<WebImage>(file);
  }

  void beginFrame(Color background) override { page::beginFrame(packed(background)); }
  void clip(const Rect& to) override { page::clip(to.left, to.top, to.width, to.height); }
  void draw(Color color, const Rect& area, double alpha) override {
    page::fill(packed(color), area.left, area.top, area.width, area.height, alpha);
  }
  void draw(const engine::Texture& texture, const Rect& area, double alpha) override {
    const int image = static_cast<const WebImage&>(texture).id;
    page::drawImage(image, area.left, area.top, area.width, area.height, alpha);
  }
  void draw(const engine::Text& text, const Rect& centredIn, double alpha) override {
    const auto [x, y] = centredIn.centre();
    page::drawText(text.words.c_str(), text.size, packed(text.color), x, y, alpha);
  }
  void endFrame() override {}  // the browser shows the canvas by itself

  std::unique_ptr<engine::Clip> loadClip(const std::string& file) override {
    return std::make_unique<WebClip>(file);
  }
  void silence() override { page::silence(); }

  engine::System system() const override { return static_cast<engine::System>(page::system()); }
  void openOutside(const std::string& address) override { page::openOutside(address.c_str()); }
  std::unique_ptr<engine::Page> openInside(const std::string& address) override {
    return std::make_unique<WebPage>(address);
  }
};

}  // namespace

struct Game {
  Game(engine::Size window, std::uint32_t seed)
      : engine{{host, host, host}, brivano::config::display, window, seed} {}

  WebHost host;
  engine::Engine engine;
  brivano::App app{engine};
  std::string awaited;  // handed to the page, and kept until it asks again
};

#define FOR_PAGE(name) __attribute__((export_name(#name))) name

// The game lives as long as the page, which hands it back with every call.
Game* FOR_PAGE(start)(double width, double height, std::uint32_t seed) {
  return new Game{{width, height}, seed};
}

void FOR_PAGE(touch)(Game& game, int finger, engine::Phase phase, double x, double y) {
  game.engine.touch(finger, phase, {x, y});
}

void FOR_PAGE(loseFocus)(Game& game) { game.engine.loseFocus(); }

void FOR_PAGE(resize)(Game& game, double width, double height) {
  game.engine.resize({width, height});
}

// Both answer null, or once the app cannot go on, the picture that it needs and could not read.
// While the page covers the app, its time stands still, as when the page is hidden: nothing moves,
// sounds or fires. It is still drawn, to know when it can be shown again.
const char* FOR_PAGE(drawStill)(Game& game) {
  game.engine.draw();
  const auto& missing = game.engine.pictures.missingEssential();
  return missing.empty() ? nullptr : missing.c_str();
}

const char* FOR_PAGE(step)(Game& game, double seconds) {
  game.engine.advance(fromSeconds(seconds));
  return drawStill(game);
}

// How long the page may go without a frame, in seconds: none while anything moves, and for ever
// while nothing is due.
double FOR_PAGE(rest)(Game& game) {
  const engine::Time rest = game.engine.rest();
  if (rest == engine::forever) return std::numeric_limits<double>::infinity();
  return std::chrono::duration<double>{rest}.count();
}

// The files that the last frame showed, that the app cannot do without and that are still on
// their way, one a line; null while there are none. The page covers the app while the host keeps
// one of them waiting.
const char* FOR_PAGE(awaited)(Game& game) {
  game.awaited.clear();
  for (const auto& file : game.engine.pictures.awaited()) game.awaited += file + '\n';
  return game.awaited.empty() ? nullptr : game.awaited.c_str();
}

// The suffix of the densest pictures that the app reads on a screen of so many pixels, either way
// up, which are all that the worker stores of them.
const char* FOR_PAGE(densestPictures)(double width, double height) {
  static std::string suffix;
  suffix = brivano::densestPictures({width, height});
  return suffix.c_str();
}

}  // namespace web
