// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tavlen_window.h"

#include "project/project_file.h"
#include "project/project_names.h"
#include "ui/gtk_builder.h"
#include "ui/help_menu.h"
#include "ui/message_boxes.h"
#include "ui/toolkit_language.h"
#include "ui/translation.h"

namespace tavlen {

std::string DefaultUiFontName() {
#ifdef _WIN32
  return "Segoe UI 12";
#else
  return "Ubuntu 12";
#endif
}

TavlenWindow::TavlenWindow(GtkBuilder& loader, const std::vector<LanguageRow>& languages,
                           std::string programFolder, std::string defaultFolder)
    : loader_(loader),
      languages_(languages),
      programFolder_(std::move(programFolder)),
      window_(loader.Require<Gtk::Window>("mainWindow")),
      mainNB_(loader.Require<Gtk::Notebook>("mainNB")),
      saveTeachingOrderMenuItem_(loader.Require<Gtk::MenuItem>("saveTeachingOrderMenuItem")),
      lessonLists_(loader),
      // The lesson lists of the two pages follow each other through
      // lessonLists_.
      lessonTexts_(loader, analysis_, renderer_, lessonLists_),
      wordDiscovery_(loader, *window_, analysis_, renderer_, settings_),
      teachingOrder_(loader, analysis_, renderer_, lessonLists_),
      projectCommands_(*this, std::move(defaultFolder)),
      primerPlan_(*this, projectCommands_),
      primerExports_(loader, *this, projectCommands_),
      panePositions_(settings_) {
  // The settings keys of the panes' positions.
  const struct {
    const char* id;
    const char* key;
  } panes[] = {{"wordDiscoveryPaned", "worddiscoverypane"},
               {"teachingOrderPaned", "teachingorderpane"},
               {"teachingOrderChartPaned", "teachingorderchartpane"}};
  for (const auto& pane : panes) panePositions_.Keep(loader.Require<Gtk::Paned>(pane.id), pane.key);
  AddShortcuts(loader);
  Gtk::Settings::get_default()->property_gtk_font_name() = DefaultUiFontName();
  ApplyNewFont();
  Gtk::Widget::set_default_direction(Gtk::TEXT_DIR_LTR);
  isRTL_ = false;
  window_->show_all();
  ShowSummaryStatusBar();
}

void TavlenWindow::AddShortcuts(const GtkBuilder& loader) {
  // Menu shortcuts live in the window's accelerator group; an insensitive
  // item (Save before a project file exists) ignores its shortcut.
  auto group = Gtk::AccelGroup::create();
  window_->add_accel_group(group);
  const struct {
    const char* id;
    guint key;
    Gdk::ModifierType modifiers;
  } shortcuts[] = {{"newProjectMenuItem", GDK_KEY_n, Gdk::CONTROL_MASK},
                   {"openProjectMenuItem", GDK_KEY_o, Gdk::CONTROL_MASK},
                   {"saveProjectMenuItem", GDK_KEY_s, Gdk::CONTROL_MASK},
                   {"quitMenuItem", GDK_KEY_q, Gdk::CONTROL_MASK},
                   {"helpMenuItem", GDK_KEY_F1, Gdk::ModifierType(0)}};
  for (const auto& s : shortcuts) {
    loader.Require<Gtk::MenuItem>(s.id)->add_accelerator("activate", group, s.key, s.modifiers,
                                                         Gtk::ACCEL_VISIBLE);
  }
}

void TavlenWindow::ApplyStoredOptions() {
  const bool excludeAffixes = settings_.Get("excludeaffixes").value_or("1") == "1";
  const bool countEachWord = settings_.Get("countallwords").value_or("1") == "1";
  const bool separate = settings_.Get("separatecombdia").value_or("0") != "0";
  wordDiscovery_.SetCalculationOptions(excludeAffixes, countEachWord);
  // The record is still empty: the option only decides how its texts will
  // be cut into characters.
  analysis_.SetSeparateDiacriticsOfEmptyRecord(separate);
  wordDiscovery_.SetSeparateDiacritics(separate);
  panePositions_.Restore();
}

bool TavlenWindow::ApplyNewFont(const std::function<void()>& meanwhile) {
  wordDiscovery_.UpdateAffixList();
  const bool formsChanged = analysis_.ReapplyAffixes(renderer_.fontName);
  // The word list of a Bible takes milliseconds to prepare: another thread
  // does it while the lists here take the font. None of this changes the
  // record's words.
  auto wordList = wordDiscovery_.PrepareWordList();
  wordDiscovery_.ApplyFont();
  teachingOrder_.ApplyFont();
  lessonTexts_.ApplyFont();
  if (meanwhile) meanwhile();
  wordDiscovery_.UpdateWordList(wordList.get());
  return formsChanged;
}

void TavlenWindow::SelectFont() {
  if (!renderer_.SelectFont(window_)) return;
  // A font changes only the markup, unless the words held affix forms that
  // do not follow the rule: only then are the lessons worked out again, so
  // that sight-word lessons and a hand-made order survive a font change.
  if (ApplyNewFont()) analysis_.AffixFormsChangedByFont();
}

void TavlenWindow::SwitchLanguage(const std::string& code, int row) {
  if (row < 0 || row >= static_cast<int>(languages_.size())) return;
  const LanguageRow& language = languages_[row];
  Gtk::Settings::get_default()->property_gtk_font_name() =
      language.font.empty() ? DefaultUiFontName() : language.font;
  isRTL_ = language.direction == "RTL";
  Gtk::Widget::set_default_direction(isRTL_ ? Gtk::TEXT_DIR_RTL : Gtk::TEXT_DIR_LTR);
  SetTranslationCatalog(language.catalog);
  SetToolkitLanguage(code);
  loader_.TranslateAll();
  wordDiscovery_.UpdateAffixList();
  wordDiscovery_.SizeCountColumn();
  teachingOrder_.UpdateReadability();
  teachingOrder_.SizeColumns();
  ShowSummaryStatusBar();
  settings_.Set("lang", code);
}

void TavlenWindow::RefillLessonLists() {
  if (currentPage_ != Page::kWordDiscovery) {
    teachingOrder_.Refill();
  } else {
    teachingOrder_.RefillWhenShown();
  }
}

void TavlenWindow::SwitchPage(Page page) {
  if (page == currentPage_) return;
  const bool fromWordDiscovery = currentPage_ == Page::kWordDiscovery;
  const bool toWordDiscovery = page == Page::kWordDiscovery;
  // The lesson lists left empty by Open are filled now, unless the teaching
  // order is calculated again below, which fills them anyway.
  if (!toWordDiscovery && !(fromWordDiscovery && analysis_.teachingOrderChanged)) {
    teachingOrder_.FillIfDue();
  }
  // Entering the Lesson Texts page marks its text again, before a new
  // teaching order (if one is due) selects the first lesson.
  if (page == Page::kLessonTexts) lessonTexts_.MarkUntaught();
  if (fromWordDiscovery && !toWordDiscovery) {
    if (teachingOrder_.BringUpToDate(wordDiscovery_.AffixesExcluded(),
                                     wordDiscovery_.CountEachWord())) {
      SetTeachingOrderSaveable(true);
    }
  } else if (!fromWordDiscovery && toWordDiscovery) {
    SimpleMessage(Translate("Warning"), "dialog-warning",
                  Translate("If you make changes on this Word Discovery page, you may lose\n"
                            "some changes in your Teaching Order, specifically your sight word\n"
                            "lessons and the current teaching order."));
  }
  currentPage_ = page;
}

void TavlenWindow::ShowProject() {
  wordDiscovery_.UpdateFileList();
  wordDiscovery_.UpdateWordList();
  wordDiscovery_.UpdateAffixList();
  teachingOrder_.Refill();
  wordDiscovery_.ShowSummaryStatusBar();
  SetTeachingOrderSaveable(analysis_.HasTeachingOrder());
}

DisplayOptions TavlenWindow::displayOptions() const {
  return {renderer_.fontName, wordDiscovery_.AffixesExcluded(), wordDiscovery_.CountEachWord()};
}

void TavlenWindow::ShowNewProject() {
  wordDiscovery_.UpdateAffixList();
  SetTeachingOrderSaveable(false);
  wordDiscovery_.Clear();
  lessonTexts_.ClearEditor();
  teachingOrder_.Refill();
  ShowSummaryStatusBar();
}

void TavlenWindow::ShowOpenedProject(const DisplayOptions& options) {
  // The display options go to the window without running the option
  // handlers: the record stays as the file has it, but for the affix and
  // markup forms of its words, worked out again for its font as tavlen-cli
  // does (teachingOrderChanged stays as stored). The word list is filled
  // once, here; the other lists are filled while it is prepared.
  renderer_.SetFont(options.fontName);
  ApplyNewFont([&] {
    wordDiscovery_.SetCalculationOptions(options.affixesExcluded, options.countEachWord);
    wordDiscovery_.SetSeparateDiacritics(analysis_.separateCombDiacritics);
    wordDiscovery_.UpdateFileList();
    RefillLessonLists();
  });
  wordDiscovery_.UpdateAffixList();
  ShowSummaryStatusBar();
  SetTeachingOrderSaveable(analysis_.HasTeachingOrder());
  lessonTexts_.ClearEditor();
  ShowPage(Page::kWordDiscovery);
}

bool TavlenWindow::ConfirmQuit() {
  return projectCommands_.SettleUnsavedChanges(Translate("Confirm quit"),
                                               Translate("There is unsaved data. Quit anyway?"));
}

void TavlenWindow::UpdateTitle() {
  const std::string title =
      ProjectWindowTitle(projectCommands_.location().projectName, analysis_.dataChanged);
  if (window_->get_title() != title) window_->set_title(title);
}

void TavlenWindow::ShowHelpPage() {
  tavlen::ShowHelpPage(programFolder_, settings_.Get("lang").value_or("en_US"));
}

}  // namespace tavlen
