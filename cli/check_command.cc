// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/check_command.h"

#include <cstdio>
#include <optional>

#include "analysis/word_analysis.h"
#include "cli/cli_ports.h"
#include "cli/output.h"
#include "cli/subcommand.h"
#include "lessons/lesson_figures.h"
#include "project/project_file.h"

namespace tavlen::cli {
namespace {

// Prints the problem and a pointer to the help on standard error, then returns kExitUsage, so a
// caller can return its result directly.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "tavlen-cli check: %s\nTry 'tavlen-cli check --help'.\n", problem.c_str());
  return kExitUsage;
}

}  // namespace

std::string CheckHelp() {
  return "Usage: tavlen-cli check PROJECT\n"
         "\n"
         "Checks the text of every lesson of the project file PROJECT as the lesson text\n"
         "editor marks it, and prints what each text does for the learner: a header line,\n"
         "then one tab-separated line per lesson of the stored teaching order.\n"
         "\n"
         "Columns:\n"
         "  lesson            the lesson's index (0 is the first lesson)\n"
         "  kind              letter, or sight for a sight-word lesson\n"
         "  letter            the letter as the teaching-order list shows it, or the sight\n"
         "                    words of a sight-word lesson, separated by spaces\n"
         "  running_words     the words of the text, every occurrence counted; \"no text\"\n"
         "                    for a lesson without a text (or one without a word), and then\n"
         "                    the other columns are empty\n"
         "  readable_percent  the share of the running words that the learner can read at\n"
         "                    the lesson: words with no letter marked untaught, or sight\n"
         "                    words of the lesson or an earlier one (one decimal: 66.7)\n"
         "  untaught_words    the words holding a letter marked untaught, each once, in the\n"
         "                    order in which they first stand in the text, separated by\n"
         "                    spaces (lower-cased)\n"
         "  new_words         how many distinct words no earlier lesson's text uses\n"
         "  practice          a letter lesson: how often its letter stands in the text (not\n"
         "                    in sight words, which are read whole); a sight-word lesson:\n"
         "                    how often its sight words stand in the text\n"
         "  practice_words    in how many distinct words of the text they stand\n"
         "  longest_sentence  the words of the longest sentence; sentences end at line ends\n"
         "                    and at . ! ? \u1362 \u1367 \u061F \u0964 \u0965 \u06D4 \u3002 "
         "\uFF01 \uFF1F unless the project counts the\n"
         "                    mark as a letter\n"
         "Words are cut as the editor cuts them: at the word-breaking characters of the\n"
         "project and at line breaks.\n"
         "\n"
         "Exit status:\n"
         "  0  success\n"
         "  1  the project could not be read, it has no teaching order, the table could not\n"
         "     be written, or memory ran out\n"
         "  2  wrong arguments\n";
}

int RunCheckCommand(const std::vector<std::string>& args) {
  // --help or -h anywhere wins over every other argument, even an unknown option.
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") return PrintText(CheckHelp());
  }
  for (const auto& arg : args) {
    // Only arguments longer than one character that start with '-' are refused, so a bare "-"
    // still passes as PROJECT.
    if (arg.size() > 1 && arg[0] == '-') return Usage("unknown option '" + arg + "'");
  }
  // Exactly one PROJECT is needed; none, or more than one, is a usage error.
  if (args.size() != 1) return Usage("needs PROJECT");
  // The project path is checked against standard output before anything is read; a refusal ends
  // with the usage status.
  if (CheckStandardOutputAgainst(args[0]) != kExitOk) return kExitUsage;
  CliUi ui("");
  SetTask("read the project");
  std::optional<LoadedProject> project = ReadProjectFile(args[0], ui);
  // A project that could not be read ends with status 1, as the help's exit status lists.
  if (!project) return kExitFailure;
  SetTask("check the lessons");
  // CheckAllLessons gives no table when the record has no teaching order, and that is the one
  // failure reported here.
  const std::optional<std::vector<LessonCheck>> table = CheckAllLessons(project->record);
  if (!table) {
    std::fprintf(stderr, "tavlen-cli check: %s has no teaching order\n", args[0].c_str());
    return kExitFailure;
  }
  SetTask("write the table");
  // The table is written to "-", standard output; a failed write gives status 1.
  return WriteOutput("-", LessonCheckTableText(*table), ui) ? kExitOk : kExitFailure;
}

}  // namespace tavlen::cli
