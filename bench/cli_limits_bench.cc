// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli of this build on inputs of hostile size, run as a separate
// process as a user runs it: the time of analyse with 5,000 --lesson-text
// options (target: under 2 s) and the memory that mark takes for each byte
// of a long lesson text (target: at most 8 bytes per byte), measured as the
// process's peak resident size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bible_fixture.h"
#include "project/project_file.h"

extern char** environ;

namespace tavlen {
namespace {

namespace fs = std::filesystem;

const std::string kCli = std::string(TAVLEN_BINARY_DIR) + "/tavlen-cli";

// A folder of the benchmark's own, removed at the end.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "tavlen-bench-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern : "";
  }
  ~Scratch() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = (fs::path(path_) / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string Path(const std::string& name) const { return (fs::path(path_) / name).string(); }

 private:
  std::string path_;
};

struct ChildRun {
  int status = -1;     // exit status, -1 when it did not exit normally
  double seconds = 0;  // wall time
  long peakKiB = 0;    // peak resident size
};

// Runs tavlen-cli with `args`, standard input from `input`, standard output
// and standard error to /dev/null.
ChildRun RunCli(const std::vector<std::string>& args, const std::string& input) {
  std::vector<char*> argv;
  std::string program = kCli;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, kCli.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) == pid) {
      run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      run.peakKiB = usage.ru_maxrss;
    }
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

// analyse of one book of the Bible with 4,990 sight-word lessons before its
// letters and a --lesson-text option for each of about 5,000 lessons.
void BM_AnalyseWith5000LessonTexts(benchmark::State& state) {
  if (!fs::exists(kCli)) return state.SkipWithError("tavlen-cli is not built");
  Scratch scratch;
  std::vector<std::string> args = {"analyse", "--project", scratch.Path("p.tvdata")};
  for (int i = 0; i < 4990; ++i) {
    args.push_back("--sight-words=0:sight" + std::to_string(i));
  }
  // Some letter lessons by their letters, the sight-word lessons by number.
  const char* letters[] = {"e", "t", "a", "o", "h", "n", "i", "s", "r", "d"};
  int texts = 0;
  for (const char* letter : letters) {
    args.push_back(std::string("--lesson-text=") + letter + "=" +
                   scratch.Write("l" + std::to_string(texts++) + ".txt", "the lesson\n"));
  }
  for (int n = 1; n <= 4990; ++n) {
    args.push_back("--lesson-text=#" + std::to_string(n) + "=" +
                   scratch.Write("l" + std::to_string(texts++) + ".txt",
                                 "sight" + std::to_string(n) + " and the lesson\n"));
  }
  args.push_back(bench::BibleBookPaths()[1]);
  const std::string input = scratch.Write("stdin", "");
  ChildRun run;
  for (auto _ : state) {
    run = RunCli(args, input);
    state.SetIterationTime(run.seconds);
  }
  if (run.status != 0) state.SkipWithError("analyse failed");
  state.counters["lesson_texts"] = texts;
}
BENCHMARK(BM_AnalyseWith5000LessonTexts)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

// mark of a lesson text of 50 MB (the Bible's verses over and over) at
// lesson 30 of the Bible's teaching order: peak resident size per input
// byte, the program itself and its libraries included.
void BM_MarkMemoryPerInputByte(benchmark::State& state) {
  if (!fs::exists(kCli)) return state.SkipWithError("tavlen-cli is not built");
  Scratch scratch;
  WordAnalysis bible = bench::LoadBibleWithAffixes();
  bible.CalculateTeachingOrder(true, true);
  bench::QuietUi ui;
  const std::string project = scratch.Path("bible.tvdata");
  if (!WriteProjectFile(project, bible, DisplayOptions{"Sans 12", true, true}, ui)) {
    return state.SkipWithError("the project could not be written");
  }
  std::string text;
  constexpr size_t kBytes = size_t{50} << 20;
  while (text.size() < kBytes) {
    for (const auto& lines : bible.fileLines) {
      for (const std::string& line : lines) {
        text += line;
        text += '\n';
      }
    }
  }
  const std::string input = scratch.Write("lesson.txt", text);
  const double bytes = static_cast<double>(text.size());
  std::string().swap(text);
  ChildRun run;
  for (auto _ : state) {
    run = RunCli({"mark", project, "30", "--filter", "th"}, input);
    state.SetIterationTime(run.seconds);
  }
  if (run.status != 0) state.SkipWithError("mark failed");
  state.counters["input_mib"] = bytes / (1 << 20);
  state.counters["peak_mib"] = static_cast<double>(run.peakKiB) / 1024;
  state.counters["bytes_per_input_byte"] = static_cast<double>(run.peakKiB) * 1024 / bytes;
}
BENCHMARK(BM_MarkMemoryPerInputByte)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace tavlen
