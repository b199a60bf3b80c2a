// SPDX-License-Identifier: GPL-3.0-or-later
// The project commands in the running program: the real file choosers and
// message boxes are answered as a user would.
#include <gtest/gtest.h>
#include <gtkmm.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "project/mount_test_support.h"
#include "project/project_file.h"
#include "tests/gui_test_support.h"
#include "ui/gtk_builder.h"
#include "ui/main_loop.h"
#include "ui/tavlen_window.h"
#include "ui/vernacular_renderer.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;
using testing::ChooseName;
using testing::Chooser;
using testing::DialogAnswerer;
using testing::DialogScript;
using testing::PumpEvents;
using testing::PumpUntil;
using testing::ReadFile;
using testing::TempDir;
using testing::TestApp;
using testing::TestAppOptions;

// The answers of the question about unsaved changes.
constexpr int kSave = 1;
constexpr int kDontSave = 2;

DialogAnswerer::Fill ChooseFile(const std::string& path) {
  return [=](Gtk::Dialog& dialog) {
    Gtk::FileChooser& chooser = Chooser(dialog);
    chooser.set_filename(path);
    PumpUntil([&] { return chooser.get_filename() == path; });
  };
}

// A project with texts, words and a teaching order holding a sight-word
// lesson, and its file saved with the given display options.
WordAnalysis SavedProject(const std::string& path, const DisplayOptions& options) {
  WordAnalysis r;
  r.fileNames = {"/texts/t.txt"};
  r.fileLines = {{"ba ab ca", "ab ba"}};
  for (const char* c : {"b", "a", "c"}) {
    r.chars.set(c, 1);
    r.wordFormChars.push_back(c);
  }
  r.FindWords(r.fileLines[0], options.fontName);
  r.CalculateTeachingOrder(true, true);
  r.InsertSightWordsInTeachingOrder(0, {"the", "a"});
  r.teachingOrderChanged = false;
  r.lessonTexts.set(std::string("a"), "ab ba");
  std::string bytes, error;
  EXPECT_TRUE(EncodeProjectFile(r, options, &bytes, &error)) << error;
  std::ofstream(path, std::ios::binary) << bytes;
  return r;
}

class ProjectCommandsTest : public ::testing::Test {
 protected:
  TavlenWindow& w() { return app.window(); }
  testing::MainWindowWidgets& ui() { return app.widgets(); }
  const ProjectLocation& location() { return app.window().projectCommands().location(); }
  TestApp app;
  TempDir dir;
};

TEST_F(ProjectCommandsTest, SaveAsInsistsOnTheExtension) {
  ASSERT_TRUE(app.ready());
  const std::string folder = dir.path().string();
  struct Case {
    const char* typed;
    const char* offered;
  };
  for (const Case& c :
       {Case{"notes", "notes.tvdata"}, Case{"notes.TVDATA", "notes.TVDATA.tvdata"}}) {
    SCOPED_TRACE(c.typed);
    std::string firstSuggestion, offered;
    DialogScript script(
        {{Gtk::RESPONSE_OK, ChooseName(folder, c.typed, &firstSuggestion)},
         {Gtk::RESPONSE_OK},
         {Gtk::RESPONSE_OK, [&](Gtk::Dialog& d) { offered = Chooser(d).get_current_name(); }}});
    app.Activate("saveProjectAsMenuItem");
    ASSERT_EQ(script.answered(), 3u);
    EXPECT_EQ(script.titles()[0], "Save project as...");
    EXPECT_EQ(firstSuggestion, "project.tvdata");
    EXPECT_EQ(script.titles()[1], "Error");
    EXPECT_NE(
        script.texts()[1].find("You must use a file name extension of .tvdata for your project."),
        std::string::npos);
    EXPECT_EQ(offered, c.offered);
    const fs::path saved = dir.path() / c.offered;
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(ReadFile(saved).substr(0, 5), std::string("\x80\x04\x4B\x02\x2E", 5));
    EXPECT_EQ(ui().window->get_title(), std::string(c.offered) + " \u2014 Tavlen");
    EXPECT_EQ(location().projectFolder, folder);
    EXPECT_EQ(location().defaultFolder, folder);
    EXPECT_TRUE(ui().saveProjectMenuItem->get_sensitive());
    EXPECT_FALSE(w().analysis().dataChanged);
  }

  // The bare name ".tvdata" is taken, Save then refuses it, and the project
  // keeps the name it had.
  DialogScript bare({{Gtk::RESPONSE_OK, ChooseName(folder, ".tvdata")}, {Gtk::RESPONSE_OK}});
  app.Activate("saveProjectAsMenuItem");
  ASSERT_EQ(bare.answered(), 2u);
  EXPECT_EQ(bare.titles()[1], "Error");
  EXPECT_NE(bare.texts()[1].find("Invalid file name."), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / ".tvdata"));
  EXPECT_EQ(ui().window->get_title(), "notes.TVDATA.tvdata \u2014 Tavlen");
  EXPECT_EQ(location().projectName, "notes.TVDATA.tvdata");
}

