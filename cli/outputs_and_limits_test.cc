// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli onto outputs that are not plain files, onto standard output that
// cannot take what is written, on inputs that never end and under a memory
// limit, run as a user or a script would run it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;
using testing::CorpusPath;
using testing::FifoReader;
using testing::FifoWriter;
using testing::ReadFile;
using testing::ShellQuote;
using testing::TempDir;

using CliRun = testing::ProgramRun;

class CliOutputsTest : public ::testing::Test {
 protected:
  // Runs `program` with `args`; standard output goes to `out` (a path), or to
  // a file whose content is returned when `out` is empty. `prefix` comes
  // before the command (e.g. a ulimit).
  CliRun Cli(const std::vector<std::string>& args, const std::string& out = "",
             const std::string& program = TAVLEN_CLI, const std::string& prefix = "") {
    testing::ProgramRunOptions options;
    options.prefix = prefix;
    options.outPath = out;
    return testing::RunProgram(dir, program, args, options);
  }
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  static char KindOf(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return '-';
    return S_ISLNK(st.st_mode)    ? 'l'
           : S_ISREG(st.st_mode)  ? 'f'
           : S_ISDIR(st.st_mode)  ? 'd'
           : S_ISCHR(st.st_mode)  ? 'c'
           : S_ISFIFO(st.st_mode) ? 'p'
                                  : '?';
  }
  TempDir dir;
};

// Each output option onto each kind of target. A device stays a device (the
// full one reports its error), a pipe gets the bytes, a link is followed, a
// folder is refused, and "-" is standard output, --project included.
TEST_F(CliOutputsTest, EveryOutputOntoEveryKindOfTarget) {
  const std::string text = dir.Write("t.txt", "Hello hello world\n");
  struct Option {
    const char* name;
    const char* begins;  // what the output begins with
  };
  const Option options[] = {{"--word-list", "\xEF\xBB\xBFhello\t2\n"},
                            {"--project", "\x80\x04K\x02."},
                            {"--teaching-order", "\xEF\xBB\xBF"},
                            {"--words", "hello\t2\t0\t0\thello\t"}};
  std::optional<FifoReader> reader;
  struct Target {
    const char* name;
    std::function<std::string()> make;  // the path to write to; empty: skip
    int status;
    const char* error;  // expected on standard error when writing fails
    char kind;
  };
  const std::vector<Target> targets = {
      {"null device", [&] { return testing::MakeCharDevice(dir, "null", 3); }, 0, nullptr, 'c'},
      {"full device", [&] { return testing::MakeCharDevice(dir, "full", 7); }, 1,
       "No space left on device", 'c'},
      {"pipe with a reader",
       [&] {
         reader.emplace(dir, "fifo");
         return reader->path();
       },
       0, nullptr, 'p'},
      {"link to a regular file",
       [&] {
         fs::create_symlink(dir.Write("real", "old"), Path("link"));
         return Path("link");
       },
       0, nullptr, 'l'},
      {"folder",
       [&] {
         fs::create_directory(Path("folder"));
         return Path("folder");
       },
       1, "Is a directory", 'd'},
      {"standard output", [] { return std::string("-"); }, 0, nullptr, '-'},
  };
  for (const Option& option : options) {
    for (const Target& target : targets) {
      SCOPED_TRACE(std::string(option.name) + " onto a " + target.name);
      for (const char* name : {"null", "full", "fifo", "link", "real", "folder"}) {
        fs::remove_all(Path(name));
      }
      reader.reset();
      const std::string path = target.make();
      if (path.empty()) {
        std::cout << "[ SKIPPED  ] " << target.name << ": cannot be made here (needs root)\n";
        continue;
      }
      CliRun r = Cli({"analyse", option.name, path, text});
      EXPECT_EQ(r.status, target.status) << r.err;
      EXPECT_EQ(KindOf(path), target.kind);
      if (target.error != nullptr) {
        EXPECT_NE(r.err.find(target.error), std::string::npos) << r.err;
        continue;
      }
      std::string written = reader               ? reader->Take()
                            : path == "-"        ? r.out
                            : target.kind == 'l' ? ReadFile(Path("real"))
                                                 : std::string();
      if (target.kind != 'c') {
        EXPECT_TRUE(written.starts_with(option.begins)) << written.substr(0, 20);
      }
    }
  }
  // Nothing named "-" was made.
  EXPECT_FALSE(fs::exists(Path("-")));
}

