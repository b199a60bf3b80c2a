// The digraph dialog of the UI definition ("digraphsDialog").
#ifndef TAVLEN_ANALYSIS_DIGRAPHS_DIALOG_H_
#define TAVLEN_ANALYSIS_DIGRAPHS_DIALOG_H_

#include "analysis/teaching_order.h"
#include "analysis/text_dialog_gtk.h"

namespace tavlen {

// Forwards every port call to a TextListDialog bound to the digraphsDialog widgets. SetDigraphs
// fills the text view from the list, Run shows it modally and passes on the result of RunModal,
// and GetDigraphs reads the edited text back.
class DigraphsDialog : public DigraphsDialogPort {
 public:
  explicit DigraphsDialog(const GtkBuilder& loader)
      : text_(loader, "digraphsDialog", "digraphsDialogTextView") {}

  void SetDigraphs(const std::vector<std::string>& digraphs) override { text_.SetItems(digraphs); }
  bool Run() override { return text_.RunModal(); }
  std::string GetDigraphs() override { return text_.GetText(); }
  void Hide() override { text_.Hide(); }

  Gtk::Dialog* dialog() const { return text_.dialog; }
  Gtk::TextView* textview() const { return text_.textview; }

 private:
  TextListDialog text_;
};

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_DIGRAPHS_DIALOG_H_
