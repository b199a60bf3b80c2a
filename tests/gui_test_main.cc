// SPDX-License-Identifier: GPL-3.0-or-later
// Main of the GUI tests: GTK is initialised once for the whole process (the
// tests run under a virtual display, see tests/CMakeLists.txt).
//
// A watchdog answers any dialog that a test left unanswered for too long: the
// test fails with the dialog's title instead of the whole run hanging in a
// modal loop until CTest's timeout.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>

namespace {

constexpr auto kUnansweredLimit = std::chrono::seconds(30);

gboolean WatchDialogs(gpointer) {
  static std::map<GtkWidget*, std::chrono::steady_clock::time_point> firstSeen;
  const auto now = std::chrono::steady_clock::now();
  std::map<GtkWidget*, std::chrono::steady_clock::time_point> stillVisible;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* l = toplevels; l != nullptr; l = l->next) {
    GtkWidget* w = GTK_WIDGET(l->data);
    if (!GTK_IS_DIALOG(w) || !gtk_widget_get_visible(w)) continue;
    auto it = firstSeen.find(w);
    auto since = it == firstSeen.end() ? now : it->second;
    stillVisible[w] = since;
    if (now - since > kUnansweredLimit) {
      const char* title = gtk_window_get_title(GTK_WINDOW(w));
      ADD_FAILURE() << "A dialog was left unanswered: \"" << (title ? title : "") << "\"";
      gtk_dialog_response(GTK_DIALOG(w), GTK_RESPONSE_DELETE_EVENT);
      stillVisible.erase(w);
    }
  }
  g_list_free(toplevels);
  firstSeen = std::move(stillVisible);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("NO_AT_BRIDGE", "1", 0);
  if (!gtk_init_check(&argc, &argv)) {
    std::cerr << "The GUI tests need a display; run them under xvfb-run." << std::endl;
    return 1;
  }
  Gtk::Main::init_gtkmm_internals();
  g_timeout_add_seconds(1, WatchDialogs, nullptr);
  return RUN_ALL_TESTS();
}
