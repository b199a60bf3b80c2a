// SPDX-License-Identifier: GPL-3.0-or-later
// The word-edit dialog ("wordEditDialog" of the UI definition): a word of
// the word list with its concordance in the loaded texts, the check box that
// leaves it out of the analysis and the view in which the user divides it.
#ifndef TAVLEN_UI_WORD_EDIT_DIALOG_H_
#define TAVLEN_UI_WORD_EDIT_DIALOG_H_

#include <gtkmm.h>

#include <string>
#include <vector>

#include "analysis/word_edit.h"
#include "ui/concordance_view.h"

namespace tavlen {

class GtkBuilder;
class VernacularRenderer;

class WordEditDialog : public WordEditDialogPort {
 public:
  // Looks up the dialog and its widgets (throws std::runtime_error naming a
  // missing id), gives the division view the style class "vernacular", lets
  // the check box grey out the division view and Enter in it accept.
  WordEditDialog(const GtkBuilder& loader, const VernacularRenderer& renderer);
  WordEditDialog(const WordEditDialog&) = delete;
  WordEditDialog& operator=(const WordEditDialog&) = delete;

  // Fills the dialog for `word` (in the vernacular font, for the interface
  // direction of the moment), runs it modally and reports what the user
  // left in it. Does not hide it.
  WordEditAnswer Run(const std::string& word, const std::string& affixForm, bool excluded,
                     const std::vector<ConcordanceLine>& concordance) override;
  // Also lets go of the concordance that Run() showed.
  void Hide() override;

 private:
  // The division view follows the check box: not editable, no cursor and
  // half transparent while the word is excluded.
  void OnExcludeWordClick();
  // Enter (main or keypad) activates the default button (OK) and is consumed.
  bool OnKeyPress(GdkEventKey* event);

  const VernacularRenderer& renderer_;
  Gtk::Dialog* dialog_;
  Gtk::Label* heading_;
  Gtk::CheckButton* excludeWord_;
  Gtk::TextView* divideView_;
  Glib::RefPtr<Gtk::TextBuffer> divideBuffer_;
  Gtk::Label* concordanceHeading_;
  // The word's lines in the loaded texts.
  ConcordanceView concordance_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_WORD_EDIT_DIALOG_H_
