// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli draft, run as a user runs it on projects made with tavlen-cli
// analyse from real texts, and the draft opened by LibreOffice (headless),
// which converts it to text and to PDF.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/teaching_order.h"
#include "analysis/teaching_order_test_support.h"
#include "base/unicode.h"
#include "plan/plan_test_support.h"
#include "project/project_file.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

using testing::CorpusPath;
using testing::ReadFile;
using testing::RunCli;
using testing::ShellQuote;
using testing::TempDir;

// LibreOffice's program on the PATH, or "" when it is not installed.
std::string FindSoffice() {
  // An unset PATH is treated as empty, so no folder is searched and the test is skipped later.
  const char* path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "";
  // The loop splits PATH on ':'. For "/usr/bin:/bin" it tries "/usr/bin/soffice", then
  // "/bin/soffice". Clamping colon to the size handles the last folder, which has no colon after
  // it, and from then passes the end, which stops the loop.
  for (size_t from = 0; from < folders.size();) {
    const size_t colon = std::min(folders.find(':', from), folders.size());
    const std::filesystem::path candidate =
        std::filesystem::path(folders.substr(from, colon - from)) / "soffice";
    // The first executable candidate in PATH order is taken.
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    from = colon + 1;
  }
  return "";
}

// Converts `files` into `format` ("pdf") in `outFolder` with
// LibreOffice, with a profile of its own in `dir`, so that tests running at
// the same time do not share one.
void Convert(const TempDir& dir, const std::string& soffice, const std::string& format,
             const std::vector<std::string>& files, const std::string& outFolder) {
  // Every part that comes from a path or argument is shell-quoted. The profile under dir keeps
  // this conversion apart from any other running LibreOffice.
  std::string command = ShellQuote(soffice) + " -env:UserInstallation=file://" +
                        ShellQuote((dir.path() / "libreoffice-profile").string()) +
                        " --headless --norestore --convert-to " + ShellQuote(format) +
                        " --outdir " + ShellQuote(outFolder);
  // All files go to one LibreOffice run, which writes each output under the input's base name with
  // the new extension.
  for (const std::string& file : files) command += " " + ShellQuote(file);
  // Only the exit status is checked; LibreOffice's own output is discarded.
  const testing::ShellResult result = testing::RunShell(command + " >/dev/null 2>&1");
  ASSERT_EQ(result.status, 0) << command;
}

// Pairs a project file with the draft written from it.
struct Project {
  std::string path;
  std::string odt;
};

