// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli's teaching-order options and its concordance and phrases
// subcommands, run as a user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "analysis/teaching_order_test_support.h"
#include "project/project_file.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

using tavlen::testing::ReadFile;
using tavlen::testing::TempDir;

using CliRun = testing::ProgramRun;
using testing::RunCli;

// Each test gets a fresh TempDir. Across ba ba ba ab ca, the letter a occurs 5 times, b 4 and c 1,
// the counts the rows and the exported teaching order print.
class TeachingOrderCliTest : public ::testing::Test {
 protected:
  // ba (3), ab, ca: the lessons a, b, c.
  TempDir dir_;
  std::string text_ = dir_.Write("t.txt", "ba ba ba ab ca\n");
};

// "1:The A" is sight list #1 and "0:of" is #2. The order then puts #2 after b and #1 after a. The
// sight rows show the words lowercased, with the list number in the last column.
TEST_F(TeachingOrderCliTest, RowsAfterSightWordsAndANewOrder) {
  CliRun run = RunCli(dir_, {"analyse", "--rows", "-", "--sight-words", "1:The A", "--sight-words",
                             "0:of", "--order", "b #2 a #1 c", text_});
  EXPECT_EQ(run.status, 0) << run.err;
  // b above a: "ba" and "ab" become examples of a.
  EXPECT_EQ(run.out,
            "b\t4\t\u200B\t0\n"
            "\u2686\u2686\t\tof\t2\n"
            "a\t5\t\u200Bb<b>a</b>  <b>a</b>b\t0\n"
            "\u2686\u2686\t\tthe  a\t1\n"
            "c\t1\t\u200B<b>c</b>a\t0\n");
}

TEST_F(TeachingOrderCliTest, TeachingOrderExportAndCountingOptions) {
  const std::string out = (dir_.path() / "order.txt").string();
  CliRun run = RunCli(dir_, {"analyse", "--teaching-order", out, text_});
  EXPECT_EQ(run.status, 0) << run.err;
  // The exported file starts with a UTF-8 byte order mark, then one line per lesson: letter,
  // count, example words.
  EXPECT_EQ(ReadFile(out),
            "\xEF\xBB\xBF"
            "a\t5\t\nb\t4\tba  ab\nc\t1\tca\n");

  // With --count-once each distinct word counts once: a is in ba, ab and ca, giving 3; b is in ba
  // and ab, giving 2.
  run = RunCli(dir_, {"analyse", "--count-once", "--teaching-order", "-", text_});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "\xEF\xBB\xBF"
            "a\t3\t\nb\t2\tba  ab\nc\t1\tca\n");

  // In "reka ka" the only r is in the prefix re-. --count-affixes gives r a row; without it there
  // is no r row at all.
  const std::string affixed = dir_.Write("affixed.txt", "reka ka\n");
  run = RunCli(dir_, {"analyse", "--affixes", "re-", "--count-affixes", "--rows", "-", affixed});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("r\t1\t"), std::string::npos) << run.out;
  run = RunCli(dir_, {"analyse", "--affixes", "re-", "--rows", "-", affixed});
  EXPECT_EQ(run.out.find("r\t"), std::string::npos) << run.out;
}

TEST_F(TeachingOrderCliTest, DigraphsAreSplitLongestFirst) {
  const std::string text = dir_.Write("ng.txt", "nggo ngo\n");
  CliRun run = RunCli(dir_, {"analyse", "--digraphs", "NG ngg", "--rows", "-", text});
  EXPECT_EQ(run.status, 0) << run.err;
  // ngg ties with ng and is met first, so it is the last lesson; "ngo" then
  // goes with o.
  EXPECT_EQ(run.out, "ng\t1\t\u200B\t0\no\t2\t\u200Bng<b>o</b>\t0\nngg\t1\t\u200B<b>ngg</b>o\t0\n");
}

