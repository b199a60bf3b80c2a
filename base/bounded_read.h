// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a whole file into memory with an upper bound on its size. A text or
// a project may be named by a device or a pipe that never ends (/dev/zero, a
// FIFO fed by a program); reading stops as soon as more than the bound has
// arrived, instead of growing until the system stops the program.
#ifndef TAVLEN_BASE_BOUNDED_READ_H_
#define TAVLEN_BASE_BOUNDED_READ_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/large_page_allocator.h"

namespace tavlen {

struct BoundedReadOptions {
  // The most bytes accepted. A regular file that is larger is refused before
  // anything is read.
  uint64_t limit = 0;
  // Check strict UTF-8 while reading and stop at the first byte that is not.
  bool utf8 = false;
  // With `utf8`: a text that begins with a UTF-16 byte-order mark (FF FE or
  // FE FF; not FF FE 00 00, which marks UTF-32) is read as strict UTF-16
  // instead and handed back as UTF-8, its mark as U+FEFF. The limit counts
  // the bytes of the file. While it is decoded the file's bytes and the
  // UTF-8 are held both, never more.
  bool utf16 = false;
  // When set and true for the bytes read so far (asked while they fit in
  // the first block, that is 1 MiB of a stream), reading stops there and
  // succeeds: those bytes already decide what the caller will make of the
  // file (for instance that it is no project file at all).
  bool (*decided)(std::string_view bytesSoFar) = nullptr;
};

struct BoundedReadFailure {
  enum Kind {
    kSystem,    // opening or reading failed; `error` is the errno value
    kTooLarge,  // more than the limit; `offset` is the size seen (at least limit + 1)
    kNotUtf8,   // `offset` is the first byte that is not valid UTF-8
    kNotUtf16,  // `offset` is the first byte that is not valid UTF-16 (after its mark)
  };
  Kind kind = kSystem;
  int error = 0;
  uint64_t offset = 0;

  // A technical description for the log, e.g. "not valid UTF-8 at byte 12"
  // or "larger than 1073741824 bytes".
  std::string Describe(uint64_t limit) const;
};

// Reads the file at `path` into *bytes (replacing its content). Opening a FIFO
// waits for a writer, as any reader of it does. Throws std::bad_alloc when
// memory runs out (*bytes is then empty). `String` is std::string or
// LargeString.
template <class String>
std::optional<BoundedReadFailure> ReadBounded(const std::string& path,
                                              const BoundedReadOptions& options, String* bytes);

// The same for a file that is open already (standard input, say): reads
// from `fd` until its end, at most the bound, and leaves it open. A regular
// file is measured by its whole size, as ReadBounded measures it.
template <class String>
std::optional<BoundedReadFailure> ReadBoundedFrom(int fd, const BoundedReadOptions& options,
                                                  String* bytes);

}  // namespace tavlen

#endif  // TAVLEN_BASE_BOUNDED_READ_H_
