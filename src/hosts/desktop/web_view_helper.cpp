// brivano-web-view <X11 window> <address>: shows a web page inside another program's window.
// Standard input brings the rectangles to stand at, an empty one to hide, and its end ends us.
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <string_view>

#include "engine/geometry.h"

namespace {

constexpr const char* cannotLoad =
    "<meta charset='utf-8'><body style='display:grid;place-items:center;height:90vh;margin:0 2em;"
    "font:1.4em sans-serif;text-align:center;color:#14869e'>"
    "<p>No se ha podido abrir la página.<br>Comprueba la conexión a internet.";

bool isWebAddress(std::string_view address) {
  return address.starts_with("https://") || address.starts_with("http://");
}

// Only web pages, and only in this view: no files, other programs, new windows or downloads.
gboolean decide(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                WebKitPolicyDecisionType type) {
  bool isAllowed = false;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    isAllowed =
        isWebAddress(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
  } else if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    isAllowed = webkit_response_policy_decision_is_mime_type_supported(
        WEBKIT_RESPONSE_POLICY_DECISION(decision));
  }
  (isAllowed ? webkit_policy_decision_use : webkit_policy_decision_ignore)(decision);
  return TRUE;
}

// A load that we refused, or that another replaced, leaves the page as it is.
gboolean explainFailure(WebKitWebView* view, WebKitLoadEvent /*event*/, char* address,
                        GError* error) {
  const bool wasCalledOff =
      g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(error, WEBKIT_POLICY_ERROR,
                      WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
  if (!wasCalledOff) webkit_web_view_load_alternate_html(view, cannotLoad, address, nullptr);
  return TRUE;
}

void cancelDownload(WebKitWebContext* /*context*/, WebKitDownload* download) {
  webkit_download_cancel(download);
}

gboolean refuse() { return TRUE; }

GtkWidget* makeView(const char* address) {
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  g_signal_connect(context, "download-started", G_CALLBACK(cancelDownload), nullptr);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide), nullptr);
  g_signal_connect(view, "load-failed", G_CALLBACK(explainFailure), nullptr);
  for (const char* signal : {"context-menu", "print", "enter-fullscreen", "run-file-chooser"}) {
    g_signal_connect(view, signal, G_CALLBACK(refuse), nullptr);
  }
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), address);
  return view;
}

gboolean follow(int input, GIOCondition /*condition*/, void* popup) {
  engine::Rect place;
  if (read(input, &place, sizeof place) != sizeof place) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  if (!place.isEmpty()) {
    gtk_window_move(GTK_WINDOW(popup), static_cast<int>(place.left), static_cast<int>(place.top));
    gtk_window_resize(GTK_WINDOW(popup), static_cast<int>(place.width),
                      static_cast<int>(place.height));
  }
  gtk_widget_set_visible(GTK_WIDGET(popup), !place.isEmpty());
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  const Window parent = argc == 3 ? std::strtoul(argv[1], nullptr, 10) : 0;
  if (parent == 0 || !isWebAddress(argv[2])) return EXIT_FAILURE;
  g_setenv("GDK_BACKEND", "x11", TRUE);
  g_setenv("GDK_SCALE", "1", TRUE);               // the rectangles are in pixels
  g_setenv("GSETTINGS_BACKEND", "memory", TRUE);  // or a file is written in the home folder
  if (!gtk_init_check(nullptr, nullptr)) return EXIT_FAILURE;

  GtkWidget* popup = gtk_window_new(GTK_WINDOW_POPUP);
  GtkWidget* view = makeView(argv[2]);
  gtk_container_add(GTK_CONTAINER(popup), view);
  gtk_widget_show(view);
  gtk_widget_realize(popup);
  XReparentWindow(gdk_x11_get_default_xdisplay(),
                  gdk_x11_window_get_xid(gtk_widget_get_window(popup)), parent, 0, 0);

  g_unix_fd_add(STDIN_FILENO, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), follow, popup);
  gtk_main();
}
