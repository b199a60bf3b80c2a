// The affixes dialog (affixesDialog of the UI definition), created once with
// the main window. Enter in its text view accepts the dialog.
#ifndef TAVLEN_ANALYSIS_AFFIXES_DIALOG_H_
#define TAVLEN_ANALYSIS_AFFIXES_DIALOG_H_

#include <gtkmm.h>

#include "analysis/affixes.h"

namespace tavlen {

class AffixesDialog : public AffixesDialogPort {
 public:
  // Throws std::runtime_error naming the id when a widget is missing.
  AffixesDialog();
  AffixesDialog(const AffixesDialog&) = delete;
  AffixesDialog& operator=(const AffixesDialog&) = delete;

  void SetAffixes(const std::vector<std::string>& affixes) override;
  bool Run() override;
  std::string GetAffixes() override;
  void Hide() override;

  // Enter (main or keypad) activates the dialog's default widget instead of
  // inserting a line break.
  bool on_keyPress(GdkEventKey* event);

  Gtk::Dialog* dialog = nullptr;
  Gtk::TextView* textView = nullptr;
};

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_AFFIXES_DIALOG_H_
