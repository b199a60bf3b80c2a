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

namespace tavlen {

class UiPort;

inline constexpr int64_t kDataModelVersion = 2;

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
struct ProjectReadError {
  enum Kind { kReadError, kInvalidData };
  Kind kind = kReadError;
  std::string detail;
};

// The bytes of a project file for `record` and `options`: the record is
// written with its fields in record.fieldOrder, `selectedGrapheme` none and
// `dataChanged` false (the record itself is not changed). Fails, setting
// *error, only when a text of the record is not valid UTF-8, which no reader
// could read back.
bool EncodeProjectFile(const WordAnalysis& record, const DisplayOptions& options, std::string* out,
                       std::string* error);

// Parses the bytes of a project file: the three values with their checks,
// nothing more (no migration, no messages; dataChanged as stored).
std::variant<LoadedProject, ProjectReadError> DecodeProjectFile(std::string_view bytes);

// Reads a project file as Load does: reads and decodes it, sets dataChanged
// false and selectedGrapheme none, then for data version 1 re-examines and
// normalises the lines (CheckEncoding may warn through `ui`; the project is
// then marked changed) and for version 2 shows the mixed-encoding reminder
// when both encoding flags are set. Every failure is reported through `ui`
// as "Error" with the file named and the reason in a user's words (not
// found, no permission, a folder; or "This file is not a Tavlen project, or
// it is damaged.", with the reader's own detail written to the log) and
// gives nullopt.
std::optional<LoadedProject> ReadProjectFile(const std::string& path, UiPort& ui);
// The same for the bytes of a file already read (no file is named).
std::optional<LoadedProject> ReadProjectBytes(std::string_view bytes, UiPort& ui);

// Saves as Save does after the editor's text is stored: dataChanged false,
// the file written safely (the old file stays whole on any failure); on
// failure "Error writing project: ..." is shown and dataChanged is true
// again. Returns whether the file was written.
bool WriteProjectFile(const std::string& path, WordAnalysis& record, const DisplayOptions& options,
                      UiPort& ui);

// The reason a decoding failure gives the user, translated through `ui`;
// `error.detail` is for the log.
std::string ProjectReadErrorText(const ProjectReadError& error, const UiPort& ui);

}  // namespace tavlen

#endif  // TAVLEN_PROJECT_PROJECT_FILE_H_
