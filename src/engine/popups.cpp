#include "engine/popups.h"

#include <algorithm>
#include <string>
#include <utility>

namespace engine {
namespace {

constexpr Color blankPage{255, 255, 255};

bool isUnreserved(char c) {
  return ('a' <= c && c <= 'z') || ('A' <= c && c <= 'Z') || ('0' <= c && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::string percentEncoded(std::string_view text) {
  constexpr std::string_view hex = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    if (isUnreserved(c)) {
      encoded += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      encoded += {'%', hex[byte / 16], hex[byte % 16]};
    }
  }
  return encoded;
}

std::string androidStoreAddress(std::string_view store) {
  if (store == "google") return "https://play.google.com/store/apps/details?id=";
  if (store == "amazon") return "https://www.amazon.com/gp/mas/dl/android?p=";
  return {};
}

}  // namespace

void Popups::showStorePage(const StoreListing& listing) { openListing(listing, ""); }

void Popups::showRatePrompt(const StoreListing& listing) {
  openListing(listing, "?action=write-review");
}

// A device opens only the store of its own system. An Android store's web page serves every other
// machine too, and on an Android phone the store's own app takes the page over.
void Popups::openListing(const StoreListing& listing, std::string_view iosQuery) {
  if (browser_.system() == System::Ios) {
    if (listing.iosId.empty()) return;
    return browser_.openOutside("https://apps.apple.com/app/id" + percentEncoded(listing.iosId) +
                                std::string{iosQuery});
  }
  if (listing.androidPackage.empty()) return;
  for (const std::string_view store : listing.androidStores) {
    if (const std::string address = androidStoreAddress(store); !address.empty()) {
      return browser_.openOutside(address + percentEncoded(listing.androidPackage));
    }
  }
}

void Popups::composeMail(const Mail& mail) {
  std::string to;
  for (const std::string_view recipient : mail.recipients) {
    if (!to.empty()) to += ',';
    to += percentEncoded(recipient);
  }
  browser_.openOutside("mailto:" + to + "?subject=" + percentEncoded(mail.subject) +
                       "&body=" + percentEncoded(mail.body));
}

// The cover stands in for a page that is slow to come, or never does.
void Popups::openWebView(const Rect& area, std::string_view address) {
  closeWebView();
  auto& cover = overlay_.add<Rectangle>(area, blankPage);
  cover.onTouch = swallowTouch;
  webView_ = {.page = browser_.openInside(std::string{address}), .cover = &cover, .area = area};
}

void Popups::closeWebView() {
  if (webView_.cover) webView_.cover->remove();
  webView_ = {};
}

// The page lies above all that we draw. It has to step aside for whatever is seen over its cover,
// or an advertisement beneath it could never be closed; not for one that is still unseen.
void Popups::update() {
  if (!webView_.page) return;
  const auto& layers = overlay_.children();
  const auto topmost = std::find_if(layers.rbegin(), layers.rend(),
                                    [](const auto& layer) { return layer->alpha > 0; });
  const bool isOnTop = topmost != layers.rend() && topmost->get() == webView_.cover;
  const Rect place = isOnTop ? snapToPixels(viewport_.toPixels().apply(webView_.area)) : Rect{};
  if (std::exchange(webView_.placedAt, place) != place) webView_.page->place(place);
}

}  // namespace engine
