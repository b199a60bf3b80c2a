// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a whole file, and saying in a user's words why it could not be
// read: the texts of Add Texts, lesson-text files and project files all tell
// the user which file failed and why (not found, no permission, a folder,
// not UTF-8), never the system's or a library's own wording alone.
#ifndef TAVLEN_ANALYSIS_FILE_READING_H_
#define TAVLEN_ANALYSIS_FILE_READING_H_

#include <string>
#include <string_view>

#include "base/bounded_read.h"

namespace tavlen {

class UiPort;

// Why a file could not be read.
struct FileReadFailure {
  enum Kind {
    kNone,          // it was read
    kNotFound,      // no such file (or a folder on its path is missing)
    kNoPermission,  // the user may not read it
    kIsFolder,      // the path names a folder
    kNotUtf8,       // read, but its bytes are not UTF-8 text (nor UTF-16 with a byte-order
                    // mark where texts are read; set by callers that decode)
    kTooLarge,      // larger than the 1 GB that is read of a text
    kOther,         // any other system error; `systemError` holds its errno
  };
  Kind kind = kNone;
  int systemError = 0;
};

// The failure a system error number stands for.
FileReadFailure FailureFromErrno(int error);

// The failure a bounded read reported.
FileReadFailure FileReadFailureOf(const BoundedReadFailure& failure);

// Reads the whole file at `path` into `bytes`, at most kMaxTextBytes (a
// device or pipe that never ends is refused, not read until memory runs
// out). On failure returns false and, when `failure` is given, says why
// (never kNotUtf8: the bytes are not decoded here). Throws std::bad_alloc
// when memory runs out.
bool ReadWholeFile(const std::string& path, std::string& bytes, FileReadFailure* failure);

// The reason as one translated sentence, such as "It was not found." For
// kOther it names the system's error text.
std::string FileReadFailureReason(const FileReadFailure& failure, const UiPort& ui);

// The message of a text file that could not be read: a translated heading,
// the path on a line of its own, an empty line and the reason.
std::string TextReadFailureMessage(const std::string& path, const FileReadFailure& failure,
                                   const UiPort& ui);

// `text` with every byte sequence that is not UTF-8 replaced by U+FFFD, so
// that a file name in another encoding can be shown in a message.
std::string ShowableText(std::string_view text);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_FILE_READING_H_
