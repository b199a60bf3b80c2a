// The affixes dialog (affixesDialog of the UI definition), created once with
// the main window. Enter in its text view accepts the dialog.
#ifndef TAVLEN_ANALYSIS_AFFIXES_DIALOG_H_
#define TAVLEN_ANALYSIS_AFFIXES_DIALOG_H_

#include <gtkmm.h>

#include "analysis/affixes.h"
#include "analysis/text_dialog_gtk.h"

namespace tavlen {

class AffixesDialog : public AffixesDialogPort {
 public:
  // Throws std::runtime_error naming the id when a widget is missing.
  AffixesDialog();
  AffixesDialog(const AffixesDialog&) = delete;
  AffixesDialog& operator=(const AffixesDialog&) = delete;

  void SetAffixes(const std::vector<std::string>& affixes) override { text_.SetItems(affixes); }
  // Shows the dialog with all its children and runs it modally; true for
  // response id 1. Does not hide it.
  bool Run() override {
    dialog->show_all();
    return text_.RunModal();
  }
  std::string GetAffixes() override { return text_.GetText(); }
  void Hide() override { text_.Hide(); }

 private:
  TextListDialog text_;

 public:
  Gtk::Dialog* const dialog;
  Gtk::TextView* const textView;
};

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_AFFIXES_DIALOG_H_
