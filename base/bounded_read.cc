#include "base/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/unicode.h"

namespace tavlen {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

int OpenForReading(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

std::string BoundedReadFailure::Describe(uint64_t limit) const {
  switch (kind) {
    case kTooLarge:
      return "larger than " + std::to_string(limit) + " bytes";
    case kNotUtf8:
      return "not valid UTF-8 at byte " + std::to_string(offset);
    case kSystem:
      break;
  }
  return std::strerror(error);
}

std::optional<BoundedReadFailure> ReadBounded(const std::string& path,
                                              const BoundedReadOptions& options,
                                              std::string* bytes) {
  using Failure = BoundedReadFailure;
  bytes->clear();
  FileDescriptor file(OpenForReading(path));
  if (file.get() < 0) return Failure{Failure::kSystem, errno, 0};
  struct stat st;
  if (::fstat(file.get(), &st) != 0) return Failure{Failure::kSystem, errno, 0};
  if (S_ISDIR(st.st_mode)) return Failure{Failure::kSystem, EISDIR, 0};
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    if (static_cast<uint64_t>(st.st_size) > options.limit) {
      return Failure{Failure::kTooLarge, 0, static_cast<uint64_t>(st.st_size)};
    }
    bytes->reserve(static_cast<size_t>(st.st_size));
  }

  size_t checked = 0;  // bytes known to be whole UTF-8 sequences
  char buffer[1 << 16];
  for (;;) {
    // One byte beyond the limit is enough to know that there is too much.
    const uint64_t room = options.limit + 1 - bytes->size();
    const size_t want = room < sizeof buffer ? static_cast<size_t>(room) : sizeof buffer;
    ssize_t n = ::read(file.get(), buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure{Failure::kSystem, errno, 0};
    }
    if (n == 0) break;
    bytes->append(buffer, static_cast<size_t>(n));
    if (options.utf8) {
      size_t complete = 0, bad = 0;
      if (!unicode::CheckUtf8Prefix(std::string_view(*bytes).substr(checked), &complete, &bad)) {
        return Failure{Failure::kNotUtf8, 0, checked + bad};
      }
      checked += complete;
    }
    if (bytes->size() > options.limit) return Failure{Failure::kTooLarge, 0, bytes->size()};
    if (options.decided != nullptr && options.decided(*bytes)) return std::nullopt;
  }
  if (options.utf8 && checked != bytes->size()) {
    return Failure{Failure::kNotUtf8, 0, checked};  // a sequence cut off by the end
  }
  return std::nullopt;
}

}  // namespace tavlen
