// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli's word-editing and lesson-text options and its mark subcommand,
// run as a user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/ui_port.h"
#include "project/project_file.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

using tavlen::testing::ReadFile;
using tavlen::testing::TempDir;

using CliRun = testing::ProgramRun;

class QuietUi : public UiPort {
 public:
  void SimpleMessage(const std::string&, const std::string&, const std::string&) override {}
  bool SimpleYNQuestion(const std::string&, const std::string&, const std::string&) override {
    return true;
  }
  std::string VernacularFontName() const override { return ""; }
};

class LessonsCliTest : public ::testing::Test {
 protected:
  // Runs tavlen-cli with `input` on its standard input.
  CliRun Run(const std::vector<std::string>& args, const std::string& input = "") {
    testing::ProgramRunOptions options;
    options.input = input;
    return testing::RunCli(dir_, args, options);
  }
  std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

  TempDir dir_;
  // ba (3), ab, ca: the lessons a, b, c.
  std::string abc_ = dir_.Write("abc.txt", "ba ba ba ab ca\n");
  std::string words_ = dir_.Write("words.txt", "walking talking walk abcdefg \u00E9t\u00E9\n");
};

TEST_F(LessonsCliTest, ExcludeAndDivideAnswerTheWordEditDialogInOrder) {
  CliRun run = Run({"analyse", "--divide", "Walking=walk -ING", "--exclude", "talking",
                    "--divide=walk=walk -", "--exclude", "walk", "--exclude", "\u00C9T\u00C9",
                    "--words", "-", words_});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "walking\t1\t1\t0\twalk -ing\t<b>walk</b><span foreground=\"gray\">ing</span>\n"
            "talking\t1\t0\t1\ttalking\t<span foreground=\"gray\">talking</span>\n"
            // Divided, then excluded: the hand division's flag stays.
            "walk\t1\t1\t1\twalk\t<span foreground=\"gray\">walk</span>\n"
            "abcdefg\t1\t0\t0\tabcdefg\t<b>abcdefg</b>\n"
            "e\u0301te\u0301\t1\t0\t1\te\u0301te\u0301\t<span "
            "foreground=\"gray\">e\u0301te\u0301</span>\n");

  // A very different division: the question is shown and answered yes.
  run = Run({"analyse", "--divide", "abcdefg=ab", "--words", "-", words_});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "Significant Change: Your word division 'ab' reflects a very different word form\n"
            "than the original word 'abcdefg'. Are you sure it is correct? [yes]\n");
  EXPECT_NE(run.out.find("abcdefg\t1\t1\t0\tab\t<b>ab</b>\n"), std::string::npos);
}

TEST_F(LessonsCliTest, RefusedWordEditsExitWithTheDialogsMessageAndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--exclude", "nowhere"}, "--exclude: \"nowhere\" is not in the word list"},
      {{"--divide", "walk="},
       "Error: An empty division of the word is not allowed.\n\nPlease try again.\n"},
      {{"--divide", "walking=-ing walk"},
       "Invalid entry: All prefixes must end with '-', all suffixes must begin with '-',\n"},
      {{"--divide", "walk"}, "--divide needs WORD=DIVISION"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"analyse", "--words", Path("words.tsv")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(words_);
    CliRun run = Run(args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(Exists("words.tsv")) << c.message;
  }
}

TEST_F(LessonsCliTest, LessonTextsGoIntoTheProjectUnderTheirKeys) {
  const std::string aText = dir_.Write("a.txt", "\xEF\xBB\xBF\u00C9a\r\nb");
  const std::string sightText = dir_.Write("the.txt", "the ab");
  CliRun run = Run({"analyse", "--lesson-text", "a=" + aText, "--project", Path("p.tvdata"),
                    "--sight-words", "1:the", "--lesson-text", "#1=" + sightText, abc_});
  ASSERT_EQ(run.status, 0) << run.err;
  QuietUi ui;
  std::optional<LoadedProject> project = ReadProjectFile(Path("p.tvdata"), ui);
  ASSERT_TRUE(project.has_value());
  const auto& texts = project->record.lessonTexts;
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts.at(LessonKey("a")), "E\u0301a\nb");
  EXPECT_EQ(texts.at(LessonKey(int64_t{1})), "the ab");

  // An unreadable file is reported and skipped; the project is still written.
  const std::string latin1 = dir_.Write("latin1.txt", "caf\xE9");
  run = Run({"analyse", "--project", Path("q.tvdata"), "--lesson-text", "b=" + latin1,
             "--lesson-text", "c=" + Path("missing.txt"), "--lesson-text", "a=" + aText, abc_});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("File error: This file could not be read:\n" + latin1 +
                         "\n\nIt is not a text in UTF-8 encoding."),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("File error: This file could not be read:\n" + Path("missing.txt") +
                         "\n\nIt was not found"),
            std::string::npos)
      << run.err;
  project = ReadProjectFile(Path("q.tvdata"), ui);
  ASSERT_TRUE(project.has_value());
  EXPECT_EQ(project->record.lessonTexts.size(), 1u);

  // A key that names no lesson, or no project to write: nothing is written.
  run = Run({"analyse", "--project", Path("r.tvdata"), "--lesson-text", "x=" + aText, abc_});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("\"x\" is not a lesson"), std::string::npos) << run.err;
  EXPECT_FALSE(Exists("r.tvdata"));
  run = Run({"analyse", "--lesson-text", "a=" + aText, abc_});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("give --project FILE"), std::string::npos) << run.err;
}

