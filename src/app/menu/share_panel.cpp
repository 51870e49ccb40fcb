/*
 * Runs the menu's extras: a tab that slides three share buttons in and out, a web page with a bar
 * for coming back, and a buy button. The constructor builds the buttons and wires each to one
 * handler, and the handlers pass the work on to the engine's popups and tweens. isShown_ tells the
 * row which way to go next. isWebOpen_ and isReturnComing_ order the web page's cycle: the bar
 * slides in, waits for a press, slides out, and only then can the page open again.
 */
#include "app/menu/share_panel.h"

#include <utility>

#include "app/config.h"
#include "app/settings.h"

namespace brivano {
namespace {

constexpr Size shareButtonSize{50, 50};
// Button positions are centres, so a row button 50 high waits with its top edge 25 below the
// content.
constexpr double shareButtonHiddenY = config::content.bottom() + 50;
constexpr Time slideStep = 100ms;

constexpr double returnBarHeight = config::content.height / 10;
constexpr double returnBarHiddenY = 600;

}  // namespace

// The engine is declared ahead of the buttons and so is set first; the functions that add the
// buttons already load pictures through it.
SharePanel::SharePanel(Shell& shell, Group& view)
    : engine_{shell.engine},
      sboton_{shell.sboton},
      screen_{engine_.viewport.visibleArea()},
      pollastre_{addShareButton(view, "pollastre", 50)},
      pollastre1_{addShareButton(view, "pollastre1", 100)},
      pollastre2_{addShareButton(view, "pollastre2", 150)},
      returnButton_{addReturnButton(view)} {
  pollastre_.onRelease = [this] { rate(); };
  pollastre1_.onRelease = [this] { mail(); };
  pollastre2_.onRelease = [this] { openWebView(); };
  returnButton_.onPress = [this] { returnToApp(); };
  addShareTab(view);
  addBuyButton(view);
}

void SharePanel::closeWebView() { engine_.popups.closeWebView(); }

Button& SharePanel::addShareButton(Group& view, const std::string& id, double x) {
  const ButtonLook look{
      .id = id, .normal = "imagenes/programa/" + id + ".png", .size = shareButtonSize};
  auto& button = view.add<Button>(engine_.pictures, look, Point{x, shareButtonHiddenY});
  button.alpha = 0;
  return button;
}

Button& SharePanel::addReturnButton(Group& view) {
  const Rect area{config::content.centre().x - config::widestScreen / 2, returnBarHiddenY,
                  config::widestScreen, returnBarHeight};
  const ButtonLook look{.id = "volver",
                        .normal = "imagenes/programa/btweet.jpg",
                        .size = area.size(),
                        .label = engine::Text{"Volver a la app", 15, {20, 134, 158, 255}}};
  auto& button = view.add<Button>(engine_.pictures, look, area.centre());
  button.alpha = 0;
  return button;
}

void SharePanel::addShareTab(Group& view) {
  constexpr Rect area{25, 110, 115, 105};
  const ButtonLook look{.id = "etiqueta",
                        .normal = "imagenes/programa/etiqueta.png",
                        .pressed = "imagenes/programa/etiquetaBajo.png",
                        .size = area.size()};
  auto& tab = view.add<Button>(engine_.pictures, look, area.centre());
  tab.mask = {engine_.pictures.loadStencil("imagenes/programa/mascara.png"), 7};
  tab.onRelease = [this] { toggle(); };
}

void SharePanel::addBuyButton(Group& view) {
  constexpr Rect area{70, 157, 125, 110};
  const ButtonLook look{.id = "sinPubli",
                        .normal = "imagenes/programa/sinPubli.png",
                        .pressed = "imagenes/programa/sinPubliBajo.png",
                        .size = area.size()};
  view.add<Button>(engine_.pictures, look, area.centre()).onPress = [this] { comprar(); };
}

// The buttons arrive one after the other, each with a click, and leave together. A slide still
// under way would outlast a quick second tap and leave the row half in, half out.
void SharePanel::toggle() {
  isShown_ = !isShown_;
  // All three slides start now and differ only in length: 100, 200 and 300 ms. The clicks come at
  // those same moments, as each button reaches its place.
  Time arrival{};
  for (Button* button : {&pollastre_, &pollastre1_, &pollastre2_}) {
    engine_.tweens.cancelAllOf(*button);
    if (isShown_) {
      arrival += slideStep;
      engine_.tweens.to(*button, {.y = screen_.bottom() - shareButtonSize.height / 2, .alpha = 1},
                        {.time = arrival, .onComplete = [this] { engine_.audio.play(sboton_); }});
    } else {
      engine_.tweens.to(*button, {.y = shareButtonHiddenY, .alpha = 0}, {.time = slideStep});
    }
  }
}

void SharePanel::rate() {
  engine_.popups.showRatePrompt({.iosId = settings::iosStoreId,
                                 .androidPackage = settings::androidPackage,
                                 .androidStores = settings::androidStores});
}

void SharePanel::mail() {
  engine_.popups.composeMail({settings::mailRecipients, settings::mailSubject, settings::mailBody});
}

void SharePanel::openWebView() {
  // The flag stays up until the bar has slid out, so a tap during those last 600 ms opens nothing.
  if (std::exchange(isWebOpen_, true)) return;
  Rect page = screen_;
  // Leaves a strip at the bottom of the screen exactly as high as the return bar, whose centre
  // comes to rest half that height above the edge.
  page.height -= returnBarHeight;
  engine_.popups.openWebView(page, settings::webPage);

  // A slide-out left over from a second press would end by hiding the only way back.
  engine_.tweens.cancelAllOf(returnButton_);
  // Set before the slide starts and cleared when it ends: for those 500 ms the bar ignores
  // presses.
  isReturnComing_ = true;
  engine_.tweens.to(returnButton_, {.y = screen_.bottom() - returnBarHeight / 2, .alpha = 1},
                    {.time = 500ms, .onComplete = [this] { isReturnComing_ = false; }});
}

// On a tall screen the return button comes in over the share row, where a quick second tap of the
// web button would close the page that the first one opened.
void SharePanel::returnToApp() {
  if (isReturnComing_) return;
  engine_.audio.play(sboton_);
  closeWebView();
  // Runs once the bar is down. Clearing isWebOpen_ any earlier would let a new page open while the
  // bar was still on its way out.
  const auto putAway = [this] {
    returnButton_.alpha = 0;
    isWebOpen_ = false;
  };
  engine_.tweens.to(returnButton_, {.y = returnBarHiddenY}, {.time = 600ms, .onComplete = putAway});
}

void SharePanel::comprar() {
  engine_.popups.showStorePage(
      {.androidPackage = settings::adFreeAndroidPackage, .androidStores = settings::androidStores});
}

}  // namespace brivano
