// The marker dialog ("configureSFMDialog" of the UI definition). Its radio
// buttons keep their states between files.
#ifndef TAVLEN_UI_CONFIGURE_SFM_DIALOG_H_
#define TAVLEN_UI_CONFIGURE_SFM_DIALOG_H_

#include <gtkmm.h>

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

 private:
  Gtk::Dialog* dialog_;
  Gtk::TextView* textView_;
  Gtk::RadioButton* removeButton_;
  Gtk::RadioButton* keepButton_;
  Gtk::RadioButton* ignoreButton_;
  Gtk::RadioButton* processButton_;
  Gtk::Entry* ignoreEntry_;
  Gtk::Entry* processEntry_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_CONFIGURE_SFM_DIALOG_H_
