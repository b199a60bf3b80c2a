// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog of File > Export Reader Stages ("readerStagesDialog" of the UI
// definition): the collection's language code and folder, the letter
// lessons per stage with a preview of the stages, and whether the stages are
// defined by letters or by allowed words.
//
// The dialog stays on the screen while the export checks the choice, so that
// a message about a wrong entry and the question before files are replaced
// stand over it, and the user corrects the entry in place; the command hides
// it when the export is over (Hide).
#ifndef TAVLEN_UI_READER_STAGES_DIALOG_H_
#define TAVLEN_UI_READER_STAGES_DIALOG_H_

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "project/reader_stages.h"

namespace tavlen {

class GtkBuilder;
class VernacularRenderer;

class ReaderStagesDialog : public ReaderStagesDialogPort {
 public:
  // Throws std::runtime_error naming the id when a widget is missing.
  ReaderStagesDialog(const GtkBuilder& loader, const VernacularRenderer& renderer);
  ReaderStagesDialog(const ReaderStagesDialog&) = delete;
  ReaderStagesDialog& operator=(const ReaderStagesDialog&) = delete;

  // The highest number of letter lessons per stage the spin button offers
  // (the number of letter lessons; at least 1). Call before Run.
  void SetLetterLessons(size_t count);

  // Fills the dialog with `shown` (a folder that is not there leaves the
  // chooser empty), shows the preview for its lessons per stage and keeps it
  // up to date while the user changes that number, and runs the dialog
  // modally. The options for the export button (response id 1); nullopt for
  // any other answer, and the dialog is hidden then.
  std::optional<ReaderStagesOptions> Run(const ReaderStagesOptions& shown,
                                         const ReaderStagesPreview& preview) override;
  // The program's yes/no question, over the dialog.
  bool ConfirmReplace(const std::string& question,
                      const std::vector<std::string>& existing) override;
  // The export is over: the dialog leaves the screen.
  void Hide();

 private:
  // The preview's rows for the spin button's value.
  void FillPreview();
  std::optional<ReaderStagesOptions> Chosen() const;

  const VernacularRenderer& renderer_;
  Gtk::Dialog* dialog_;
  Gtk::Entry* codeEntry_;
  Gtk::FileChooserButton* folderButton_;
  Gtk::SpinButton* lessonsSpinButton_;
  Gtk::RadioButton* byLettersButton_;
  Gtk::RadioButton* byWordsButton_;
  Glib::RefPtr<Gtk::ListStore> previewStore_;
  Gtk::CellRendererText* lettersCell_;
  Gtk::CellRendererText* sightWordsCell_;
  ReaderStagesPreview preview_;
  // The lessons per stage the preview shows (0: none yet).
  size_t previewed_ = 0;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_READER_STAGES_DIALOG_H_
