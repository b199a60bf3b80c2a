// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a file so that a failure never damages what was there before.
//
// A regular file (or a name that does not exist yet) is replaced as a whole,
// unless its permissions forbid the user to write it: such a file is refused
// with EACCES ("Permission denied"), as cp or an editor refuses it, although
// the rename below could replace it. Otherwise it is replaced as a whole:
// the bytes go to a new temporary file in the same folder, which is flushed
// to disk and only then renamed over the target; the folder is synced so that
// the rename itself survives a crash. If anything fails (no permission, disk
// full, the folder vanished) the temporary file is removed, the old file is
// left exactly as it was, and an error text is returned.
//
// Anything else that already exists under the name (a character or block
// device, a FIFO, a socket) is not a file that could be replaced: renaming
// over it would turn /dev/null into a plain file. Such a target is opened and
// written into directly, as any program writing to it does, and its errors
// (a full device, a pipe with no reader left) are reported. A folder is
// refused.
//
// The temporary file is named "." + the target's name + ".tmp-" + 16
// lower-case hexadecimal digits. When that would exceed the file system's
// limit on name length, the target's name is cut to fit (at a character
// boundary) and followed by "~" and 8 hexadecimal digits of a hash of the
// whole name, so that the name stays the target's own. If the program is
// stopped by SIGINT, SIGTERM or SIGHUP while it writes, the temporary file is
// removed before the program ends; and a temporary file of the target's own
// name left behind by an earlier run that was killed outright is removed at
// the next save of that target. Nothing else is ever removed: a file counts
// as such a leftover only when its name has exactly that form, it is a
// regular file (not a link), and no running save holds it (each save keeps
// a lock on its temporary file).
#ifndef TAVLEN_PROJECT_SAFE_WRITE_H_
#define TAVLEN_PROJECT_SAFE_WRITE_H_

#include <string>
#include <string_view>

namespace tavlen {

// Writes `bytes` to `path` as above. Returns true on success. On failure
// returns false, sets *error (if given) to a text naming the file and the
// system's reason, e.g. "Cannot write /a/b.tvdata: No space left on device",
// and leaves that reason in errno (EACCES for a file the user may not write).
// A new file gets the usual permissions (0666 less the umask); an existing
// file keeps its permission bits. A symbolic link at `path` is followed, so
// the file it points to is replaced (or written into) and the link stays.
// Opening a FIFO waits for a reader, as any writer of it does.
bool SafeWriteFile(const std::string& path, std::string_view bytes, std::string* error);

// Why a write failed: the system's error number (errno; 0 when the failure
// was not the system's) and the technical text above, for the log.
// WriteFailureText (write_failure.h) turns it into the user's message.
struct WriteError {
  int systemError = 0;
  std::string detail;
};
// The same, with the error number kept beside the text.
bool SafeWriteFile(const std::string& path, std::string_view bytes, WriteError* error);

// True when both names name the same existing file (the same device and
// inode, symbolic links followed): writing to one replaces the other.
bool IsSameFile(const std::string& a, const std::string& b);

// The beginning of every temporary file name that a save of a file named
// `fileName` uses in a folder whose names may be `nameMax` bytes long: the
// 16 hexadecimal digits follow it.
std::string TemporaryNamePrefix(const std::string& fileName, size_t nameMax);

}  // namespace tavlen

#endif  // TAVLEN_PROJECT_SAFE_WRITE_H_
