// SPDX-License-Identifier: GPL-3.0-or-later
// File > Export Reader Stages and Export Primer Draft in the running
// program: the real dialog, its messages and questions, and the file chooser
// answered as a user would; the files read back.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "analysis/word_analysis.h"
#include "project/project_file.h"
#include "tests/gui_test_support.h"
#include "ui/gtk_builder.h"
#include "ui/primer_export_commands.h"
#include "ui/tavlen_window.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;
using testing::ChooseName;
using testing::Chooser;
using testing::DialogScript;
using testing::ReadFile;
using testing::TempDir;
using testing::TestApp;

// Builder ids of the dialogs a DialogScript step names; the steps below that name no id answer the
// file chooser.
constexpr const char* kStagesDialog = "readerStagesDialog";
constexpr const char* kMessage = "simpleMessageDialog";
constexpr const char* kQuestion = "simpleYNQuestionDialog";

// A saved project whose teaching order begins with a sight-word lesson
// ("the ba") before its three letter lessons, loaded into the program.
class PrimerExportCommandsTest : public ::testing::Test {
 protected:
  // The teaching order is worked out from the three letters b, a and c, then a sight-word lesson
  // is put at its front, so every test sees one sight-word lesson followed by three letter
  // lessons.
  void SetUp() override {
    ASSERT_TRUE(app.ready());
    WordAnalysis r;
    r.fileNames = {"/texts/t.txt"};
    r.fileLines = {{"ba ab ca", "ab ba"}};
    for (const char* c : {"b", "a", "c"}) {
      r.chars.set(c, 1);
      r.wordFormChars.push_back(c);
    }
    r.FindWords(r.fileLines[0], "Sans 12");
    r.CalculateTeachingOrder(true, true);
    r.InsertSightWordsInTeachingOrder(0, {"the", "ba"});
    r.teachingOrderChanged = false;
    r.lessonTexts.set(std::string("a"), "Aab ba.");
    std::string bytes;
    std::string error;
    ASSERT_TRUE(EncodeProjectFile(r, {"Sans 12", true, true}, &bytes, &error)) << error;
    // The path is kept so that the draft test can offer the project's own file as a target and
    // then compare its bytes.
    project = dir.Write("p.tvdata", bytes);
    app.window().projectCommands().LoadProject(project);
    // The export menu items are sensitive only with a teaching order, and every test depends on
    // them.
    ASSERT_TRUE(app.window().analysis().HasTeachingOrder());
  }

  template <typename T>
  T* Widget(const char* id) {
    return app.builder().Require<T>(id);
  }

  // Fills the stages dialog as a user does.
  DialogScript::Fill Fill(const std::string& code, const std::string& folder, int lessonsPerStage,
                          bool allowedWords) {
    // Captures by value because the returned callable runs later, when the dialog is shown, after
    // the arguments (often temporaries) are gone.
    return [=, this](Gtk::Dialog&) {
      Widget<Gtk::Entry>("readerStagesCodeEntry")->set_text(code);
      Widget<Gtk::FileChooserButton>("readerStagesFolderChooserButton")->set_filename(folder);
      Widget<Gtk::SpinButton>("readerStagesLessonsSpinButton")->set_value(lessonsPerStage);
      Widget<Gtk::RadioButton>(allowedWords ? "readerStagesByWordsRadioButton"
                                            : "readerStagesByLettersRadioButton")
          ->set_active(true);
    };
  }

  // The preview's rows, each "stage|letters|sight words".
  std::vector<std::string> Preview() {
    // Columns 0 to 2 of the list store are joined with '|', so a stage without sight words ends in
    // a bare '|', as in "2|b|".
    std::vector<std::string> rows;
    for (const auto& row :
         app.builder().Require<Gtk::ListStore>("readerStagesPreviewListStore")->children()) {
      Glib::ustring stage, letters, words;
      row.get_value(0, stage);
      row.get_value(1, letters);
      row.get_value(2, words);
      rows.push_back(stage + "|" + letters + "|" + words);
    }
    return rows;
  }

  // The letters of the teaching order, in order.
  std::vector<std::string> Letters() {
    std::vector<std::string> letters;
    // The lessons are variants: the get_if skips the sight-word lesson, so the setup's order gives
    // three letters.
    for (const Lesson& lesson : app.window().analysis().teaching->teachingOrder) {
      if (const auto* letter = std::get_if<std::string>(&lesson)) letters.push_back(*letter);
    }
    return letters;
  }

