// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/gui_test_harness.h"

#include <algorithm>
#include <utility>

namespace tavlen::testing {

// Runs only the events already pending, without blocking. Events that arrive after the queue
// empties are left for later.
void PumpEvents() {
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

// Checks `done` before each iteration. It sleeps 1 ms when an iteration dispatched nothing, so it
// does not spin. Monotonic time is in microseconds: 2000 ms becomes 2,000,000. The final done()
// counts a condition met right at the deadline.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  const gint64 end = g_get_monotonic_time() + static_cast<gint64>(timeoutMs) * 1000;
  while (!done() && g_get_monotonic_time() < end) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return done();
}

// Only menu items and buttons can be activated. For any other widget it returns false and nothing
// happens.
bool Activate(GObject* widget) {
  if (GTK_IS_MENU_ITEM(widget)) {
    gtk_menu_item_activate(GTK_MENU_ITEM(widget));
  } else if (GTK_IS_BUTTON(widget)) {
    gtk_button_clicked(GTK_BUTTON(widget));
  } else {
    return false;
  }
  return true;
}

void PressKey(Gtk::Window& window, guint key, GdkModifierType modifiers) {
  // The window must already be realized to have a GdkWindow.
  GdkWindow* target = window.get_window()->gobj();
  GdkDisplay* display = gdk_window_get_display(target);
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  // The event holds its own reference, which gdk_event_free later releases.
  event->key.window = GDK_WINDOW(g_object_ref(target));
  event->key.keyval = key;
  event->key.state = modifiers;
  event->key.time = GDK_CURRENT_TIME;
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
  // The key's code, as a real key press carries it (key bindings look it up).
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  // The first keymap entry is used. A keyval with no entry leaves the keycode and group at 0.
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), key, &keys, &count) &&
      count > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  // Delivered synchronously, then pending follow-up events are run before the function returns.
  gtk_main_do_event(event);
  gdk_event_free(event);
  PumpEvents();
}

namespace {

// Calls `visit` on every toplevel dialog that is on the screen, in the
// toolkit's order, until it returns true; returns that dialog or nullptr.
template <class Visit>
GtkDialog* FindShownDialog(Visit&& visit) {
  GList* toplevels = gtk_window_list_toplevels();
  GtkDialog* found = nullptr;
  for (GList* t = toplevels; t != nullptr && found == nullptr; t = t->next) {
    GtkWidget* w = GTK_WIDGET(t->data);
    // Only mapped dialogs, those on the screen, are offered to `visit`. Hidden dialogs are
    // ignored.
    if (GTK_IS_DIALOG(w) && gtk_widget_get_mapped(w) && visit(GTK_DIALOG(w))) found = GTK_DIALOG(w);
  }
  g_list_free(toplevels);
  return found;
}

std::string BuilderId(GtkDialog* dialog) {
  const char* id = gtk_buildable_get_name(GTK_BUILDABLE(dialog));
  // A dialog not built from a builder file has no name and yields "".
  return id ? id : "";
}

void CollectLabels(GtkWidget* widget, std::string& out) {
  // The return also skips the button's children, so labels inside buttons are not collected.
  if (GTK_IS_BUTTON(widget)) return;  // the answers are not part of the text
  // Hidden or empty labels are left out. The rest are joined with "\n" in widget-tree order.
  if (GTK_IS_LABEL(widget) && gtk_widget_get_visible(widget)) {
    const char* text = gtk_label_get_text(GTK_LABEL(widget));
    if (text && *text) {
      if (!out.empty()) out += '\n';
      out += text;
    }
  }
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* c = children; c; c = c->next) CollectLabels(GTK_WIDGET(c->data), out);
    g_list_free(children);
  }
}

}  // namespace

// `except` lets the caller ignore a dialog it already owns.
GtkDialog* ShownModalDialog(GtkWidget* except) {
  return FindShownDialog([except](GtkDialog* dialog) {
    return GTK_WIDGET(dialog) != except && gtk_window_get_modal(GTK_WINDOW(dialog));
  });
}

DialogScript::DialogScript(std::initializer_list<Step> steps) : DialogScript(steps, Options()) {}

DialogScript::DialogScript(std::vector<Step> steps) : DialogScript(std::move(steps), Options()) {}

DialogScript::DialogScript(std::vector<Step> steps, Options options)
    : steps_(std::move(steps)), options_(std::move(options)) {
  // The timer keeps `this`, so the script must stay at its address until the source is removed.
  source_ = g_timeout_add(static_cast<guint>(options_.pollMs), &DialogScript::Poll, this);
}

DialogScript::~DialogScript() {
  // source_ is 0 once Poll has removed its own source, so only a live source is removed here.
  if (source_ != 0) g_source_remove(source_);
  if (lastDialog_ != nullptr) g_object_unref(lastDialog_);
}

