/*
 * Wraps a dialog and its text view from the UI definition so the user can edit a space-separated
 * list. The constructor must succeed first, because the other methods dereference the widget
 * pointers without checking them. SetItems fills the buffer, RunModal shows the dialog, GetText
 * reads what the user left, and Hide closes the dialog, which RunModal leaves open.
 */
#include "analysis/text_dialog_gtk.h"

#include <stdexcept>

#include "app/gtk_builder.h"

namespace tavlen {

TextListDialog::TextListDialog(const GtkBuilder& loader, const std::string& dialogId,
                               const std::string& textViewId) {
  dialog = loader.GetWidget<Gtk::Dialog>(dialogId);
  textview = loader.GetWidget<Gtk::TextView>(textViewId);
  if (dialog == nullptr)
    throw std::runtime_error("the UI definition has no object \"" + dialogId + "\"");
  if (textview == nullptr) {
    throw std::runtime_error("the UI definition has no object \"" + textViewId + "\"");
  }
  textview->get_style_context()->add_class("vernacular");
  // Connected before the text view's own handler, so that Enter never
  // reaches the buffer as a line break.
  textview->signal_key_press_event().connect(sigc::mem_fun(*this, &TextListDialog::on_keyPress),
                                             false);
}

void TextListDialog::SetItems(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    // The separator goes only between items, so {"ch","sh"} gives "ch sh" and an empty list gives
    // an empty buffer.
    if (i > 0) text += ' ';
    text += items[i];
  }
  textview->get_buffer()->set_text(text);
}

std::string TextListDialog::GetText() const {
  auto buffer = textview->get_buffer();
  return buffer->get_text(buffer->begin(), buffer->end(), true).raw();
}

bool TextListDialog::RunModal() {
  textview->grab_focus();
  auto buffer = textview->get_buffer();
  // The cursor goes to the end, so typing extends the list rather than overwriting it.
  buffer->place_cursor(buffer->end());
  return dialog->run() == 1;
}

bool TextListDialog::on_keyPress(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    dialog->activate_default();
    // Returning true stops the key from reaching later handlers.
    return true;
  }
  return false;
}

}  // namespace tavlen
