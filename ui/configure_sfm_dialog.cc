// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/configure_sfm_dialog.h"

#include <filesystem>

#include "ui/gtk_builder.h"
#include "ui/translation.h"

namespace tavlen {

ConfigureSFMDialog::ConfigureSFMDialog(const GtkBuilder& loader)
    : dialog_(loader.Require<Gtk::Dialog>("configureSFMDialog")),
      textView_(loader.Require<Gtk::TextView>("configureSFMTextView")),
      removeButton_(loader.Require<Gtk::RadioButton>("configureSFMRemoveButton")),
      keepButton_(loader.Require<Gtk::RadioButton>("configureSFMKeepButton")),
      ignoreButton_(loader.Require<Gtk::RadioButton>("configureSFMIgnoreButton")),
      processButton_(loader.Require<Gtk::RadioButton>("configureSFMProcessButton")),
      ignoreEntry_(loader.Require<Gtk::Entry>("configureSFMIgnoreEntry")),
      processEntry_(loader.Require<Gtk::Entry>("configureSFMProcessEntry")),
      keepNotesCheckButton_(loader.Require<Gtk::CheckButton>("configureSFMKeepNotesCheckButton")),
      fileLabel_(loader.Require<Gtk::Label>("configureSFMFileLabel")),
      remainingCheckButton_(loader.Require<Gtk::CheckButton>("configureSFMRemainingCheckButton")) {
  // Gives the sample text view the "vernacular" style class, so style rules for that class reach
  // the sample.
  textView_->get_style_context()->add_class("vernacular");
}

// A radio button cannot be switched off directly; its partner is switched on.
void ConfigureSFMDialog::SetRemoveActive(bool active) {
  (active ? removeButton_ : keepButton_)->set_active(true);
}

// As with SetRemoveActive: off is given by switching the process button on.
void ConfigureSFMDialog::SetIgnoreActive(bool active) {
  (active ? ignoreButton_ : processButton_)->set_active(true);
}

void ConfigureSFMDialog::Run(const std::string& sample, const std::string& ignoreList,
                             const std::string& processList) {
  // With a remembered answer the dialog never shows; the sample and the lists passed in are
  // unused, and the getters read the answer back from the widgets.
  if (remembered_) {
    // The user's answer for an earlier file of the batch, shown by the
    // widgets as if the user had given it again.
    SetRemoveActive(remembered_->remove);
    SetIgnoreActive(remembered_->ignore);
    keepNotesCheckButton_->set_active(remembered_->keepNotes);
    ignoreEntry_->set_text(remembered_->ignoreEntry);
    processEntry_->set_text(remembered_->processEntry);
    return;
  }
  textView_->get_buffer()->set_text(sample);
  ignoreEntry_->set_text(ignoreList);
  processEntry_->set_text(processList);
  const bool named = !filePath_.empty();
  // With a batch of 3, file index 1 gives 2 < 3 and the offer shows; index 2, the last file, gives
  // 3 < 3 and it does not.
  const bool moreFiles = batchSize_ > 1 && fileIndex_ + 1 < batchSize_;
  if (named) {
    const std::string name = std::filesystem::path(filePath_).filename().string();
    // The index is shown from 1, e.g. index 1 of 3 reads "File 2 of 3: name".
    fileLabel_->set_text(batchSize_ > 1 ? FillPlaceholders(Translate("File {} of {}: {}"),
                                                           {std::to_string(fileIndex_ + 1),
                                                            std::to_string(batchSize_), name})
                                        : FillPlaceholders(Translate("File: {}"), {name}));
    fileLabel_->set_tooltip_text(filePath_);
  }
  // Unchecked on every run, so the offer is off until the user checks it for this file.
  remainingCheckButton_->set_active(false);
  dialog_->show_all();
  // After show_all(), which would otherwise show the label and the check button whatever they
  // should be.
  fileLabel_->set_visible(named);
  remainingCheckButton_->set_visible(moreFiles);
  dialog_->run();
  dialog_->hide();
  // The answer is taken from the widgets whatever response closed the dialog.
  if (moreFiles && remainingCheckButton_->get_active()) {
    remembered_ = Answer{RemoveActive(), IgnoreActive(), KeepNotesActive(), IgnoreEntryText(),
                         ProcessEntryText()};
  }
}

// Clearing the path hides the file label until SetFile names a file.
void ConfigureSFMDialog::BeginBatch(size_t count) {
  batchSize_ = count;
  fileIndex_ = 0;
  filePath_.clear();
  remembered_.reset();
}

// Keeps any remembered answer, which holds for every later file of the batch.
void ConfigureSFMDialog::SetFile(const std::string& path, size_t index) {
  filePath_ = path;
  fileIndex_ = index;
}

// A batch of 0 turns the offer off and forgets the answer.
void ConfigureSFMDialog::EndBatch() { BeginBatch(0); }

// Each getter reads its widget, so after a remembered Run it returns the remembered value.
bool ConfigureSFMDialog::RemoveActive() const { return removeButton_->get_active(); }
bool ConfigureSFMDialog::IgnoreActive() const { return ignoreButton_->get_active(); }
std::string ConfigureSFMDialog::IgnoreEntryText() const { return ignoreEntry_->get_text(); }
std::string ConfigureSFMDialog::ProcessEntryText() const { return processEntry_->get_text(); }
bool ConfigureSFMDialog::KeepNotesActive() const { return keepNotesCheckButton_->get_active(); }

}  // namespace tavlen
