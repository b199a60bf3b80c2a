// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/busy_indicator.h"

namespace tavlen {
namespace {

// The user's input, which waits while the windows only draw.
bool IsInput(GdkEventType type) {
  // Events listed here are held back while DrawPendingChanges runs; every other type, such as
  // drawing, is handled at once.
  switch (type) {
    case GDK_DELETE:
    case GDK_MOTION_NOTIFY:
    case GDK_BUTTON_PRESS:
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
    case GDK_BUTTON_RELEASE:
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
    case GDK_SCROLL:
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
    case GDK_TOUCHPAD_SWIPE:
    case GDK_TOUCHPAD_PINCH:
    case GDK_PAD_BUTTON_PRESS:
    case GDK_PAD_BUTTON_RELEASE:
    case GDK_PAD_RING:
    case GDK_PAD_STRIP:
      return true;
    default:
      return false;
  }
}

// GDK's event handler during DrawPendingChanges: input is copied into the vector `held` points to,
// because GDK frees the original event after this returns.
void HoldInput(GdkEvent* event, gpointer held) {
  if (IsInput(event->type)) {
    static_cast<std::vector<GdkEvent*>*>(held)->push_back(gdk_event_copy(event));
    return;
  }
  gtk_main_do_event(event);
}

// GTK's own event handling, the handler GTK installs at start-up.
void PassOn(GdkEvent* event, gpointer) { gtk_main_do_event(event); }

void SetFlag(gpointer flag) { *static_cast<bool*>(flag) = true; }

}  // namespace

void DrawPendingChanges(Gtk::Window& window, bool waitForFrame) {
  std::vector<GdkEvent*> held;
  gdk_event_handler_set(HoldInput, &held, nullptr);
  // `painted` is set by the frame clock's after-paint signal and `late` by a 100 ms timeout, so
  // waiting for a frame ends within about 100 ms even if nothing paints.
  bool painted = false;
  bool late = false;
  GdkFrameClock* clock = nullptr;
  gulong painting = 0;
  guint limit = 0;
  // An unmapped window has no frame to wait for and only gets the drain of pending events.
  if (waitForFrame && window.get_mapped()) {
    clock = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
    painting = g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(SetFlag), &painted);
    limit = g_timeout_add(100, G_SOURCE_FUNC(+[](gpointer flag) {
                            SetFlag(flag);
                            return G_SOURCE_REMOVE;
                          }),
                          &late);
  }
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
  if (clock != nullptr) {
    while (!painted && !late) g_main_context_iteration(nullptr, TRUE);
    g_signal_handler_disconnect(clock, painting);
    // A timeout that fired has already removed itself.
    if (!late) g_source_remove(limit);
  }
  // GTK's own handler returns before the held input is put back, so it reaches the widgets in its
  // original order; gdk_event_put copies, so each held copy is freed.
  gdk_event_handler_set(PassOn, nullptr, nullptr);
  for (GdkEvent* event : held) {
    gdk_event_put(event);
    gdk_event_free(event);
  }
}

// Shows the message, a reset progress bar and the wait cursor, then waits for a frame so they are
// on screen before the long work begins.
BusyIndicator::BusyIndicator(Gtk::Window& window, Gtk::Statusbar& statusbar,
                             const std::string& message, Gtk::ProgressBar* progress)
    : statusbar_(statusbar), progress_(progress) {
  context_ = statusbar_.get_context_id("busy");
  statusbar_.push(message, context_);
  if (progress_ != nullptr) {
    progress_->set_fraction(0);
    progress_->show();
  }
  AlsoOver(window);
  DrawPendingChanges(window, true);
}

BusyIndicator::~BusyIndicator() {
  for (const auto& covered : covered_) covered->set_cursor();
  statusbar_.remove_all_messages(context_);
  if (progress_ != nullptr) progress_->hide();
}

// A window without a GDK window is skipped, so its cursor is neither set nor reset.
void BusyIndicator::AlsoOver(Gtk::Window& other) {
  Glib::RefPtr<Gdk::Window> window = other.get_window();
  if (!window) return;
  window->set_cursor(Gdk::Cursor::create(window->get_display(), "wait"));
  covered_.push_back(window);
}

// Replaces the message rather than stacking it, then draws without waiting for a frame.
void BusyIndicator::Step(const std::string& message, double fraction) {
  statusbar_.remove_all_messages(context_);
  statusbar_.push(message, context_);
  if (progress_ != nullptr) progress_->set_fraction(fraction);
  if (auto* window = dynamic_cast<Gtk::Window*>(statusbar_.get_toplevel())) {
    DrawPendingChanges(*window, false);
  }
}

}  // namespace tavlen
