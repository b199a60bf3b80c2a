// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/lesson_check_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "analysis/word_analysis.h"
#include "project/word_list_export.h"
#include "ui/file_choosers.h"
#include "ui/message_boxes.h"
#include "ui/translation.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {

namespace {

// The ListStore takes its columns in the order they are added here. The eight text columns are
// displayed. index holds the 0-based lesson row: it is never shown, and it is what a double-click
// returns.
class CheckColumns : public Gtk::TreeModel::ColumnRecord {
 public:
  CheckColumns() {
    add(number);
    add(letter);
    add(running);
    add(readable);
    add(untaught);
    add(newWords);
    add(practice);
    add(longest);
    add(index);
  }
  Gtk::TreeModelColumn<Glib::ustring> number, letter, running, readable, untaught, newWords,
      practice, longest;
  Gtk::TreeModelColumn<guint> index;
};

// Separates the words with single spaces. An empty list gives the empty string.
std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

// Example: 45 readable out of 60 running gives "75.0 %". A whole of zero gives "0.0 %" instead of
// dividing by zero. The "%%" prints one percent sign.
std::string Percent(size_t part, size_t whole) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f %%",
                whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return buffer;
}

// The chooser of "Save as Text…"; the chosen name, or "" when cancelled.
std::string ChooseTableFile(Gtk::Window& parent) {
  // Asks before overwriting an existing file. Any response other than Save, including closing the
  // chooser, returns the empty string.
  Gtk::FileChooserDialog chooser(parent, Translate("Save lesson check as..."),
                                 Gtk::FILE_CHOOSER_ACTION_SAVE);
  chooser.set_transient_for(parent);
  chooser.add_button(Gtk::Stock::SAVE, Gtk::RESPONSE_OK);
  chooser.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
  chooser.set_current_name(Translate("LessonCheck.txt"));
  chooser.set_do_overwrite_confirmation(true);
  chooser.set_default_response(Gtk::RESPONSE_OK);
  FitToScreen(chooser, parent);
  if (chooser.run() != Gtk::RESPONSE_OK) return "";
  return chooser.get_filename();
}

}  // namespace

std::optional<size_t> RunLessonCheckDialog(Gtk::Window& parent,
                                           const std::vector<LessonCheck>& table,
                                           const WordAnalysis& record,
                                           const VernacularRenderer& renderer) {
  Gtk::Dialog dialog(Translate("Check All Lessons"), parent, true);
  // The dialog starts no larger than its parent and at most 1000 by 600.
  dialog.set_default_size(std::min(parent.get_width(), 1000), std::min(parent.get_height(), 600));
  dialog.add_button(Translate("_Save as Text…"), kLessonCheckSaveResponse);
  dialog.add_button(Translate("_Close"), Gtk::RESPONSE_CLOSE);

  CheckColumns columns;
  Glib::RefPtr<Gtk::ListStore> store = Gtk::ListStore::create(columns);
  for (const LessonCheck& check : table) {
    Gtk::TreeModel::Row row = *store->append();
    // The hidden index is 0-based and the shown number adds one, so row 0 reads as lesson 1.
    row[columns.index] = static_cast<guint>(check.index);
    row[columns.number] = std::to_string(check.index + 1);
    // A lesson with sight words shows them in place of its letter.
    row[columns.letter] = check.sightWordNumber > 0 ? Joined(check.sightWords) : check.letter;
    // A lesson without text fills only the number, letter and running cells. The remaining cells
    // stay empty.
    if (!check.hasText) {
      row[columns.running] = Translate("no text");
      continue;
    }
    const LessonTextFigures& f = check.figures;
    row[columns.running] = std::to_string(f.runningWords);
    row[columns.readable] = Percent(f.readableRunningWords, f.runningWords);
    std::vector<std::string> untaught;
    for (const WordPlace& place : f.untaughtWords) untaught.push_back(place.word);
    row[columns.untaught] = Joined(untaught);
    row[columns.newWords] = std::to_string(f.newWords.size());
    // Example: practice 12 with practiceWords 5 gives "12 in 5 words" in the English text.
    row[columns.practice] = FillPlaceholders(
        Translate("{} in {} words"), {std::to_string(f.practice), std::to_string(f.practiceWords)});
    row[columns.longest] = std::to_string(f.longestSentence);
  }

  Gtk::TreeView view(store);
  view.set_name("lessonCheckTreeView");
  view.set_enable_search(false);
  // Gtk::manage hands the cell renderer to the view. append_column returns the new column count,
  // hence n - 1. Vernacular columns take the renderer's font as it is when the dialog opens.
  // Number columns are right-aligned.
  const auto addColumn = [&](const std::string& title, Gtk::TreeModelColumn<Glib::ustring>& column,
                             bool vernacular, bool number) {
    auto* cell = Gtk::manage(new Gtk::CellRendererText);
    if (vernacular) cell->property_font_desc() = renderer.vernFontDesc;
    if (number) cell->property_xalign() = 1.0;
    const int n = view.append_column(title, *cell);
    Gtk::TreeViewColumn* viewColumn = view.get_column(n - 1);
    viewColumn->add_attribute(cell->property_text(), column);
    viewColumn->set_resizable(true);
  };
  addColumn(Translate("Lesson"), columns.number, false, true);
  addColumn(Translate("Letter or sight words"), columns.letter, true, false);
  addColumn(Translate("Running words"), columns.running, false, true);
  addColumn(Translate("Readable"), columns.readable, false, true);
  addColumn(Translate("Untaught words"), columns.untaught, true, false);
  addColumn(Translate("New words"), columns.newWords, false, true);
  addColumn(Translate("New-letter practice"), columns.practice, false, false);
  addColumn(Translate("Longest sentence"), columns.longest, false, true);
  view.set_tooltip_text(Translate("Double-click a lesson to open its text"));

  std::optional<size_t> opened;
  // A double-click stores the row's hidden index and ends run() with the open response. The lambda
  // refers to locals that live until this function returns.
  view.signal_row_activated().connect([&](const Gtk::TreeModel::Path& path, Gtk::TreeViewColumn*) {
    if (path.empty()) return;
    opened = (*store->get_iter(path))[columns.index];
    dialog.response(kLessonCheckOpenResponse);
  });

  Gtk::ScrolledWindow scrolled;
  scrolled.set_shadow_type(Gtk::SHADOW_IN);
  scrolled.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  scrolled.add(view);
  scrolled.set_border_width(6);
  dialog.get_content_area()->pack_start(scrolled, true, true);
  dialog.show_all();

  // Only the save response loops. A cancelled chooser leads back to run(), and any other response
  // ends the loop. opened is set only by a double-click, so a closed dialog returns no lesson.
  while (dialog.run() == kLessonCheckSaveResponse) {
    const std::string fileName = ChooseTableFile(dialog);
    if (fileName.empty()) continue;
    GtkUiPort ui(renderer);
    // The table's text is built through the lambda passed to WriteExportFile, along with the
    // record's NFC and NFD flags.
    WriteExportFile(
        fileName, [&] { return LessonCheckTableText(table); }, record.containsNFC,
        record.containsNFD, ui);
  }
  dialog.hide();
  return opened;
}

}  // namespace tavlen
