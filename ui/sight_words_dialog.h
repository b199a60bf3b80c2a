// SPDX-License-Identifier: GPL-3.0-or-later
// The sight-word dialog ("sightWordsDialog" of the UI definition).
#ifndef TAVLEN_UI_SIGHT_WORDS_DIALOG_H_
#define TAVLEN_UI_SIGHT_WORDS_DIALOG_H_

#include "analysis/sight_words.h"
#include "ui/text_list_dialog.h"

namespace tavlen {

class SightWordsDialog : public SightWordsDialogPort {
 public:
  explicit SightWordsDialog(const GtkBuilder& loader)
      : text_(loader, "sightWordsDialog", "sightWordsDialogTextView") {}

  void SetSightWords(const std::vector<std::string>& words) override { text_.SetItems(words); }
  // Runs modally and hides the dialog; true for response id 1.
  bool Run() override {
    const bool ok = text_.RunModal();
    text_.Hide();
    return ok;
  }
  std::string GetSightWords() override { return text_.GetText(); }
  void Hide() override { text_.Hide(); }

 private:
  TextListDialog text_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_SIGHT_WORDS_DIALOG_H_
