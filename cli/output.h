// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the outputs of tavlen-cli: to a file, replaced safely, or to
// standard output when the name is "-".
#ifndef TAVLEN_CLI_OUTPUT_H_
#define TAVLEN_CLI_OUTPUT_H_

#include <string>
#include <string_view>
#include <vector>

namespace tavlen {
class UiPort;
class WordAnalysis;
struct DisplayOptions;
}  // namespace tavlen

namespace tavlen::cli {

// What a command reads, for the message that refuses to write over it.
enum class InputKind { kProject, kText };

// The regular files a command reads. Before anything is written every
// output is checked against them: an output that is one of them (the same
// file, by device and inode, through any symbolic or hard link) would
// destroy what the command reads, often the user's only copy of a project.
class InputFiles {
 public:
  // Remembers the file `path` names now (links followed); a name that names
  // no regular file (nothing yet, a device, a pipe) is left out.
  void Add(const std::string& path, InputKind kind);
  // kExitOk when writing `output` ("-": standard output) would overwrite
  // none of the inputs; otherwise says "Error: OPTION OUTPUT would overwrite
  // the project it reads" (or "the text it reads"; "Error: standard output
  // would ..." for "-") on standard error and returns kExitUsage. `option`
  // names the output, e.g. "--word-list", or is empty.
  int CheckOutput(std::string_view option, const std::string& output) const;

 private:
  struct Input {
    unsigned long long device;
    unsigned long long inode;
    InputKind kind;
  };
  std::vector<Input> inputs_;
};

// For the commands that read a project and print to standard output: kExitOk
// unless standard output is the project file itself (see InputFiles).
int CheckStandardOutputAgainst(const std::string& project);

// Writes `bytes` to standard output and flushes it. On failure sets *reason
// (e.g. "Cannot write to standard output: No space left on device").
bool WriteStandardOutput(std::string_view bytes, std::string* reason);

// Prints a text (a help text, a version) on standard output: kExitOk, or
// kExitFailure with the reason on standard error when it could not be written.
int PrintText(std::string_view text);

// Writes `bytes` to `path` ("-": standard output; anything else as
// SafeWriteFile writes it: a regular file replaced whole, a device or pipe
// written into). On failure reports "Error. File could not be written." with
// the reason and returns false.
bool WriteOutput(const std::string& path, std::string_view bytes, UiPort& ui);

// Writes the project file as Save does (WriteProjectFile), or with "-" its
// bytes to standard output, reporting failures as Save does.
bool WriteProjectOutput(const std::string& path, WordAnalysis& analysis,
                        const DisplayOptions& options, UiPort& ui);

// Writes an exported text (NFD) as the program's WriteFile does: NFC or NFD
// by the record's encoding flags, the mixed-encoding reminder when due, a BOM.
bool WriteExportOutput(const std::string& path, std::string_view nfdText,
                       const WordAnalysis& analysis, UiPort& ui);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_OUTPUT_H_
