// The parents' corner of the menu: the share tab with the three buttons that it slides in, the
// web view with its return button, and the buy button.
#pragma once

#include <string>

#include "app/shell.h"

namespace brivano {

class SharePanel {
 public:
  SharePanel(Shell& shell, Group& view);

  void closeWebView();

 private:
  Button& addShareButton(Group& view, const std::string& id, double x);
  Button& addReturnButton(Group& view);
  void addShareTab(Group& view);
  void addBuyButton(Group& view);

  void toggle();
  void rate();
  void mail();
  void openWebView();
  void returnToApp();
  void comprar();

  Engine& engine_;
  const Sound& sboton_;
  Rect screen_;
  Button& pollastre_;   // rate
  Button& pollastre1_;  // mail
  Button& pollastre2_;  // web
  Button& returnButton_;
  bool isShown_ = false;
  bool isWebOpen_ = false;  // until the return button has slid out again
  bool isReturnComing_ = false;
};

}  // namespace brivano
