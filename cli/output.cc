// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "cli/subcommand.h"
#include "project/project_file.h"
#include "project/safe_write.h"
#include "project/word_list_export.h"

namespace tavlen::cli {

// Only regular files are recorded, by device and inode, so a path given under another name or
// through a link still matches. An empty path, a missing file or a pipe is skipped and never
// blocks an output.
void InputFiles::Add(const std::string& path, InputKind kind) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  inputs_.push_back({static_cast<unsigned long long>(st.st_dev),
                     static_cast<unsigned long long>(st.st_ino), kind});
}

// An empty output means none is written. "-" checks the file that standard output already points
// to. An output that is missing or not a regular file passes, because writing it cannot touch an
// input. For example, option "--words" with output "w.tsv" gives "Error: --words w.tsv would
// overwrite the text it reads".
int InputFiles::CheckOutput(std::string_view option, const std::string& output) const {
  if (output.empty()) return kExitOk;
  struct stat st;
  // Standard output may have been sent into an input by the shell (">>").
  const int found = output == "-" ? ::fstat(STDOUT_FILENO, &st) : ::stat(output.c_str(), &st);
  if (found != 0 || !S_ISREG(st.st_mode)) return kExitOk;
  for (const Input& input : inputs_) {
    if (input.device != static_cast<unsigned long long>(st.st_dev) ||
        input.inode != static_cast<unsigned long long>(st.st_ino)) {
      continue;
    }
    std::string target = "standard output";
    if (output != "-") target = option.empty() ? output : std::string(option) + " " + output;
    std::fprintf(stderr, "Error: %s would overwrite the %s it reads\n", target.c_str(),
                 input.kind == InputKind::kProject ? "project" : "text");
    return kExitUsage;
  }
  return kExitOk;
}

// Used by the commands that read a project and print to standard output.
int CheckStandardOutputAgainst(const std::string& project) {
  InputFiles inputs;
  inputs.Add(project, InputKind::kProject);
  return inputs.CheckOutput("", "-");
}

// The flush makes a full disk or closed pipe fail here rather than at exit. errno is cleared so
// that only an error from these calls is named in reason, which must not be null.
bool WriteStandardOutput(std::string_view bytes, std::string* reason) {
  errno = 0;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
            std::fflush(stdout) == 0;
  if (!ok) {
    const int err = errno;
    *reason = "Cannot write to standard output";
    if (err != 0) *reason += std::string(": ") + std::strerror(err);
  }
  return ok;
}

int PrintText(std::string_view text) {
  std::string reason;
  if (WriteStandardOutput(text, &reason)) return kExitOk;
  std::fprintf(stderr, "tavlen-cli: %s\n", reason.c_str());
  return kExitFailure;
}

// A real path goes through SafeWriteFile and its own failure report. Standard output failures show
// the generic write error, with the system reason logged as a detail.
bool WriteOutput(const std::string& path, std::string_view bytes, UiPort& ui) {
  if (path != "-") {
    WriteError failure;
    if (SafeWriteFile(path, bytes, &failure)) return true;
    ReportExportFailure(path, failure, ui);
    return false;
  }
  std::string reason;
  if (WriteStandardOutput(bytes, &reason)) return true;
  ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                   ui.Translate("Error. File could not be written."));
  ui.LogDetail(reason);
  return false;
}

bool WriteProjectOutput(const std::string& path, WordAnalysis& analysis,
                        const DisplayOptions& options, UiPort& ui) {
  // For "-", the project is encoded in memory and written whole. MarkSaved runs only after every
  // byte has gone out.
  if (path != "-") return WriteProjectFile(path, analysis, options, ui, WriteRetry::kElsewhere);
  std::string bytes, error;
  if (!EncodeProjectFile(analysis, options, &bytes, &error) ||
      !WriteStandardOutput(bytes, &error)) {
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                     ui.Translate("Error writing project: ") + error);
    return false;
  }
  analysis.MarkSaved();
  return true;
}

bool WriteExportOutput(const std::string& path, std::string_view nfdText,
                       const WordAnalysis& analysis, UiPort& ui) {
  // The mixed-encoding reminder is shown before writing, whether or not the write then succeeds.
  EncodedExport encoded = EncodeExport(nfdText, analysis.containsNFC, analysis.containsNFD);
  if (encoded.remindMixedEncoding) ShowMixedEncodingReminder(ui);
  return WriteOutput(path, encoded.bytes, ui);
}

}  // namespace tavlen::cli
