// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/text_list_dialog.h"

#include "ui/gtk_builder.h"

namespace tavlen {

// The style class "vernacular" picks up the font that VernacularRenderer's user-priority provider
// defines, so the typed list shows in the vernacular font.
TextListDialog::TextListDialog(const GtkBuilder& loader, const std::string& dialogId,
                               const std::string& textViewId)
    : dialog_(loader.Require<Gtk::Dialog>(dialogId)),
      textView_(loader.Require<Gtk::TextView>(textViewId)) {
  textView_->get_style_context()->add_class("vernacular");
  // Connected before the text view's own handler, so that Enter never
  // reaches the buffer as a line break.
  textView_->signal_key_press_event().connect(sigc::mem_fun(*this, &TextListDialog::OnKeyPress),
                                              false);
}

void TextListDialog::SetItems(const std::vector<std::string>& items) {
  std::string text;
  // A space goes only between items: {"ab", "cd"} gives "ab cd", and an empty vector gives "",
  // which clears the buffer.
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ' ';
    text += items[i];
  }
  textView_->get_buffer()->set_text(text);
}

std::string TextListDialog::GetText() const {
  auto buffer = textView_->get_buffer();
  // The whole buffer is returned as typed UTF-8, with no splitting into items.
  return buffer->get_text(buffer->begin(), buffer->end(), true).raw();
}

bool TextListDialog::RunModal(bool showAll) {
  if (showAll) dialog_->show_all();
  textView_->grab_focus();
  auto buffer = textView_->get_buffer();
  // The cursor at the end means new typing is added after the existing items.
  buffer->place_cursor(buffer->end());
  // A response id other than 1, such as a cancel or a closed window, gives false.
  return dialog_->run() == 1;
}

bool TextListDialog::OnKeyPress(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    dialog_->activate_default();
    // Returning true stops the key from reaching the text view's own handler.
    return true;
  }
  return false;
}

}  // namespace tavlen
