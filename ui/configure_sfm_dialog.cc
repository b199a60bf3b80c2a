#include "ui/configure_sfm_dialog.h"

#include "ui/gtk_builder.h"

namespace tavlen {

ConfigureSFMDialog::ConfigureSFMDialog(const GtkBuilder& loader)
    : dialog_(loader.Require<Gtk::Dialog>("configureSFMDialog")),
      textView_(loader.Require<Gtk::TextView>("configureSFMTextView")),
      removeButton_(loader.Require<Gtk::RadioButton>("configureSFMRemoveButton")),
      keepButton_(loader.Require<Gtk::RadioButton>("configureSFMKeepButton")),
      ignoreButton_(loader.Require<Gtk::RadioButton>("configureSFMIgnoreButton")),
      processButton_(loader.Require<Gtk::RadioButton>("configureSFMProcessButton")),
      ignoreEntry_(loader.Require<Gtk::Entry>("configureSFMIgnoreEntry")),
      processEntry_(loader.Require<Gtk::Entry>("configureSFMProcessEntry")) {
  textView_->get_style_context()->add_class("vernacular");
}

// A radio button cannot be switched off directly; its partner is switched on.
void ConfigureSFMDialog::SetRemoveActive(bool active) {
  (active ? removeButton_ : keepButton_)->set_active(true);
}

void ConfigureSFMDialog::SetIgnoreActive(bool active) {
  (active ? ignoreButton_ : processButton_)->set_active(true);
}

void ConfigureSFMDialog::Run(const std::string& sample, const std::string& ignoreList,
                             const std::string& processList) {
  textView_->get_buffer()->set_text(sample);
  ignoreEntry_->set_text(ignoreList);
  processEntry_->set_text(processList);
  dialog_->show_all();
  dialog_->run();
  dialog_->hide();
}

bool ConfigureSFMDialog::RemoveActive() const { return removeButton_->get_active(); }
bool ConfigureSFMDialog::IgnoreActive() const { return ignoreButton_->get_active(); }
std::string ConfigureSFMDialog::IgnoreEntryText() const { return ignoreEntry_->get_text(); }
std::string ConfigureSFMDialog::ProcessEntryText() const { return processEntry_->get_text(); }

}  // namespace tavlen
