// SPDX-License-Identifier: GPL-3.0-or-later
// The main window, the program's composition root: it owns the current
// analysis record, the vernacular font, the settings, the three notebook
// pages, the lesson lists they share, and the project and primer-plan
// commands, and hands each what it needs. It is not a widget itself: its
// widgets come from the loader and stay private to it and its pages. The
// commands see it as a ProjectView.
#ifndef TAVLEN_UI_TAVLEN_WINDOW_H_
#define TAVLEN_UI_TAVLEN_WINDOW_H_

#include <gtkmm.h>

#include <functional>
#include <string>
#include <vector>

#include "analysis/word_analysis.h"
#include "ui/languages.h"
#include "ui/lesson_lists.h"
#include "ui/lesson_texts_page.h"
#include "ui/pane_positions.h"
#include "ui/primer_export_commands.h"
#include "ui/primer_plan_commands.h"
#include "ui/project_commands.h"
#include "ui/project_view.h"
#include "ui/settings.h"
#include "ui/teaching_order_page.h"
#include "ui/vernacular_renderer.h"
#include "ui/word_discovery_page.h"

namespace tavlen {

class GtkBuilder;

// The pages of the notebook, in their order.
enum class Page { kWordDiscovery, kTeachingOrder, kLessonTexts };

class TavlenWindow : public ProjectView {
 public:
  // Builds the window and its pages from the loader, with an empty record
  // and the default vernacular font, and shows it. `languages` is the
  // interface-language table (it may grow later); `programFolder` holds the
  // help pages; `defaultFolder` is where file dialogs first open. Throws
  // std::runtime_error naming the id when the UI definition lacks an object.
  // REQUIRES: GTK has a default screen; the references outlive the window.
  TavlenWindow(GtkBuilder& loader, const std::vector<LanguageRow>& languages,
               std::string programFolder, std::string defaultFolder);
  TavlenWindow(const TavlenWindow&) = delete;
  TavlenWindow& operator=(const TavlenWindow&) = delete;

  WordAnalysis& analysis() override { return analysis_; }
  VernacularRenderer& renderer() override { return renderer_; }
  Settings& settings() { return settings_; }
  WordDiscoveryPage& wordDiscovery() { return wordDiscovery_; }
  TeachingOrderPage& teachingOrder() { return teachingOrder_; }
  LessonTextsPage& lessonTexts() { return lessonTexts_; }
  ProjectCommands& projectCommands() { return projectCommands_; }
  PrimerPlanCommands& primerPlan() { return primerPlan_; }
  PrimerExportCommands& primerExports() { return primerExports_; }
  Gtk::Window& window() override { return *window_; }
  Gtk::Statusbar& statusbar() override { return wordDiscovery_.statusbar(); }
  // True while the interface runs right to left.
  bool isRTL() const override { return isRTL_; }

  // Applies the section "Option" of the settings read at start-up to the
  // option buttons (without running their handlers) and to the empty
  // record; an option that differs from its initial state is written back
  // as "0" or "1". The panes' dividers go where the user left them.
  void ApplyStoredOptions();

  // Brings every vernacular display up to date with the renderer's font:
  // the affix label, the affix and markup forms of the words
  // (WordAnalysis::ReapplyAffixes), the word list and the cells of the three
  // lists; teachingOrderChanged and dataChanged stay as they are. True when
  // some affix form changed. `meanwhile` runs while the word list is
  // prepared on another thread; it must leave the record's words as they are.
  bool ApplyNewFont(const std::function<void()>& meanwhile = {});
  // The lesson lists of the Teaching Order and Lesson Texts pages from the
  // record: now when one of those pages is shown, otherwise emptied now and
  // filled when one of them is next shown.
  void RefillLessonLists();
  // The font chooser; on OK the new font is applied.
  void SelectFont();
  // Applies interface language `row` of the table (whose code is `code`):
  // UI font, text direction, catalog, the translated texts, the affix label
  // and the status bar; stores the code as setting "lang".
  void SwitchLanguage(const std::string& code, int row);
  // The notebook went to `page`: entering the Lesson Texts page marks its
  // text again; leaving the Word Discovery page brings the teaching order up
  // to date; coming back to it warns that the next calculation may drop
  // sight-word lessons and the chosen order.
  void SwitchPage(Page page);
  // Asks about unsaved data before quitting (Save, Don't Save, Cancel);
  // true when the program may end.
  bool ConfirmQuit();
  // The help page of the language stored in the settings.
  void ShowHelpPage();

  // Shows the record as it is in every list of the three pages and in the
  // status bar (after an operation was abandoned part-way).
  void ShowProject();
  void ShowSummaryStatusBar() { wordDiscovery_.ShowSummaryStatusBar(); }
  std::string StatusBarText() const { return wordDiscovery_.StatusBarText(); }

  // ProjectView: what the project commands see and change.
  DisplayOptions displayOptions() const override;
  bool SeparateDiacritics() const override { return wordDiscovery_.SeparateDiacritics(); }
  std::string EditorText() const override { return lessonTexts_.EditorText(); }
  void ShowNewProject() override;
  void ShowOpenedProject(const DisplayOptions& options) override;
  // The title names the project's file and marks unsaved changes with "*";
  // it is brought up to date after every action.
  void UpdateTitle() override;

  void SetTeachingOrderSaveable(bool saveable) {
    saveTeachingOrderMenuItem_->set_sensitive(saveable);
  }
  void ShowPage(Page page) { mainNB_->set_current_page(static_cast<int>(page)); }

 private:
  void AddShortcuts(const GtkBuilder& loader);

  WordAnalysis analysis_;
  VernacularRenderer renderer_;
  Settings settings_;
  GtkBuilder& loader_;
  const std::vector<LanguageRow>& languages_;
  const std::string programFolder_;
  Gtk::Window* window_;
  Gtk::Notebook* mainNB_;
  Gtk::MenuItem* saveTeachingOrderMenuItem_;
  LessonLists lessonLists_;
  LessonTextsPage lessonTexts_;
  WordDiscoveryPage wordDiscovery_;
  TeachingOrderPage teachingOrder_;
  ProjectCommands projectCommands_;
  PrimerPlanCommands primerPlan_;
  PrimerExportCommands primerExports_;
  // The dividers of the Word Discovery and Teaching Order pages.
  PanePositions panePositions_;
  bool isRTL_ = false;
  // The notebook page that was current last.
  Page currentPage_ = Page::kWordDiscovery;
};

// The platform's default UI font.
std::string DefaultUiFontName();

}  // namespace tavlen

#endif  // TAVLEN_UI_TAVLEN_WINDOW_H_
