// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the tests: temporary folders, file contents, corpus paths.
#ifndef TAVLEN_TESTS_TEST_SUPPORT_H_
#define TAVLEN_TESTS_TEST_SUPPORT_H_

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavlen::testing {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `contents` to `name` inside the folder and returns its full path.
  std::string Write(const std::string& name, const std::string& contents) const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);

// A word for a shell command line: `arg` in single quotes, any single quote
// in it escaped.
std::string ShellQuote(const std::string& arg);

// Runs a shell command line and waits for it.
struct ShellResult {
  int status = -1;  // the exit status, or -1 when it did not exit normally
  int signal = 0;   // the signal that ended it, if one did
};
ShellResult RunShell(const std::string& command);

// What a run of a program left: its exit status (-1 when it did not exit
// normally), and what it wrote on standard output and standard error.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};
struct ProgramRunOptions {
  std::string input;    // fed on standard input (empty: an empty input)
  std::string prefix;   // shell words before the program: a ulimit, a variable
  std::string outPath;  // where standard output goes; empty: a file read back into `out`
};
// Runs `program` with `args` through the shell; its outputs are kept in
// files of `dir` (stdin, stdout, stderr).
ProgramRun RunProgram(const TempDir& dir, const std::string& program,
                      const std::vector<std::string>& args, const ProgramRunOptions& options = {});
#ifdef TAVLEN_CLI
// The same for the command-line tool of this build.
inline ProgramRun RunCli(const TempDir& dir, const std::vector<std::string>& args,
                         const ProgramRunOptions& options = {}) {
  return RunProgram(dir, TAVLEN_CLI, args, options);
}
#endif

// A character device node made with mknod in a test's own folder (never the
// system's /dev): major 1, minor 3 is the null device, 5 zero, 7 full, 9
// urandom. Returns the path, or an empty string when this system does not
// allow it (not root, or a folder on a file system mounted "nodev"): tests
// skip then.
std::string MakeCharDevice(const TempDir& dir, const std::string& name, unsigned minor);

// A FIFO in `dir` read by a thread of its own, as a program at the other
// end of a pipe would: everything written into it is collected until the
// last writer closes it.
class FifoReader {
 public:
  FifoReader(const TempDir& dir, const std::string& name);
  ~FifoReader();
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;
  const std::string& path() const { return path_; }
  // Waits for the end of the data and returns it.
  std::string Take();

 private:
  struct State;
  std::string path_;
  std::unique_ptr<State> state_;
};

// A FIFO in `dir` fed by a thread of its own: `head` once, then `body` over
// and over until the reader closes its end (an input that never ends).
class FifoWriter {
 public:
  FifoWriter(const TempDir& dir, const std::string& name, std::string head, std::string body);
  ~FifoWriter();
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;
  const std::string& path() const { return path_; }

 private:
  struct State;
  std::string path_;
  std::unique_ptr<State> state_;
};

// Makes one allocation fail, as when memory runs out: while the object lives,
// the allocation number `index` from its construction on (0: the very next
// one) throws std::bad_alloc; the others succeed, as they mostly do once the
// failed operation has given its memory back. fired() tells whether the
// failure happened, that is whether the code under test made that many
// allocations. Every operator new of the test programs counts (they replace
// it); the sanitizers still see every block, which comes from malloc.
class FailingAllocation {
 public:
  explicit FailingAllocation(long index);
  ~FailingAllocation();
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
  bool fired() const;
};
// A file of the test corpus in testdata/, e.g. CorpusPath("udhr/eng_eng.txt").
std::string CorpusPath(const std::string& relative);

}  // namespace tavlen::testing

#endif  // TAVLEN_TESTS_TEST_SUPPORT_H_
