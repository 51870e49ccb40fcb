// An advertising client that needs no network: it shows the app's own advertisements.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/button.h"
#include "engine/engine.h"

namespace engine {

enum class AdKind { Banner, FullScreen };

struct AdEvent {
  std::string_view phase;  // "init", "loaded", "failed" or "closed"
  bool isError = false;
};

struct AdArtwork {
  std::string banner;
  Size bannerSize;  // centred at the foot of the screen, at least as wide
  std::string poster;
  Rect posterArea;
  Color aroundPoster;
  ButtonLook close;
  Point closeCentre;  // in the content area, which every screen shows
};

class HouseAds {
 public:
  using Listener = std::function<void(const AdEvent&)>;

  HouseAds(Engine& engine, AdArtwork artwork);

  // Both report on a later frame, and fail on an empty identifier.
  void start(Listener listener, std::string_view applicationId);
  void load(AdKind kind, std::string_view unitId);

  bool isLoaded(AdKind kind) const;

  // The banner can be shown again and again; a full-screen advertisement is used up. Each reads
  // its pictures as it is shown and lets them go as it leaves. Neither is seen before all its
  // pictures can be drawn: it waits for those still on their way, and is left out if one of them
  // cannot be read, as the app goes on without it. A full-screen one asked for during a change of
  // scene is seen only during one: if its pictures come once the new scene is in use, it waits
  // for the next change rather than cover what a child has begun.
  void show(AdKind kind);

  // Takes the banner away. A full-screen advertisement leaves only by its close button.
  void hide();

 private:
  void showBanner();
  void showFullScreen();
  bool revealFullScreen();
  std::vector<std::string> fullScreenFiles() const;
  void report(const AdEvent& event) const;

  Engine& engine_;
  AdArtwork artwork_;
  Listener listener_;
  bool hasBanner_ = false;
  bool hasFullScreen_ = false;
  Ref banner_;
  Ref fullScreen_;
  // The full-screen advertisement's pictures, from its show until it is seen or given up.
  std::vector<Picture> fullScreenPictures_;
  Handle fullScreenWait_;
  bool waitsForAChange_ = false;
};

}  // namespace engine
