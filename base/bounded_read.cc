// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "base/unicode.h"

namespace tavlen {
namespace {

// Closes its descriptor when it goes out of scope. Copying is deleted so that no descriptor is
// closed twice.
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

// Retries an open interrupted by a signal. Any other failure returns -1 with errno set.
int OpenForReading(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Replaces the UTF-16 text in *bytes, checked as it was read, by its UTF-8.
template <class String>
void DecodeUtf16(unicode::Utf16Order order, String* bytes) {
  const std::string_view raw(bytes->data(), bytes->size());
  String text;
  try {
    // If no UTF-8 size can be computed or the buffer cannot be allocated, *bytes is swapped with
    // an empty string to release its memory, and the exception propagates.
    text.resize(unicode::Utf16AsUtf8Size(raw, order).value());
  } catch (...) {
    String().swap(*bytes);
    throw;
  }
  unicode::Utf16ToUtf8(raw, order, text.data());
  bytes->swap(text);
}

}  // namespace

std::string BoundedReadFailure::Describe(uint64_t limit) const {
  switch (kind) {
    case kTooLarge:
      return "larger than " + std::to_string(limit) + " bytes";
    case kNotUtf8:
      return "not valid UTF-8 at byte " + std::to_string(offset);
    case kNotUtf16:
      return "not valid UTF-16 at byte " + std::to_string(offset);
    case kSystem:
      break;
  }
  // kSystem and any unlisted kind are described by the errno text.
  return std::strerror(error);
}

template <class String>
std::optional<BoundedReadFailure> ReadBounded(const std::string& path,
                                              const BoundedReadOptions& options, String* bytes) {
  // Cleared first so that every failure leaves *bytes empty.
  bytes->clear();
  FileDescriptor file(OpenForReading(path));
  if (file.get() < 0) return BoundedReadFailure{BoundedReadFailure::kSystem, errno, 0};
  return ReadBoundedFrom(file.get(), options, bytes);
}

template <class String>
std::optional<BoundedReadFailure> ReadBoundedFrom(int fd, const BoundedReadOptions& options,
                                                  String* bytes) {
  using Failure = BoundedReadFailure;
  bytes->clear();
  struct stat st;
  if (::fstat(fd, &st) != 0) return Failure{Failure::kSystem, errno, 0};
  if (S_ISDIR(st.st_mode)) return Failure{Failure::kSystem, EISDIR, 0};
  // Only a non-empty regular file's size is trusted. Empty-looking and non-regular files are read
  // as streams, bounded while reading.
  const bool sized = S_ISREG(st.st_mode) && st.st_size > 0;
  if (sized && static_cast<uint64_t>(st.st_size) > options.limit) {
    return Failure{Failure::kTooLarge, 0, static_cast<uint64_t>(st.st_size)};
  }

  // The bytes go into blocks that are filled one after another and joined
  // at the end: growing one string would copy everything read so far at
  // every step and, past half the bound, hold twice the bound. A regular
  // file gets one block of its own size (and one byte to see it grow).
  constexpr size_t kBlock = size_t{1} << 20;
  std::vector<String> blocks;
  auto store = [&](const char* data, size_t n) {
    while (n > 0) {
      if (blocks.empty() || blocks.back().size() == blocks.back().capacity()) {
        blocks.emplace_back();
        // A regular file of 5000 bytes gets one block of at least 5001 bytes. If the file has not
        // grown, everything stays in that block and is moved out without copying.
        blocks.back().reserve(blocks.size() == 1 && sized ? static_cast<size_t>(st.st_size) + 1
                                                          : kBlock);
      }
      String& block = blocks.back();
      const size_t take = std::min(n, block.capacity() - block.size());
      block.append(data, take);
      data += take;
      n -= take;
    }
  };

  unicode::Utf8Stream utf8;
  // FE and FF never begin UTF-8: a first byte of these may begin a UTF-16
  // byte-order mark.
  bool utf16 = false;
  unicode::Utf16Stream utf16Check;
  // Until the stream has recognised a byte-order mark, the failure is reported as not UTF-8 at
  // byte 0. A first byte of FE or FF is invalid UTF-8 anyway.
  auto notUtf16 = [&](uint64_t bad) {
    return utf16Check.order() == unicode::Utf16Order::kNone ? Failure{Failure::kNotUtf8, 0, 0}
                                                            : Failure{Failure::kNotUtf16, 0, bad};
  };
  uint64_t total = 0;
  char buffer[1 << 16];
  for (;;) {
    // One byte beyond the limit is enough to know that there is too much.
    const uint64_t room = options.limit + 1 - total;
    const size_t want = room < sizeof buffer ? static_cast<size_t>(room) : sizeof buffer;
    ssize_t n = ::read(fd, buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Failure{Failure::kSystem, errno, 0};
    }
    if (n == 0) break;
    const std::string_view piece(buffer, static_cast<size_t>(n));
    uint64_t bad = 0;
    // The UTF-16 choice is made once, from the first byte of the first piece; n > 0 makes piece[0]
    // valid.
    if (total == 0 && options.utf8 && options.utf16) {
      const auto first = static_cast<unsigned char>(piece[0]);
      utf16 = first == 0xFE || first == 0xFF;
    }
    if (utf16) {
      if (!utf16Check.Feed(piece, &bad)) return notUtf16(bad);
    } else if (options.utf8 && !utf8.Feed(piece, &bad)) {
      return Failure{Failure::kNotUtf8, 0, bad};
    }
    total += piece.size();
    // With a limit of 100, a 101st byte fails with offset 101, before it is stored.
    if (total > options.limit) return Failure{Failure::kTooLarge, 0, total};
    store(piece.data(), piece.size());
    // Asked only while every byte read so far fits in the first block.
    if (options.decided != nullptr && blocks.size() == 1 && options.decided(blocks[0])) break;
  }
  uint64_t bad = 0;
  // Finish reports a sequence that the end of the file cut short.
  if (utf16 && !utf16Check.Finish(&bad)) return notUtf16(bad);
  if (options.utf8 && !utf16 && !utf8.Finish(&bad)) return Failure{Failure::kNotUtf8, 0, bad};

  // An empty file leaves no blocks, and *bytes stays empty. Several blocks are joined, and each is
  // freed as soon as it is appended.
  if (blocks.size() == 1) {
    *bytes = std::move(blocks[0]);
  } else if (blocks.size() > 1) {
    bytes->reserve(static_cast<size_t>(total));
    for (String& block : blocks) {
      bytes->append(block);
      String().swap(block);
    }
  }
  // Decoding happens only after the whole file has been checked as UTF-16.
  if (utf16) DecodeUtf16(utf16Check.order(), bytes);
  return std::nullopt;
}

// ReadBounded can be used from other files with std::string and LargeString. ReadBoundedFrom can
// be used with std::string.
template std::optional<BoundedReadFailure> ReadBounded(const std::string&,
                                                       const BoundedReadOptions&, std::string*);
template std::optional<BoundedReadFailure> ReadBounded(const std::string&,
                                                       const BoundedReadOptions&, LargeString*);
template std::optional<BoundedReadFailure> ReadBoundedFrom(int, const BoundedReadOptions&,
                                                           std::string*);

}  // namespace tavlen
