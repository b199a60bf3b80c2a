// SPDX-License-Identifier: GPL-3.0-or-later
// The concordance dialog ("concordanceDialog" of the UI definition): the
// phrases of a lesson in three columns.
#ifndef TAVLEN_UI_CONCORDANCE_DIALOG_H_
#define TAVLEN_UI_CONCORDANCE_DIALOG_H_

#include <gtkmm.h>

#include <string>
#include <vector>

#include "analysis/sight_words.h"
#include "ui/concordance_view.h"

namespace tavlen {

class GtkBuilder;
class VernacularRenderer;

class ConcordanceDialog : public ConcordanceDialogPort {
 public:
  // Looks up the dialog and its list; throws std::runtime_error naming the id
  // when one is missing.
  ConcordanceDialog(const GtkBuilder& loader, const VernacularRenderer& renderer);
  ConcordanceDialog(const ConcordanceDialog&) = delete;
  ConcordanceDialog& operator=(const ConcordanceDialog&) = delete;

  // Fills the list from `lines` under a heading for `letter`, in the
  // vernacular font and for the interface direction of the moment, runs the
  // dialog modally and hides it.
  void Run(const std::string& letter, const std::vector<ConcordanceLine>& lines) override;

 private:
  const VernacularRenderer& renderer_;
  Gtk::Dialog* dialog_;
  Gtk::Label* label_;
  ConcordanceView phrases_;
};

// The heading of the dialog: the translated lesson part with `letter`, a
// right-to-left mark when `rtl`, and the translated count part.
std::string ConcordanceHeading(const std::string& letter, size_t lines, bool rtl);

}  // namespace tavlen

#endif  // TAVLEN_UI_CONCORDANCE_DIALOG_H_