// Whatever a command writes to standard output must arrive; on a full
// device it says so and exits 1.
TEST_F(CliOutputsTest, StandardOutputThatCannotTakeTheOutput) {
  const std::string full = testing::MakeCharDevice(dir, "full", 7);
  if (full.empty()) GTEST_SKIP() << "no device nodes here (needs root)";
  CliRun made = Cli({"analyse", "--project", Path("p.tvdata"), CorpusPath("udhr/eng_eng.txt")});
  ASSERT_EQ(made.status, 0) << made.err;
  const std::vector<std::vector<std::string>> commands = {
      {"concordance", Path("p.tvdata"), "rights"},
      {"phrases", Path("p.tvdata"), "20"},
      {"lesson-words", Path("p.tvdata"), "20"},
      {"check", Path("p.tvdata")},
      {"export", Path("p.tvdata"), "--words", "-"},
      {"analyse", "--word-list", "-", CorpusPath("udhr/eng_eng.txt")},
      {"analyse", "--project", "-", CorpusPath("udhr/eng_eng.txt")},
      {"--help"},
      {"analyse", "--help"},
  };
  for (const auto& args : commands) {
    std::string shown;
    for (const std::string& arg : args) shown += arg + " ";
    SCOPED_TRACE(shown);
    CliRun r = Cli(args, full);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  }
}

// An output that is one of the files a command reads, by its own name or
// through a hard or a symbolic link, would destroy what it reads (often the
// only copy of a project): it is refused before anything is read or
// written, with exit status 2, and every file stays as it was.
TEST_F(CliOutputsTest, AnOutputThatIsAnInputIsRefused) {
  const std::string text = dir.Write("t.txt", "Hello hello world\n");
  const std::string lesson = dir.Write("lesson.txt", "Hello\n");
  const std::string project = Path("p.tvdata");
  ASSERT_EQ(Cli({"analyse", "--project", project, text}).status, 0);
  fs::create_hard_link(project, Path("hard.tvdata"));
  fs::create_symlink(project, Path("soft.pdf"));
  fs::create_symlink(text, Path("soft.txt"));
  fs::create_hard_link(project, Path("ReaderToolsSettings-xyz.json"));
  const std::string other = Path("other.txt");
  const std::map<std::string, std::string> before = {
      {project, ReadFile(project)}, {text, ReadFile(text)}, {lesson, ReadFile(lesson)}};
  const char* kProject = "would overwrite the project it reads";
  const char* kText = "would overwrite the text it reads";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"export", project, "--word-list", project},
       "Error: --word-list " + project + " " + kProject},
      {{"export", project, "--teaching-order", Path("hard.tvdata")}, kProject},
      {{"export", project, "--words", other, "--rows", Path("soft.pdf")}, kProject},
      {{"plan", project, "--pdf", Path("soft.pdf")},
       "Error: --pdf " + Path("soft.pdf") + " " + kProject},
      {{"plan", Path("hard.tvdata"), "--pdf", project}, kProject},
      {{"analyse", "--words", Path("soft.txt"), text}, kText},
      {{"analyse", "--word-list", other, "--project", text, text}, kText},
      {{"analyse", "--lesson-text", "a=" + lesson, "--project", lesson, text}, kText},
      {{"draft", project, "--odt", Path("hard.tvdata")},
       "Error: --odt " + Path("hard.tvdata") + " " + kProject},
      {{"stages", Path("ReaderToolsSettings-xyz.json"), "--code", "xyz", "--out",
        dir.path().string()},
       kProject},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    SCOPED_TRACE(shown);
    CliRun r = Cli(c.args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    for (const auto& [path, bytes] : before) EXPECT_EQ(ReadFile(path), bytes) << path;
    EXPECT_FALSE(fs::exists(other)) << "no other output is written either";
  }
  EXPECT_EQ(fs::hard_link_count(project), 3u);
  EXPECT_TRUE(fs::is_symlink(Path("soft.pdf")));

  // Standard output appended to the project by the shell is refused too.
  for (const std::string& command :
       {"export " + ShellQuote(project) + " --words -", "readability " + ShellQuote(project),
        "check " + ShellQuote(project), "lesson-words " + ShellQuote(project) + " 0"}) {
    SCOPED_TRACE(command);
    const std::string err = Path("err");
    const testing::ShellResult r =
        testing::RunShell(ShellQuote(TAVLEN_CLI) + " " + command + " >>" + ShellQuote(project) +
                          " 2>" + ShellQuote(err));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(ReadFile(err).find("Error: standard output would overwrite the project it reads"),
              std::string::npos)
        << ReadFile(err);
    EXPECT_EQ(ReadFile(project), before.at(project));
  }
}