TEST(DraftCommandTest, LibreOfficeOpensTheDraftOfALatinAndAnArabicProject) {
  TempDir dir;
  const std::string source = std::string(TAVLEN_SOURCE_DIR) + "/data/Sample/source/";
  // The sample project's recipe: tone marks taught on their own, digraphs, a
  // sight-word lesson and three lesson texts.
  const Project latin{(dir.path() / "lingala.tvdata").string(),
                      (dir.path() / "lingala.odt").string()};
  // Builds the Latin-script project from the corpus with the command-line analyser, as a user
  // would.
  testing::ProgramRun run = RunCli(
      dir, {"analyse", "--separate-diacritics", "--affixes", "ko- ba- bo- ma- li- mo- mi- bi-",
            "--digraphs", "mb mp nd ng nk ns nt ny nz", "--sight-words", "3:moto bato",
            "--lesson-text", "#1=" + source + "lesson-sight-words-1.txt", "--lesson-text",
            "\u25CC\u0301=" + source + "lesson-high-tone.txt", "--lesson-text",
            "\u25CC\u030C=" + source + "lesson-rising-tone.txt", "--project", latin.path,
            CorpusPath("udhr/lin_lin_tones.txt")});
  ASSERT_EQ(run.status, 0) << run.err;
  // Arabic, with the digraph lam-alef, a sight-word lesson and two texts.
  const Project arabic{(dir.path() / "arabic.tvdata").string(),
                       (dir.path() / "arabic.odt").string()};
  const std::string lessonText = dir.Write("ha.txt", "في الحق لا\nولا حقوق يحق\n");
  const std::string sightText = dir.Write("sight.txt", "الله في\n");
  run = RunCli(dir, {"analyse", "--digraphs", "لا", "--sight-words", "2:الله حرية", "--lesson-text",
                     "ح=" + lessonText, "--lesson-text", "#1=" + sightText, "--project",
                     arabic.path, CorpusPath("udhr/arb_arb.txt")});
  ASSERT_EQ(run.status, 0) << run.err;

  // An ODT file is a ZIP whose first entry must be "mimetype". A ZIP local header is 30 bytes
  // before the entry's name, so the name sits at bytes 30 to 37.
  for (const Project& project : {latin, arabic}) {
    run = RunCli(dir, {"draft", project.path, "--odt", project.odt});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFile(project.odt).substr(30, 8), "mimetype");
  }

  const std::string soffice = FindSoffice();
  // The draft checks above have already run; only the LibreOffice part is skipped.
  if (soffice.empty()) {
    GTEST_SKIP() << "LibreOffice is not installed (scripts/setup.sh installs "
                    "libreoffice-writer-nogui where it can): the draft was not opened";
  }
  const std::string out = (dir.path() / "converted").string();
  // "txt:Text (encoded):UTF8" asks for UTF-8 plain text, so lingala.odt becomes
  // converted/lingala.txt, which the loop below reads.
  Convert(dir, soffice, "txt:Text (encoded):UTF8", {latin.odt, arabic.odt}, out);
  Convert(dir, soffice, "pdf", {latin.odt, arabic.odt}, out);

  for (const auto& [project, name] : {std::pair{latin, "lingala"}, std::pair{arabic, "arabic"}}) {
    SCOPED_TRACE(name);
    testing::FakeUi ui;
    const std::optional<LoadedProject> loaded = ReadProjectFile(project.path, ui);
    ASSERT_TRUE(loaded);
    const TeachingOrderFields& t = *loaded->record.teaching;
    // The text as LibreOffice reads it: a marked letter may stand
    // decomposed beside letters composed, so both sides are compared
    // composed.
    const std::string text = unicode::ToNFC(ReadFile(out + "/" + name + ".txt"));
    EXPECT_NE(text.find("Primer draft"), std::string::npos);
    std::vector<std::string> lines;
    // Line ends, a "\r" included, are stripped so that hasLine compares whole lines.
    for (std::string_view line : unicode::SplitLineViews(text)) {
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
      lines.emplace_back(line);
    }
    // Exact whole-line match: the large letter and each lesson text line each stand on a line of
    // their own.
    auto hasLine = [&](const std::string& wanted) {
      return std::find(lines.begin(), lines.end(), wanted) != lines.end();
    };
    size_t sightWordLessons = 0;
    // Each letter lesson must show its display letter as a line. Every other kind of lesson is
    // counted, and each project was made with one --sight-words lesson.
    for (const Lesson& lesson : t.teachingOrder) {
      if (const auto* grapheme = std::get_if<std::string>(&lesson)) {
        EXPECT_TRUE(hasLine(unicode::ToNFC(DisplayLetter(*grapheme)))) << *grapheme;
      } else {
        ++sightWordLessons;
      }
    }
    EXPECT_EQ(sightWordLessons, 1u);
    size_t textLines = 0;
    // Each line of every stored lesson text must appear whole in the converted draft, compared
    // composed on both sides.
    for (const auto& [key, lessonText] : loaded->record.lessonTexts) {
      for (std::string_view line : unicode::SplitLineViews(lessonText)) {
        while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        EXPECT_TRUE(hasLine(unicode::ToNFC(line))) << line;
        ++textLines;
      }
    }
    // Latin has three one-line texts at least; Arabic has ha.txt with 2 lines plus sight.txt with
    // 1, so 3.
    EXPECT_GE(textLines, 3u);
    // The title page and a page per lesson.
    EXPECT_EQ(testing::PdfPageCount(out + "/" + name + ".pdf"),
              static_cast<int>(t.teachingOrder.size()) + 1);
  }
  // Checked in the PDF too: the sight-word page's heading and one of its words, bato.
  const std::string pdfText = testing::PdfText(out + "/lingala.pdf");
  EXPECT_NE(pdfText.find("Sight words"), std::string::npos);
  EXPECT_NE(pdfText.find("bato"), std::string::npos);
}

TEST(DraftCommandTest, WrongArgumentsAndProjectsWithoutATeachingOrder) {
  TempDir dir;
  const std::string text = dir.Write("t.txt", "ba ab\n");
  const std::string none = (dir.path() / "none.tvdata").string();
  // A project saved without a teaching order, for the exit-1 case.
  ASSERT_EQ(RunCli(dir, {"analyse", "--no-teaching-order", "--project", none, text}).status, 0);
  const std::string odt = (dir.path() / "d.odt").string();
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"draft", none}, 2, "needs --odt"},
      {{"draft", "--odt", odt}, 2, "needs PROJECT"},
      {{"draft", none, "--odt", odt, "--pdf"}, 2, "unknown option"},
      {{"draft", none, "--odt", odt}, 1, "has no teaching order"},
      {{"draft", (dir.path() / "missing.tvdata").string(), "--odt", odt}, 1, ""},
  };
  for (const auto& c : cases) {
    const testing::ProgramRun run = RunCli(dir, c.args);
    // The missing-project case expects "", which find locates at position 0, so only its status is
    // really checked.
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  // No case writes FILE, not even the no-teaching-order case, which passes the argument checks.
  EXPECT_FALSE(std::filesystem::exists(odt));
}

}  // namespace
}  // namespace tavlen
