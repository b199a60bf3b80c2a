// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace tavlen {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kRandomDigits = 16;
constexpr size_t kHashDigits = 8;

std::string Reason(int err) { return std::strerror(err); }

// Every failure: the cause for the caller, and errno left at it as well so
// that a caller of either overload can tell a protected file from a full
// disk.
bool Fail(WriteError* error, const std::string& path, int err) {
  if (error != nullptr) *error = WriteError{err, "Cannot write " + path + ": " + Reason(err)};
  errno = err;
  return false;
}

// ---------------------------------------------------------------- signals

// The temporary file being written, for the signal handler: a fixed buffer
// and a flag, the only kind of state a handler may read.
char pending_temporary[PATH_MAX];
volatile sig_atomic_t pending_temporary_set = 0;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporaryAndStop(int signal_number) {
  if (pending_temporary_set) ::unlink(pending_temporary);
  // The program then ends exactly as the signal would have ended it.
  struct sigaction default_action;
  std::memset(&default_action, 0, sizeof default_action);
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  ::sigaction(signal_number, &default_action, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  ::pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
  ::raise(signal_number);
}

// While it lives, a stop signal whose action is still the default one (to
// end the program) first removes the registered temporary file. A signal
// that the program handles or ignores itself is left alone: the save then
// goes on and finishes or fails as usual.
class TemporaryFileGuard {
 public:
  TemporaryFileGuard() {
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
      struct sigaction current;
      if (::sigaction(kStopSignals[i], nullptr, &current) != 0) continue;
      if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
      struct sigaction ours;
      std::memset(&ours, 0, sizeof ours);
      ours.sa_handler = RemoveTemporaryAndStop;
      sigemptyset(&ours.sa_mask);
      for (int other : kStopSignals) sigaddset(&ours.sa_mask, other);
      installed_[i] = ::sigaction(kStopSignals[i], &ours, &previous_[i]) == 0;
    }
  }
  ~TemporaryFileGuard() {
    pending_temporary_set = 0;
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
      if (installed_[i]) ::sigaction(kStopSignals[i], &previous_[i], nullptr);
    }
  }
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

  // REQUIRES: the stop signals are blocked in this thread.
  static void Register(const std::string& path) {
    if (path.size() >= sizeof pending_temporary) return;  // the next save removes it
    std::memcpy(pending_temporary, path.c_str(), path.size() + 1);
    pending_temporary_set = 1;
  }
  static void Unregister() { pending_temporary_set = 0; }

 private:
  struct sigaction previous_[std::size(kStopSignals)];
  bool installed_[std::size(kStopSignals)] = {};
};

