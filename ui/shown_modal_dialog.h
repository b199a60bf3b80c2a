// SPDX-License-Identifier: GPL-3.0-or-later
// The modal dialog a user sees, found as the GUI tests and the window
// benchmarks find it when they answer the program's dialogs. Not part of the
// program; it needs GTK only (no test or benchmark library), so both can use it.
#ifndef TAVLEN_UI_SHOWN_MODAL_DIALOG_H_
#define TAVLEN_UI_SHOWN_MODAL_DIALOG_H_

#include <gtk/gtk.h>

namespace tavlen {

// The first toplevel window that is a dialog, mapped and modal; nullptr when
// there is none.
inline GtkDialog* ShownModalDialog() {
  GList* toplevels = gtk_window_list_toplevels();
  GtkDialog* found = nullptr;
  for (GList* t = toplevels; t != nullptr && found == nullptr; t = t->next) {
    GtkWidget* w = GTK_WIDGET(t->data);
    if (GTK_IS_DIALOG(w) && gtk_widget_get_mapped(w) && gtk_window_get_modal(GTK_WINDOW(w))) {
      found = GTK_DIALOG(w);
    }
  }
  g_list_free(toplevels);
  return found;
}

}  // namespace tavlen

#endif  // TAVLEN_UI_SHOWN_MODAL_DIALOG_H_
