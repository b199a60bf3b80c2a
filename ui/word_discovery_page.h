// SPDX-License-Identifier: GPL-3.0-or-later
// The Word Discovery page: the loaded texts, the word list with its filter
// and sort orders, the options of the calculation, the buttons of the
// word-building dialogs, and the status bar summary of the page's counts.
#ifndef TAVLEN_UI_WORD_DISCOVERY_PAGE_H_
#define TAVLEN_UI_WORD_DISCOVERY_PAGE_H_

#include <gtkmm.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "analysis/word_list.h"
#include "ui/affixes_dialog.h"
#include "ui/configure_sfm_dialog.h"
#include "ui/digraphs_dialog.h"
#include "ui/word_breaks_dialog.h"
#include "ui/word_edit_dialog.h"

namespace tavlen {

class GtkBuilder;
class Settings;
class VernacularRenderer;
class WordAnalysis;

class WordDiscoveryPage {
 public:
  // Columns of the word list's model.
  static constexpr int kWordMarkupColumn = 0;
  static constexpr int kWordCountColumn = 1;
  static constexpr int kWordColumn = 2;

  // Takes the page's widgets and dialogs from the loader (throws
  // std::runtime_error naming a missing id) and gives the word list its
  // model. The references must outlive the page.
  WordDiscoveryPage(const GtkBuilder& loader, Gtk::Window& parent, WordAnalysis& analysis,
                    const VernacularRenderer& renderer, Settings& settings);
  // The view lets go of the page's model.
  ~WordDiscoveryPage();
  WordDiscoveryPage(const WordDiscoveryPage&) = delete;
  WordDiscoveryPage& operator=(const WordDiscoveryPage&) = delete;

  // Add Texts: the file chooser, then every chosen file loaded in order, the
  // file list, word list and status bar refreshed.
  void AddTexts();
  // Loads `paths` in order as Add Texts does once its chooser answered OK,
  // with `shownOver` (the chooser) still on screen: each file added to the
  // file list as it loads, the progress shown in the status bar, the word
  // list and the summary refreshed once at the end if a file was loaded.
  // Returns the number of files loaded.
  size_t LoadTexts(const std::vector<std::string>& paths, Gtk::Window& shownOver);
  // The affixes, word-breaks and digraphs buttons: their dialogs, and the
  // lists refreshed when the record changed.
  void EditAffixes();
  void EditWordBreaks();
  void EditDigraphs();

  // The option buttons, toggled by the user: the record is told and the
  // setting is written ("excludeaffixes", "countallwords", "separatecombdia").
  void AffixOptionToggled();
  void CountingOptionToggled();
  void SeparateDiacriticsToggled();
  bool AffixesExcluded() const;
  bool CountEachWord() const;
  bool SeparateDiacritics() const;
  // Sets the option buttons without running their handlers; a button whose
  // state changes writes its setting.
  void SetCalculationOptions(bool affixesExcluded, bool countEachWord);
  void SetSeparateDiacritics(bool separate);

  // Refills the word list from the record (in the order of `words`), sorted
  // by count, highest first, unless the user chose another order.
  void UpdateWordList();
  // Prepares the word list of the record as UpdateWordList would, on a
  // thread of its own where one can start: the rows, and the order and
  // filter texts that the list's present sort and filter need. Nothing may
  // change the record's words until the result is shown.
  std::future<std::shared_ptr<WordListIndex>> PrepareWordList() const;
  // Shows a word list that PrepareWordList prepared.
  void UpdateWordList(std::shared_ptr<WordListIndex> prepared);
  // A click on the header of word-list column `column` (0 word, 1 count):
  // sorts by that column, ascending first, then alternating.
  void SortByColumn(int column);
  // Sorts by word-list column `column` (0 word, 1 count) in `order`, as
  // clicks on its header would.
  void SortBy(int column, Gtk::SortType order);
  // Refills the file list, with full paths when the check button says so.
  void UpdateFileList();
  // Redraws the affix label from the record's affixes.
  void UpdateAffixList();
  // Runs the filter again over every row, shows the first rows and updates
  // the status bar.
  void Refilter();
  // Writes "Texts: T  Unique words: W" (and the filtered count) to the
  // status bar; StatusBarText gives the text shown now.
  void ShowSummaryStatusBar();
  std::string StatusBarText() const;
  // The word cells in the renderer's font, the word column measured again.
  void ApplyFont();
  // The count column is as wide as its title (in the interface language,
  // with room for the sort arrow) and a large count.
  void SizeCountColumn();
  // Empties the file list, the filter text and the word list.
  void Clear();

  // The status bar, for the messages of long work elsewhere.
  Gtk::Statusbar& statusbar() { return *statusbar_; }

  // A word of the list was activated (`path` is a row of the view's
  // model): the word-edit dialog; when the user excluded or divided the word,
  // its row shows the new markup at once.
  void EditWord(const Gtk::TreeModel::Path& path);

  // The dialogs, for the record's operations that run them.
  ConfigureSFMDialog& markerDialog() { return markerDialog_; }
  AffixesDialogPort& affixesDialog() { return affixesDialog_; }

 private:
  // Gives the view a new model of the rows that the filter text lets
  // through, in the chosen order, scrolled to the first row.
  void ShowWordRows();
  // The rows the filter text lets through, in the chosen order.
  std::vector<size_t> ShownRows() const;
  // The order the user chose, as the index names it.
  WordListSort ChosenSort() const;
  // After the word-edit dialog changed the markup of `word`, shown in row
  // `position`.
  void ShowEditedWord(const std::string& word, size_t position);
  // The header arrows show the chosen order.
  void ShowSortIndicators();

  Gtk::Window& parent_;
  WordAnalysis& analysis_;
  const VernacularRenderer& renderer_;
  Settings& settings_;

  Glib::RefPtr<Gtk::ListStore> fileListStore_;
  Gtk::CheckButton* showFullPathCheckButton_;
  Gtk::Entry* filterTextEntry_;
  Gtk::TreeView* wordListTreeView_;
  Gtk::CellRendererText* wordListWordCellRenderer_;
  Gtk::Label* affixList_;
  Gtk::RadioButton* affixesExcluded_;
  Gtk::RadioButton* affixesSeparateWords_;
  Gtk::RadioButton* countEachWord_;
  Gtk::RadioButton* countWordOnlyOnce_;
  Gtk::CheckButton* separateDiacriticsCheckButton_;
  Gtk::Statusbar* statusbar_;
  Gtk::ProgressBar* progressBar_ = nullptr;

  // The rows of the word list, prepared for the filter and the two orders;
  // shared with the view's model.
  std::shared_ptr<WordListIndex> wordIndex_ = std::make_shared<WordListIndex>();
  // The rows the view's model shows, in its order.
  std::vector<size_t> shownRows_;
  Glib::RefPtr<Gtk::TreeModel> wordListModel_;
  // The order chosen with the column headers (column 0 word, 1 count); none
  // before the first click.
  int sortColumn_ = GTK_TREE_SORTABLE_UNSORTED_SORT_COLUMN_ID;
  Gtk::SortType sortOrder_ = Gtk::SORT_ASCENDING;

  AffixesDialog affixesDialog_;
  WordBreaksDialog wordBreaksDialog_;
  DigraphsDialog digraphsDialog_;
  ConfigureSFMDialog markerDialog_;
  WordEditDialog wordEditDialog_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_WORD_DISCOVERY_PAGE_H_
