// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/write_failure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "analysis/ui_port.h"
#include "base/message_text.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;

// Each cause picks one message in CauseText and one advice in AdviceText. kOther also covers an
// error number of 0 and any number not listed in CauseOf.
enum class Cause {
  kReadOnlyDisk,
  kClosedFolder,
  kProtectedFile,
  kDiskFull,
  kQuota,
  kNameTooLong,
  kNoFolder,
  kOther
};

// A file that exists and that this user may not write, or whose permissions
// let nobody write it (the administrator, whom access() lets write
// anything, is refused such a file all the same).
bool IsWriteProtectedFile(const std::string& path) {
  struct stat st;
  // The mask 0222 tests the write bits of owner, group and others. A regular file with mode 0444
  // counts as protected even when access() would allow the write. A missing path or a folder gives
  // false.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0);
}

Cause CauseOf(int systemError, const std::string& path) {
  switch (systemError) {
    case EROFS:
      return Cause::kReadOnlyDisk;
    case EACCES:
    case EPERM:
      // These numbers do not say whether the file or its folder refused. A file that does not
      // exist yet, such as a new save, is therefore reported as a closed folder.
      return IsWriteProtectedFile(path) ? Cause::kProtectedFile : Cause::kClosedFolder;
    case ENOSPC:
      return Cause::kDiskFull;
    case EDQUOT:
      return Cause::kQuota;
    case ENAMETOOLONG:
      return Cause::kNameTooLong;
    case ENOENT:
    case ENOTDIR:
      // ENOTDIR means a part of the path is not a folder, so it is reported as a missing folder
      // too.
      return Cause::kNoFolder;
    default:
      return Cause::kOther;
  }
}

// A bare name such as "notes.tvdata" has an empty parent, so the current folder is named instead,
// or "." when even that cannot be found.
std::string FolderOf(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) return folder.string();
  std::error_code ec;
  const fs::path current = fs::current_path(ec);
  return ec ? std::string(".") : current.string();
}

std::string CauseText(Cause cause, const WriteError& error, const std::string& path,
                      const UiPort& ui) {
  const std::string folder = FolderOf(path);
  const std::string name = fs::path(path).filename().string();
  switch (cause) {
    case Cause::kReadOnlyDisk:
      return FillBraces(ui.Translate("The folder “{}” is on a read-only disk: nothing can be "
                                     "saved on it."),
                        {folder});
    case Cause::kClosedFolder:
      return FillBraces(
          ui.Translate("The folder “{}” is read-only for you: you may not save files in it."),
          {folder});
    case Cause::kProtectedFile:
      // This message names the full path, not the folder.
      return FillBraces(
          ui.Translate("The file “{}” is write-protected: it may be read but not changed."),
          {path});
    case Cause::kDiskFull:
      return FillBraces(ui.Translate("The disk of the folder “{}” is full."), {folder});
    case Cause::kQuota:
      return FillBraces(ui.Translate("You have used all the space you may use on the disk of the "
                                     "folder “{}” (your disk quota)."),
                        {folder});
    case Cause::kNameTooLong:
      return FillBraces(ui.Translate("The name “{}” is too long for a file on this disk."), {name});
    case Cause::kNoFolder:
      return FillBraces(ui.Translate("The folder “{}” does not exist (any more): it may have "
                                     "been moved or removed, or its disk taken out."),
                        {folder});
    case Cause::kOther:
      break;
  }
  // The fallback names the full path. The system's untranslated text is added only when there is
  // an error number, and it is placed inside a translated frame.
  std::string text = FillBraces(ui.Translate("The file “{}” could not be written."), {path});
  if (error.systemError != 0) {
    text += "\n" +
            FillBraces(ui.Translate("The system reported: {}"), {std::strerror(error.systemError)});
  }
  return text;
}

std::string AdviceText(Cause cause, WriteRetry retry, const UiPort& ui) {
  const bool saveAs = retry == WriteRetry::kSaveAs;
  switch (cause) {
    case Cause::kProtectedFile:
      return saveAs ? ui.Translate("Choose another name or folder with File > Save Project As…")
                    : ui.Translate("Choose another name or folder.");
    case Cause::kDiskFull:
      return saveAs ? ui.Translate(
                          "Make room on the disk, or choose another disk with File > "
                          "Save Project As…")
                    : ui.Translate("Make room on the disk, or choose another disk.");
    case Cause::kQuota:
      return saveAs ? ui.Translate(
                          "Delete files you no longer need, or choose another disk with "
                          "File > Save Project As…")
                    : ui.Translate("Delete files you no longer need, or choose another disk.");
    case Cause::kNameTooLong:
      return saveAs ? ui.Translate("Choose a shorter name with File > Save Project As…")
                    : ui.Translate("Choose a shorter name.");
    // These causes need another folder as the remedy, so they share the advice after the switch.
    case Cause::kReadOnlyDisk:
    case Cause::kClosedFolder:
    case Cause::kNoFolder:
    case Cause::kOther:
      break;
  }
  return saveAs ? ui.Translate("Choose another folder with File > Save Project As…")
                : ui.Translate("Choose another folder.");
}

}  // namespace

std::string WriteFailureText(const WriteError& error, const std::string& path, WriteRetry retry,
                             const UiPort& ui) {
  const Cause cause = CauseOf(error.systemError, path);
  // Cause and advice come from the same Cause value, so they always match each other.
  return CauseText(cause, error, path, ui) + "\n" + AdviceText(cause, retry, ui);
}

}  // namespace tavlen