// Blocks the stop signals in this thread while it lives.
class StopSignalsBlocked {
 public:
  StopSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kStopSignals) sigaddset(&set, s);
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~StopSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  StopSignalsBlocked(const StopSignalsBlocked&) = delete;
  StopSignalsBlocked& operator=(const StopSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// Writing into a pipe whose reader has gone raises SIGPIPE, which would end
// the program without a word. While this lives the signal is held back, so
// the write fails with EPIPE and is reported; a SIGPIPE raised meanwhile is
// taken out of the queue again.
class BrokenPipeAsError {
 public:
  BrokenPipeAsError() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    sigset_t pending;
    already_pending_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
  }
  ~BrokenPipeAsError() {
    sigset_t pending;
    if (!already_pending_ && ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
      const struct timespec now = {0, 0};
      ::sigtimedwait(&pipe_, nullptr, &now);
    }
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  BrokenPipeAsError(const BrokenPipeAsError&) = delete;
  BrokenPipeAsError& operator=(const BrokenPipeAsError&) = delete;

 private:
  sigset_t pipe_;
  sigset_t previous_;
  bool already_pending_ = false;
};

// ---------------------------------------------------------------- files

// The file that will actually be replaced: a symbolic link is followed so
// that saving through a link updates its target instead of replacing the link
// with a plain file.
fs::path ResolveTarget(const std::string& path) {
  std::error_code ec;
  fs::path p(path);
  if (fs::is_symlink(fs::symlink_status(p, ec))) {
    fs::path resolved = fs::weakly_canonical(p, ec);
    if (!ec) return resolved;
  }
  return p;
}

std::string FolderName(const fs::path& folder) { return folder.empty() ? "." : folder.string(); }

bool WriteAll(int fd, std::string_view bytes, int* err) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // Chunks keep each call well inside what write() accepts in one go.
    size_t chunk = left < (size_t{1} << 30) ? left : (size_t{1} << 30);
    ssize_t n = ::write(fd, data, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return false;
    }
    if (n == 0) {
      *err = EIO;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

uint32_t NameHash(std::string_view name) {
  // FNV-1a: the same on every run and every machine, so that a later run
  // recognises the temporary files of an earlier one.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

bool IsLeftoverName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kRandomDigits || !name.starts_with(prefix)) return false;
  for (char c : name.substr(prefix.size())) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Removes the temporary files of this target that earlier saves left behind
// (see the header for what counts as one). Failures are of no consequence.
void RemoveLeftovers(const fs::path& folder, const std::string& prefix) {
  DIR* dir = ::opendir(FolderName(folder).c_str());
  if (dir == nullptr) return;
  const int dfd = ::dirfd(dir);
  while (const struct dirent* entry = ::readdir(dir)) {
    if (!IsLeftoverName(entry->d_name, prefix)) continue;
    struct stat before;
    if (::fstatat(dfd, entry->d_name, &before, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(before.st_mode)) {
      continue;
    }
    int fd = ::openat(dfd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat opened, now;
    // A save that is still running holds its lock; so does one of another
    // program instance.
    if (::fstat(fd, &opened) == 0 && opened.st_ino == before.st_ino &&
        opened.st_dev == before.st_dev && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dfd, entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        now.st_ino == opened.st_ino && now.st_dev == opened.st_dev) {
      ::unlinkat(dfd, entry->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(dir);
}

// Creates a new, empty file beside the target with a name nobody else uses,
// registered for removal by the stop signals. The mode 0666 lets the umask
// decide the permissions as for any new file.
int CreateTemporary(const fs::path& folder, const std::string& prefix, std::string* temp_path,
                    int* err) {
  std::random_device rd;
  std::mt19937_64 rng((static_cast<uint64_t>(rd()) << 32) ^ rd() ^
                      static_cast<uint64_t>(::getpid()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[kRandomDigits + 1];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(rng()));
    std::string candidate = (folder / (prefix + suffix)).string();
    int fd;
    {
      // A stop signal between creating the file and registering it would
      // leave it behind.
      StopSignalsBlocked blocked;
      fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) TemporaryFileGuard::Register(candidate);
    }
    if (fd >= 0) {
      *temp_path = std::move(candidate);
      return fd;
    }
    if (errno == EINTR || errno == EEXIST) continue;
    *err = errno;
    return -1;
  }
  *err = EEXIST;
  return -1;
}

void SyncFolder(const std::string& folder) {
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  // The rename has already happened; a file system that cannot sync folders
  // (some network mounts) still holds the new file, so this is best effort.
  ::fsync(dfd);
  ::close(dfd);
}

// Replaces a regular file, or creates one, through a temporary file.
bool ReplaceFile(const std::string& path, const struct stat* existing, std::string_view bytes,
                 WriteError* error) {
  auto fail = [&](int err) { return Fail(error, path, err); };
  // The rename below would replace a file whatever its own permissions say;
  // a file the user may not write is refused as any writer of it is refused
  // (cp, an editor), before anything is made.
  if (existing != nullptr && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 &&
      errno != ENOENT) {
    return fail(errno);
  }
  const fs::path target = ResolveTarget(path);
  const fs::path folder = target.parent_path();
  // Made now: once the file is renamed into place nothing may fail any more.
  const std::string folderName = FolderName(folder);
  long name_max = ::pathconf(folderName.c_str(), _PC_NAME_MAX);
  const std::string prefix = TemporaryNamePrefix(
      target.filename().string(), name_max > 0 ? static_cast<size_t>(name_max) : 255);
  RemoveLeftovers(folder, prefix);

  TemporaryFileGuard guard;
  int err = 0;
  std::string temp;
  int fd = CreateTemporary(folder, prefix, &temp, &err);
  if (fd < 0) return fail(err);
  // Tells a later save's clean-up that this file is not left over. A file
  // system without locks makes the clean-up leave every file alone.
  ::flock(fd, LOCK_EX | LOCK_NB);

  bool ok = WriteAll(fd, bytes, &err);
  if (ok && existing != nullptr) {
    // Keep the permissions the user gave the old file; not worth losing the
    // save over if it fails.
    (void)::fchmod(fd, existing->st_mode & 07777);
  }
  if (ok && ::fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  TemporaryFileGuard::Unregister();
  // The data is on disk (fsync above); the lock goes with the descriptor.
  ::close(fd);
  if (!ok) return fail(err);
  SyncFolder(folderName);
  return true;
}

// Writes into a device, FIFO or socket that exists under `path`.
bool WriteInto(const std::string& path, std::string_view bytes, WriteError* error) {
  auto fail = [&](int err) { return Fail(error, path, err); };
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(errno);
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // Replaced by a plain file since we looked: replace it as one.
    ::close(fd);
    return ReplaceFile(path, &st, bytes, error);
  }
  int err = 0;
  bool ok;
  {
    BrokenPipeAsError pipe_guard;
    ok = WriteAll(fd, bytes, &err);
  }
  if (ok && S_ISBLK(st.st_mode) && ::fsync(fd) != 0) {
    err = errno;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  return ok ? true : fail(err);
}

}  // namespace

std::string TemporaryNamePrefix(const std::string& fileName, size_t nameMax) {
  const size_t fixed = 1 + kTemporaryMark.size() + kRandomDigits;
  if (fileName.size() + fixed <= nameMax) return "." + fileName + std::string(kTemporaryMark);
  const size_t hashPart = 1 + kHashDigits;
  size_t cut = nameMax > fixed + hashPart ? nameMax - fixed - hashPart : 0;
  if (cut > fileName.size()) cut = fileName.size();
  // Not in the middle of a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(fileName[cut]) & 0xC0) == 0x80) --cut;
  char hash[kHashDigits + 1];
  std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(NameHash(fileName)));
  return "." + fileName.substr(0, cut) + "~" + hash + std::string(kTemporaryMark);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  if (a.empty() || b.empty() || ::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) {
    return false;
  }
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool SafeWriteFile(const std::string& path, std::string_view bytes, std::string* error) {
  WriteError failure;
  if (SafeWriteFile(path, bytes, &failure)) return true;
  if (error != nullptr) *error = std::move(failure.detail);
  errno = failure.systemError;
  return false;
}

bool SafeWriteFile(const std::string& path, std::string_view bytes, WriteError* error) {
  if (path.empty()) {
    if (error != nullptr) *error = WriteError{ENOENT, "Cannot write a file without a name"};
    errno = ENOENT;
    return false;
  }
  struct stat existing;
  if (::stat(path.c_str(), &existing) != 0) return ReplaceFile(path, nullptr, bytes, error);
  if (S_ISDIR(existing.st_mode)) return Fail(error, path, EISDIR);
  if (S_ISREG(existing.st_mode)) return ReplaceFile(path, &existing, bytes, error);
  return WriteInto(path, bytes, error);
}

}  // namespace tavlen
