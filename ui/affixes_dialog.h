// SPDX-License-Identifier: GPL-3.0-or-later
// The affixes dialog ("affixesDialog" of the UI definition).
#ifndef TAVLEN_UI_AFFIXES_DIALOG_H_
#define TAVLEN_UI_AFFIXES_DIALOG_H_

#include "analysis/affixes.h"
#include "ui/text_list_dialog.h"

namespace tavlen {

// Implements AffixesDialogPort by passing each call to one TextListDialog over the UI definition's
// "affixesDialog" and "affixesDialogTextView".
class AffixesDialog : public AffixesDialogPort {
 public:
  explicit AffixesDialog(const GtkBuilder& loader)
      : text_(loader, "affixesDialog", "affixesDialogTextView") {}

  void SetAffixes(const std::vector<std::string>& affixes) override { text_.SetItems(affixes); }
  bool Run() override { return text_.RunModal(/*showAll=*/true); }
  // Returns the text view's whole text as one string, whatever list SetAffixes put in.
  std::string GetAffixes() override { return text_.GetText(); }
  void Hide() override { text_.Hide(); }

 private:
  TextListDialog text_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_AFFIXES_DIALOG_H_
