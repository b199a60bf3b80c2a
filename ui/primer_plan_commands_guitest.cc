// SPDX-License-Identifier: GPL-3.0-or-later
// File > Export Primer Plan and Print Primer Plan in the running program:
// the real file chooser and print dialog answered as a user would, the PDFs
// read back with poppler.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "plan/plan_test_support.h"
#include "project/mount_test_support.h"
#include "project/project_file.h"
#include "tests/gui_test_support.h"
#include "ui/gtk_builder.h"
#include "ui/handler.h"
#include "ui/primer_plan_commands.h"
#include "ui/tavlen_window.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;
using testing::ChooseName;
using testing::DialogScript;
using testing::PdfPageCount;
using testing::PdfText;
using testing::PumpUntil;
using testing::ReadFile;
using testing::TempDir;
using testing::TestApp;

// A saved project with texts, a teaching order (a sight-word lesson first)
// and lesson texts, loaded into the program.
class PrimerPlanCommandsTest : public ::testing::Test {
 protected:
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
    r.lessonTexts.set(int64_t{1}, "The ba.");
    std::string bytes;
    std::string error;
    ASSERT_TRUE(EncodeProjectFile(r, {"Sans 12", true, true}, &bytes, &error)) << error;
    project = dir.Write("p.tvdata", bytes);
    app.window().projectCommands().LoadProject(project);
  }

  TestApp app;
  TempDir dir;
  std::string project;
};

TEST_F(PrimerPlanCommandsTest, ExportWritesThePlanThroughTheChooser) {
  auto* exportItem = app.builder().Require<Gtk::MenuItem>("exportPrimerPlanMenuItem");
  auto* printItem = app.builder().Require<Gtk::MenuItem>("printPrimerPlanMenuItem");
  EXPECT_TRUE(exportItem->get_sensitive());
  EXPECT_TRUE(printItem->get_sensitive());

  TempDir out;
  const std::string folder = out.path().string();
  std::string suggested;
  std::vector<std::string> pushed;
  {
    DialogScript script({{Gtk::RESPONSE_OK, ChooseName(folder, "plan.pdf", &suggested)}});
    // Laying out a Bible's plan takes a while: the status bar says so.
    sigc::connection pushes =
        app.builder()
            .Require<Gtk::Statusbar>("statusbar")
            ->signal_text_pushed()
            .connect([&](guint, const Glib::ustring& text) { pushed.push_back(text); });
    app.handler().on_exportPrimerPlanMenuItem_activate();
    pushes.disconnect();
    ASSERT_EQ(script.answered(), 1u);
    EXPECT_EQ(script.titles()[0], "Export primer plan as...");
  }
  EXPECT_EQ(suggested, "PrimerPlan.pdf");
  // Then, for a few seconds, what was written where.
  EXPECT_EQ(pushed, (std::vector<std::string>{"Exporting the primer plan…",
                                              "Primer plan written: plan.pdf in " + folder}));
  const std::string pdf = folder + "/plan.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  const std::string text = PdfText(pdf);
  for (const char* part : {"Primer plan: p.tvdata", "t.txt", "Lesson 1: sight words", "The ba.",
                           "Lesson 2: a", "Aab ba."}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(app.window().projectCommands().location().defaultFolder, folder);
  EXPECT_FALSE(app.window().analysis().dataChanged);

  // Cancelled: nothing written, nothing moved.
  {
    DialogScript script({DialogScript::Step{Gtk::RESPONSE_CANCEL}});
    app.handler().on_exportPrimerPlanMenuItem_activate();
    ASSERT_EQ(script.answered(), 1u);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // Without a teaching order the two items are not available.
  app.window().analysis().dataChanged = false;
  app.handler().on_newProjectMenuItem_activate();
  EXPECT_FALSE(exportItem->get_sensitive());
  EXPECT_FALSE(printItem->get_sensitive());
}

// A full disk: the message of the exports, and no piece of a PDF left behind.
TEST_F(PrimerPlanCommandsTest, FailedExportIsReportedAndLeavesNothing) {
  const fs::path folder = dir.path() / "full";
  testing::MountedFolder mount(folder, "size=8k");
  if (!mount.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  std::string suggested;
  DialogScript script({{Gtk::RESPONSE_OK, ChooseName(folder.string(), "plan.pdf", &suggested)},
                       DialogScript::Step{Gtk::RESPONSE_OK}});
  app.handler().on_exportPrimerPlanMenuItem_activate();
  ASSERT_EQ(script.answered(), 2u);
  EXPECT_EQ(script.titles()[1], "Error");
  EXPECT_NE(script.texts()[1].find("Error. File could not be written."), std::string::npos);
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(app.window().projectCommands().location().defaultFolder, folder.string());
}

// The print operation draws the pages of the PDF: exported through it, the
// same text on the same number of pages.
TEST_F(PrimerPlanCommandsTest, PrintingOffersThePagesOfThePdf) {
  const std::string printed = (dir.path() / "printed.pdf").string();
  EXPECT_EQ(app.window().primerPlan().RunPrint(Gtk::PRINT_OPERATION_ACTION_EXPORT, printed),
            Gtk::PRINT_OPERATION_RESULT_APPLY);
  const std::string exported = (dir.path() / "exported.pdf").string();
  std::string suggested;
  {
    DialogScript script(
        {{Gtk::RESPONSE_OK, ChooseName(dir.path().string(), "exported.pdf", &suggested)}});
    app.handler().on_exportPrimerPlanMenuItem_activate();
    ASSERT_EQ(script.answered(), 1u);
  }
  ASSERT_GE(PdfPageCount(printed), 2);
  EXPECT_EQ(PdfPageCount(printed), PdfPageCount(exported));
  EXPECT_EQ(PdfText(printed), PdfText(exported));

  // The print dialog comes up; cancelled, nothing happens and nothing is said.
  DialogScript cancel({DialogScript::Step{Gtk::RESPONSE_CANCEL}});
  app.handler().on_printPrimerPlanMenuItem_activate();
  ASSERT_EQ(cancel.answered(), 1u);
  EXPECT_EQ(cancel.titles()[0], "Print");
}

}  // namespace
}  // namespace tavlen