// A Save As that cannot write leaves the project as it was: its title, the
// file Save writes and the Save item's state, for a project that had a file
// and for a new one.
TEST_F(ProjectCommandsTest, FailedSaveAsKeepsTheTitleAndTheName) {
  ASSERT_TRUE(app.ready());
  const fs::path readOnly = dir.path() / "ro";
  testing::MountedFolder mount(readOnly, "size=1m");
  if (!mount.mounted() || !mount.RemountReadOnly()) {
    GTEST_SKIP() << "cannot mount a read-only tmpfs here (needs root)";
  }
  auto failSaveAs = [&] {
    DialogScript script(
        {{Gtk::RESPONSE_OK, ChooseName(readOnly.string(), "new.tvdata")}, {Gtk::RESPONSE_OK}});
    app.Activate("saveProjectAsMenuItem");
    ASSERT_EQ(script.answered(), 2u);
    EXPECT_EQ(script.titles()[1], "Error");
    EXPECT_NE(script.texts()[1].find("Error writing project: "), std::string::npos);
    EXPECT_TRUE(w().analysis().dataChanged);
  };

  // A new project stays unnamed, its changes unsaved.
  w().analysis().dataChanged = true;
  failSaveAs();
  EXPECT_EQ(ui().window->get_title(), "*Tavlen");
  EXPECT_EQ(location().projectName, "");

  // A project with a file keeps it: Save (Ctrl+S) writes there again.
  const std::string path = (dir.path() / "p.tvdata").string();
  SavedProject(path, {"Sans 12", true, true});
  w().projectCommands().LoadProject(path);
  w().analysis().lessonTexts.set(std::string("b"), "after the failure");
  w().analysis().dataChanged = true;
  failSaveAs();
  EXPECT_EQ(ui().window->get_title(), "*p.tvdata \u2014 Tavlen");
  EXPECT_EQ(location().projectName, "p.tvdata");
  EXPECT_EQ(location().projectFolder, dir.path().string());
  EXPECT_EQ(location().defaultFolder, dir.path().string());
  EXPECT_TRUE(ui().saveProjectMenuItem->get_sensitive());
  EXPECT_TRUE(
      gtk_accel_groups_activate(G_OBJECT(ui().window->gobj()), GDK_KEY_s, GDK_CONTROL_MASK));
  EXPECT_FALSE(w().analysis().dataChanged);
  EXPECT_EQ(ui().window->get_title(), "p.tvdata \u2014 Tavlen");
  auto saved = DecodeProjectFile(ReadFile(path));
  ASSERT_TRUE(std::holds_alternative<LoadedProject>(saved));
  EXPECT_EQ(std::get<LoadedProject>(saved).record.lessonTexts.at(std::string("b")),
            "after the failure");
}

TEST_F(ProjectCommandsTest, SaveWritesTheSameFileAndKeepsTheSelectedLesson) {
  ASSERT_TRUE(app.ready());
  const std::string path = (dir.path() / "p.tvdata").string();
  SavedProject(path, {"Sans 12", true, true});
  app.window().projectCommands().LoadProject(path);
  w().analysis().selectedGrapheme = std::string("a");
  ui().lessonTextsTextBuffer->set_text("ab ab");
  w().analysis().dataChanged = true;
  app.Activate("saveProjectMenuItem");  // no chooser: the project has a name
  EXPECT_FALSE(w().analysis().dataChanged);
  EXPECT_EQ(w().analysis().selectedGrapheme, LessonKey(std::string("a")));
  auto decoded = DecodeProjectFile(ReadFile(path));
  ASSERT_TRUE(std::holds_alternative<LoadedProject>(decoded));
  const LoadedProject& saved = std::get<LoadedProject>(decoded);
  EXPECT_EQ(saved.record.lessonTexts.at(std::string("a")), "ab ab");
  EXPECT_FALSE(saved.record.selectedGrapheme.has_value());
  EXPECT_EQ(saved.options.fontName, app.renderer().fontName);
}

// Loading with display options that differ from the buttons: the buttons and
// settings follow the file, the record stays as saved, and the stored
// teaching order is shown without a new calculation.
TEST_F(ProjectCommandsTest, LoadAppliesOptionsButKeepsTheRecord) {
  ASSERT_TRUE(app.ready());
  ASSERT_TRUE(ui().affixesExcluded->get_active());
  ASSERT_TRUE(ui().countEachWord->get_active());
  ASSERT_FALSE(ui().separateDiacriticsCheckButton->get_active());
  const std::string path = (dir.path() / "opts.tvdata").string();
  WordAnalysis saved = SavedProject(path, {"Sans 13", false, false});
  {
    // The same project with diacritics separated and a character list of
    // its own, which the check button's handler must not rebuild.
    WordAnalysis r = saved;
    r.separateCombDiacritics = true;
    r.wordBreakChars.push_back("c");
    r.wordFormChars = {"b", "a"};
    std::string bytes, error;
    ASSERT_TRUE(EncodeProjectFile(r, {"Sans 13", false, false}, &bytes, &error));
    std::ofstream(path, std::ios::binary) << bytes;
    saved = r;
  }

  DialogScript script({{Gtk::RESPONSE_OK, ChooseFile(path)}});
  app.Activate("openProjectMenuItem");
  ASSERT_EQ(script.answered(), 1u);
  EXPECT_EQ(script.titles()[0], "Choose project to open...");

  EXPECT_TRUE(ui().affixesSeparateWords->get_active());
  EXPECT_TRUE(ui().countWordOnlyOnce->get_active());
  EXPECT_TRUE(ui().separateDiacriticsCheckButton->get_active());
  const std::string settings = app.SettingsText();
  EXPECT_NE(settings.find("excludeaffixes = 0"), std::string::npos) << settings;
  EXPECT_NE(settings.find("countallwords = 0"), std::string::npos) << settings;
  EXPECT_NE(settings.find("separatecombdia = 1"), std::string::npos) << settings;
  EXPECT_EQ(app.renderer().fontName, "Sans 13");

  const WordAnalysis& r = w().analysis();
  EXPECT_FALSE(r.dataChanged);
  EXPECT_FALSE(r.teachingOrderChanged);
  EXPECT_EQ(r.wordBreakChars, saved.wordBreakChars);
  EXPECT_EQ(r.wordFormChars, saved.wordFormChars);
  EXPECT_EQ(r.teaching, saved.teaching);
  EXPECT_TRUE(ui().saveProjectMenuItem->get_sensitive());
  EXPECT_TRUE(ui().saveTeachingOrderMenuItem->get_sensitive());
  EXPECT_EQ(ui().window->get_title(), "opts.tvdata \u2014 Tavlen");
  EXPECT_EQ(location().projectName, "opts.tvdata");
  EXPECT_EQ(location().projectFolder, dir.path().string());
  EXPECT_EQ(ui().mainNB->get_current_page(), 0);
  EXPECT_EQ(ui().fileListStore->children().size(), 1u);
  // The lesson lists are filled when a page shows them; until then they
  // hold nothing of the project shown before.
  EXPECT_TRUE(w().teachingOrder().Rows().empty());

  // Going to the Teaching Order page shows the stored order, sight-word
  // lesson first, without calculating it again.
  ui().mainNB->set_current_page(1);
  PumpEvents();
  EXPECT_EQ(w().analysis().teaching->teachingOrder, saved.teaching->teachingOrder);
  EXPECT_EQ(w().teachingOrder().Rows(), saved.TeachingOrderListRows());
}

