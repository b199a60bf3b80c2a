// SPDX-License-Identifier: GPL-3.0-or-later
// The digraph dialog ("digraphsDialog" of the UI definition).
#ifndef TAVLEN_UI_DIGRAPHS_DIALOG_H_
#define TAVLEN_UI_DIGRAPHS_DIALOG_H_

#include "analysis/teaching_order.h"
#include "ui/text_list_dialog.h"

namespace tavlen {

// Passes each call of the digraphs port on to a TextListDialog over the "digraphsDialog" dialog
// and its text view, so the digraphs are shown and edited as text.
class DigraphsDialog : public DigraphsDialogPort {
 public:
  explicit DigraphsDialog(const GtkBuilder& loader)
      : text_(loader, "digraphsDialog", "digraphsDialogTextView") {}

  void SetDigraphs(const std::vector<std::string>& digraphs) override { text_.SetItems(digraphs); }
  bool Run() override { return text_.RunModal(); }
  std::string GetDigraphs() override { return text_.GetText(); }
  void Hide() override { text_.Hide(); }

 private:
  TextListDialog text_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_DIGRAPHS_DIALOG_H_
