// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

// Allocations still to go before the one that fails; negative: none fails.
std::atomic<long> allocations_to_failure{-1};
std::atomic<bool> allocation_failed{false};

void* Allocate(std::size_t n) {
  if (allocations_to_failure.load(std::memory_order_relaxed) >= 0 &&
      allocations_to_failure.fetch_sub(1) == 0) {
    allocation_failed = true;
    throw std::bad_alloc();
  }
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

// Every form that takes or gives back plain blocks is replaced together, so
// that none of them mixes with the sanitizer's own (aligned forms are left
// whole to it).
void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept {
  return operator new(n, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace tavlen::testing {

FailingAllocation::FailingAllocation(long index) {
  allocation_failed = false;
  allocations_to_failure = index;
}

FailingAllocation::~FailingAllocation() { allocations_to_failure = -1; }

bool FailingAllocation::fired() const { return allocation_failed; }

TempDir::TempDir() {
  std::string templ = (std::filesystem::temp_directory_path() / "tavlen-test-XXXXXX").string();
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave read-only folders behind; make them writable before removing.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& contents) const {
  std::filesystem::path p = path_ / name;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << contents;
  return p.string();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string ShellQuote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ShellResult RunShell(const std::string& command) {
  int raw = std::system(command.c_str());
  ShellResult result;
  if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) result.signal = WTERMSIG(raw);
  return result;
}

ProgramRun RunProgram(const TempDir& dir, const std::string& program,
                      const std::vector<std::string>& args, const ProgramRunOptions& options) {
  const std::string in = dir.Write("stdin", options.input);
  const std::string out =
      options.outPath.empty() ? (dir.path() / "stdout").string() : options.outPath;
  const std::string err = (dir.path() / "stderr").string();
  std::string command = options.prefix + ShellQuote(program);
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  command += " <" + ShellQuote(in) + " >" + ShellQuote(out) + " 2>" + ShellQuote(err);
  ProgramRun run;
  run.status = RunShell(command).status;
  if (options.outPath.empty()) run.out = ReadFile(out);
  run.err = ReadFile(err);
  return run;
}

std::string MakeCharDevice(const TempDir& dir, const std::string& name, unsigned minor) {
  std::string path = (dir.path() / name).string();
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) return {};
  // A folder mounted "nodev" lets the node be made but not opened.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    ::unlink(path.c_str());
    return {};
  }
  ::close(fd);
  return path;
}

struct FifoReader::State {
  std::string data;
  std::thread thread;
  bool taken = false;
};

FifoReader::FifoReader(const TempDir& dir, const std::string& name)
    : path_((dir.path() / name).string()), state_(std::make_unique<State>()) {
  if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  state_->thread = std::thread([path = path_, state = state_.get()] {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char buffer[1 << 16];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) state->data.append(buffer, n);
    ::close(fd);
  });
}

std::string FifoReader::Take() {
  if (!state_->taken) {
    state_->thread.join();
    state_->taken = true;
  }
  return state_->data;
}

FifoReader::~FifoReader() {
  if (!state_->taken) {
    // Nobody wrote: a writer of our own lets the reader's open return.
    int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    state_->thread.join();
  }
}

struct FifoWriter::State {
  std::thread thread;
};

FifoWriter::FifoWriter(const TempDir& dir, const std::string& name, std::string head,
                       std::string body)
    : path_((dir.path() / name).string()), state_(std::make_unique<State>()) {
  if (::mkfifo(path_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  state_->thread = std::thread([path = path_, head = std::move(head), body = std::move(body)] {
    // The reader closing its end makes the next write fail (EPIPE) instead
    // of stopping the test program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    auto writeAll = [fd](const std::string& bytes) {
      for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
      }
      return true;
    };
    // The body goes in pieces of 64 KiB or more, as a program streaming
    // data writes it (a few bytes a call would make the reader wait).
    std::string piece = body;
    while (!body.empty() && piece.size() < (1 << 16)) piece += body;
    if (writeAll(head)) {
      while (!piece.empty() && writeAll(piece)) {
      }
    }
    ::close(fd);
  });
}

FifoWriter::~FifoWriter() {
  // A reader of our own lets a writer still waiting in open go on, and closing
  // it ends the writing.
  int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
  state_->thread.join();
}

std::string CorpusPath(const std::string& relative) {
  return std::string(TAVLEN_CORPUS_DIR) + "/" + relative;
}

}  // namespace tavlen::testing

// Leak checking of the sanitizer build. Fontconfig keeps its configuration
// and font patterns for the life of the process once Pango has asked it for
// a font (the printable plan's tests); it frees them only in FcFini, which a
// process that may still draw text never calls. tests/lsan_suppressions.txt
// says the same for the programs the tests start.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