  // Used after each run to show that the dialog was hidden, and under the error message to show
  // that it stayed up.
  bool StagesDialogShown() { return Widget<Gtk::Dialog>(kStagesDialog)->get_mapped(); }

  TestApp app;
  TempDir dir;
  std::string project;
};

// The response 1 in these scripts accepts the stages dialog and answers yes to a question.
TEST_F(PrimerExportCommandsTest, StagesDialogWritesTheSettingsFileAndRemembersTheChoice) {
  auto* item = Widget<Gtk::MenuItem>("exportReaderStagesMenuItem");
  EXPECT_TRUE(item->get_sensitive());
  // The letters are read back from the analysis, so the expected values follow whatever order
  // CalculateTeachingOrder chose.
  const std::vector<std::string> letters = Letters();
  ASSERT_EQ(letters.size(), 3u);

  TempDir out;
  const std::string folder = out.path().string();
  std::vector<std::string> preview1;
  std::vector<std::string> preview2;
  std::vector<std::string> pushed;
  {
    DialogScript script(
        {{1,
          [&](Gtk::Dialog& dialog) {
            // What the first export of the project shows.
            EXPECT_EQ(Widget<Gtk::Entry>("readerStagesCodeEntry")->get_text(), "");
            EXPECT_EQ(Widget<Gtk::SpinButton>("readerStagesLessonsSpinButton")->get_value_as_int(),
                      1);
            preview1 = Preview();
            // The same fill a user would make, run on the open dialog; setting the spin button to
            // 2 changes the preview before OK.
            Fill("lin", folder, 2, true)(dialog);
            // The preview follows the spin button.
            preview2 = Preview();
          },
          kStagesDialog}});
    // Disconnected right after the activation, so only the pushes made by this export are
    // recorded.
    sigc::connection pushes =
        Widget<Gtk::Statusbar>("statusbar")
            ->signal_text_pushed()
            .connect([&](guint, const Glib::ustring& text) { pushed.push_back(text); });
    app.Activate("exportReaderStagesMenuItem");
    pushes.disconnect();
    ASSERT_EQ(script.answered(), 1u);
    EXPECT_EQ(script.titles()[0], "Export Reader Stages");
  }
  // Accepting the dialog hides it again.
  EXPECT_FALSE(StagesDialogShown());
  // One stage per letter lesson, the sight words in the first; then two.
  EXPECT_EQ(preview1, (std::vector<std::string>{"1|" + letters[0] + "|the ba",
                                                "2|" + letters[1] + "|", "3|" + letters[2] + "|"}));
  // With two lessons per stage, the three letter lessons make two stages: the first two letters
  // with the sight words, then the third letter alone.
  EXPECT_EQ(preview2, (std::vector<std::string>{"1|" + letters[0] + " " + letters[1] + "|the ba",
                                                "2|" + letters[2] + "|"}));
  // A single push, with no busy message before it as the draft export has.
  EXPECT_EQ(pushed, (std::vector<std::string>{
                        "Reader stages written: ReaderToolsSettings-lin.json in " + folder}));

  const fs::path settings = out.path() / "ReaderToolsSettings-lin.json";
  ASSERT_TRUE(fs::exists(settings));
  const nlohmann::json json = nlohmann::json::parse(ReadFile(settings));
  EXPECT_EQ(json["letters"], letters[0] + " " + letters[1] + " " + letters[2]);
  EXPECT_EQ(json["moreWords"], "ba ab ca");
  // The by-words radio button was chosen, so the flag is 1 and each stage gets a file of allowed
  // words under "Allowed Words".
  EXPECT_EQ(json["useAllowedWords"], 1);
  ASSERT_EQ(json["stages"].size(), 2u);
  EXPECT_EQ(json["stages"][0]["name"], "1");
  EXPECT_EQ(json["stages"][0]["letters"], letters[0] + " " + letters[1]);
  EXPECT_EQ(json["stages"][0]["sightWords"], "the ba");
  EXPECT_EQ(json["stages"][1]["sightWords"], "");
  EXPECT_EQ(json["stages"][1]["allowedWordsFile"], "Stage 2.txt");
  EXPECT_TRUE(fs::exists(out.path() / "Allowed Words" / "Stage 2.txt"));
  // Exporting leaves the project unmodified.
  EXPECT_FALSE(app.window().analysis().dataChanged);

  // The next export shows the choice written; cancelled, it writes nothing,
  // also not in the folder chosen meanwhile.
  TempDir other;
  const std::string before = ReadFile(settings);
  {
    DialogScript script(
        {{Gtk::RESPONSE_CANCEL,
          [&](Gtk::Dialog& dialog) {
            EXPECT_EQ(Widget<Gtk::Entry>("readerStagesCodeEntry")->get_text(), "lin");
            EXPECT_EQ(Widget<Gtk::SpinButton>("readerStagesLessonsSpinButton")->get_value_as_int(),
                      2);
            EXPECT_TRUE(Widget<Gtk::RadioButton>("readerStagesByWordsRadioButton")->get_active());
            EXPECT_EQ(
                Widget<Gtk::FileChooserButton>("readerStagesFolderChooserButton")->get_filename(),
                folder);
            // The fill points to a second folder and a new code, then the step cancels; neither
            // that folder nor the earlier settings file may change.
            Fill("fr", other.path().string(), 1, false)(dialog);
          },
          kStagesDialog}});
    app.Activate("exportReaderStagesMenuItem");
    ASSERT_EQ(script.answered(), 1u);
  }
  EXPECT_FALSE(StagesDialogShown());
  EXPECT_TRUE(fs::is_empty(other.path()));
  EXPECT_EQ(ReadFile(settings), before);

  // Without a teaching order there is nothing to export.
  app.window().analysis().dataChanged = false;
  app.Activate("newProjectMenuItem");
  // A new project has no teaching order, so both exports become insensitive.
  EXPECT_FALSE(item->get_sensitive());
  EXPECT_FALSE(Widget<Gtk::MenuItem>("exportPrimerDraftMenuItem")->get_sensitive());
}

