// SPDX-License-Identifier: GPL-3.0-or-later
// The marker dialog ("configureSFMDialog" of the UI definition). Its radio
// buttons keep their states between files. Add Texts names the file it asks
// about, and with several files the dialog offers to use the answer for the
// remaining files of the batch (off until the user checks it).
#ifndef TAVLEN_UI_CONFIGURE_SFM_DIALOG_H_
#define TAVLEN_UI_CONFIGURE_SFM_DIALOG_H_

#include <gtkmm.h>

#include <optional>
#include <string>

#include "analysis/sfm.h"

namespace tavlen {

class GtkBuilder;

class ConfigureSFMDialog : public ConfigureSfmDialogPort {
 public:
  // Throws std::runtime_error naming the id when a widget is missing.
  explicit ConfigureSFMDialog(const GtkBuilder& loader);
  ConfigureSFMDialog(const ConfigureSFMDialog&) = delete;
  ConfigureSFMDialog& operator=(const ConfigureSFMDialog&) = delete;

  void SetRemoveActive(bool active) override;
  void SetIgnoreActive(bool active) override;
  void Run(const std::string& sample, const std::string& ignoreList,
           const std::string& processList) override;
  bool RemoveActive() const override;
  bool IgnoreActive() const override;
  std::string IgnoreEntryText() const override;
  std::string ProcessEntryText() const override;
  bool KeepNotesActive() const override;

  // A batch of `count` files begins: no answer holds for them yet.
  void BeginBatch(size_t count);
  // The dialog, should it run, asks about file `index` (from 0) of the batch.
  void SetFile(const std::string& path, size_t index);
  // The batch is over: the next file is asked about again, as a single file.
  void EndBatch();
  // True once the user chose to use an answer for the rest of the batch.
  bool AnswersRemainingFiles() const { return remembered_.has_value(); }

 private:
  // What the dialog showed when the user closed it.
  struct Answer {
    bool remove = true;
    bool ignore = true;
    bool keepNotes = false;
    std::string ignoreEntry;
    std::string processEntry;
  };

  Gtk::Dialog* dialog_;
  Gtk::TextView* textView_;
  Gtk::RadioButton* removeButton_;
  Gtk::RadioButton* keepButton_;
  Gtk::RadioButton* ignoreButton_;
  Gtk::RadioButton* processButton_;
  Gtk::Entry* ignoreEntry_;
  Gtk::Entry* processEntry_;
  Gtk::CheckButton* keepNotesCheckButton_;
  Gtk::Label* fileLabel_;
  Gtk::CheckButton* remainingCheckButton_;
  size_t batchSize_ = 0;
  size_t fileIndex_ = 0;
  std::string filePath_;
  std::optional<Answer> remembered_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_CONFIGURE_SFM_DIALOG_H_
