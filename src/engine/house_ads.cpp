#include "engine/house_ads.h"

#include <utility>

namespace engine {
namespace {

// Larger than any visible area, since the scene beneath may change and take another shape.
constexpr Size everywhere{100'000, 100'000};

}  // namespace

HouseAds::HouseAds(Engine& engine, AdArtwork artwork)
    : engine_{engine}, artwork_{std::move(artwork)} {}

void HouseAds::start(Listener listener, std::string_view applicationId) {
  listener_ = std::move(listener);
  engine_.timers.after({}, [this, fails = applicationId.empty()] {
    report({fails ? "failed" : "init", fails});
  });
}

void HouseAds::load(AdKind kind, std::string_view unitId) {
  engine_.timers.after({}, [this, kind, fails = unitId.empty()] {
    (kind == AdKind::Banner ? hasBanner_ : hasFullScreen_) = !fails;
    report({fails ? "failed" : "loaded", fails});
  });
}

bool HouseAds::isLoaded(AdKind kind) const {
  return kind == AdKind::Banner ? hasBanner_ : hasFullScreen_;
}

void HouseAds::show(AdKind kind) {
  if (!isLoaded(kind)) return;
  if (kind == AdKind::Banner) {
    showBanner();
  } else {
    showFullScreen();
  }
}

void HouseAds::hide() {
  if (DisplayObject* banner = banner_.get()) banner->remove();
}

// On the stage and deaf to touches, so that what a child drags there is not lost behind it.
void HouseAds::showBanner() {
  hide();
  const Rect& screen = engine_.viewport.visibleArea();
  const Size size = artwork_.bannerSize;
  auto& banner = engine_.stage.add<Image>(engine_.pictures, artwork_.banner, size);
  banner.position = {screen.centre().x, screen.bottom() - size.height / 2};
  banner_ = Ref{banner};
}

void HouseAds::showFullScreen() {
  if (fullScreen_.get()) return;
  hasFullScreen_ = false;
  engine_.touches.cancelAll();

  auto& advertisement = engine_.overlay.add<Group>();
  fullScreen_ = Ref{advertisement};
  advertisement.add<Rectangle>(Rect::around({}, everywhere), artwork_.aroundPoster).onTouch =
      swallowTouch;
  advertisement.add<Image>(engine_.pictures, artwork_.poster, artwork_.posterArea.size()).position =
      artwork_.posterArea.centre();
  auto& close = advertisement.add<Button>(engine_.pictures, artwork_.close, artwork_.closeCentre);
  close.onRelease = [this, &advertisement] {
    advertisement.remove();
    report({"closed"});
  };
}

void HouseAds::report(const AdEvent& event) const {
  if (listener_) listener_(event);
}

}  // namespace engine
