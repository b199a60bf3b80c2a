// The main window object: the current analysis, the widgets and models of
// the three notebook pages taken from the UI definition, and the one
// instance of every dialog. It holds references to widgets the loader
// created; it is not a widget itself.
#ifndef TAVLEN_APP_TAVLEN_WINDOW_H_
#define TAVLEN_APP_TAVLEN_WINDOW_H_

#include <gtkmm.h>

#include <memory>
#include <string>

#include "analysis/word_analysis.h"

namespace tavlen {

class AffixesDialog;
class ConcordanceDialog;
class ConfigureSFMDialog;
class DigraphsDialog;
class SightWordsDialog;
class WordBreaksDialog;

class TavlenWindow {
 public:
  // Builds the window in its fixed order and shows it. REQUIRES: the loader,
  // the Handler and the VernacularRenderer exist. Throws std::runtime_error
  // naming the id when the UI definition lacks one of the window's objects.
  TavlenWindow();
  // Defined where the dialog classes are complete.
  ~TavlenWindow();
  TavlenWindow(const TavlenWindow&) = delete;
  TavlenWindow& operator=(const TavlenWindow&) = delete;

  // Brings every vernacular display up to date with myGlobalRenderer.
  void ApplyNewFont();
  // The visible function of wordListTreeModelFilter.
  bool VisibleItem(const Gtk::TreeModel::const_iterator& row) const;
  // Sort functions of wordListTreeModelSort (sort ids 0 and 1); never zero.
  int WordListCompareWord(const Gtk::TreeModel::iterator& a,
                          const Gtk::TreeModel::iterator& b) const;
  int WordListCompareFreq(const Gtk::TreeModel::iterator& a,
                          const Gtk::TreeModel::iterator& b) const;
  // Writes "Texts: T  Unique words: W" (and the filtered count) to the status bar.
  void ShowSummaryStatusBar();
  // The text the status bar shows now.
  std::string StatusBarText() const;

  // Refills the word list from analysis.words (in their order), sorted by
  // count, highest first. wordListStore, wordListTreeModelFilter and
  // wordListTreeModelSort are new objects afterwards.
  void UpdateWordList();
  // Refills fileListStore from analysis.fileNames.
  void UpdateFileList(bool show_full_path);
  // Redraws the affix label from analysis.affixes.
  void UpdateAffixList();

  // Store columns of the word list.
  static constexpr int kWordMarkupColumn = 0;
  static constexpr int kWordCountColumn = 1;
  static constexpr int kWordColumn = 2;

  WordAnalysis analysis;

  Gtk::Window* window = nullptr;
  Gtk::Notebook* mainNB = nullptr;
  Gtk::Label* affixList = nullptr;
  Gtk::RadioButton* affixesExcluded = nullptr;
  Gtk::RadioButton* countEachWord = nullptr;
  Glib::RefPtr<Gtk::ListStore> fileListStore;
  Gtk::Entry* filterTextEntry = nullptr;
  Glib::RefPtr<Gtk::ListStore> wordListStore;
  Gtk::TreeView* wordListTreeView = nullptr;
  Gtk::CellRendererText* wordListWordCellRenderer = nullptr;
  Glib::RefPtr<Gtk::TreeModelFilter> wordListTreeModelFilter;
  Glib::RefPtr<Gtk::ListStore> teachingOrderListStore;
  Gtk::TreeView* teachingOrderTreeView = nullptr;
  Gtk::TreeViewColumn* teachingOrderLetterColumn = nullptr;
  Gtk::CellRendererText* teachingOrderLetterCellRenderer = nullptr;
  Gtk::TreeViewColumn* teachingOrderExamplesColumn = nullptr;
  Gtk::CellRendererText* teachingOrderExamplesCellRenderer = nullptr;
  Gtk::Button* removeSightWordsButton = nullptr;
  Gtk::TreeView* lessonTextsTreeView = nullptr;
  Gtk::TextView* lessonTextsTextView = nullptr;
  Glib::RefPtr<Gtk::TextBuffer> lessonTextsTextBuffer;
  Gtk::TreeViewColumn* lessonTextsLetterColumn = nullptr;
  Gtk::CellRendererText* lessonTextsLetterCellRenderer = nullptr;
  Gtk::Entry* lessonTextsFilterTextEntry = nullptr;

  // Further widgets of the window that several parts use.
  Glib::RefPtr<Gtk::TreeModelSort> wordListTreeModelSort;
  Gtk::Statusbar* statusbar = nullptr;
  Gtk::RadioButton* affixesSeparateWords = nullptr;
  Gtk::RadioButton* countWordOnlyOnce = nullptr;
  Gtk::CheckButton* separateDiacriticsCheckButton = nullptr;
  Gtk::CheckButton* showFullPathCheckButton = nullptr;
  Gtk::MenuItem* saveProjectMenuItem = nullptr;
  Gtk::MenuItem* saveTeachingOrderMenuItem = nullptr;

  // ---- Dialogs: one instance of each, created by the constructor (step 4)
  // in this order: AffixesDialog, WordBreaksDialog, DigraphsDialog,
  // WordEditDialog, SightWordsDialog, ConcordanceDialog, ConfigureSFMDialog.
  // Each is added here as std::unique_ptr<XDialog> theXDialog; ----
  std::unique_ptr<AffixesDialog> theAffixesDialog;
  std::unique_ptr<WordBreaksDialog> theWordBreaksDialog;
  std::unique_ptr<DigraphsDialog> theDigraphsDialog;
  std::unique_ptr<SightWordsDialog> theSightWordsDialog;
  std::unique_ptr<ConcordanceDialog> theConcordanceDialog;
  std::unique_ptr<ConfigureSFMDialog> theConfigureSFMDialog;

  // Add Texts: the file chooser, then every chosen file loaded in order, the
  // file list, word list and status bar refreshed (word_discovery_gtk.cc).
  void AddTexts();

  // The File menu's project commands (project/project_commands_gtk.cc).
  // Load reads `fileName` (a full path) and shows the project, or reports why
  // not and leaves everything as it was.
  void NewProject();
  void OpenProject();
  void SaveProject();
  void SaveProjectAs();
  void LoadProject(const std::string& fileName);

  bool isRTL = false;
  Glib::RefPtr<Gtk::TextTag> untaughtTag;
  Glib::RefPtr<Gtk::TextTag> filterTag;
  Glib::RefPtr<Gtk::TextTag> newWordTag;
  std::string letterDragged;

 private:
  void TakeWidgets();
  void CreateDialogs();
  // Gives the word list view a new filter and sort model over wordListStore,
  // sorted by `sortColumn` unless it is the unsorted id.
  void AttachWordListModels(int sortColumn, Gtk::SortType order);
  void AddShortcuts();
};

// The platform's default UI font.
std::string DefaultUiFontName();

}  // namespace tavlen

#endif  // TAVLEN_APP_TAVLEN_WINDOW_H_