// A font chosen after opening a project redraws the words and keeps the
// lessons: going to the Teaching Order page shows the saved order with its
// sight-word lesson, without calculating it again.
TEST_F(ProjectCommandsTest, AFontChosenAfterOpeningKeepsTheSavedLessons) {
  ASSERT_TRUE(app.ready());
  const std::string path = (dir.path() / "font.tvdata").string();
  const WordAnalysis saved = SavedProject(path, {"Sans 12", true, true});
  w().projectCommands().LoadProject(path);
  std::string chosen;
  DialogAnswerer chooser(Gtk::RESPONSE_OK, [&chosen](Gtk::Dialog& dialog) {
    auto& fonts = dynamic_cast<Gtk::FontChooserDialog&>(dialog);
    fonts.set_font("DejaVu Serif 15");
    chosen = fonts.get_font();
  });
  app.Activate("selectFontMenuItem");
  ASSERT_TRUE(chooser.answered());
  ASSERT_FALSE(chosen.empty());
  EXPECT_EQ(app.renderer().fontName, chosen);
  EXPECT_FALSE(w().analysis().teachingOrderChanged);
  EXPECT_FALSE(w().analysis().dataChanged);

  ui().mainNB->set_current_page(1);
  PumpEvents();
  EXPECT_EQ(w().analysis().teaching->teachingOrder, saved.teaching->teachingOrder);
  EXPECT_EQ(w().analysis().teaching->sightWords, saved.teaching->sightWords);
  EXPECT_EQ(w().teachingOrder().Rows(), saved.TeachingOrderListRows());
}

// A project opened while the Teaching Order page is shown has its lessons
// listed at once; one opened from the Word Discovery page leaves the lists
// empty until a page that shows them is opened.
TEST_F(ProjectCommandsTest, LessonListsAreFilledWhenAPageShowsThem) {
  ASSERT_TRUE(app.ready());
  const std::string first = (dir.path() / "first.tvdata").string();
  const WordAnalysis firstSaved = SavedProject(first, {"Sans 12", true, true});
  WordAnalysis second;
  second.fileNames = {"/texts/u.txt"};
  second.fileLines = {{"xy yx yy"}};
  for (const char* c : {"x", "y"}) {
    second.chars.set(c, 1);
    second.wordFormChars.push_back(c);
  }
  second.FindWords(second.fileLines[0], "Sans 12");
  second.CalculateTeachingOrder(true, true);
  second.teachingOrderChanged = false;
  std::string bytes, error;
  ASSERT_TRUE(EncodeProjectFile(second, {"Sans 12", true, true}, &bytes, &error)) << error;
  const std::string secondPath = dir.Write("second.tvdata", bytes);
  ASSERT_NE(firstSaved.TeachingOrderListRows(), second.TeachingOrderListRows());

  ui().mainNB->set_current_page(1);
  PumpEvents();
  {
    // Open goes back to the Word Discovery page, which warns first.
    DialogScript script({{Gtk::RESPONSE_OK}});
    w().projectCommands().LoadProject(first);
    EXPECT_EQ(script.answered(), 1u);
  }
  EXPECT_EQ(w().teachingOrder().Rows(), firstSaved.TeachingOrderListRows());

  w().projectCommands().LoadProject(secondPath);
  EXPECT_TRUE(w().teachingOrder().Rows().empty());
  EXPECT_TRUE(ui().lessonTextsTreeView->get_model()->children().empty());
  ui().mainNB->set_current_page(2);
  PumpEvents();
  EXPECT_EQ(w().teachingOrder().Rows(), second.TeachingOrderListRows());
  EXPECT_EQ(ui().lessonTextsTreeView->get_model()->children().size(),
            second.TeachingOrderListRows().size());
}

TEST_F(ProjectCommandsTest, FailedLoadLeavesEverythingAsItWas) {
  ASSERT_TRUE(app.ready());
  const std::string good = (dir.path() / "good.tvdata").string();
  SavedProject(good, {"Sans 12", true, true});
  w().projectCommands().LoadProject(good);
  const size_t words = w().analysis().words.size();
  const std::string title = ui().window->get_title();

  TempDir other;
  std::string bad = ReadFile(good);
  bad[3] = 3;
  const std::string version3 = other.Write("v3.tvdata", bad);
  const std::string truncated = other.Write("cut.tvdata", ReadFile(good).substr(0, 300));
  for (const std::string& path : {version3, truncated}) {
    DialogScript script({{Gtk::RESPONSE_OK}});
    w().projectCommands().LoadProject(path);
    ASSERT_EQ(script.answered(), 1u);
    EXPECT_EQ(script.titles()[0], "Error");
    EXPECT_NE(script.texts()[0].find("The project could not be opened:\n" + path +
                                     "\n\nThis file is not a Tavlen project, or it is damaged."),
              std::string::npos)
        << script.texts()[0];
    EXPECT_EQ(w().analysis().words.size(), words);
    EXPECT_EQ(ui().window->get_title(), title);
    EXPECT_EQ(location().projectFolder, dir.path().string());
    EXPECT_EQ(location().projectName, "good.tvdata");
  }
}

