// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file could not be written, said in the user's words.
//
// The system's own error text ("Read-only file system", "No space left on
// device") is English whatever the interface language, and tells the user
// nothing about what to do. Every writer of the program (Save, Save As, the
// text exports, the primer plan, tavlen-cli) turns the error number of a
// failed write into one of the messages below: the cause, naming the file or
// folder, then what to do about it. The technical text goes to the log.
#ifndef TAVLEN_PROJECT_WRITE_FAILURE_H_
#define TAVLEN_PROJECT_WRITE_FAILURE_H_

#include <string>

#include "project/safe_write.h"

namespace tavlen {

class UiPort;

// What the advice offers: the project's Save As (in the program, after Save
// or Save As failed), or simply another place (after an export, whose
// command the user runs again, and in tavlen-cli).
enum class WriteRetry { kSaveAs, kElsewhere };

// The cause of a failed write of `path`, translated through `ui`, on one
// line, and the advice on the next:
//   read-only disk (EROFS)                 the folder is on a read-only disk
//   no permission (EACCES, EPERM)          a write-protected file (one the
//                                          user may not write, or whose
//                                          permissions let nobody write it),
//                                          or else a folder the user may not
//                                          write in
//   disk full (ENOSPC), quota (EDQUOT), name too long (ENAMETOOLONG),
//   folder missing (ENOENT, ENOTDIR)
// Any other error: "The file could not be written." with the system's
// text on a line of its own. The path is only looked at (never changed),
// to tell a write-protected file from a closed folder.
std::string WriteFailureText(const WriteError& error, const std::string& path, WriteRetry retry,
                             const UiPort& ui);

}  // namespace tavlen

#endif  // TAVLEN_PROJECT_WRITE_FAILURE_H_
