// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/word_edit_dialog.h"

#include "ui/gtk_builder.h"
#include "ui/message_boxes.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {

WordEditDialog::WordEditDialog(const GtkBuilder& loader, const VernacularRenderer& renderer)
    : renderer_(renderer),
      dialog_(loader.Require<Gtk::Dialog>("wordEditDialog")),
      heading_(loader.Require<Gtk::Label>("wordEditDialogLabel")),
      excludeWord_(loader.Require<Gtk::CheckButton>("excludeWordCheckButton")),
      divideView_(loader.Require<Gtk::TextView>("divideWordTextView")),
      divideBuffer_(loader.Require<Gtk::TextBuffer>("divideWordTextBuffer")),
      concordanceHeading_(loader.Require<Gtk::Label>("wordConcordanceLabel")),
      concordance_(loader.Require<Gtk::TreeView>("wordConcordTreeView")) {
  divideView_->get_style_context()->add_class("vernacular");
  // Setting the box from code emits "clicked" too when its state changes, so
  // the view always follows the box.
  excludeWord_->signal_clicked().connect(sigc::mem_fun(*this, &WordEditDialog::OnExcludeWordClick));
  // Connected before the text view's own handler, so that Enter never
  // reaches the buffer as a line break.
  divideView_->signal_key_press_event().connect(sigc::mem_fun(*this, &WordEditDialog::OnKeyPress),
                                                false);
}

WordEditAnswer WordEditDialog::Run(const std::string& word, const std::string& affixForm,
                                   bool excluded, const std::vector<ConcordanceLine>& concordance) {
  const GtkUiPort ui(renderer_);
  heading_->set_markup(WordEditHeading(word, ui));
  excludeWord_->set_active(excluded);
  OnExcludeWordClick();
  divideBuffer_->set_text(affixForm);
  // Without lines the heading keeps what it showed for the word before.
  if (!concordance.empty()) {
    // The interface direction is right-to-left exactly while the window's
    // isRTL is.
    const bool rtl = Gtk::Widget::get_default_direction() == Gtk::TEXT_DIR_RTL;
    concordanceHeading_->set_markup(WordConcordanceHeading(word, concordance.size(), rtl, ui));
  }
  concordance_.Show(concordance, renderer_.vernFontDesc);
  divideView_->grab_focus();
  divideBuffer_->place_cursor(divideBuffer_->end());

  WordEditAnswer answer;
  answer.ok = dialog_->run() == 1;
  answer.exclude = excludeWord_->get_active();
  answer.division = divideBuffer_->get_text(divideBuffer_->begin(), divideBuffer_->end(), true);
  return answer;
}

void WordEditDialog::Hide() {
  dialog_->hide();
  concordance_.Clear();
}

void WordEditDialog::OnExcludeWordClick() {
  const bool excluded = excludeWord_->get_active();
  divideView_->set_editable(!excluded);
  divideView_->set_cursor_visible(!excluded);
  divideView_->set_opacity(excluded ? 0.5 : 1.0);
}

bool WordEditDialog::OnKeyPress(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    dialog_->activate_default();
    return true;
  }
  return false;
}

}  // namespace tavlen