// A file whose permissions forbid the user to write it is not replaced,
// whatever its folder allows, and each output says "Permission denied" as cp
// would. Root may write any file, so there the tool runs as the user nobody.
TEST_F(CliOutputsTest, AFileTheUserMayNotWriteIsNotReplaced) {
  const std::string text = dir.Write("t.txt", "Hello hello world\n");
  const std::string project = Path("p.tvdata");
  ASSERT_EQ(Cli({"analyse", "--project", project, text}).status, 0);
  const std::string target = dir.Write("protected.txt", "the user's own file\n");
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(project.c_str(), 0644), 0);
  const std::string suppressions = std::string(TAVLEN_SOURCE_DIR) + "/tests/lsan_suppressions.txt";
  std::string prefix =
      "LSAN_OPTIONS=print_suppressions=0:suppressions=" + ShellQuote(suppressions) + " ";
  if (::geteuid() == 0) prefix += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  const std::vector<std::vector<std::string>> commands = {
      {"analyse", "--words", target, text},
      {"export", project, "--word-list", target},
      {"plan", project, "--pdf", target},
      {"draft", project, "--odt", target},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    CliRun r = Cli(args, "", TAVLEN_CLI, prefix);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Error. File could not be written."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(target), "the user's own file\n");
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
  }
  // A file the user may write is replaced as before.
  ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
  CliRun r = Cli({"analyse", "--words", target, text}, "", TAVLEN_CLI, prefix);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ReadFile(target).starts_with("hello\t2\t"));
}

TEST_F(CliOutputsTest, AnalyseWithoutATextIsAUsageError) {
  CliRun r = Cli({"analyse", "--words", "-"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("tavlen-cli analyse: no text was given"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// Inputs that never end, read under a memory limit of 200 MB (RLIMIT_AS, as
// "ulimit -v" sets it): the tool ends with a message and exit status 1
// instead of growing until the system stops it. This runs a tavlen-cli built
// without AddressSanitizer, which cannot run under such a limit.
TEST_F(CliOutputsTest, EndlessInputsUnderAMemoryLimitEndWithAMessage) {
  const std::string limited = "ulimit -v 204800; exec ";
  FifoWriter text(dir, "endless.txt", "", "an endless text of words ");
  FifoWriter project(dir, "endless.tvdata", std::string("\x80\x04K\x02.\x80\x04", 7),
                     std::string(4096, 'N') + std::string(4096, '0'));
  struct Case {
    std::string path;
    std::vector<std::string> args;
    const char* message;
  };
  std::vector<Case> cases = {
      {text.path(),
       {"analyse", "--words", "-", text.path()},
       "Error: There is not enough memory to load this text. Nothing of it was kept."},
      {project.path(),
       {"export", project.path(), "--words", "-"},
       "\n\nThere is not enough memory to open this project."},
  };
  const std::string zero = testing::MakeCharDevice(dir, "zero", 5);
  if (!zero.empty()) {
    cases.push_back({zero,
                     {"analyse", "--words", "-", zero},
                     "Error: There is not enough memory to load this text."});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.path);
    CliRun r = Cli(c.args, "", TAVLEN_PLAIN_CLI, limited);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace tavlen