// A save that fails keeps the project marked changed and the old file whole.
TEST_F(ProjectCommandsTest, FailedSaveKeepsTheOldFile) {
  ASSERT_TRUE(app.ready());
  const fs::path folder = dir.path() / "ro";
  testing::MountedFolder mount(folder, "size=1m");
  if (!mount.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  const std::string path = (folder / "p.tvdata").string();
  SavedProject(path, {"Sans 12", true, true});
  const std::string old = ReadFile(path);
  w().projectCommands().LoadProject(path);
  ASSERT_TRUE(mount.RemountReadOnly());
  w().analysis().lessonTexts.set(std::string("b"), "new text");
  w().analysis().dataChanged = true;

  DialogScript script({{Gtk::RESPONSE_OK}});
  app.Activate("saveProjectMenuItem");
  ASSERT_EQ(script.answered(), 1u);
  EXPECT_EQ(script.titles()[0], "Error");
  EXPECT_NE(script.texts()[0].find("Error writing project: p.tvdata\nThe folder “" +
                                   folder.string() + "” is on a read-only disk"),
            std::string::npos)
      << script.texts()[0];
  EXPECT_TRUE(w().analysis().dataChanged);
  EXPECT_EQ(ReadFile(path), old);

  // Quitting now asks about the unsaved data; a Save that fails again keeps
  // the program running.
  DialogScript quit({{kSave}, {Gtk::RESPONSE_OK}});
  app.Activate("quitMenuItem");
  ASSERT_EQ(quit.answered(), 2u);
  EXPECT_EQ(quit.titles()[0], "Confirm quit");
  EXPECT_EQ(quit.titles()[1], "Error");
  EXPECT_FALSE(MainLoopEndRequested());
  EXPECT_TRUE(w().analysis().dataChanged);
}

// The title shows unsaved changes as desktop programs do, and Save (Ctrl+S)
// takes the mark away and says in the status bar, for a few seconds, what
// it wrote where. Everything goes through the real signals, as a user's
// clicks and keys do.
TEST_F(ProjectCommandsTest, TitleMarksUnsavedChangesAndSaveSaysWhatItWrote) {
  ASSERT_TRUE(app.ready());
  const std::string path = (dir.path() / "p.tvdata").string();
  SavedProject(path, {"Sans 12", true, true});
  w().projectCommands().LoadProject(path);
  EXPECT_EQ(ui().window->get_title(), "p.tvdata \u2014 Tavlen");

  ui().affixesSeparateWords->set_active(true);  // a change of the project
  EXPECT_TRUE(w().analysis().dataChanged);
  EXPECT_EQ(ui().window->get_title(), "*p.tvdata \u2014 Tavlen");

  const std::string summary = w().StatusBarText();
  ASSERT_TRUE(
      gtk_accel_groups_activate(G_OBJECT(ui().window->gobj()), GDK_KEY_s, GDK_CONTROL_MASK));
  EXPECT_FALSE(w().analysis().dataChanged);
  EXPECT_EQ(ui().window->get_title(), "p.tvdata \u2014 Tavlen");
  EXPECT_EQ(w().StatusBarText(), "Project saved: p.tvdata in " + dir.path().string());
  // The notice goes after a few seconds; the summary is back.
  EXPECT_TRUE(PumpUntil([&] { return w().StatusBarText() == summary; }, 10000))
      << w().StatusBarText();

  // The exports say the same of what they wrote.
  TempDir out;
  DialogScript list({{Gtk::RESPONSE_OK, ChooseName(out.path().string(), "words.txt")}});
  app.Activate("saveWordListMenuItem");
  ASSERT_EQ(list.answered(), 1u);
  EXPECT_EQ(w().StatusBarText(), "Word list written: words.txt in " + out.path().string());
  EXPECT_EQ(ui().window->get_title(), "p.tvdata \u2014 Tavlen") << "an export changes nothing";
}

// Save (Ctrl+S) on a project that has no file yet asks for one as Save As
// does; cancelled, it leaves the project unsaved.
TEST_F(ProjectCommandsTest, SaveOnAProjectWithoutAFileRunsSaveAs) {
  ASSERT_TRUE(app.ready());
  ASSERT_TRUE(ui().saveProjectMenuItem->get_sensitive());
  ui().affixesSeparateWords->set_active(true);
  EXPECT_EQ(ui().window->get_title(), "*Tavlen");
  auto pressCtrlS = [&] {
    return gtk_accel_groups_activate(G_OBJECT(ui().window->gobj()), GDK_KEY_s, GDK_CONTROL_MASK);
  };
  {
    DialogScript cancel({{Gtk::RESPONSE_CANCEL}});
    EXPECT_TRUE(pressCtrlS());
    ASSERT_EQ(cancel.answered(), 1u);
    EXPECT_EQ(cancel.titles()[0], "Save project as...");
  }
  EXPECT_TRUE(w().analysis().dataChanged);
  EXPECT_EQ(ui().window->get_title(), "*Tavlen");

  DialogScript save({{Gtk::RESPONSE_OK, ChooseName(dir.path().string(), "first.tvdata")}});
  EXPECT_TRUE(pressCtrlS());
  ASSERT_EQ(save.answered(), 1u);
  EXPECT_TRUE(fs::exists(dir.path() / "first.tvdata"));
  EXPECT_FALSE(w().analysis().dataChanged);
  EXPECT_EQ(ui().window->get_title(), "first.tvdata \u2014 Tavlen");
  EXPECT_EQ(w().StatusBarText(), "Project saved: first.tvdata in " + dir.path().string());
}

// Presses Enter in `dialog` as the user does; *response gets the answer the
// dialog gave by itself.
void PressEnter(Gtk::Dialog& dialog, int* response) {
  *response = 0;
  auto connection = dialog.signal_response().connect([response](int r) {
    if (*response == 0) *response = r;
  });
  testing::PressKey(dialog, GDK_KEY_Return);
  // A button answers once its activation has been shown.
  PumpUntil([&] { return *response != 0; }, 2000);
  connection.disconnect();
}

// Before New, Open and Quit drop unsaved changes, the question keeps its
// title and text and offers Save, Don't Save and Cancel; Enter is Save,
// which loses nothing. Save that is cancelled (a project without a file
// whose Save As is cancelled) cancels the command too.
TEST_F(ProjectCommandsTest, TheQuestionBeforeDroppingChangesOffersSaveDontSaveAndCancel) {
  ASSERT_TRUE(app.ready());
  const std::string path = (dir.path() / "p.tvdata").string();
  SavedProject(path, {"Sans 12", true, true});
  struct Command {
    const char* name;
    const char* item;  // the menu item that runs it
    const char* title;
    const char* text;
    // Whether the command went on (the project was dropped, the program ends).
    std::function<bool()> wentOn;
  };
  const Command commands[] = {
      {"New", "newProjectMenuItem", "Confirm clear data",
       "There is unsaved data. Start a new project anyway?",
       [&] { return w().analysis().GetNumFiles() == 0; }},
      {"Open", "openProjectMenuItem", "Confirm clear data",
       "There is unsaved data. Open a project anyway?", nullptr},
      {"Quit", "quitMenuItem", "Confirm quit", "There is unsaved data. Quit anyway?",
       [] { return MainLoopEndRequested(); }},
  };
  // The project open with a change that is not saved yet.
  auto changedProject = [&] {
    w().projectCommands().LoadProject(path);
    w().analysis().lessonTexts.set(std::string("b"), "changed");
    w().analysis().dataChanged = true;
  };
  auto savedText = [&] {
    auto decoded = DecodeProjectFile(ReadFile(path));
    const LoadedProject& saved = std::get<LoadedProject>(decoded);
    return saved.record.lessonTexts.contains(std::string("b"))
               ? saved.record.lessonTexts.at(std::string("b"))
               : std::string();
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.name);
    SavedProject(path, {"Sans 12", true, true});
    const bool open = c.wentOn == nullptr;  // Open goes on with its chooser

    // Cancel: nothing happens.
    changedProject();
    {
      std::string id, save, dontSave, cancel;
      DialogScript script({{Gtk::RESPONSE_CANCEL, [&](Gtk::Dialog& dialog) {
                              id = gtk_buildable_get_name(GTK_BUILDABLE(dialog.gobj()));
                              auto label = [&](int response) {
                                auto* button = dialog.get_widget_for_response(response);
                                auto* b = dynamic_cast<Gtk::Button*>(button);
                                return b ? b->get_label() : Glib::ustring();
                              };
                              save = label(kSave);
                              dontSave = label(kDontSave);
                              cancel = label(Gtk::RESPONSE_CANCEL);
                            }}});
      app.Activate(c.item);
      ASSERT_EQ(script.answered(), 1u);
      EXPECT_EQ(id, "unsavedChangesDialog");
      EXPECT_EQ(script.titles()[0], c.title);
      EXPECT_NE(script.texts()[0].find(c.text), std::string::npos) << script.texts()[0];
      EXPECT_EQ(save, "_Save");
      EXPECT_EQ(dontSave, "Do_n't Save");
      EXPECT_EQ(cancel, "_Cancel");
    }
    if (!open) {
      EXPECT_FALSE(c.wentOn());
    }
    EXPECT_TRUE(w().analysis().dataChanged);
    EXPECT_EQ(savedText(), "");

    // Don't Save: the command goes on, nothing is written.
    {
      DialogScript script({{kDontSave}, {Gtk::RESPONSE_CANCEL}});
      app.Activate(c.item);
      EXPECT_EQ(script.answered(), open ? 2u : 1u);
      if (open) {
        EXPECT_EQ(script.titles()[1], "Choose project to open...");
      }
    }
    if (!open) {
      EXPECT_TRUE(c.wentOn());
    }
    EXPECT_EQ(savedText(), "");
    if (c.name == std::string("Quit")) break;  // the program has ended

    // Enter: Save, and then the command goes on.
    changedProject();
    {
      int pressed = 0;
      bool focusedSave = false;
      DialogScript script({{kSave,
                            [&](Gtk::Dialog& dialog) {
                              focusedSave =
                                  dialog.get_focus() == dialog.get_widget_for_response(kSave);
                              PressEnter(dialog, &pressed);
                            }},
                           {Gtk::RESPONSE_CANCEL}});
      app.Activate(c.item);
      EXPECT_EQ(script.answered(), open ? 2u : 1u);
      EXPECT_TRUE(focusedSave);
      EXPECT_EQ(pressed, kSave) << "Enter answers Save";
    }
    EXPECT_EQ(savedText(), "changed");
    if (!open) {
      EXPECT_TRUE(c.wentOn());
    }
  }

  // A project without a file: Save asks for one; cancelled, New is too.
  w().analysis().dataChanged = false;
  app.window().projectCommands().NewProject();
  (ui().affixesExcluded->get_active() ? ui().affixesSeparateWords : ui().affixesExcluded)
      ->set_active(true);
  ASSERT_TRUE(w().analysis().dataChanged);
  w().analysis().fileNames = {"kept.txt"};
  w().analysis().fileLines = {{"kept"}};
  DialogScript script({{kSave}, {Gtk::RESPONSE_CANCEL}});
  app.Activate("newProjectMenuItem");
  ASSERT_EQ(script.answered(), 2u);
  EXPECT_EQ(script.titles()[1], "Save project as...");
  EXPECT_EQ(w().analysis().GetNumFiles(), 1) << "the cancelled Save cancelled New";
  EXPECT_TRUE(w().analysis().dataChanged);
}

