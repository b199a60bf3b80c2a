/*
 * Wraps the marker dialog. The constructor fetches its widgets from the global builder. A caller
 * sets the two radio choices, runs the dialog with a sample text and the ignore and process lists,
 * then reads the choices and the entry texts back. The widgets live as long as the object, so a
 * choice made in one run stays for the next unless it is set again.
 */
#include "analysis/configure_sfm_dialog.h"

#include "app/app_globals.h"
#include "app/gtk_builder.h"

namespace tavlen {

// Members are initialised in declaration order, and textBuffer is taken from textView. textView
// must therefore stay declared before textBuffer.
ConfigureSFMDialog::ConfigureSFMDialog()
    : dialog(myGlobalBuilder->RequireWidget<Gtk::Dialog>("configureSFMDialog")),
      textView(myGlobalBuilder->RequireWidget<Gtk::TextView>("configureSFMTextView")),
      textBuffer(textView->get_buffer()),
      removeButton(myGlobalBuilder->RequireWidget<Gtk::RadioButton>("configureSFMRemoveButton")),
      keepButton(myGlobalBuilder->RequireWidget<Gtk::RadioButton>("configureSFMKeepButton")),
      ignoreButton(myGlobalBuilder->RequireWidget<Gtk::RadioButton>("configureSFMIgnoreButton")),
      processButton(myGlobalBuilder->RequireWidget<Gtk::RadioButton>("configureSFMProcessButton")),
      ignoreEntry(myGlobalBuilder->RequireWidget<Gtk::Entry>("configureSFMIgnoreEntry")),
      processEntry(myGlobalBuilder->RequireWidget<Gtk::Entry>("configureSFMProcessEntry")) {
  textView->get_style_context()->add_class("vernacular");
}

// A radio button cannot be switched off directly; its partner is switched on.
void ConfigureSFMDialog::SetRemoveActive(bool active) {
  (active ? removeButton : keepButton)->set_active(true);
}

void ConfigureSFMDialog::SetIgnoreActive(bool active) {
  (active ? ignoreButton : processButton)->set_active(true);
}

void ConfigureSFMDialog::Run(const std::string& sample, const std::string& ignoreList,
                             const std::string& processList) {
  textBuffer->set_text(sample);
  ignoreEntry->set_text(ignoreList);
  processEntry->set_text(processList);
  // run() blocks until the dialog responds. It is hidden afterwards so that the same dialog can
  // run again.
  dialog->show_all();
  dialog->run();
  dialog->hide();
}

bool ConfigureSFMDialog::RemoveActive() const { return removeButton->get_active(); }
bool ConfigureSFMDialog::IgnoreActive() const { return ignoreButton->get_active(); }
std::string ConfigureSFMDialog::IgnoreEntryText() const { return ignoreEntry->get_text(); }
std::string ConfigureSFMDialog::ProcessEntryText() const { return processEntry->get_text(); }

}  // namespace tavlen
