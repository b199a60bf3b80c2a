// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/file_reading.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "analysis/text_loading.h"
#include "analysis/ui_port.h"
#include "base/message_text.h"
#include "base/unicode.h"

namespace tavlen {

// ENOTDIR counts as not found because a part of the path is not a folder, and EPERM counts like
// EACCES. Any other number, such as ENOSPC, becomes kOther and is kept for its message.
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

// UTF-8 and UTF-16 decoding failures both report kNotUtf8 with a zero error number. Only kSystem
// goes through the errno mapping.
FileReadFailure FileReadFailureOf(const BoundedReadFailure& failure) {
  switch (failure.kind) {
    case BoundedReadFailure::kTooLarge:
      return {FileReadFailure::kTooLarge, 0};
    case BoundedReadFailure::kNotUtf8:
    case BoundedReadFailure::kNotUtf16:
      return {FileReadFailure::kNotUtf8, 0};
    case BoundedReadFailure::kSystem:
      break;
  }
  return FailureFromErrno(failure.error);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, FileReadFailure* failure) {
  std::optional<BoundedReadFailure> bounded =
      ReadBounded(path, BoundedReadOptions{kMaxTextBytes}, &bytes);
  // The failure is written on success as well, as kNone, so an earlier value in it never remains.
  if (failure != nullptr) *failure = bounded ? FileReadFailureOf(*bounded) : FileReadFailure{};
  // Swapping with an empty string releases the buffer of a partial read, which clear() would keep.
  if (bounded) std::string().swap(bytes);
  return !bounded;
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
    case FileReadFailure::kTooLarge:
      return ui.Translate(
          "It is larger than 1 GB: Tavlen reads texts of up to 1 GB (a whole Bible is about "
          "5 MB).");
    case FileReadFailure::kNone:
    case FileReadFailure::kOther:
      break;
  }
  // kOther ends here with the system's own text for its error number, placed in a translated
  // sentence.
  return FillBraces(ui.Translate("The system reported: {}"), {std::strerror(failure.systemError)});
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
