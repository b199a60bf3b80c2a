// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/concordance_command.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "analysis/word_analysis.h"
#include "base/unicode.h"
#include "cli/cli_ports.h"
#include "cli/output.h"
#include "cli/subcommand.h"
#include "project/project_file.h"

namespace tavlen::cli {
namespace {

// Shared by the concordance and phrases help texts, appended after each command's own paragraph;
// it describes exactly what Print writes.
constexpr const char* kConcordanceFormat =
    "Each line of the result is one occurrence: the text before it, a tab, the occurrence,\n"
    "a tab and the text after it, cut to whole words. The lines are written in UTF-8 with\n"
    "a line break after each; nothing is written when there are none.\n";

// Shared by both commands; the codes match kExitOk, kExitFailure and kExitUsage as returned by the
// functions below.
constexpr const char* kExitStatus =
    "\n"
    "Exit status:\n"
    "  0  success (also when there are no lines)\n"
    "  1  the project could not be read, it has no teaching order (phrases), the result\n"
    "     could not be written, or memory ran out\n"
    "  2  wrong arguments\n";

// A help flag anywhere among the arguments wins, so "concordance a b c --help" prints help instead
// of reporting a wrong count.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

// Returns kExitUsage so that callers can write "return Usage(...)"; the hint names the same
// subcommand as the message.
int Usage(const char* command, const std::string& problem) {
  std::fprintf(stderr, "tavlen-cli %s: %s\nTry 'tavlen-cli %s --help'.\n", command, problem.c_str(),
               command);
  return kExitUsage;
}

// SetTask labels the stage before the read. On success the stored font name goes to the ui, as
// opening the project would set it. On failure the caller gets an empty optional and returns
// kExitFailure with no message of its own.
std::optional<LoadedProject> Load(const std::string& path, CliUi& ui) {
  SetTask("read the project");
  std::optional<LoadedProject> project = ReadProjectFile(path, ui);
  if (project) ui.set_font_name(project->options.fontName);
  return project;
}

// The lines and a line break after the last; kExitFailure, reported, when
// standard output cannot take them.
int Print(std::string concordance, CliUi& ui) {
  // No lines means no output at all, not even a lone line break, which the help text promises.
  if (concordance.empty()) return kExitOk;
  concordance += '\n';
  SetTask("write the result");
  std::string reason;
  // WriteStandardOutput fills reason only on failure; the user sees the general error through the
  // ui and the reason goes to the log detail.
  if (WriteStandardOutput(concordance, &reason)) return kExitOk;
  ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                   ui.Translate("Error. File could not be written."));
  ui.LogDetail(reason);
  return kExitFailure;
}

}  // namespace

std::string ConcordanceHelp() {
  return std::string(
             "Usage: tavlen-cli concordance PROJECT WORD\n"
             "\n"
             "Prints the concordance of WORD over the texts of the project file PROJECT, as the\n"
             "word edit dialog shows it: every place where WORD stands as a whole word (case is\n"
             "ignored; WORD is matched literally), with up to 40 characters of context.\n"
             "\n") +
         kConcordanceFormat + kExitStatus;
}

int RunConcordanceCommand(const std::vector<std::string>& args) {
  if (WantsHelp(args)) {
    return PrintText(ConcordanceHelp());
  }
  // Exactly two arguments and no options besides help; a third word is a usage error, not part of
  // WORD.
  if (args.size() != 2) return Usage("concordance", "needs PROJECT and WORD");
  // WORD is checked before the project is touched, so bad UTF-8 is exit 2 even when PROJECT does
  // not exist.
  if (!unicode::IsValidUtf8(args[1])) return Usage("concordance", "WORD is not valid UTF-8");
  // Any failed output check counts as wrong arguments (exit 2) and happens before the project is
  // read.
  if (CheckStandardOutputAgainst(args[0]) != kExitOk) return kExitUsage;
  CliUi ui("");
  std::optional<LoadedProject> project = Load(args[0], ui);
  if (!project) return kExitFailure;
  SetTask("build the concordance");
  // WORD is brought to NFD first, so "é" typed as one code point and "e" followed by U+0301 give
  // the same lookup key.
  return Print(ConcordanceText(project->record.GetConcordance(unicode::ToNFD(args[1]))), ui);
}

std::string PhrasesHelp() {
  return std::string(
             "Usage: tavlen-cli phrases PROJECT INDEX\n"
             "\n"
             "Prints the phrases of the project file PROJECT that can be read at lesson INDEX of\n"
             "its stored teaching order (0 is the first lesson), as a double-click on the lesson\n"
             "shows them: every run of two or more words taught by then, with three words of\n"
             "context on each side, longest first.\n"
             "\n") +
         kConcordanceFormat + kExitStatus;
}

int RunPhrasesCommand(const std::vector<std::string>& args) {
  if (WantsHelp(args)) {
    return PrintText(PhrasesHelp());
  }
  if (args.size() != 2) return Usage("phrases", "needs PROJECT and INDEX");
  size_t index = 0;
  const std::string& text = args[1];
  // Parsing into size_t accepts only plain decimal digits: "3" gives 3, while "-1", "+1", "3 " and
  // "12x" fail on the error code or the end check. A number too large for size_t gives
  // result_out_of_range.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
  // The explicit empty check keeps "" a usage error regardless of how from_chars treats an empty
  // range.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    return Usage("phrases", "INDEX must be a lesson number of 0 or more");
  }
  if (CheckStandardOutputAgainst(args[0]) != kExitOk) return kExitUsage;
  CliUi ui("");
  std::optional<LoadedProject> project = Load(args[0], ui);
  if (!project) return kExitFailure;
  const WordAnalysis& record = project->record;
  // A project without a teaching order is a failure of the data (exit 1), not of the arguments,
  // and its path is named in the message.
  if (!record.HasTeachingOrder()) {
    std::fprintf(stderr, "tavlen-cli phrases: %s has no teaching order\n", args[0].c_str());
    return kExitFailure;
  }
  const size_t lessons = record.teaching->teachingOrder.size();
  // With 4 lessons the valid indexes are 0 to 3; "4" is reported as wrong arguments together with
  // the lesson count.
  if (index >= lessons) {
    return Usage("phrases", "there is no lesson " + text + " (the project has " +
                                std::to_string(lessons) + " lessons)");
  }
  SetTask("find the phrases");
  return Print(ConcordanceText(record.GetPhrases(index)), ui);
}

}  // namespace tavlen::cli
