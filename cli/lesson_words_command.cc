// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lesson_words_command.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "analysis/word_analysis.h"
#include "cli/cli_ports.h"
#include "cli/output.h"
#include "cli/subcommand.h"
#include "lessons/readable_words.h"
#include "project/project_file.h"

namespace tavlen::cli {
namespace {

// Reports an argument problem on standard error, with a pointer to this command's help, and
// returns the status that the help text lists as 2 for wrong arguments.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "tavlen-cli lesson-words: %s\nTry 'tavlen-cli lesson-words --help'.\n",
               problem.c_str());
  return kExitUsage;
}

}  // namespace

std::string LessonWordsHelp() {
  return "Usage: tavlen-cli lesson-words PROJECT INDEX\n"
         "\n"
         "Prints the words a learner can read at lesson INDEX of the stored teaching order of\n"
         "the project file PROJECT (0 is the first lesson), as the list beside the lesson\n"
         "text editor shows them: the example words of the letter lessons up to it and the\n"
         "sight words of the sight-word lessons among them that stand in the texts, excluded\n"
         "words never. One line per word:\n"
         "\n"
         "  WORD<TAB>COUNT<TAB>GROUP\n"
         "\n"
         "COUNT is how often the word stands in the texts. GROUP is the first of these that\n"
         "holds the word:\n"
         "  new      first readable at this letter lesson (it holds the lesson's letter)\n"
         "  sight    first readable at this sight-word lesson (one of its sight words)\n"
         "  earlier  readable before this lesson\n"
         "The lines come group by group in that order; within a group the most frequent word\n"
         "first, words of equal count in the order in which they were first met in the\n"
         "texts. Words are written in UTF-8, decomposed (NFD) as the project keeps them;\n"
         "nothing is written when no word is readable.\n"
         "\n"
         "Exit status:\n"
         "  0  success\n"
         "  1  the project could not be read, it has no teaching order, the list could not\n"
         "     be written, or memory ran out\n"
         "  2  wrong arguments, or no lesson INDEX in the project\n";
}

// args are the words after "lesson-words", because main strips the command name. The checks run in
// a fixed order. A --help or -h anywhere wins over every other error. Any word longer than one
// character that starts with '-' is then refused as an option. So an INDEX of "-1" gets "unknown
// option '-1'", while a lone "-" passes as a positional argument.
int RunLessonWordsCommand(const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") return PrintText(LessonWordsHelp());
  }
  for (const auto& arg : args) {
    if (arg.size() > 1 && arg[0] == '-') return Usage("unknown option '" + arg + "'");
  }
  if (args.size() != 2) return Usage("needs PROJECT and INDEX");
  const std::string& indexText = args[1];
  size_t index = 0;
  // from_chars accepts only plain decimal digits into size_t, with no sign, no '+' and no blanks.
  // An error code catches a value too large for size_t, and the end check catches trailing text:
  // "3x" stops at 'x' and is refused.
  auto [end, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
  if (indexText.empty() || ec != std::errc() || end != indexText.data() + indexText.size()) {
    return Usage("INDEX must be a lesson number of 0 or more");
  }

  // Runs before the project is read. It refuses with the usage status when the shell has sent
  // standard output into the project file itself, for example with ">>".
  if (CheckStandardOutputAgainst(args[0]) != kExitOk) return kExitUsage;
  CliUi ui("");
  // Names the current task so that main's out-of-memory message can say what ran out.
  SetTask("read the project");
  std::optional<LoadedProject> project = ReadProjectFile(args[0], ui);
  if (!project) return kExitFailure;
  const WordAnalysis& record = project->record;
  if (!record.HasTeachingOrder()) {
    std::fprintf(stderr, "tavlen-cli lesson-words: %s has no teaching order\n", args[0].c_str());
    return kExitFailure;
  }
  // INDEX counts from 0. For a project with 3 lessons, INDEX 3 fails with "there is no lesson 3
  // (the project has 3 lessons)", and INDEX 2 is the last lesson.
  const size_t lessons = record.teaching->teachingOrder.size();
  if (index >= lessons) {
    return Usage("there is no lesson " + indexText + " (the project has " +
                 std::to_string(lessons) + " lessons)");
  }
  SetTask("list the readable words");
  const std::optional<std::vector<ReadableWord>> words = ReadableWordsAt(record, index);
  // The whole list is built in memory and written in one go. An empty list writes nothing and
  // still succeeds.
  std::string text;
  for (const ReadableWord& word : *words) {
    text += word.word;
    text += '\t';
    text += std::to_string(word.count);
    text += '\t';
    text += ReadableGroupName(word.group);
    text += '\n';
  }
  SetTask("write the list");
  // "-" sends the list to standard output. A failed write is reported through ui and gives status
  // 1.
  return WriteOutput("-", text, ui) ? kExitOk : kExitFailure;
}

}  // namespace tavlen::cli
