// What lies outside the app: store pages, mail, and a web page shown inside the window.
// None of it reports back, and a failure changes nothing.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "engine/display.h"
#include "engine/host.h"
#include "engine/viewport.h"

namespace engine {

// An app as each store knows it. What is left empty is not in that store.
struct StoreListing {
  std::string_view iosId{};
  std::string_view androidPackage{};
  std::span<const std::string_view> androidStores{};  // the first one known is used
};

struct Mail {
  std::span<const std::string_view> recipients;
  std::string_view subject;
  std::string_view body;
};

class Popups {
 public:
  Popups(Browser& browser, Group& overlay, const Viewport& viewport)
      : browser_{browser}, overlay_{overlay}, viewport_{viewport} {}

  void showStorePage(const StoreListing& listing);
  void showRatePrompt(const StoreListing& listing);
  void composeMail(const Mail& mail);

  void openWebView(const Rect& area, std::string_view address);
  void closeWebView();

  void update();

 private:
  struct WebView {
    std::unique_ptr<Page> page;
    Rectangle* cover = nullptr;
    Rect area{};
    Rect placedAt{};
  };

  void openListing(const StoreListing& listing, std::string_view iosQuery);

  Browser& browser_;
  Group& overlay_;
  const Viewport& viewport_;
  WebView webView_;
};

}  // namespace engine
