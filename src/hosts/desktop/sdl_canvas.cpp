#include "hosts/desktop/sdl_canvas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/viewport.h"
#include "hosts/desktop/files.h"

namespace desktop {
namespace {

using engine::Rect;
using engine::Size;

Size sizeOf(SDL_Texture* texture) {
  int width = 0;
  int height = 0;
  if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  return {static_cast<double>(width), static_cast<double>(height)};
}

Uint8 fade(Uint8 opacity, double alpha) {
  return static_cast<Uint8>(std::lround(opacity * std::clamp(alpha, 0.0, 1.0)));
}

SDL_FRect toSdl(const Rect& rect) {
  return {static_cast<float>(rect.left), static_cast<float>(rect.top),
          static_cast<float>(rect.width), static_cast<float>(rect.height)};
}

struct SdlTexture : engine::Texture {
  State state() const override { return texture ? State::Ready : State::Failed; }
  Size size() const override { return sizeOf(texture.get()); }

  OwnedTexture texture;
  bool isOpaque = false;
};

struct SdlStencil : engine::Stencil {
  Size size() const override {
    return {static_cast<double>(bitmap.width()), static_cast<double>(bitmap.height())};
  }

  bool isSolid(int column, int row) const override {
    const int index = row * bitmap.width() + column;
    return alphaOf(bitmap.pixels()[static_cast<std::size_t>(index)]) >= 128;
  }

  Bitmap bitmap;
};

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer& renderer, std::filesystem::path assets, Report& report)
    : renderer_{renderer}, assets_{std::move(assets)}, report_{report} {
  TTF_Init();
  SDL_SetRenderDrawBlendMode(&renderer_, SDL_BLENDMODE_BLEND);
}

SdlCanvas::~SdlCanvas() { TTF_Quit(); }

std::unique_ptr<engine::Texture> SdlCanvas::loadTexture(const std::string& file) {
  auto loaded = std::make_unique<SdlTexture>();
  if (!scratch_.read(assets_ / file)) {
    report_.cannotRead(assets_ / file);
    return loaded;
  }
  loaded->texture.reset(SDL_CreateTextureFromSurface(&renderer_, scratch_.asSurface().get()));
  loaded->isOpaque = scratch_.isOpaque();
  SDL_SetTextureScaleMode(loaded->texture.get(), SDL_ScaleModeLinear);
  if (preparesTextures_) prepareToDraw(*loaded->texture, loaded->isOpaque);
  return loaded;
}

std::unique_ptr<engine::Stencil> SdlCanvas::loadStencil(const std::string& file) {
  auto loaded = std::make_unique<SdlStencil>();
  if (!loaded->bitmap.read(assets_ / file)) report_.cannotRead(assets_ / file);
  return loaded;
}

// A software GL driver builds code for each new way of drawing the first time that it draws so,
// which takes 50 ms or more. Those of the first frame are built as it is drawn. After it, on a GL
// renderer, a new
// texture is drawn once as it is loaded, in each way that a frame may draw it, and the first one
// with a filled rectangle, so that the cost falls on the loading and not on a frame that shows it.
// This is done at full size, as a smaller drawing may take another path, and where the next
// frame's clearing wipes it out.
void SdlCanvas::prepareToDraw(SDL_Texture& texture, bool isOpaque) {
  const auto [width, height] = sizeOf(&texture);
  const SDL_FRect whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
  const auto drawWith = [&](SDL_BlendMode blending) {
    SDL_SetTextureBlendMode(&texture, blending);
    SDL_RenderCopyF(&renderer_, &texture, nullptr, &whole);
  };
  drawWith(SDL_BLENDMODE_BLEND);
  if (isOpaque) drawWith(SDL_BLENDMODE_NONE);
  if (!std::exchange(hasPreparedFills_, true)) SDL_RenderFillRectF(&renderer_, &whole);
  SDL_RenderFlush(&renderer_);
}

void SdlCanvas::beginFrame(engine::Color background) {
  SDL_SetRenderDrawColor(&renderer_, background.red, background.green, background.blue, 255);
  SDL_RenderClear(&renderer_);
}

void SdlCanvas::clip(const Rect& wholePixels) {
  clip_ = wholePixels;
  const SDL_Rect rect{static_cast<int>(clip_.left), static_cast<int>(clip_.top),
                      static_cast<int>(clip_.width), static_cast<int>(clip_.height)};
  SDL_RenderSetClipRect(&renderer_, &rect);
}

void SdlCanvas::draw(engine::Color color, const Rect& area, double alpha) {
  const SDL_FRect rect = toSdl(area.overlap(clip_));
  SDL_SetRenderDrawColor(&renderer_, color.red, color.green, color.blue,
                         fade(color.opacity, alpha));
  SDL_RenderFillRectF(&renderer_, &rect);
}

// Blending a picture that fills the screen is most of a frame's work without a graphics card.
void SdlCanvas::draw(const engine::Texture& texture, const Rect& area, double alpha) {
  const auto& ours = static_cast<const SdlTexture&>(texture);
  SDL_SetTextureBlendMode(ours.texture.get(),
                          ours.isOpaque && alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  copy(*ours.texture, area, alpha);
}

void SdlCanvas::draw(const engine::Text& text, const Rect& centredIn, double alpha) {
  if (std::exchange(label_, text) != text) labelTexture_ = typeset(text);
  if (!labelTexture_) return;
  const Rect area = Rect::around(centredIn.centre(), sizeOf(labelTexture_.get()));
  copy(*labelTexture_, engine::snapToPixels(area), alpha);
}

void SdlCanvas::endFrame() {
  SDL_RenderPresent(&renderer_);
  SDL_RendererInfo info{};
  preparesTextures_ =
      SDL_GetRendererInfo(&renderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

OwnedTexture SdlCanvas::typeset(const engine::Text& text) const {
  const auto file = assets_ / "fuente.ttf";
  const Owned<TTF_Font, TTF_CloseFont> font{
      isRegularFile(file) ? TTF_OpenFont(file.c_str(), static_cast<int>(std::ceil(text.size)))
                          : nullptr};
  if (!font) {
    report_.cannotRead(file);
    return nullptr;
  }
  const auto [red, green, blue, opacity] = text.color;
  const OwnedSurface surface{
      TTF_RenderUTF8_Blended(font.get(), text.words.c_str(), {red, green, blue, opacity})};
  return OwnedTexture{SDL_CreateTextureFromSurface(&renderer_, surface.get())};
}

void SdlCanvas::copy(SDL_Texture& texture, const Rect& area, double alpha) {
  const SDL_FRect rect = toSdl(area);
  SDL_SetTextureAlphaMod(&texture, fade(255, alpha));
  SDL_RenderCopyF(&renderer_, &texture, nullptr, &rect);
}

}  // namespace desktop
