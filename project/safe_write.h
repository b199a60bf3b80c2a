// Writing a file so that a failure never damages what was there before.
//
// The bytes go to a new file in the same folder as the target, which is
// flushed to disk and only then renamed over the target; the folder is synced
// so that the rename itself survives a crash. If anything fails (no
// permission, disk full, the folder vanished) the temporary file is removed,
// the old file is left exactly as it was, and an error text is returned.
#ifndef TAVLEN_PROJECT_SAFE_WRITE_H_
#define TAVLEN_PROJECT_SAFE_WRITE_H_

#include <string>
#include <string_view>

namespace tavlen {

// Replaces the file at `path` with `bytes`, atomically. Returns true on
// success. On failure returns false and sets *error (if given) to a text
// naming the file and the system's reason, e.g.
// "Cannot write /a/b.tvdata: No space left on device".
// A new file gets the usual permissions (0666 less the umask); an existing
// file keeps its permission bits. A symbolic link at `path` is followed, so
// the file it points to is replaced and the link stays.
bool SafeWriteFile(const std::string& path, std::string_view bytes, std::string* error);

}  // namespace tavlen

#endif  // TAVLEN_PROJECT_SAFE_WRITE_H_