TEST_F(ProjectCommandsTest, NewAsksAboutUnsavedDataAndClearsTheProject) {
  ASSERT_TRUE(app.ready());
  const std::string path = (dir.path() / "p.tvdata").string();
  SavedProject(path, {"Sans 12", true, true});
  w().projectCommands().LoadProject(path);
  w().analysis().dataChanged = true;

  DialogScript no({{Gtk::RESPONSE_CANCEL}});
  app.Activate("newProjectMenuItem");
  ASSERT_EQ(no.answered(), 1u);
  EXPECT_EQ(no.titles()[0], "Confirm clear data");
  EXPECT_NE(no.texts()[0].find("There is unsaved data. Start a new project anyway?"),
            std::string::npos);
  EXPECT_EQ(w().analysis().GetNumFiles(), 1);

  DialogScript dontSave({{kDontSave}});
  app.Activate("newProjectMenuItem");
  ASSERT_EQ(dontSave.answered(), 1u);
  EXPECT_EQ(w().analysis().GetNumFiles(), 0);
  EXPECT_FALSE(w().analysis().HasTeachingOrder());
  EXPECT_FALSE(w().analysis().dataChanged);
  EXPECT_EQ(ui().window->get_title(), "Tavlen");
  EXPECT_EQ(location().projectName, "");
  EXPECT_EQ(location().projectFolder, dir.path().string()) << "New keeps the project folder";
  EXPECT_TRUE(ui().saveProjectMenuItem->get_sensitive()) << "Save runs Save As";
  EXPECT_FALSE(ui().saveTeachingOrderMenuItem->get_sensitive());
  EXPECT_EQ(ui().teachingOrderListStore->children().size(), 0u);
  EXPECT_EQ(ui().lessonTextsTextBuffer->get_text(), "");
}

