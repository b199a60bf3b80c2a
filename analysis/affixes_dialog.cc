#include "analysis/affixes_dialog.h"

#include "app/app_globals.h"
#include "app/gtk_builder.h"

namespace tavlen {

AffixesDialog::AffixesDialog()
    : dialog(myGlobalBuilder->RequireWidget<Gtk::Dialog>("affixesDialog")),
      textView(myGlobalBuilder->RequireWidget<Gtk::TextView>("affixesDialogTextView")) {
  textView->get_style_context()->add_class("vernacular");
  // Before the text view's own handler, which would insert the line break.
  textView->signal_key_press_event().connect(sigc::mem_fun(*this, &AffixesDialog::on_keyPress), false);
}

void AffixesDialog::SetAffixes(const std::vector<std::string>& affixes) {
  std::string text;
  for (const std::string& affix : affixes) {
    if (!text.empty()) text += ' ';
    text += affix;
  }
  textView->get_buffer()->set_text(text);
}

bool AffixesDialog::Run() {
  textView->grab_focus();
  auto buffer = textView->get_buffer();
  buffer->place_cursor(buffer->end());
  dialog->show_all();
  return dialog->run() == 1;
}

std::string AffixesDialog::GetAffixes() { return textView->get_buffer()->get_text(); }

void AffixesDialog::Hide() { dialog->hide(); }

bool AffixesDialog::on_keyPress(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    dialog->activate_default();
    return true;
  }
  return false;
}

}  // namespace tavlen
