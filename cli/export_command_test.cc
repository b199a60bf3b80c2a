// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli analyse --project and tavlen-cli export, run as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "project/project_file.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

using testing::CorpusPath;
using testing::ReadFile;
using testing::TempDir;

using CliRun = testing::ProgramRun;

// Each test gets its own TempDir. Standard output goes to /dev/null, so tests compare only files
// and standard error.
class ExportCommandTest : public ::testing::Test {
 protected:
  CliRun Cli(const std::vector<std::string>& args) {
    testing::ProgramRunOptions options;
    options.outPath = "/dev/null";
    return testing::RunCli(dir, args, options);
  }
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  TempDir dir;
};

// The project written by analyse, read back by export, gives the outputs
// analyse wrote; its display options come from the analyse options.
TEST_F(ExportCommandTest, ExportOfAnalysedProjectRepeatsItsOutputs) {
  // One analyse run writes both the project and the four outputs that export must reproduce.
  CliRun analysed = Cli({"analyse", "--font", "Dunvel Sans 12", "--affixes", "-s re-",
                         "--count-once", "--sight-words", "0:the a", "--project", Path("p.tvdata"),
                         "--word-list", Path("wl1"), "--teaching-order", Path("to1"), "--rows",
                         Path("r1"), "--words", Path("w1"), CorpusPath("udhr/eng_eng.txt")});
  ASSERT_EQ(analysed.status, 0) << analysed.err;
  // Mixes the "--rows=FILE" form with the separate-argument form, so both parsing paths are used.
  CliRun exported = Cli({"export", Path("p.tvdata"), "--word-list", Path("wl2"), "--teaching-order",
                         Path("to2"), "--rows=" + Path("r2"), "--words", Path("w2")});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // Each export file must be byte-identical to its analyse twin, for example wl2 to wl1.
  for (const char* name : {"wl", "to", "r", "w"}) {
    EXPECT_EQ(ReadFile(Path(std::string(name) + "2")), ReadFile(Path(std::string(name) + "1")))
        << name;
  }
  // The "0:the a" sight-word lesson must appear in the exported teaching order as this line.
  EXPECT_NE(ReadFile(Path("to2")).find("StWds\t\tthe  a\n"), std::string::npos);

  auto decoded = DecodeProjectFile(ReadFile(Path("p.tvdata")));
  ASSERT_TRUE(std::holds_alternative<LoadedProject>(decoded));
  const LoadedProject& project = std::get<LoadedProject>(decoded);
  // --font and --count-once give these options; the run below, with --count-affixes and no --font,
  // gives the default font and the flags reversed.
  EXPECT_EQ(project.options, (DisplayOptions{"Dunvel Sans 12", true, false}));
  // A freshly saved project is stored unchanged and with no letter selected.
  EXPECT_FALSE(project.record.dataChanged);
  EXPECT_FALSE(project.record.selectedGrapheme.has_value());
  EXPECT_TRUE(project.record.HasTeachingOrder());

  CliRun counted = Cli({"analyse", "--count-affixes", "--no-teaching-order", "--project",
                        Path("q.tvdata"), CorpusPath("udhr/eng_eng.txt")});
  ASSERT_EQ(counted.status, 0) << counted.err;
  decoded = DecodeProjectFile(ReadFile(Path("q.tvdata")));
  ASSERT_TRUE(std::holds_alternative<LoadedProject>(decoded));
  EXPECT_EQ(std::get<LoadedProject>(decoded).options, (DisplayOptions{"Ubuntu 14", false, true}));
  EXPECT_FALSE(std::get<LoadedProject>(decoded).record.HasTeachingOrder());
  // Asking for the teaching order of a project that has none fails with exit 1.
  CliRun noOrder = Cli({"export", Path("q.tvdata"), "--teaching-order", Path("to3")});
  EXPECT_EQ(noOrder.status, 1);
}

TEST_F(ExportCommandTest, ReadFailuresGoToStandardErrorWithStatus1) {
  // Two five-byte files, both of which the reader refuses with the same user message.
  std::string version3 = dir.Write("v3.tvdata", std::string("\x80\x04K\x03.", 5));
  std::string shortFile = dir.Write("short.tvdata", std::string("\x80\x04K\x02.", 5));
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {Path("missing.tvdata"), "It was not found"},
      {shortFile, "This file is not a Tavlen project, or it is damaged."},
      {version3, "This file is not a Tavlen project, or it is damaged."},
  };
  for (const Case& c : cases) {
    CliRun r = Cli({"export", c.path, "--words", Path("w")});
    EXPECT_EQ(r.status, 1) << c.path;
    // The message holds a heading, the path, a blank line and the reason, in that order.
    EXPECT_NE(r.err.find("Error: The project could not be opened:\n" + c.path + "\n\n" + c.message),
              std::string::npos)
        << r.err;
  }
  // The reader's own words, which the program keeps for its log, help here.
  EXPECT_NE(Cli({"export", shortFile, "--words", Path("w")}).err.find("Ran out of input"),
            std::string::npos);
  // Argument errors come first: the bogus option is exit 2 even though the project itself could
  // not be read.
  EXPECT_EQ(Cli({"export"}).status, 2);
  EXPECT_EQ(Cli({"export", version3, "--bogus", "x"}).status, 2);
}

}  // namespace
}  // namespace tavlen