TEST_F(ProjectCommandsTest, ExportsWriteThroughTheChooser) {
  ASSERT_TRUE(app.ready());
  const std::string path = (dir.path() / "p.tvdata").string();
  SavedProject(path, {"Sans 12", true, true});
  w().projectCommands().LoadProject(path);
  TempDir out;
  const std::string folder = out.path().string();

  std::string suggested;
  DialogScript list({{Gtk::RESPONSE_OK, ChooseName(folder, "words.txt", &suggested)}});
  app.Activate("saveWordListMenuItem");
  ASSERT_EQ(list.answered(), 1u);
  EXPECT_EQ(list.titles()[0], "Save word list as...");
  EXPECT_EQ(suggested, "WordList.txt");
  EXPECT_EQ(ReadFile(out.path() / "words.txt"),
            "\xEF\xBB\xBF"
            "ba\t2\nab\t2\nca\t1\n");
  EXPECT_EQ(location().defaultFolder, folder);

  // Mixed input: the reminder, then the text in decomposed form.
  w().analysis().containsNFC = w().analysis().containsNFD = true;
  DialogScript order(
      {{Gtk::RESPONSE_OK, ChooseName(folder, "order.txt", &suggested)}, {Gtk::RESPONSE_OK}});
  app.Activate("saveTeachingOrderMenuItem");
  ASSERT_EQ(order.answered(), 2u);
  EXPECT_EQ(order.titles()[0], "Save teaching order as...");
  EXPECT_EQ(suggested, "TeachingOrder.txt");
  EXPECT_EQ(order.titles()[1], "Encoding error");
  const std::string text = ReadFile(out.path() / "order.txt");
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF"
                       "StWds\t\tthe  a\n",
                       0),
            0u)
      << text;
}

