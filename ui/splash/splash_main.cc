// SPDX-License-Identifier: GPL-3.0-or-later
// TavlenSplash: a small window showing the program's name and version while
// Tavlen starts. It runs until it receives SIGTERM (or, as a safety net,
// for at most a minute).
#include <glib-unix.h>
#include <gtkmm.h>

#include <csignal>
#include <string>

namespace {

gboolean Quit(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return 1;
  Gtk::Main::init_gtkmm_internals();

  Gtk::Window window(Gtk::WINDOW_TOPLEVEL);
  window.set_title("TavlenSplash");
  window.set_decorated(false);
  window.set_position(Gtk::WIN_POS_CENTER);
  window.set_default_size(360, 180);
  window.set_type_hint(Gdk::WINDOW_TYPE_HINT_SPLASHSCREEN);

  Gtk::Box box(Gtk::ORIENTATION_VERTICAL, 12);
  box.set_border_width(32);
  Gtk::Label name;
  name.set_markup("<span size=\"xx-large\" weight=\"bold\">Tavlen</span>");
  Gtk::Label version(std::string("version ") + TAVLEN_VERSION);
  Gtk::Label note("Starting…");
  box.pack_start(name, true, true);
  box.pack_start(version, false, false);
  box.pack_start(note, false, false);
  window.add(box);
  window.show_all();

  g_unix_signal_add(SIGTERM, Quit, nullptr);
  g_timeout_add_seconds(60, Quit, nullptr);
  gtk_main();
  return 0;
}
