// When advertisements are loaded and shown. One that is not loaded, or that lacks a picture, is
// simply not shown.
#pragma once

#include "app/vocabulary.h"
#include "engine/house_ads.h"

namespace brivano {

class Publicidad {
 public:
  explicit Publicidad(Engine& engine);

  // Shows the banner.
  void Anuncio();
  void hideBanner();

  // Tries to show the full-screen advertisement, unless it last tried within 30 seconds.
  void PantallaCompleta();

 private:
  void loadFullScreen();

  engine::Timers& timers_;
  engine::HouseAds client_;
  bool isArmed_ = true;
};

}  // namespace brivano