// An export chosen onto the open project's own file (by its name, a hard
// link or a symbolic link) would replace the project with a text or a PDF:
// the chooser says why not and comes back, and the project stays whole.
// Save As onto it is a Save and is done.
TEST_F(ProjectCommandsTest, ExportsRefuseTheOpenProjectsOwnFile) {
  ASSERT_TRUE(app.ready());
  const std::string folder = dir.path().string();
  const std::string path = (dir.path() / "p.tvdata").string();
  SavedProject(path, {"Sans 12", true, true});
  fs::create_hard_link(path, dir.path() / "hard.txt");
  fs::create_symlink(path, dir.path() / "soft.pdf");
  w().projectCommands().LoadProject(path);
  const std::string project = ReadFile(path);
  // The chooser would first ask whether to replace the file: the user's yes
  // is its question turned off.
  auto replacing = [&folder](const std::string& name) {
    DialogAnswerer::Fill choose = ChooseName(folder, name);
    return [choose](Gtk::Dialog& dialog) {
      choose(dialog);
      Chooser(dialog).set_do_overwrite_confirmation(false);
    };
  };
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"p.tvdata", [&] { app.Activate("saveWordListMenuItem"); }},
      {"hard.txt", [&] { app.Activate("saveTeachingOrderMenuItem"); }},
      {"soft.pdf", [&] { app.Activate("exportPrimerPlanMenuItem"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string offered;
    DialogScript script(
        {{Gtk::RESPONSE_OK, replacing(c.name)},
         {Gtk::RESPONSE_OK},
         {Gtk::RESPONSE_CANCEL, [&](Gtk::Dialog& d) { offered = Chooser(d).get_current_name(); }}});
    c.run();
    ASSERT_EQ(script.answered(), 3u);
    EXPECT_EQ(script.titles()[1], "Error");
    EXPECT_NE(script.texts()[1].find("This file is the open project"), std::string::npos)
        << script.texts()[1];
    EXPECT_EQ(offered, c.name) << "the chooser comes back with the name";
    EXPECT_EQ(ReadFile(path), project);
  }
  EXPECT_TRUE(fs::is_symlink(dir.path() / "soft.pdf"));

  w().analysis().dataChanged = true;
  DialogScript save({{Gtk::RESPONSE_OK, replacing("p.tvdata")}});
  app.Activate("saveProjectAsMenuItem");
  ASSERT_EQ(save.answered(), 1u);
  EXPECT_FALSE(w().analysis().dataChanged);
  EXPECT_EQ(ReadFile(path).substr(0, 5), std::string("\x80\x04\x4B\x02\x2E", 5));
}

// A word list chosen onto a pipe goes into the pipe (the program at its
// other end reads it), and an export or a project chosen onto a device is
// written into the device: none of them is replaced by a regular file.
TEST_F(ProjectCommandsTest, ExportsAndSavesIntoPipesAndDevicesKeepThem) {
  ASSERT_TRUE(app.ready());
  const std::string path = (dir.path() / "p.tvdata").string();
  SavedProject(path, {"Sans 12", true, true});
  w().projectCommands().LoadProject(path);
  TempDir out;
  const std::string folder = out.path().string();
  // The name exists, so the chooser would ask whether to replace it: the
  // user's yes is its question turned off.
  auto replacing = [&folder](const std::string& name) {
    DialogAnswerer::Fill choose = ChooseName(folder, name);
    return [choose](Gtk::Dialog& dialog) {
      choose(dialog);
      Chooser(dialog).set_do_overwrite_confirmation(false);
    };
  };

  testing::FifoReader pipe(out, "words.pipe");
  DialogScript list({{Gtk::RESPONSE_OK, replacing("words.pipe")}});
  app.Activate("saveWordListMenuItem");
  ASSERT_EQ(list.answered(), 1u);
  EXPECT_EQ(pipe.Take(),
            "\xEF\xBB\xBF"
            "ba\t2\nab\t2\nca\t1\n");
  EXPECT_TRUE(fs::is_fifo(pipe.path()));

  const std::string null = testing::MakeCharDevice(out, "null", 3);
  if (null.empty()) GTEST_SKIP() << "cannot make a device node here (needs root)";
  DialogScript order({{Gtk::RESPONSE_OK, replacing("null")}});
  app.Activate("saveTeachingOrderMenuItem");
  ASSERT_EQ(order.answered(), 1u);
  EXPECT_TRUE(fs::is_character_file(null));

  const std::string device = testing::MakeCharDevice(out, "null.tvdata", 3);
  w().analysis().dataChanged = true;
  DialogScript save({{Gtk::RESPONSE_OK, replacing("null.tvdata")}});
  app.Activate("saveProjectAsMenuItem");
  ASSERT_EQ(save.answered(), 1u);
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_FALSE(w().analysis().dataChanged);
}

// A project whose stored affix forms do not follow its affixes (saved by an
// older version, or by another program): Open works them out again for the
// project's font, as tavlen-cli export does, so that Save Word List writes
// what `tavlen-cli export --word-list` writes, and keeps the stored lessons.
// A font chosen later asks for new lessons only when an affix form changes.
TEST_F(ProjectCommandsTest, OpenMendsStaleAffixFormsAsExportDoes) {
  ASSERT_TRUE(app.ready());
  WordAnalysis stale;
  stale.fileNames = {"/texts/t.txt"};
  stale.fileLines = {{"redo rework redo do work rest"}};
  for (const char* c : {"r", "e", "d", "o", "w", "k", "s", "t"}) {
    stale.chars.set(c, 1);
    stale.wordFormChars.push_back(c);
  }
  stale.FindWords(stale.fileLines[0], "Sans 12");
  stale.CalculateTeachingOrder(true, true);
  stale.InsertSightWordsInTeachingOrder(0, {"the"});
  // Declared without the affix step: every word keeps its first-found forms.
  stale.affixes = {"re-"};
  stale.teachingOrderChanged = false;
  std::string bytes, error;
  ASSERT_TRUE(EncodeProjectFile(stale, {"Ismara Sans 12", true, true}, &bytes, &error)) << error;
  const std::string path = dir.Write("stale.tvdata", bytes);

  w().projectCommands().LoadProject(path);
  const WordAnalysis& loaded = w().analysis();
  EXPECT_EQ(loaded.words.find("redo")->affixForm, "re- do");
  EXPECT_EQ(loaded.words.find("redo")->markupForm,
            "<span foreground=\"gray\">re\u200D</span><b>\u200Ddo</b>");
  EXPECT_FALSE(loaded.teachingOrderChanged) << "the stored lessons stay";
  EXPECT_FALSE(loaded.dataChanged);
  ASSERT_TRUE(loaded.HasTeachingOrder());
  EXPECT_EQ(loaded.teaching->teachingOrder, stale.teaching->teachingOrder);

  TempDir out;
  DialogScript list({{Gtk::RESPONSE_OK, ChooseName(out.path().string(), "window.txt")}});
  app.Activate("saveWordListMenuItem");
  ASSERT_EQ(list.answered(), 1u);
  const std::string cli = (out.path() / "cli.txt").string();
  testing::ProgramRun run = testing::RunCli(out, {"export", path, "--word-list", cli});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string written = ReadFile(out.path() / "window.txt");
  EXPECT_EQ(written, ReadFile(cli));
  EXPECT_NE(written.find("redo\t2\tre- do\n"), std::string::npos) << written;

  // A font chosen now changes no affix form: the lessons stay.
  DialogAnswerer sameForms(Gtk::RESPONSE_OK, [](Gtk::Dialog& dialog) {
    dynamic_cast<Gtk::FontChooserDialog&>(dialog).set_font("DejaVu Serif 15");
  });
  app.Activate("selectFontMenuItem");
  ASSERT_TRUE(sameForms.answered());
  EXPECT_FALSE(w().analysis().teachingOrderChanged);
  EXPECT_EQ(w().analysis().words.find("redo")->markupForm,
            "<span foreground=\"gray\">re</span><b>do</b>");
  // One that finds a form off the rule asks for the lessons to be worked out
  // again.
  w().analysis().words.find("rework")->affixForm = "rework";
  DialogAnswerer mended(Gtk::RESPONSE_OK, [](Gtk::Dialog& dialog) {
    dynamic_cast<Gtk::FontChooserDialog&>(dialog).set_font("DejaVu Sans 13");
  });
  app.Activate("selectFontMenuItem");
  ASSERT_TRUE(mended.answered());
  EXPECT_EQ(w().analysis().words.find("rework")->affixForm, "re- work");
  EXPECT_TRUE(w().analysis().teachingOrderChanged);
  EXPECT_FALSE(w().analysis().dataChanged);
}

// A save into a folder that cannot be written says why in the interface's
// language, with what to do, never with the system's English text (which
// goes to the log). As root the folder is a read-only disk, since root may
// write into any folder; otherwise a folder without write permission.
TEST(ProjectSaveFailureTest, AReadOnlyFolderIsReportedInTheUsersLanguage) {
  TempDir dir;
  TestAppOptions options;
  options.settings = "[Option]\nlang = fr_FR\n";
  TestApp app(options);
  ASSERT_TRUE(app.ready());
  const fs::path folder = dir.path() / "lecture seule";
  std::optional<testing::MountedFolder> mount;
  std::string cause;
  if (::geteuid() == 0) {
    mount.emplace(folder, "size=64k");
    if (!mount->mounted() || !mount->RemountReadOnly()) {
      GTEST_SKIP() << "cannot mount a read-only tmpfs here";
    }
    cause = "Le dossier «\u202F" + folder.string() +
            "\u202F» est sur un disque en lecture seule\u202F: rien ne peut y être enregistré.";
  } else {
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    cause = "Le dossier «\u202F" + folder.string() +
            "\u202F» est en lecture seule pour vous\u202F: vous ne pouvez pas y enregistrer de "
            "fichiers.";
  }
  app.window().analysis().dataChanged = true;
  DialogScript script(
      {{Gtk::RESPONSE_OK, ChooseName(folder.string(), "notes.tvdata")}, {Gtk::RESPONSE_OK}});
  app.Activate("saveProjectAsMenuItem");
  if (!mount) fs::permissions(folder, fs::perms::owner_all);
  ASSERT_EQ(script.answered(), 2u);
  EXPECT_EQ(script.titles()[1], "Erreur");
  const std::string& said = script.texts()[1];
  EXPECT_NE(said.find("Erreur d’écriture du projet\u202F: notes.tvdata\n" + cause + "\n" +
                      "Choisissez un autre dossier avec Fichier > Enregistrer le projet sous…"),
            std::string::npos)
      << said;
  for (const char* system : {"Read-only file system", "Permission denied", "Cannot write"}) {
    EXPECT_EQ(said.find(system), std::string::npos) << said;
  }
  EXPECT_TRUE(app.window().analysis().dataChanged);
  EXPECT_EQ(app.widgets().window->get_title(), "*Tavlen");
}

// Runs as the user nobody while it lives when the tests run as root, who
// may write any file: a write-protected file is then refused as it is to a
// user. Elsewhere it does nothing.
class UnprivilegedScope {
 public:
  UnprivilegedScope() : root_(::geteuid() == 0) {
    if (root_) {
      EXPECT_EQ(::seteuid(65534), 0);
    }
  }
  ~UnprivilegedScope() {
    if (root_) {
      EXPECT_EQ(::seteuid(0), 0);
    }
  }
  UnprivilegedScope(const UnprivilegedScope&) = delete;
  UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

 private:
  bool root_;
};

// Save, Save As and the exports onto a file whose permissions forbid the user
// to write it (0444) in a folder they may write: nothing is replaced, and the
// message says in the interface's language that the file is write-protected,
// with what to do, never with the system's English text.
TEST(ProjectSaveFailureTest, AWriteProtectedFileIsReportedInTheUsersLanguage) {
  TempDir dir;
  TestAppOptions options;
  options.settings = "[Option]\nlang = fr_FR\n";
  TestApp app(options);
  ASSERT_TRUE(app.ready());
  fs::permissions(dir.path(), fs::perms::all);
  // The choosers remember the files chosen in the test's home.
  const fs::path home = std::getenv("HOME");
  fs::create_directories(home / ".local" / "share");
  for (const fs::path& open : {home, home / ".local", home / ".local" / "share"}) {
    fs::permissions(open, fs::perms::all);
  }
  const std::string folder = dir.path().string();
  const std::string project = (dir.path() / "p.tvdata").string();
  SavedProject(project, {"Sans 12", true, true});
  app.window().projectCommands().LoadProject(project);
  const std::string other = (dir.path() / "autre.tvdata").string();
  SavedProject(other, {"Sans 12", true, true});
  std::ofstream(dir.path() / "mots.txt") << "the user's own list\n";
  std::ofstream(dir.path() / "plan.pdf") << "the user's own plan\n";
  std::map<std::string, std::string> before;
  for (const char* name : {"p.tvdata", "autre.tvdata", "mots.txt", "plan.pdf"}) {
    const fs::path path = dir.path() / name;
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    before[path.string()] = ReadFile(path);
  }
  // The chooser would first ask whether to replace the file: the user's yes
  // is its question turned off.
  auto replacing = [&folder](const std::string& name) {
    DialogAnswerer::Fill choose = ChooseName(folder, name);
    return [choose](Gtk::Dialog& dialog) {
      choose(dialog);
      Chooser(dialog).set_do_overwrite_confirmation(false);
    };
  };
  auto protectedFile = [&](const std::string& name) {
    return "Le fichier «\u202F" + (dir.path() / name).string() +
           "\u202F» est protégé en écriture\u202F: on peut le lire, mais pas le modifier.\n";
  };
  const std::string saveAs =
      "Choisissez un autre nom ou un autre dossier avec Fichier > Enregistrer le projet sous…";
  const std::string elsewhere = "Choisissez un autre nom ou un autre dossier.";
  const std::string notWritten = "Erreur. Le fichier n’a pas pu être écrit.\n\n";
  struct Case {
    const char* what;
    const char* chosen;  // nullptr: no chooser (Save)
    std::function<void()> run;
    std::string message;
  };
  const Case cases[] = {
      {"Save", nullptr, [&] { app.Activate("saveProjectMenuItem"); },
       "Erreur d’écriture du projet\u202F: p.tvdata\n" + protectedFile("p.tvdata") + saveAs},
      {"Save As", "autre.tvdata", [&] { app.Activate("saveProjectAsMenuItem"); },
       "Erreur d’écriture du projet\u202F: autre.tvdata\n" + protectedFile("autre.tvdata") +
           saveAs},
      {"Save Word List", "mots.txt", [&] { app.Activate("saveWordListMenuItem"); },
       notWritten + protectedFile("mots.txt") + elsewhere},
      {"Export Primer Plan", "plan.pdf", [&] { app.Activate("exportPrimerPlanMenuItem"); },
       notWritten + protectedFile("plan.pdf") + elsewhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.window().analysis().dataChanged = true;
    std::optional<DialogScript> script;
    if (c.chosen == nullptr) {
      script.emplace(std::initializer_list<DialogScript::Step>{{Gtk::RESPONSE_OK}});
    } else {
      script.emplace(std::initializer_list<DialogScript::Step>{
          {Gtk::RESPONSE_OK, replacing(c.chosen)}, {Gtk::RESPONSE_OK}});
    }
    {
      UnprivilegedScope user;
      c.run();
    }
    const size_t error = c.chosen == nullptr ? 0 : 1;
    ASSERT_EQ(script->answered(), error + 1);
    EXPECT_EQ(script->titles()[error], "Erreur");
    const std::string& said = script->texts()[error];
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    for (const char* system : {"Permission denied", "Cannot write"}) {
      EXPECT_EQ(said.find(system), std::string::npos) << said;
    }
    for (const auto& [path, bytes] : before) EXPECT_EQ(ReadFile(path), bytes) << path;
  }
  EXPECT_TRUE(app.window().analysis().dataChanged);
  EXPECT_EQ(app.window().projectCommands().location().projectFile(), project);
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
    EXPECT_TRUE(before.count(entry.path().string()) != 0) << "left behind: " << entry.path();
  }
}

// A project named on the command line is open when start-up ends.
TEST(ProjectCommandLineTest, StartUpLoadsTheNamedProject) {
  TempDir dir;
  const std::string path = (dir.path() / "start.tvdata").string();
  SavedProject(path, {"Sans 12", true, true});
  TestAppOptions options;
  options.arguments = {path};
  TestApp app(options);
  ASSERT_TRUE(app.ready());
  EXPECT_EQ(app.widgets().window->get_title(), "start.tvdata \u2014 Tavlen");
  EXPECT_EQ(app.window().analysis().GetNumFiles(), 1);
  EXPECT_TRUE(app.widgets().saveTeachingOrderMenuItem->get_sensitive());
  EXPECT_FALSE(app.window().analysis().dataChanged);
}

}  // namespace
}  // namespace tavlen
