#include "engine/house_ads.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Larger than any visible area, since the scene beneath may change and take another shape.
constexpr Size everywhere{100'000, 100'000};

}  // namespace

// An advertisement is never among what the app cannot be used without.
HouseAds::HouseAds(Engine& engine, AdArtwork artwork)
    : engine_{engine}, artwork_{std::move(artwork)} {
  engine_.pictures.allowMissing(artwork_.banner);
  for (const std::string& file : fullScreenFiles()) engine_.pictures.allowMissing(file);
}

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

// On the stage and deaf to touches, so that what a child drags there is not lost behind it. An
// image draws nothing until its picture has come, and never one that cannot be read. One shown
// again shares the picture of the one it replaces.
void HouseAds::showBanner() {
  DisplayObject* shown = banner_.get();
  const Rect& screen = engine_.viewport.visibleArea();
  const Size size = artwork_.bannerSize;
  auto& banner = engine_.stage.add<Image>(engine_.pictures, artwork_.banner, size);
  banner.position = {screen.centre().x, screen.bottom() - size.height / 2};
  banner_ = Ref{banner};
  if (shown) shown->remove();
}

// Unseen and untouchable until it can be drawn whole, on the files it read now: a screen that
// turns meanwhile, and so would read others, still sees it as soon as these have come.
void HouseAds::showFullScreen() {
  if (fullScreen_.get()) return;
  hasFullScreen_ = false;
  auto& advertisement = engine_.overlay.add<Group>();
  advertisement.alpha = 0;
  advertisement.add<Rectangle>(Rect::around({}, everywhere), artwork_.aroundPoster).onTouch =
      swallowTouch;
  auto& poster =
      advertisement.add<Image>(engine_.pictures, artwork_.poster, artwork_.posterArea.size());
  poster.position = artwork_.posterArea.centre();
  auto& close = advertisement.add<Button>(engine_.pictures, artwork_.close, artwork_.closeCentre);
  close.onRelease = [this, &advertisement] {
    advertisement.remove();
    report({"closed"});
  };
  fullScreen_ = Ref{advertisement};
  waitsForAChange_ = engine_.scenes.isChanging();

  for (const std::string& file : fullScreenFiles()) {
    fullScreenPictures_.push_back(engine_.pictures.load(file));
  }
  if (revealFullScreen()) return;
  fullScreenWait_ = engine_.everyFrame.add([this] {
    if (revealFullScreen()) fullScreenWait_.cancel();
  });
}

// Without its poster a full-screen advertisement would be an empty frame, and without its close
// button a screen that nothing could be seen to free. Answers whether the wait is over.
bool HouseAds::revealFullScreen() {
  const auto anyIs = [this](Texture::State state) {
    return std::any_of(fullScreenPictures_.begin(), fullScreenPictures_.end(),
                       [state](Picture& picture) { return picture.state() == state; });
  };
  DisplayObject& advertisement = *fullScreen_.get();  // nothing can close it unseen
  if (anyIs(Texture::State::Failed)) {
    advertisement.remove();
  } else if (anyIs(Texture::State::Loading) || (waitsForAChange_ && !engine_.scenes.isChanging())) {
    return false;
  } else {
    advertisement.alpha = 1;
    engine_.touches.cancelAll();
  }
  fullScreenPictures_.clear();  // what it shows holds its own
  return true;
}

std::vector<std::string> HouseAds::fullScreenFiles() const {
  std::vector files{artwork_.poster, artwork_.close.normal};
  if (!artwork_.close.pressed.empty()) files.push_back(artwork_.close.pressed);
  return files;
}

void HouseAds::report(const AdEvent& event) const {
  if (listener_) listener_(event);
}

}  // namespace engine