TEST_F(LessonsCliTest, MarkPrintsTheRangesOfEachTag) {
  const std::string aText = dir_.Write("a.txt", "Ab cc");
  ASSERT_EQ(
      Run({"analyse", "--project", Path("p.tvdata"), "--lesson-text", "a=" + aText, abc_}).status,
      0);
  const std::string project = Path("p.tvdata");
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string json;
  };
  const Case cases[] = {
      // Lesson a: b and c untaught, x of no lesson; every word new.
      {{"0", "--filter", "A"},
       "ab Ca x\n",
       "{\"untaught\": [[1, 2], [3, 4], [6, 7]], \"filter\": [[0, 1], [4, 5]], "
       "\"newWord\": [[0, 2], [3, 5], [6, 7]]}"},
      // Lesson b: the text of lesson a holds ab and cc.
      {{"1"}, "ab ba cc", "{\"untaught\": [[6, 8]], \"filter\": [], \"newWord\": [[3, 5]]}"},
      // Touching filter matches make one run.
      {{"2", "--filter=aa"},
       "aaaaa",
       "{\"untaught\": [], \"filter\": [[0, 4]], \"newWord\": "
       "[[0, 5]]}"},
      {{"-1"}, "abc", "{\"untaught\": [[0, 3]], \"filter\": [], \"newWord\": []}"},
      {{"0"}, "\u00E9", "{\"renormalise\": true}"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"mark", project};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CliRun run = Run(args, c.input);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.json + "\n") << c.input;
  }

  // Lesson texts are decomposed; a filter typed composed (NFC), as keyboards
  // type it, is stripped, lower-cased and decomposed before it is looked for.
  struct FilterCase {
    std::string filter;
    std::string ranges;
  };
  const FilterCase filters[] = {
      {"\u00F3", "[[1, 3], [7, 9]]"},
      {" K\u00D3LO ", "[[0, 5], [6, 11]]"},
      {"o\u0301", "[[1, 3], [7, 9]]"},
      {"\u00F2", "[]"},
  };
  for (const FilterCase& f : filters) {
    CliRun run = Run({"mark", project, "0", "--filter", f.filter}, "ko\u0301lo Ko\u0301lo\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"filter\": " + f.ranges + ","), std::string::npos)
        << f.filter << ": " << run.out;
  }

  CliRun run = Run({"mark", project, "3"}, "ab");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("there is no lesson 3 (the project has 3 lessons)"), std::string::npos)
      << run.err;
  EXPECT_EQ(Run({"mark", project, "-2"}, "ab").status, 2);
  EXPECT_EQ(Run({"mark", project}, "ab").status, 2);
  run = Run({"mark", project, "0"}, "caf\xE9");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("not valid UTF-8"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Run({"mark", Path("missing.tvdata"), "0"}, "ab").status, 1);

  // Standard input is read as texts are, at most 1 GB: a larger file (here
  // a sparse one) is refused unread with the message of a text too large.
  const std::string huge = Path("huge.txt");
  ASSERT_TRUE(std::ofstream(huge).good());
  std::filesystem::resize_file(huge, (uint64_t{1} << 30) + 1);
  const std::string err = Path("err");
  const testing::ShellResult tooLarge =
      testing::RunShell(testing::ShellQuote(TAVLEN_CLI) + " mark " + testing::ShellQuote(project) +
                        " 0 <" + testing::ShellQuote(huge) + " 2>" + testing::ShellQuote(err));
  EXPECT_EQ(tooLarge.status, 1);
  EXPECT_NE(
      ReadFile(err).find("File error: Error. File could not be read: it is larger than 1 GB."),
      std::string::npos)
      << ReadFile(err);
}

// The marks of a long text are written as they are found, each kind in its
// own pass: a text with a mark every other character gives the same JSON
// as the editor's marking, however long.
TEST_F(LessonsCliTest, MarkWritesTheMarksOfLongTextsWhole) {
  ASSERT_EQ(Run({"analyse", "--project", Path("p.tvdata"), abc_}).status, 0);
  // Lesson a: every b is untaught and every "ab" a new word.
  std::string text;
  std::string untaught, newWords;
  for (size_t i = 0; i < 20000; ++i) {
    text += "ab ";
    const std::string b = std::to_string(3 * i + 1);
    const std::string end = std::to_string(3 * i + 2);
    untaught += (i ? ", [" : "[") + b + ", " + end + "]";
    newWords += (i ? ", [" : "[") + std::to_string(3 * i) + ", " + end + "]";
  }
  CliRun run = Run({"mark", Path("p.tvdata"), "0", "--filter", "B"}, text);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "{\"untaught\": [" + untaught + "], \"filter\": [" + untaught +
                         "], \"newWord\": [" + newWords + "]}\n");
}

}  // namespace
}  // namespace tavlen
