// What the benchmarks of the running window share: GTK started once (or
// not, without a display) and the pending events handled.
#ifndef TAVLEN_UI_WINDOW_BENCH_SUPPORT_H_
#define TAVLEN_UI_WINDOW_BENCH_SUPPORT_H_

#include <gtkmm.h>

namespace tavlen::bench {

// Starts GTK the first time; false when there is no display (run the
// benchmark under xvfb-run).
inline bool InitGtkOnce() {
  static const bool ok = [] {
    int argc = 0;
    char** argv = nullptr;
    if (!gtk_init_check(&argc, &argv)) return false;
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  return ok;
}

// Handles every event that is pending, without waiting for more.
inline void Pump() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

}  // namespace tavlen::bench

#endif  // TAVLEN_UI_WINDOW_BENCH_SUPPORT_H_
