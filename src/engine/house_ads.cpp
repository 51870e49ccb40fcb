#include "engine/house_ads.h"

#include <algorithm>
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
    if (!fails) readPictures(kind);
    (kind == AdKind::Banner ? hasBanner_ : hasFullScreen_) = !fails;
    report({fails ? "failed" : "loaded", fails});
  });
}

bool HouseAds::isLoaded(AdKind kind) const {
  return kind == AdKind::Banner ? hasBanner_ : hasFullScreen_;
}

void HouseAds::show(AdKind kind) {
  if (!isLoaded(kind) || !canBeSeen(kind)) return;
  if (kind == AdKind::Banner) {
    showBanner();
  } else {
    showFullScreen();
  }
}

// Once, and kept. An advertisement is never among what the app cannot be used without.
void HouseAds::readPictures(AdKind kind) {
  std::vector<Picture>& pictures = picturesOf(kind);
  if (!pictures.empty()) return;
  const auto files = kind == AdKind::Banner ? std::vector{artwork_.banner}
                                            : std::vector{artwork_.poster, artwork_.close.normal,
                                                          artwork_.close.pressed};
  for (const std::string& file : files) {
    if (file.empty()) continue;
    engine_.pictures.allowMissing(file);
    pictures.push_back(engine_.pictures.load(file));
  }
}

std::vector<Picture>& HouseAds::picturesOf(AdKind kind) {
  return kind == AdKind::Banner ? bannerPictures_ : fullScreenPictures_;
}

// Without its poster a full-screen advertisement would be an empty frame, and without its close
// button a screen that nothing could be seen to free.
bool HouseAds::canBeSeen(AdKind kind) {
  std::vector<Picture>& pictures = picturesOf(kind);
  return std::all_of(pictures.begin(), pictures.end(),
                     [](Picture& picture) { return picture.state() == Texture::State::Ready; });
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
  auto& advertisement = engine_.overlay.add<Group>();
  advertisement.add<Rectangle>(Rect::around({}, everywhere), artwork_.aroundPoster).onTouch =
      swallowTouch;
  auto& poster =
      advertisement.add<Image>(engine_.pictures, artwork_.poster, artwork_.posterArea.size());
  poster.position = artwork_.posterArea.centre();
  auto& close = advertisement.add<Button>(engine_.pictures, artwork_.close, artwork_.closeCentre);

  // A screen that has changed its density since the pictures were read has them read again.
  const auto isDrawn = [](Image& image) { return image.state() == Texture::State::Ready; };
  if (!isDrawn(poster) || !isDrawn(close)) return advertisement.remove();

  fullScreen_ = Ref{advertisement};
  hasFullScreen_ = false;
  engine_.touches.cancelAll();
  close.onRelease = [this, &advertisement] {
    advertisement.remove();
    report({"closed"});
  };
}

void HouseAds::report(const AdEvent& event) const {
  if (listener_) listener_(event);
}

}  // namespace engine