GtkDialog* DialogScript::Find(const Step& step) {
  // A step with an id is matched by builder name alone, modal or not, even while an earlier dialog
  // is still shown.
  if (!step.id.empty()) {
    return FindShownDialog([&step](GtkDialog* dialog) { return BuilderId(dialog) == step.id; });
  }
  // An ordered script answers the next dialog once the one before has gone.
  if (lastDialog_ != nullptr && !options_.repeatLastStep) return nullptr;
  return FindShownDialog([this](GtkDialog* dialog) {
    return GTK_WIDGET(dialog) != lastDialog_ && gtk_window_get_modal(GTK_WINDOW(dialog)) &&
           !(options_.skip && options_.skip(*Glib::wrap(dialog)));
  });
}

void DialogScript::Answer(GtkDialog* found, const Step& step) {
  Gtk::Dialog& dialog = *Glib::wrap(found);
  // Title, label text and id are recorded before fill and response, so they stay readable after
  // the dialog is destroyed.
  titles_.push_back(dialog.get_title());
  std::string text;
  CollectLabels(gtk_dialog_get_content_area(found), text);
  texts_.push_back(std::move(text));
  ids_.push_back(BuilderId(found));
  if (step.fill) step.fill(dialog);
  int response = step.response;
  if (response == kUsualAnswer) {
    // kUsualAnswer means OK for file choosers and message dialogs, and response id 1 for other
    // dialogs.
    response = GTK_IS_FILE_CHOOSER(found) || GTK_IS_MESSAGE_DIALOG(found) ? GTK_RESPONSE_OK : 1;
  }
  if (lastDialog_ != nullptr) g_object_unref(lastDialog_);
  // The reference keeps the pointer valid, so Poll can later test whether the widget is still
  // mapped.
  lastDialog_ = GTK_WIDGET(g_object_ref(found));
  lastResponse_ = response;
  // Restarts the count that spaces out repeated clicks.
  polls_ = 0;
  answeredAt_ = g_get_monotonic_time();
  gtk_dialog_response(found, response);
}

gboolean DialogScript::Poll(gpointer data) {
  auto* self = static_cast<DialogScript*>(data);
  if (self->lastDialog_ != nullptr) {
    if (gtk_widget_get_mapped(self->lastDialog_)) {
      // The click passed (a chooser busy reading its folder): clicks again
      // every half second while the chooser stays.
      const int every = std::max(1, 500 / self->options_.pollMs);
      if (GTK_IS_FILE_CHOOSER(self->lastDialog_) && ++self->polls_ % every == 0) {
        gtk_dialog_response(GTK_DIALOG(self->lastDialog_), self->lastResponse_);
      }
    } else {
      // Once the dialog is gone, its reference is dropped, which lets an ordered Find answer the
      // next dialog.
      g_object_unref(self->lastDialog_);
      self->lastDialog_ = nullptr;
    }
  }
  const bool stepsLeft = self->next_ < self->steps_.size();
  if (!stepsLeft && !self->options_.repeatLastStep) {
    // The script keeps polling until the last answered dialog disappears. source_ is set to 0 so
    // the destructor does not remove an already-removed source.
    if (self->lastDialog_ != nullptr) return G_SOURCE_CONTINUE;
    self->source_ = 0;
    return G_SOURCE_REMOVE;
  }
  if (self->steps_.empty()) return G_SOURCE_CONTINUE;
  // When the steps have run out under repeatLastStep, next_ stays at the size, and the min picks
  // the last step again.
  const Step& step = self->steps_[std::min(self->next_, self->steps_.size() - 1)];
  GtkDialog* found = self->Find(step);
  if (found == nullptr) return G_SOURCE_CONTINUE;
  if (stepsLeft) ++self->next_;
  const bool last = self->next_ == self->steps_.size() && !self->options_.repeatLastStep;
  // For the last step without watching, source_ is cleared before answering. The reference Answer
  // takes is dropped at once, because no later poll will check the dialog.
  if (last && !self->options_.watchUntilGone) {
    // Nothing more to do once this answer is given.
    self->source_ = 0;
    self->Answer(found, step);
    g_object_unref(self->lastDialog_);
    self->lastDialog_ = nullptr;
    return G_SOURCE_REMOVE;
  }
  self->Answer(found, step);
  return G_SOURCE_CONTINUE;
}

DialogAnswerer::DialogAnswerer(int response, Fill fill)
    : script_({{response, std::move(fill)}}, {.watchUntilGone = false}) {}

const std::string& DialogAnswerer::title() const {
  static const std::string none;
  // Before any answer it returns a static empty string, so the reference it hands out stays valid.
  return answered() ? script_.titles().front() : none;
}

const std::string& DialogAnswerer::text() const {
  static const std::string none;
  return answered() ? script_.texts().front() : none;
}

const std::string& DialogAnswerer::id() const {
  static const std::string none;
  return answered() ? script_.ids().front() : none;
}

}  // namespace tavlen::testing
