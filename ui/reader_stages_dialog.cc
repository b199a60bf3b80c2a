// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/reader_stages_dialog.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "analysis/teaching_order.h"
#include "ui/gtk_builder.h"
#include "ui/message_boxes.h"
#include "ui/translation.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {
namespace {

// `texts` separated by single spaces, as the settings file lists them.
std::string Joined(const std::vector<std::string>& texts, bool asLetters) {
  std::string joined;
  for (const std::string& text : texts) {
    if (!joined.empty()) joined += ' ';
    // A lone combining mark is shown on a dotted circle, as everywhere in
    // the program; the file holds the mark itself.
    joined += asLetters ? DisplayLetter(text) : text;
  }
  return joined;
}

// `text` without the white space a pasted code may bring along.
std::string Trimmed(const std::string& text) {
  const char* space = " \t\r\n";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

}  // namespace

ReaderStagesDialog::ReaderStagesDialog(const GtkBuilder& loader, const VernacularRenderer& renderer)
    : renderer_(renderer),
      dialog_(loader.Require<Gtk::Dialog>("readerStagesDialog")),
      codeEntry_(loader.Require<Gtk::Entry>("readerStagesCodeEntry")),
      folderButton_(loader.Require<Gtk::FileChooserButton>("readerStagesFolderChooserButton")),
      lessonsSpinButton_(loader.Require<Gtk::SpinButton>("readerStagesLessonsSpinButton")),
      byLettersButton_(loader.Require<Gtk::RadioButton>("readerStagesByLettersRadioButton")),
      byWordsButton_(loader.Require<Gtk::RadioButton>("readerStagesByWordsRadioButton")),
      previewStore_(loader.Require<Gtk::ListStore>("readerStagesPreviewListStore")),
      lettersCell_(loader.Require<Gtk::CellRendererText>("readerStagesLettersCellRenderer")),
      sightWordsCell_(loader.Require<Gtk::CellRendererText>("readerStagesSightWordsCellRenderer")) {
  lessonsSpinButton_->signal_value_changed().connect([this] { FillPreview(); });
}

void ReaderStagesDialog::SetLetterLessons(size_t count) {
  lessonsSpinButton_->set_range(1, static_cast<double>(std::max<size_t>(count, 1)));
}

std::optional<ReaderStagesOptions> ReaderStagesDialog::Run(const ReaderStagesOptions& shown,
                                                           const ReaderStagesPreview& preview) {
  preview_ = preview;
  previewed_ = 0;
  lettersCell_->property_font_desc() = renderer_.vernFontDesc;
  sightWordsCell_->property_font_desc() = renderer_.vernFontDesc;
  codeEntry_->set_text(shown.languageCode);
  std::error_code ec;
  if (!shown.folder.empty() && std::filesystem::is_directory(shown.folder, ec)) {
    folderButton_->set_filename(shown.folder);
  } else {
    folderButton_->unselect_all();
  }
  // Setting the value runs FillPreview when it changes; the call after it
  // fills the preview when it does not.
  lessonsSpinButton_->set_value(static_cast<double>(shown.lessonsPerStage));
  FillPreview();
  (shown.useAllowedWords ? byWordsButton_ : byLettersButton_)->set_active(true);
  // Where the user types first: the code, unless it is given already.
  if (shown.languageCode.empty()) codeEntry_->grab_focus();
  dialog_->show();
  const int response = dialog_->run();
  if (response != 1) {
    Hide();
    return std::nullopt;
  }
  return Chosen();
}

std::optional<ReaderStagesOptions> ReaderStagesDialog::Chosen() const {
  // A number typed but not yet confirmed with Enter counts.
  lessonsSpinButton_->update();
  ReaderStagesOptions options;
  options.languageCode = Trimmed(codeEntry_->get_text().raw());
  options.folder = folderButton_->get_filename();
  options.lessonsPerStage =
      static_cast<size_t>(std::max(lessonsSpinButton_->get_value_as_int(), 1));
  options.useAllowedWords = byWordsButton_->get_active();
  return options;
}

bool ReaderStagesDialog::ConfirmReplace(const std::string& question,
                                        const std::vector<std::string>&) {
  return SimpleYNQuestion(Translate("Replace Files"), "dialog-question", question);
}

void ReaderStagesDialog::Hide() {
  dialog_->hide();
  // The preview's texts belong to the project of the export.
  previewStore_->clear();
  preview_ = nullptr;
  previewed_ = 0;
}

void ReaderStagesDialog::FillPreview() {
  if (!preview_) return;
  const auto lessonsPerStage =
      static_cast<size_t>(std::max(lessonsSpinButton_->get_value_as_int(), 1));
  if (lessonsPerStage == previewed_) return;
  previewed_ = lessonsPerStage;
  previewStore_->clear();
  const std::vector<ReaderStage> stages = preview_(lessonsPerStage);
  for (size_t i = 0; i < stages.size(); ++i) {
    Gtk::TreeModel::Row row = *previewStore_->append();
    row.set_value(0, Glib::ustring(std::to_string(i + 1)));
    row.set_value(1, Glib::ustring(Joined(stages[i].letters, true)));
    row.set_value(2, Glib::ustring(Joined(stages[i].sightWords, false)));
  }
}

}  // namespace tavlen