TEST_F(TeachingOrderCliTest, RefusesWhatTheDialogsRefuse) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string errPart;
  };
  // A value the options refuse exits with 2. Asking for the teaching order of a run made with
  // --no-teaching-order exits with 1, as there is nothing to write. "4:the" is past the end
  // because only 3 lessons exist.
  const Case cases[] = {
      {{"--digraphs", "ng x"}, 2, "All digraphs must have at least two characters"},
      {{"--sight-words", "1:the THE"}, 2, "All sight words must be separated by spaces"},
      {{"--sight-words", "1:"}, 2, "at least one word"},
      {{"--sight-words", "x:the"}, 2, "lesson index"},
      {{"--sight-words", "4:the"}, 2, "past the end"},
      {{"--order", "a b"}, 2, "2 of the 3 lessons"},
      {{"--order", "a b b"}, 2, "\"b\" is not a lesson, or is given twice"},
      {{"--order", "a b #1"}, 2, "\"#1\""},
      {{"--no-teaching-order", "--order", "a b c"}, 2, "--no-teaching-order"},
      {{"--no-teaching-order", "--teaching-order", "-"}, 1, "no teaching order"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"analyse"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(text_);
    CliRun run = RunCli(dir_, args);
    EXPECT_EQ(run.status, c.status) << c.args[0] << " " << c.args[1];
    EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
  }
  // --sight-words at the number of lessons appends.
  CliRun run = RunCli(dir_, {"analyse", "--sight-words", "3:the", "--rows", "-", text_});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.ends_with("\u2686\u2686\t\tthe\t1\n")) << run.out;
}

// The words come from the record, not from text, while fileLines give the context lines. The comma
// is a word break, so "ba," ends at "ba".
TEST_F(TeachingOrderCliTest, ConcordanceAndPhrasesOfAProject) {
  WordAnalysis record;
  record.fileNames = {"t.txt"};
  record.fileLines = {{"The ba, ab ca", "x ab"}};
  record.wordBreakChars.push_back(",");
  testing::AddWord(record, "the", 1);
  testing::AddWord(record, "ba", 1);
  testing::AddWord(record, "ab", 2);
  testing::AddWord(record, "ca", 1);
  testing::AddWord(record, "x", 1);
  record.CalculateTeachingOrder(true, true);
  ASSERT_EQ(record.teaching->teachingOrder.size(), 7u);
  testing::FakeUi ui;
  const std::string project = (dir_.path() / "p.tvdata").string();
  ASSERT_TRUE(WriteProjectFile(project, record, DisplayOptions{"Sans 12", true, true}, ui));

  // "AB" matches the lowercase "ab" on both lines; each row is left context, word and right
  // context, and the second row's right context is empty.
  CliRun run = RunCli(dir_, {"concordance", project, "AB"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "ba, \tab\t ca\nx \tab\t\n");

  run = RunCli(dir_, {"phrases", project, "6"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, ConcordanceText(record.GetPhrases(6)) + "\n");
  EXPECT_NE(run.out.find("\tThe ba, ab ca\t"), std::string::npos) << run.out;

  run = RunCli(dir_, {"phrases", project, "0"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");

  // With 7 lessons, 6 is the last index accepted, so 7 exits with 2, as does a missing lesson
  // number; a missing project file exits with 1.
  EXPECT_EQ(RunCli(dir_, {"phrases", project, "7"}).status, 2);
  EXPECT_EQ(RunCli(dir_, {"phrases", project}).status, 2);
  EXPECT_EQ(RunCli(dir_, {"concordance", (dir_.path() / "missing.tvdata").string(), "ab"}).status,
            1);

  WordAnalysis without;
  const std::string bare = (dir_.path() / "bare.tvdata").string();
  ASSERT_TRUE(WriteProjectFile(bare, without, DisplayOptions{"Sans 12", true, true}, ui));
  // A project saved without a teaching order is refused with exit 1, even for lesson 0.
  run = RunCli(dir_, {"phrases", bare, "0"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no teaching order"), std::string::npos);
}

}  // namespace
}  // namespace tavlen
