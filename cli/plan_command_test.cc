// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli plan, run as a user runs it on a saved project; the PDF is read
// back with poppler.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/teaching_order_test_support.h"
#include "plan/plan_test_support.h"
#include "project/project_file.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

using testing::ReadFile;
using testing::TempDir;

using CliRun = testing::ProgramRun;

CliRun RunPlanCli(const TempDir& dir, const std::vector<std::string>& args) {
  // Fontconfig's caches live as long as the process (tests/lsan_suppressions.txt).
  const std::string suppressions = std::string(TAVLEN_SOURCE_DIR) + "/tests/lsan_suppressions.txt";
  testing::ProgramRunOptions options;
  options.prefix =
      "LSAN_OPTIONS=print_suppressions=0:suppressions=" + testing::ShellQuote(suppressions) + " ";
  return testing::RunCli(dir, args, options);
}

std::string Save(const TempDir& dir, const std::string& name, WordAnalysis record) {
  testing::FakeUi ui;
  const std::string path = (dir.path() / name).string();
  EXPECT_TRUE(WriteProjectFile(path, record, DisplayOptions{"Sans 12", true, true}, ui));
  return path;
}

// Words ba (3), ab and ca: lessons a, b, c, with a text for lesson b.
WordAnalysis Project() {
  WordAnalysis record;
  testing::AddWord(record, "ba", 3);
  testing::AddWord(record, "ab", 1);
  testing::AddWord(record, "ca", 1);
  record.CalculateTeachingOrder(true, true);
  record.lessonTexts.set(std::string("b"), "Baba abab.");
  return record;
}

TEST(PlanCommandTest, WritesThePlanOfTheProjectAsAPdf) {
  TempDir dir;
  const std::string project = Save(dir, "ba.tvdata", Project());
  // A file that is there already is replaced.
  const std::string pdf = dir.Write("plan.pdf", "old");
  const CliRun run = RunPlanCli(dir, {"plan", project, "--pdf", pdf});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");
  const std::string text = testing::PdfText(pdf);
  for (const char* part : {"Primer plan: ba.tvdata", "Date: 20", "Lesson 2: b", "Baba abab."}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  // A file name in no valid UTF-8 (Linux allows any bytes) still makes a
  // plan, with the bytes it cannot show replaced.
  const std::string oddName = Save(dir,
                                   "b\xFF"
                                   "a.tvdata",
                                   Project());
  const CliRun odd = RunPlanCli(dir, {"plan", oddName, "--pdf", pdf});
  EXPECT_EQ(odd.status, 0) << odd.err;
  EXPECT_NE(testing::PdfText(pdf).find("Primer plan: b\uFFFDa.tvdata"), std::string::npos);

  // "-" is standard output, and --pdf=FILE is the same option.
  const CliRun toOut = RunPlanCli(dir, {"plan", "--pdf=-", project});
  EXPECT_EQ(toOut.status, 0) << toOut.err;
  EXPECT_TRUE(toOut.out.starts_with("%PDF-"));
  EXPECT_TRUE(toOut.out.find("%%EOF") != std::string::npos);
}

TEST(PlanCommandTest, RefusesWhatItCannotUse) {
  TempDir dir;
  const std::string project = Save(dir, "ba.tvdata", Project());
  const std::string bare = Save(dir, "bare.tvdata", WordAnalysis());
  const std::string damaged = dir.Write("damaged.tvdata", "not a project");
  const std::string pdf = (dir.path() / "out.pdf").string();
  const std::string nowhere = (dir.path() / "no such folder" / "out.pdf").string();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string errPart;
  };
  const Case cases[] = {
      {{}, 2, "needs PROJECT"},
      {{project}, 2, "needs --pdf FILE"},
      {{project, "--pdf"}, 2, "option '--pdf' needs FILE"},
      {{project, project, "--pdf", pdf}, 2, "needs PROJECT"},
      {{project, "--pdf", pdf, "--png"}, 2, "unknown option '--png'"},
      {{bare, "--pdf", pdf}, 1, "has no teaching order"},
      {{damaged, "--pdf", pdf}, 1, "Error"},
      {{project, "--pdf", nowhere}, 1, "Error. File could not be written."},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"plan"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = RunPlanCli(dir, args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(pdf));
  const CliRun help = RunPlanCli(dir, {"help", "plan"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--pdf FILE"), std::string::npos) << help.out;
}

// Under a memory limit ("ulimit -v", from 60 to 220 MB in twenty steps) the
// plan ends with a PDF or with "not enough memory" and exit status 1, never
// by a signal from the text layout library or fontconfig running out: the
// plan's needs are checked before it starts and before each step. A plan of
// long lesson texts needs more than any of these limits and says so at
// once. This runs a tavlen-cli built without AddressSanitizer, which cannot
// run under such a limit.
TEST(PlanCommandTest, UnderAMemoryLimitEndsWithAMessageNeverASignal) {
  TempDir dir;
  const std::string small = Save(dir, "small.tvdata", Project());
  WordAnalysis large = Project();
  std::string verses;
  for (int i = 0; verses.size() < (size_t{6} << 20); ++i) {
    verses += "Baba abab cab " + std::to_string(i) + (i % 12 == 11 ? "\n" : " ");
  }
  large.lessonTexts.set(std::string("a"), verses);
  const std::string big = Save(dir, "large.tvdata", std::move(large));
  const std::string pdf = (dir.path() / "out.pdf").string();
  constexpr int kLibrariesMegabytes = 64;
  for (int step = 0; step < 20; ++step) {
    const int megabytes = 60 + step * 160 / 19;
    for (const std::string& project : {small, big}) {
      SCOPED_TRACE(project + " under " + std::to_string(megabytes) + " MB");
      testing::ProgramRunOptions options;
      options.prefix = "ulimit -v " + std::to_string(megabytes * 1024) + "; exec ";
      std::filesystem::remove(pdf);
      const CliRun run =
          testing::RunProgram(dir, TAVLEN_PLAIN_CLI, {"plan", project, "--pdf", pdf}, options);
      if (project == small && run.status == 0) {
        EXPECT_TRUE(ReadFile(pdf).starts_with("%PDF-"));
        continue;
      }
      // The libraries the tool links (ICU's data alone is 30 MB) take about
      // 62 MB of address space: below that the system's loader cannot start
      // it at all and says so itself. That is no signal either.
      if (megabytes < kLibrariesMegabytes && run.status == 127 &&
          run.err.find("error while loading shared libraries") != std::string::npos) {
        EXPECT_FALSE(std::filesystem::exists(pdf));
        continue;
      }
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_NE(run.err.find("not enough memory"), std::string::npos) << run.err;
      EXPECT_FALSE(std::filesystem::exists(pdf));
    }
  }
}

}  // namespace
}  // namespace tavlen
