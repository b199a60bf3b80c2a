// SPDX-License-Identifier: GPL-3.0-or-later
// The keyword-in-context lists of the phrases dialog and the word-edit
// dialog: the text before each item right-aligned against it, the items
// lined up in a column as wide as the widest, the text after it on the
// right. A frequent word of a Bible has tens of thousands of lines, so the
// view has rows of one height and reads the lines from a model over them.
#ifndef TAVLEN_UI_CONCORDANCE_VIEW_H_
#define TAVLEN_UI_CONCORDANCE_VIEW_H_

#include <gtkmm.h>

#include <vector>

#include "analysis/concordance.h"

namespace tavlen {

class ConcordanceView {
 public:
  // `view` has the three columns before, item and after, each with one text
  // renderer (as the UI definition gives them).
  explicit ConcordanceView(Gtk::TreeView* view);
  ConcordanceView(const ConcordanceView&) = delete;
  ConcordanceView& operator=(const ConcordanceView&) = delete;

  // Shows `lines` in `font`, scrolled to the first line. The view reads
  // `lines` in place (a frequent word has tens of thousands) until Clear()
  // or the next Show(), so they must live that long.
  void Show(const std::vector<ConcordanceLine>& lines, const Pango::FontDescription& font);
  // Lets go of the lines Show() was given; the list is then empty.
  void Clear();

 private:
  Gtk::TreeView* view_;
  Gtk::TreeViewColumn* columns_[3];
  Gtk::CellRendererText* renderers_[3];
};

}  // namespace tavlen

#endif  // TAVLEN_UI_CONCORDANCE_VIEW_H_
