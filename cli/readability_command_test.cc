// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli readability, run as a user runs it on a saved project.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/teaching_order_test_support.h"
#include "project/project_file.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

using testing::ReadFile;
using testing::TempDir;

using CliRun = testing::ProgramRun;
using testing::RunCli;

std::string Save(const TempDir& dir, const std::string& name, WordAnalysis record) {
  testing::FakeUi ui;
  const std::string path = (dir.path() / name).string();
  EXPECT_TRUE(WriteProjectFile(path, record, DisplayOptions{"Sans 12", true, true}, ui));
  return path;
}

// Words ba (3), ab, ca and the excluded xa (2): lessons a, b, c (x, met
// only in the excluded word, has none), a sight-word lesson with "ca" after
// a, and "cab" (2) met after the calculation.
TEST(ReadabilityCommandTest, PrintsTheTableAndWhyTheLastShareFallsShort) {
  TempDir dir;
  WordAnalysis record;
  testing::AddWord(record, "ba", 3);
  testing::AddWord(record, "ab", 1);
  testing::AddWord(record, "ca", 1);
  testing::AddWord(record, "xa", 2, "xa", /*exclude=*/true);
  record.CalculateTeachingOrder(true, true);
  record.InsertSightWordsInTeachingOrder(1, {"ca", "the"});
  testing::AddWord(record, "cab", 2);
  record.teachingOrderChanged = true;

  const CliRun run = RunCli(dir, {"readability", Save(dir, "p.tvdata", record)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "lesson\tkind\tletter\tnew_words\treadable_words\treadable_words_percent\t"
            "readable_running_words\trunning_words_percent\n"
            "0\tletter\ta\t0\t0\t0.0\t0\t0.0\n"
            "1\tsight\t#1\t1\t1\t25.0\t1\t11.1\n"
            "2\tletter\tb\t2\t3\t75.0\t5\t55.6\n"
            "3\tletter\tc\t0\t3\t75.0\t5\t55.6\n"
            "# all words: 5 distinct, 9 running\n"
            "# excluded words: 1 distinct, 2 running (22.2 %)\n"
            "# words no lesson reaches: 1 distinct, 2 running (22.2 %): cab\n"
            "# the words changed after the teaching order was calculated; Tavlen calculates "
            "it again when the Teaching Order page is next opened\n");
}

TEST(ReadabilityCommandTest, RefusesWhatItCannotUse) {
  TempDir dir;
  const std::string bare = Save(dir, "bare.tvdata", WordAnalysis());
  const std::string damaged = dir.Write("damaged.tvdata", "not a project");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string errPart;
  };
  const Case cases[] = {
      {{}, 2, "needs PROJECT"},
      {{bare, bare}, 2, "needs PROJECT"},
      {{"--pdf", bare}, 2, "unknown option '--pdf'"},
      {{bare}, 1, "has no teaching order"},
      {{damaged}, 1, "Error"},
      {{(dir.path() / "missing.tvdata").string()}, 1, "Error"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"readability"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = RunCli(dir, args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Counts that no text gives (two words of 2^62 running words would sum
  // past what 64 bits hold) mark a damaged file: refused, nothing printed.
  WordAnalysis crafted;
  testing::AddWord(crafted, "ba", int64_t{1} << 62);
  testing::AddWord(crafted, "ab", int64_t{1} << 62);
  crafted.EnsureTeachingOrder().teachingOrder = {Lesson("a"), Lesson("b")};
  const CliRun huge = RunCli(dir, {"readability", Save(dir, "crafted.tvdata", crafted)});
  EXPECT_EQ(huge.status, 1);
  EXPECT_NE(huge.err.find("This file is not a Tavlen project, or it is damaged."),
            std::string::npos)
      << huge.err;
  EXPECT_EQ(huge.out, "");

  const CliRun help = RunCli(dir, {"help", "readability"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("running_words_percent"), std::string::npos) << help.out;
  EXPECT_NE(RunCli(dir, {"--help"}).out.find("readability"), std::string::npos);
}

}  // namespace
}  // namespace tavlen
