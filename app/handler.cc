/*
 * Implements the signal handlers. Most forward to the main window object or to free commands of
 * the analysis and project modules, reaching them through the process-wide pointers, which must be
 * set before any handler runs. Option toggles mark the analysis and its teaching order as changed
 * and store the choice in the option section of the configuration at once. Quitting and switching
 * the interface language combine several steps in a set order.
 */
#include "app/handler.h"

#include <filesystem>

#include "analysis/affixes_dialog.h"
#include "analysis/teaching_order_gtk.h"
#include "analysis/word_breaks_dialog.h"
#include "app/app_globals.h"
#include "app/gtk_builder.h"
#include "app/message_boxes.h"
#include "app/startup.h"
#include "app/tavlen_window.h"
#include "app/vernacular_renderer.h"
#include "project/project_commands_gtk.h"

namespace tavlen {

namespace {

constexpr char kFeedbackAddress[] = "https://www.keldra.org/tavlen/feedback/";
constexpr char kAssistantAddress[] = "https://www.keldra.org/tavlen/help/agent/";

// An option is stored as "1" or "0", and SaveConfig is called right away, so each toggle is kept
// apart from any project save.
void StoreSetting(const char* key, bool on) {
  myGlobalConfig.Set(kOptionSection, key, on ? "1" : "0");
  SaveConfig();
}

}  // namespace

void OpenInBrowser(const std::string& uri) {
  GError* error = nullptr;
  // No parent window is passed. On failure only a debug line is logged, with the error message or,
  // when no GError came back, the address itself; then the error is freed.
  if (!gtk_show_uri_on_window(nullptr, uri.c_str(), GDK_CURRENT_TIME, &error)) {
    LogDebug(std::string("browser: ") + (error ? error->message : uri));
    g_clear_error(&error);
  }
}

// ---- Quitting ----

bool Handler::on_mainWindow_delete_event() {
  quit_confirmation_dialog();
  // Returning true stops the default close handling, so closing the window goes through the same
  // confirmation as the Quit item, and the program ends only through EndMainLoop.
  return true;  // the window is never destroyed by the close request
}

void Handler::on_quitMenuItem_activate() { quit_confirmation_dialog(); }

void Handler::quit_confirmation_dialog() {
  // The question is asked only when the analysis has unsaved changes; a No answer returns without
  // ending the main loop.
  if (myGlobalWindow->analysis.dataChanged &&
      !SimpleYNQuestion(Translate("Confirm quit"), "dialog-warning",
                        Translate("There is unsaved data. Quit anyway?"))) {
    return;
  }
  EndMainLoop();
}

// ---- File menu ----

void Handler::on_newProjectMenuItem_activate() { myGlobalWindow->NewProject(); }
void Handler::on_openProjectMenuItem_activate() { myGlobalWindow->OpenProject(); }
void Handler::on_saveProjectMenuItem_activate() { myGlobalWindow->SaveProject(); }
void Handler::on_saveProjectAsMenuItem_activate() { myGlobalWindow->SaveProjectAs(); }
// Exports go through free commands that take the whole window.
void Handler::on_saveTeachingOrderMenuItem_activate() { SaveTeachingOrderCommand(*myGlobalWindow); }
void Handler::on_saveWordListMenuItem_activate() { SaveWordListCommand(*myGlobalWindow); }

// ---- Configure and Help menus ----

void Handler::on_selectFontMenuItem_activate() {
  // The new font is applied only when SelectFont reports that one was chosen.
  if (myGlobalRenderer->SelectFont(myGlobalWindow->window)) myGlobalWindow->ApplyNewFont();
}

void Handler::on_interfaceMenuItem_activate(Gtk::MenuItem*, const std::string& code, int row) {
  // A row outside the language table is ignored.
  if (row < 0 || row >= static_cast<int>(translation_languages.size())) return;
  const LanguageRow& language = translation_languages[row];
  // An empty font in the language row falls back to the platform's default UI font name.
  Gtk::Settings::get_default()->property_gtk_font_name() =
      language.font.empty() ? DefaultUiFontName() : language.font;
  const bool rtl = language.direction == "RTL";
  Gtk::Widget::set_default_direction(rtl ? Gtk::TEXT_DIR_RTL : Gtk::TEXT_DIR_LTR);
  myGlobalWindow->isRTL = rtl;
  // The catalog must be installed before TranslateAll, the affix list and the status bar are
  // redone, because all of them take their texts from Translate.
  SetTranslationCatalog(language.catalog);
  myGlobalBuilder->TranslateAll();
  myGlobalWindow->UpdateAffixList();
  myGlobalWindow->ShowSummaryStatusBar();
  // The code is stored as "lang", which the Help item reads to choose its page.
  myGlobalConfig.Set(kOptionSection, "lang", code);
  SaveConfig();
}

void Handler::on_helpMenuItem_activate() {
  // With "lang" set to fr_FR, for example, the page is Help/TavlenHelp-fr_FR.htm under the program
  // path. Without a stored language, en_US is used.
  const std::string code = myGlobalConfig.Get(kOptionSection, "lang").value_or("en_US");
  const std::filesystem::path page =
      std::filesystem::path(myGlobalProgramPath) / "Help" / ("TavlenHelp-" + code + ".htm");
  std::error_code ec;
  // A missing page is reported to the user. The error_code overload keeps is_regular_file from
  // throwing.
  if (!std::filesystem::is_regular_file(page, ec)) {
    SimpleMessage(Translate("Warning"), "dialog-warning",
                  Translate("The help file was not found."));
    return;
  }
  // A proper file address, also for paths that start with "/".
  gchar* uri = g_filename_to_uri(std::filesystem::absolute(page, ec).c_str(), nullptr, nullptr);
  // g_filename_to_uri returns null on failure, and then nothing is opened; the string it returns
  // must be freed with g_free.
  if (uri) {
    OpenInBrowser(uri);
    g_free(uri);
  }
}

void Handler::on_feedbackMenuItem_activate() { OpenInBrowser(kFeedbackAddress); }

void Handler::on_AIAssistantMenuItem_activate() { OpenInBrowser(kAssistantAddress); }

void Handler::on_aboutMenuItem_activate() {
  const std::string text =
      std::string("Tavlen version ") + progVersion + "\n" +
      Translate("Made by the Keldra literacy team.") + "\n\n" + "© " + progYear + " Keldra" +
      "\n\n" +
      Translate(
          "This is a tool that helps in preparing a primer.\nThe program loads language "
          "texts, counts words\nand letters, and suggests a teaching order for\n"
          "introducing the letters in a primer.");
  SimpleMessage(Translate("About"), "dialog-information", text);
}

// ---- Word Discovery page ----

void Handler::on_addTextsButton_clicked() { myGlobalWindow->AddTexts(); }

void Handler::on_chooseLexiconButton_clicked() {
  SimpleMessage(Translate("Information"), "dialog-information", Translate("Feature coming soon!"));
}

void Handler::on_showFullPathCheckButton_toggled() {
  myGlobalWindow->UpdateFileList(myGlobalWindow->showFullPathCheckButton->get_active());
}

void Handler::on_affixesRadioButton_toggled(Gtk::ToggleButton*) {
  // Reads the named button whichever button of the group fired.
  myGlobalWindow->analysis.dataChanged = true;
  // A change of the affix choice marks both the project data and the teaching order as out of
  // date.
  myGlobalWindow->analysis.teachingOrderChanged = true;
  StoreSetting("excludeaffixes", myGlobalWindow->affixesExcluded->get_active());
}

void Handler::on_editAffixesButton_clicked() {
  TavlenWindow& w = *myGlobalWindow;
  GtkUiPort ui;
  // The lists are rebuilt only when EditAffixes returns true.
  if (EditAffixes(w.analysis, *w.theAffixesDialog, ui)) {
    w.UpdateAffixList();
    w.UpdateWordList();
  }
}

void Handler::on_countWordRadioButton_toggled(Gtk::ToggleButton*) {
  myGlobalWindow->analysis.dataChanged = true;
  myGlobalWindow->analysis.teachingOrderChanged = true;
  // The stored value is always read from countEachWord, whichever button of the radio group fired.
  StoreSetting("countallwords", myGlobalWindow->countEachWord->get_active());
}

void Handler::on_wordBreakingCharsButton_clicked() {
  TavlenWindow& w = *myGlobalWindow;
  GtkUiPort ui;
  if (EditWordBreaks(w.analysis, *w.theWordBreaksDialog, ui)) {
    w.UpdateWordList();
    // The status bar is refreshed too, since its summary counts words.
    w.ShowSummaryStatusBar();
  }
}
void Handler::on_digraphsButton_clicked() { DigraphsButtonClicked(*myGlobalWindow); }

void Handler::on_separateDiacriticsCheckButton_toggled() {
  TavlenWindow& w = *myGlobalWindow;
  const bool separate = w.separateDiacriticsCheckButton->get_active();
  // The flag is set on the analysis before ReprocessTextsForChars, so the texts are reprocessed
  // under the new setting.
  w.analysis.separateCombDiacritics = separate;
  StoreSetting("separatecombdia", separate);
  w.analysis.dataChanged = true;
  w.analysis.teachingOrderChanged = true;
  w.analysis.ReprocessTextsForChars();
}

void Handler::on_filterTextEntry_changed() {
  // refilter runs the filter over the word list again; the status bar follows because its summary
  // includes the filtered count.
  myGlobalWindow->wordListTreeModelFilter->refilter();
  myGlobalWindow->ShowSummaryStatusBar();
}

void Handler::on_wordListTreeView_row_activated(const Gtk::TreeModel::Path&, Gtk::TreeViewColumn*) {
  /* The word edit dialog for the activated word. */
}

// ---- Teaching Order page ----

void Handler::on_addSightWordsButton_clicked() { AddSightWordsButtonClicked(*myGlobalWindow); }
void Handler::on_removeSightWordsButton_clicked() {
  RemoveSightWordsButtonClicked(*myGlobalWindow);
}
void Handler::on_teachingOrderTreeView_row_activated(const Gtk::TreeModel::Path& path,
                                                     Gtk::TreeViewColumn*) {
  TeachingOrderRowActivated(*myGlobalWindow, path);
}
void Handler::on_teachingOrderTreeView_drag_begin(const Glib::RefPtr<Gdk::DragContext>&) {
  TeachingOrderDragBegin(*myGlobalWindow);
}
void Handler::on_teachingOrderTreeView_drag_end(const Glib::RefPtr<Gdk::DragContext>&) {
  TeachingOrderDragEnd(*myGlobalWindow);
}
void Handler::on_teachingOrderTreeView_change() { TeachingOrderSelectionChanged(*myGlobalWindow); }

// ---- Lesson Texts page ----

void Handler::on_lessonTextsTreeView_change() { /* Store the lesson text and load the selected one.
                                                 */
}
void Handler::on_lessonTextsTextBuffer_changed() { /* Mark untaught letters and new words. */
}
void Handler::on_lessonTextsFilterTextEntry_changed() { /* Mark the filter matches. */
}

// ---- Notebook ----

void Handler::on_notebook_switch_page(Gtk::Widget*, guint index) {
  // Selecting the page that is already current does nothing. Otherwise the Teaching Order module
  // handles the switch.
  if (static_cast<int>(index) == myGlobalNotebookPage) return;
  /* Lesson Texts: the lesson text is marked again when index is 2. */
  TeachingOrderPageSwitch(*myGlobalWindow, static_cast<int>(index));
}

}  // namespace tavlen
