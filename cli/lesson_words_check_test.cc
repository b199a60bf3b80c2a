// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli lesson-words and check, run as a user runs them on a saved project.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/teaching_order_test_support.h"
#include "project/project_file.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

using testing::TempDir;
using CliRun = testing::ProgramRun;
using testing::RunCli;

// Saves with fixed display options. EXPECT rather than ASSERT lets the caller still get the path.
std::string Save(const TempDir& dir, const std::string& name, WordAnalysis record) {
  testing::FakeUi ui;
  const std::string path = (dir.path() / name).string();
  EXPECT_TRUE(WriteProjectFile(path, record, DisplayOptions{"Sans 12", true, true}, ui));
  return path;
}

// Words na (2), an (5), a (5), ant (3), the (4) and the excluded xa; lessons a,
// n, a sight-word lesson (the, an), t; texts for a, the sight-word lesson and t.
WordAnalysis Record() {
  WordAnalysis record;
  testing::AddWord(record, "na", 2);
  testing::AddWord(record, "an", 5);
  testing::AddWord(record, "a", 5);
  testing::AddWord(record, "ant", 3);
  testing::AddWord(record, "the", 4);
  // Excluded: xa is listed among t's example words yet never appears in the lesson-words output.
  testing::AddWord(record, "xa", 9, "xa", /*exclude=*/true);
  // Space, no-break space, comma and full stop split the lesson texts into words.
  record.wordBreakChars = {" ", "\u00A0", ",", "."};
  TeachingOrderFields& t = record.EnsureTeachingOrder();
  // The integer lesson is the sight-word lesson; the check output shows it as lesson 2 of kind
  // "sight".
  t.teachingOrder = {Lesson("a"), Lesson("n"), Lesson(int64_t{1}), Lesson("t")};
  t.sightWords = {{"the", "an"}};
  t.graphemeExampleWords.set("a", {"a"});
  t.graphemeExampleWords.set("n", {"an", "na"});
  t.graphemeExampleWords.set("t", {"ant", "the", "xa"});
  record.lessonTexts.set(LessonKey("a"), "A a.");
  // Lesson texts are keyed like the lessons, the integer one included.
  record.lessonTexts.set(LessonKey(int64_t{1}), "The an, the tan.\nThe");
  record.lessonTexts.set(LessonKey("t"), "Ant tan. The cat at tot tan");
  return record;
}

TEST(LessonWordsCheckCliTest, LessonWordsPrintsThePanelsList) {
  TempDir dir;
  const std::string project = Save(dir, "p.tvdata", Record());
  struct Case {
    std::string index;
    std::string out;
  };
  // Each line gives a word, its count and its status. New and sight words come first, then earlier
  // words by count, highest first: lesson 1 (n) lists an 5 and na 2 as new, then a from lesson 0.
  const Case cases[] = {
      {"0", "a\t5\tnew\n"},
      {"1", "an\t5\tnew\nna\t2\tnew\na\t5\tearlier\n"},
      {"2", "the\t4\tsight\nan\t5\tearlier\na\t5\tearlier\nna\t2\tearlier\n"},
      {"3", "ant\t3\tnew\nan\t5\tearlier\na\t5\tearlier\nthe\t4\tearlier\nna\t2\tearlier\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(dir, {"lesson-words", project, c.index});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, c.out) << "lesson " << c.index;
  }
}

TEST(LessonWordsCheckCliTest, CheckPrintsEveryLessonInTeachingOrder) {
  TempDir dir;
  const CliRun run = RunCli(dir, {"check", Save(dir, "p.tvdata", Record())});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Lesson 2's text has 5 words (The, an, the, tan, The); tan needs the untaught t, so 4/5 gives
  // 80.0. Lesson 3 has 7 words with cat and tot untaught, so 5/7 gives 71.4. Case is ignored, so
  // "The" and "Ant" count as known words.
  EXPECT_EQ(run.out,
            "lesson\tkind\tletter\trunning_words\treadable_percent\tuntaught_words\tnew_words\t"
            "practice\tpractice_words\tlongest_sentence\n"
            "0\tletter\ta\t2\t100.0\t\t1\t2\t1\t2\n"
            "1\tletter\tn\tno text\t\t\t\t\t\t\n"
            "2\tsight\tthe an\t5\t80.0\ttan\t3\t4\t2\t4\n"
            "3\tletter\tt\t7\t71.4\tcat tot\t4\t7\t5\t5\n");
}

TEST(LessonWordsCheckCliTest, RefuseWhatTheyCannotUse) {
  TempDir dir;
  const std::string project = Save(dir, "p.tvdata", Record());
  const std::string bare = Save(dir, "bare.tvdata", WordAnalysis());
  const std::string damaged = dir.Write("damaged.tvdata", "not a project");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string errPart;
  };
  const Case cases[] = {
      {{"lesson-words", project}, 2, "needs PROJECT and INDEX"},
      {{"lesson-words", project, "4"}, 2, "there is no lesson 4 (the project has 4 lessons)"},
      {{"lesson-words", project, "-1"}, 2, "unknown option '-1'"},
      {{"lesson-words", project, "1x"}, 2, "INDEX must be a lesson number"},
      {{"lesson-words", bare, "0"}, 1, "has no teaching order"},
      {{"lesson-words", damaged, "0"}, 1, "Error"},
      {{"check"}, 2, "needs PROJECT"},
      {{"check", project, project}, 2, "needs PROJECT"},
      {{"check", "--all", project}, 2, "unknown option '--all'"},
      {{"check", bare}, 1, "has no teaching order"},
      {{"check", (dir.path() / "missing.tvdata").string()}, 1, "Error"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(dir, c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0] << ": " << run.err;
    EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
    // Every refusal leaves standard output empty.
    EXPECT_EQ(run.out, "");
  }
  // Both commands have a help page, and the top-level help lists them.
  for (const char* command : {"lesson-words", "check"}) {
    const CliRun help = RunCli(dir, {"help", command});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find(std::string("tavlen-cli ") + command), std::string::npos);
    EXPECT_NE(RunCli(dir, {"--help"}).out.find(command), std::string::npos);
  }
}

}  // namespace
}  // namespace tavlen