// A wrong entry is reported over the dialog, which stays with the user's
// text for correcting it.
TEST_F(PrimerExportCommandsTest, InvalidChoiceIsReportedAndTheDialogStays) {
  TempDir out;
  const std::string folder = out.path().string();
  bool shownUnderMessage = false;
  std::string codeShownAgain;
  DialogScript script(
      {{1, Fill("../lin", folder, 1, false), kStagesDialog},
       {Gtk::RESPONSE_OK, [&](Gtk::Dialog&) { shownUnderMessage = StagesDialogShown(); }, kMessage},
       {1,
        [&](Gtk::Dialog& dialog) {
          codeShownAgain = Widget<Gtk::Entry>("readerStagesCodeEntry")->get_text().raw();
          Fill("lin", folder, 1, false)(dialog);
        },
        kStagesDialog}});
  app.Activate("exportReaderStagesMenuItem");
  ASSERT_EQ(script.answered(), 3u);
  EXPECT_EQ(script.titles()[1], "Error");
  EXPECT_NE(script.texts()[1].find("The language code must be the code of the collection's"),
            std::string::npos)
      << script.texts()[1];
  // The message was shown while the stages dialog stayed mapped beneath it.
  EXPECT_TRUE(shownUnderMessage);
  // The rejected text is still in the entry when the dialog comes back.
  EXPECT_EQ(codeShownAgain, "../lin");
  EXPECT_FALSE(StagesDialogShown());
  // Nothing was written outside the folder, and the file is there.
  EXPECT_FALSE(fs::exists(out.path().parent_path() / "lin"));
  const nlohmann::json json =
      nlohmann::json::parse(ReadFile(out.path() / "ReaderToolsSettings-lin.json"));
  // By letters with one lesson per stage: no allowed words and one stage for each of the three
  // letter lessons.
  EXPECT_EQ(json["useAllowedWords"], 0);
  EXPECT_EQ(json["stages"].size(), 3u);
}

// A file that is there is replaced only after the user says yes.
TEST_F(PrimerExportCommandsTest, ReplacingAsksFirst) {
  TempDir out;
  const std::string folder = out.path().string();
  // A settings file the user already has under the name the export will use.
  const std::string old = out.Write("ReaderToolsSettings-lin.json", "{\"mine\": 1}");
  {
    DialogScript script(
        {{1, Fill("lin", folder, 1, false), kStagesDialog}, {Gtk::RESPONSE_NO, {}, kQuestion}});
    app.Activate("exportReaderStagesMenuItem");
    ASSERT_EQ(script.answered(), 2u);
    // The question names the file it would replace.
    EXPECT_NE(script.texts()[1].find("ReaderToolsSettings-lin.json"), std::string::npos)
        << script.texts()[1];
  }
  EXPECT_FALSE(StagesDialogShown());
  EXPECT_EQ(ReadFile(old), "{\"mine\": 1}");

  std::vector<std::string> pushed;
  {
    DialogScript script({{1, Fill("lin", folder, 1, false), kStagesDialog}, {1, {}, kQuestion}});
    sigc::connection pushes =
        Widget<Gtk::Statusbar>("statusbar")
            ->signal_text_pushed()
            .connect([&](guint, const Glib::ustring& text) { pushed.push_back(text); });
    app.Activate("exportReaderStagesMenuItem");
    pushes.disconnect();
    ASSERT_EQ(script.answered(), 2u);
  }
  // Answered yes this time: the file now holds the three stages of one lesson each.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(old))["stages"].size(), 3u);
  EXPECT_EQ(pushed.size(), 1u);
}

