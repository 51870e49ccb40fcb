#!/usr/bin/python3
# A browser on WebKitGTK for WebKitWebDriver that keeps its website data in a profile folder, so
# that it can be quit and started again on it, as a parent's browser is. MiniBrowser keeps nothing
# on disk once it is run for automation: its stores live in memory for that one session.
#
# It takes the options of MiniBrowser's that the rig passes, and `--profile`.
import argparse
import os

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import Gtk, WebKit2  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("--automation", action="store_true")
parser.add_argument("--profile", required=True)
parser.add_argument("--full-screen", action="store_true")
parser.add_argument("--proxy")
parser.add_argument("--ignore-host", action="append", default=[])
parser.add_argument("--enable-page-cache", default="false")
parser.add_argument("--enable-2d-canvas-acceleration", default="true")
options = parser.parse_args()

Gtk.init(None)
manager = WebKit2.WebsiteDataManager(
    base_data_directory=os.path.join(options.profile, "data"),
    base_cache_directory=os.path.join(options.profile, "cache"),
)
if options.proxy:
    proxy = WebKit2.NetworkProxySettings.new(options.proxy, options.ignore_host)
    manager.set_network_proxy_settings(WebKit2.NetworkProxyMode.CUSTOM, proxy)
context = WebKit2.WebContext(website_data_manager=manager)
context.set_automation_allowed(True)
settings = WebKit2.Settings(
    enable_page_cache=options.enable_page_cache == "true",
    enable_2d_canvas_acceleration=options.enable_2d_canvas_acceleration == "true",
)


def create_web_view(session):
    view = WebKit2.WebView(
        web_context=context, settings=settings, is_controlled_by_automation=True
    )
    window = Gtk.Window()
    window.add(view)
    view.connect("close", lambda _: window.destroy())
    if options.full_screen:
        window.fullscreen()
    window.show_all()
    return view


def automation_started(_, session):
    info = WebKit2.ApplicationInfo()
    info.set_name("WebKit")
    info.set_version(WebKit2.get_major_version(), WebKit2.get_minor_version(), 0)
    session.set_application_info(info)
    session.connect("create-web-view", create_web_view)


context.connect("automation-started", automation_started)
Gtk.main()
