// The marker dialog (configureSFMDialog of the UI definition), created once
// with the main window. Its radio buttons keep their states between files.
#ifndef TAVLEN_ANALYSIS_CONFIGURE_SFM_DIALOG_H_
#define TAVLEN_ANALYSIS_CONFIGURE_SFM_DIALOG_H_

#include <gtkmm.h>

#include "analysis/sfm.h"

namespace tavlen {

class ConfigureSFMDialog : public ConfigureSfmDialogPort {
 public:
  // Takes the dialog's widgets from the loader. Throws std::runtime_error
  // naming the id when one is missing.
  ConfigureSFMDialog();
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

  Gtk::Dialog* dialog = nullptr;
  Gtk::TextView* textView = nullptr;
  Glib::RefPtr<Gtk::TextBuffer> textBuffer;
  Gtk::RadioButton* removeButton = nullptr;
  Gtk::RadioButton* keepButton = nullptr;
  Gtk::RadioButton* ignoreButton = nullptr;
  Gtk::RadioButton* processButton = nullptr;
  Gtk::Entry* ignoreEntry = nullptr;
  Gtk::Entry* processEntry = nullptr;
};

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_CONFIGURE_SFM_DIALOG_H_
