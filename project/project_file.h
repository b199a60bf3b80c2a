// SPDX-License-Identifier: GPL-3.0-or-later
// The project file (".tvdata"): three pickle streams one after another, the
// data version (2), the analysis record as an instance of "__main__".
// "WordAnalysis", and the display options (font name, affixes excluded,
// count each word). Reading checks every value's kind and structure, brings
// version-1 files up to date, and hands back a record only when the whole
// file was read, so that a failure never touches the open project.
#ifndef TAVLEN_PROJECT_PROJECT_FILE_H_
#define TAVLEN_PROJECT_PROJECT_FILE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "analysis/word_analysis.h"
#include "project/write_failure.h"

namespace tavlen {

class UiPort;

inline constexpr int64_t kDataModelVersion = 2;

// The largest project file that is read: the reader numbers the values of a
// stream with 32 bits, one at most per byte. A project holding a whole Bible
// takes about 10 to 20 MB. A larger file, or a device or pipe that goes on
// past this size, is refused with kProjectTooLargeMessage; a project that
// would encode larger is not written.
inline constexpr uint64_t kMaxProjectFileBytes = (uint64_t{1} << 32) - 2;

// A stream may refer to a value it holds once as often as it likes, so that
// a file of a few kilobytes could stand for gigabytes. Before anything is
// decoded, the values of a file are counted about as they will take memory,
// each reference to a shared value as the copy it becomes; a file whose
// count exceeds ExpansionBudget(size of the file) is refused with
// kProjectExpandsMessage. The budget is 1 GiB, or 64 times the file's size
// for a file above 16 MiB. Measured: a project holding the whole Bible counts
// about 24 MB, 3 times its file (CPython's file of it: 2.9 times); a million
// random words 8 times (CPython: 6); a file without shared values, as Tavlen
// writes them, at most 24 times. So every file Tavlen writes opens again,
// and even several Bibles in one project stay far below 1 GiB.
inline constexpr uint64_t kExpansionRatio = 64;
uint64_t ExpansionBudget(uint64_t fileBytes);

// The user's messages (title "Error", through translation) for a file that
// is too large and one whose values expand beyond the budget. "%s" in the
// second stands for the budget, as "1 GB".
inline constexpr const char* kProjectTooLargeMessage =
    "This project file is larger than 4 GB, and Tavlen opens project files of up to 4 GB.\n"
    "(A project holding a whole Bible is about 20 MB.)";
inline constexpr const char* kProjectExpandsMessage =
    "This project file cannot be opened: when it is read, its contents would grow to more\n"
    "than {}, which is more than Tavlen loads. (A project holding several whole Bibles\n"
    "grows to far less.) The file was probably not written by Tavlen.";

// The three display options stored beside the record.
struct DisplayOptions {
  std::string fontName;
  bool affixesExcluded = false;  // affixesExcludedRadioButton active
  bool countEachWord = true;     // countWordEachTimeRadioButton active
  bool operator==(const DisplayOptions&) const = default;
};

struct LoadedProject {
  int64_t dataVersion = kDataModelVersion;
  WordAnalysis record;
  DisplayOptions options;
};

// Why a file could not be read. kReadError: the file cannot be read, or its
// bytes are not a stream of the format or end early; `detail` is the reason.
// kInvalidData: the streams are well formed but do not hold project data.
// kTooLarge: the file is larger than kMaxProjectFileBytes. kExpandsTooMuch:
// its values expand beyond ExpansionBudget. kOutOfMemory: memory ran out
// while the file was read or decoded. `detail` is always a technical text
// for the log.
struct ProjectReadError {
  enum Kind { kReadError, kInvalidData, kTooLarge, kExpandsTooMuch, kOutOfMemory };
  Kind kind = kReadError;
  std::string detail;   // for the log
  int systemError = 0;  // the errno value of a kReadError
};

// The bytes of a project file for `record` and `options`: the record is
// written with its fields in record.fieldOrder, `selectedGrapheme` none and
// `dataChanged` false (the record itself is not changed). Fails, setting
// *error, when a text of the record is not valid UTF-8 or the file would be
// larger than kMaxProjectFileBytes: no reader could read it back. Throws
// std::bad_alloc when memory runs out.
bool EncodeProjectFile(const WordAnalysis& record, const DisplayOptions& options, std::string* out,
                       std::string* error);

// Parses the bytes of a project file: the three values with their checks,
// nothing more (no migration, no messages; dataChanged as stored). Running
// out of memory gives kOutOfMemory.
std::variant<LoadedProject, ProjectReadError> DecodeProjectFile(std::string_view bytes);
// The same with an expansion budget of the caller's instead of
// ExpansionBudget(bytes.size()) (a fuzzer whose memory limit is lower).
std::variant<LoadedProject, ProjectReadError> DecodeProjectFile(std::string_view bytes,
                                                                uint64_t expansionBudget);

// Reads a project file as Load does: reads and decodes it, sets dataChanged
// false and selectedGrapheme none, then for data version 1 re-examines and
// normalises the lines (CheckEncoding may warn through `ui`; the project is
// then marked changed) and for version 2 shows the mixed-encoding reminder
// when both encoding flags are set. Every failure is reported through `ui`
// as "Error": "The project could not be opened:", the file named, and the
// reason in a user's words (not found, no permission, a folder; "This file
// is not a Tavlen project, or it is damaged."; the messages of the kinds
// above), with the technical detail written to the log; it gives nullopt;
// nothing else is touched, so the project that is open stays as it was. A device or
// pipe is read as a file is, up to kMaxProjectFileBytes.
std::optional<LoadedProject> ReadProjectFile(const std::string& path, UiPort& ui);
// The same for the bytes of a file already read (no file is named).
std::optional<LoadedProject> ReadProjectBytes(std::string_view bytes, UiPort& ui);

// ReadProjectFile in two steps, so that the file can be read and decoded on
// another thread while the window shows that it is busy:
// ReadProjectFileData uses no UiPort and touches nothing shared;
// FinishProjectFileRead then does the rest (the checks and messages above)
// where `ui` may be used.
struct ProjectFileRead {
  std::optional<LoadedProject> project;  // when the file was read and decoded
  ProjectReadError error;                // otherwise, why not
  uint64_t fileBytes = 0;                // the size read, for the messages
};
ProjectFileRead ReadProjectFileData(const std::string& path);
std::optional<LoadedProject> FinishProjectFileRead(ProjectFileRead read, const std::string& path,
                                                   UiPort& ui);

// Saves as Save does after the editor's text is stored: dataChanged false,
// the file written safely (SafeWriteFile: a regular file is replaced whole
// or not at all; a device or pipe is written into); on failure, running out
// of memory included, "Error writing project: " is shown with the file's
// name and the cause in the user's words with what to do (WriteFailureText,
// whose advice `retry` chooses; the system's text goes to the log), and
// dataChanged is true again. Returns whether the file was written.
bool WriteProjectFile(const std::string& path, WordAnalysis& record, const DisplayOptions& options,
                      UiPort& ui, WriteRetry retry = WriteRetry::kSaveAs);

// The reason a read failure of a file of `fileBytes` bytes gives the user,
// translated through `ui`; `error.detail` is for the log.
std::string ProjectReadErrorText(const ProjectReadError& error, uint64_t fileBytes,
                                 const UiPort& ui);

}  // namespace tavlen

#endif  // TAVLEN_PROJECT_PROJECT_FILE_H_
