#include "analysis/file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "analysis/ui_port.h"
#include "base/unicode.h"

namespace tavlen {

FileReadFailure FailureFromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return {FileReadFailure::kNotFound, error};
    case EACCES:
    case EPERM:
      return {FileReadFailure::kNoPermission, error};
    case EISDIR:
      return {FileReadFailure::kIsFolder, error};
    default:
      return {FileReadFailure::kOther, error};
  }
}

bool ReadWholeFile(const std::string& path, std::string& bytes, FileReadFailure* failure) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  auto fail = [&](int error) {
    if (failure != nullptr) *failure = FailureFromErrno(error);
    if (fd >= 0) ::close(fd);
    return false;
  };
  if (fd < 0) return fail(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) return fail(errno);
  // Opening a folder succeeds; only reading it fails, with a less telling error.
  if (S_ISDIR(st.st_mode)) return fail(EISDIR);
  bytes.clear();
  if (S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  if (failure != nullptr) *failure = FileReadFailure{};
  return true;
}

std::string FileReadFailureReason(const FileReadFailure& failure, const UiPort& ui) {
  switch (failure.kind) {
    case FileReadFailure::kNotFound:
      return ui.Translate("It was not found: it may have been moved, renamed or deleted.");
    case FileReadFailure::kNoPermission:
      return ui.Translate("You do not have permission to read it.");
    case FileReadFailure::kIsFolder:
      return ui.Translate("It is a folder, not a file.");
    case FileReadFailure::kNotUtf8:
      return ui.Translate(
          "It is not a text in UTF-8 encoding. Open it in a text editor and save it again\n"
          "with the encoding UTF-8.");
    case FileReadFailure::kNone:
    case FileReadFailure::kOther:
      break;
  }
  const std::string pattern = ui.Translate("The system reported: {}");
  const std::string systemText = std::strerror(failure.systemError);
  const size_t at = pattern.find("{}");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + systemText + pattern.substr(at + 2);
}

std::string TextReadFailureMessage(const std::string& path, const FileReadFailure& failure,
                                   const UiPort& ui) {
  return ui.Translate("This file could not be read:") + "\n" + ShowableText(path) + "\n\n" +
         FileReadFailureReason(failure, ui);
}

std::string ShowableText(std::string_view text) {
  std::string out;
  size_t bad = 0;
  while (!unicode::IsValidUtf8(text, &bad)) {
    out.append(text.substr(0, bad));
    out.append("\uFFFD");
    text.remove_prefix(bad + 1);
  }
  out.append(text);
  return out;
}

}  // namespace tavlen