TEST_F(PrimerExportCommandsTest, DraftIsWrittenAsAnOpenDocumentText) {
  TempDir out;
  const std::string folder = out.path().string();
  std::string suggested;
  std::string filter;
  std::vector<std::string> pushed;
  {
    DialogScript script({{Gtk::RESPONSE_OK, [&](Gtk::Dialog& dialog) {
                            // The filter is read only if the chooser has one; a null filter leaves
                            // the name empty and the check below fails.
                            const Glib::RefPtr<Gtk::FileFilter> f = Chooser(dialog).get_filter();
                            if (f) filter = f->get_name();
                            ChooseName(folder, "draft.odt", &suggested)(dialog);
                          }}});
    sigc::connection pushes =
        Widget<Gtk::Statusbar>("statusbar")
            ->signal_text_pushed()
            .connect([&](guint, const Glib::ustring& text) { pushed.push_back(text); });
    app.Activate("exportPrimerDraftMenuItem");
    pushes.disconnect();
    ASSERT_EQ(script.answered(), 1u);
    EXPECT_EQ(script.titles()[0], "Export primer draft as...");
  }
  // The suggested name is the project file's stem with the .odt extension: "p.tvdata" gives
  // "p.odt".
  EXPECT_EQ(suggested, "p.odt");
  EXPECT_EQ(filter, "OpenDocument Text");
  // The busy message while the draft is built comes first, then the notice of what was written
  // where.
  EXPECT_EQ(pushed, (std::vector<std::string>{"Exporting the primer draft…",
                                              "Primer draft written: draft.odt in " + folder}));
  // A ZIP package whose first entry is the media type, stored.
  const std::string odt = ReadFile(out.path() / "draft.odt");
  // ZIP local file header: the signature at offset 0, the compression method at 8 (zero means
  // stored), the name starting at the fixed 30-byte mark, and the data right after the 8-byte
  // "mimetype" name.
  ASSERT_GT(odt.size(), 100u);
  EXPECT_EQ(odt.substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(odt.substr(8, 2), std::string("\0\0", 2));  // no compression
  EXPECT_EQ(odt.substr(30, 8), "mimetype");
  EXPECT_EQ(odt.substr(38, 39), "application/vnd.oasis.opendocument.text");
  // The default folder follows the chosen file's folder.
  EXPECT_EQ(app.window().projectCommands().location().defaultFolder, folder);
  EXPECT_FALSE(app.window().analysis().dataChanged);

  // The open project's own file is refused, and stays as it was.
  const std::string projectBytes = ReadFile(project);
  {
    DialogScript script({{Gtk::RESPONSE_OK,
                          [&](Gtk::Dialog& dialog) {
                            ChooseName(dir.path().string(), "p.tvdata")(dialog);
                            // Turning the chooser's own overwrite question off means the refusal
                            // below comes from the command and not from the chooser.
                            Chooser(dialog).set_do_overwrite_confirmation(false);
                          }},
                         {Gtk::RESPONSE_OK, {}, kMessage},
                         {Gtk::RESPONSE_CANCEL}});
    app.Activate("exportPrimerDraftMenuItem");
    ASSERT_EQ(script.answered(), 3u) << "the chooser comes back after the message";
    EXPECT_NE(script.texts()[1].find("This file is the open project"), std::string::npos)
        << script.texts()[1];
  }
  EXPECT_EQ(ReadFile(project), projectBytes);

  // Cancelled: nothing more written.
  {
    DialogScript script({DialogScript::Step{Gtk::RESPONSE_CANCEL}});
    app.Activate("exportPrimerDraftMenuItem");
    ASSERT_EQ(script.answered(), 1u);
  }
  // Only draft.odt is in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tavlen
