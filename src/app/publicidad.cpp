/*
 * Times the app's advertisements through an engine client. Both kinds are loaded when the client
 * reports its init phase. After that the banner is shown and hidden on request, while a
 * full-screen try also starts two timers, one to load the next advertisement and one to allow the
 * next try.
 */
#include "app/publicidad.h"

#include <utility>

#include "app/config.h"
#include "app/settings.h"

namespace brivano {
namespace {

using engine::AdKind;

constexpr Time reloadDelay = 15s;
// Twice the reload delay, so the next advertisement has 15 seconds to load before it can be asked
// for.
constexpr Time rearmDelay = 30s;

engine::AdArtwork artwork() {
  return {.banner = "imagenes/programa/anuncio.png",
          .bannerSize = {config::widestScreen, 50},
          .poster = "imagenes/programa/pantallaCompleta.png",
          .posterArea = config::content,
          .aroundPoster = {255, 243, 214},
          .close = {.id = "cerrar",
                    .normal = "imagenes/programa/cerrar.png",
                    .pressed = "imagenes/programa/cerrar1.png",
                    .size = {80, 80}},
          .closeCentre = {272, 48}};
}

}  // namespace

Publicidad::Publicidad(Engine& engine) : timers_{engine.timers}, client_{engine, artwork()} {
  const auto loadOnInit = [this](const engine::AdEvent& event) {
    if (event.phase != "init") return;
    client_.load(AdKind::Banner, settings::adBannerUnitId);
    loadFullScreen();
  };
  client_.start(loadOnInit, settings::adApplicationId);
}

void Publicidad::Anuncio() { client_.show(AdKind::Banner); }

void Publicidad::hideBanner() { client_.hide(); }

// Neither timer goes into a lesson's registry: both run on across changes of scene.
void Publicidad::PantallaCompleta() {
  // Tests and disarms in one step, since App::puntuacion can ask again on the very next frame.
  if (!std::exchange(isArmed_, false)) return;
  client_.show(AdKind::FullScreen);
  timers_.after(reloadDelay, [this] { loadFullScreen(); });
  timers_.after(rearmDelay, [this] { isArmed_ = true; });
}

void Publicidad::loadFullScreen() {
  client_.load(AdKind::FullScreen, settings::adFullScreenUnitId);
}

}  // namespace brivano
