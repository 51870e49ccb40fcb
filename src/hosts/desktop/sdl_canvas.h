// The engine's canvas on an SDL renderer, accelerated or not.
#pragma once

#include <filesystem>

#include "engine/host.h"
#include "hosts/desktop/bitmap.h"
#include "hosts/desktop/report.h"
#include "hosts/desktop/sdl.h"

namespace desktop {

class SdlCanvas : public engine::Canvas {
 public:
  SdlCanvas(SDL_Renderer& renderer, std::filesystem::path assets, Report& report);
  ~SdlCanvas() override;

  std::unique_ptr<engine::Texture> loadTexture(const std::string& file) override;
  void expect(const std::string& /*file*/) override {}  // files are at hand, and read at once
  std::unique_ptr<engine::Stencil> loadStencil(const std::string& file) override;

  void beginFrame(engine::Color background) override;
  void clip(const engine::Rect& wholePixels) override;
  void draw(engine::Color color, const engine::Rect& area, double alpha) override;
  void draw(const engine::Texture& texture, const engine::Rect& area, double alpha) override;
  void draw(const engine::Text& text, const engine::Rect& centredIn, double alpha) override;
  void endFrame() override;

 private:
  void prepareToDraw(SDL_Texture& texture, bool isOpaque);
  OwnedTexture typeset(const engine::Text& text) const;
  void copy(SDL_Texture& texture, const engine::Rect& area, double alpha);

  SDL_Renderer& renderer_;
  std::filesystem::path assets_;
  Report& report_;
  engine::Rect clip_;
  Bitmap scratch_;  // every texture passes through it, so its memory is found only once
  bool preparesTextures_ = false;  // from the first frame on, and only where it helps
  bool hasPreparedFills_ = false;

  // There is one label in the app, so remembering the last one is all the cache it needs.
  engine::Text label_;
  OwnedTexture labelTexture_;
};

}  // namespace desktop
