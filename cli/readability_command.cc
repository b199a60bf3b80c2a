// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/readability_command.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "analysis/readability.h"
#include "analysis/word_analysis.h"
#include "cli/cli_ports.h"
#include "cli/output.h"
#include "cli/subcommand.h"
#include "project/project_file.h"

namespace tavlen::cli {
namespace {

// Names the eight tab-separated columns in the order TableText appends each row's fields.
constexpr const char* kHeader =
    "lesson\tkind\tletter\tnew_words\treadable_words\treadable_words_percent\t"
    "readable_running_words\trunning_words_percent\n";

// How many of the words that no lesson reaches the summary names.
constexpr size_t kUnreachedShown = 10;

// Every count is written as plain decimal digits, with no padding or grouping.
std::string Count(int64_t n) { return std::to_string(n); }

// Writes one line per lesson in the order of table.lessons. A sight-word lesson fills the letter
// column with '#' and its number (sightWordNumber 2 gives "sight\t#2"); a letter lesson gives, for
// example, "letter\tb". The distinct share is taken of table.distinctWords and the running share
// of table.runningWords.
std::string TableText(const ReadabilityTable& table) {
  std::string text = kHeader;
  for (const LessonReadability& row : table.lessons) {
    const bool sight = row.kind == LessonReadability::Kind::kSightWords;
    text += Count(static_cast<int64_t>(row.index));
    text += sight ? "\tsight\t#" + Count(row.sightWordNumber) : "\tletter\t" + row.letter;
    text += "\t" + Count(row.newWords);
    text += "\t" + Count(row.readableWords);
    text += "\t" + FormatPercent(row.readableWords, table.distinctWords);
    text += "\t" + Count(row.readableRunningWords);
    text += "\t" + FormatPercent(row.readableRunningWords, table.runningWords);
    text += "\n";
  }
  return text;
}

// Why the last running share falls short of 100 %, as comment lines.
std::string SummaryText(const ReadabilityTable& table, const WordAnalysis& record) {
  // The excluded words are added back so that this line counts every distinct word. The running
  // count is printed as the table holds it.
  const int64_t all = table.distinctWords + table.excludedWords;
  std::string text =
      "# all words: " + Count(all) + " distinct, " + Count(table.runningWords) + " running\n";
  text += "# excluded words: " + Count(table.excludedWords) + " distinct, " +
          Count(table.excludedRunningWords) + " running (" +
          FormatPercent(table.excludedRunningWords, table.runningWords) + " %)\n";
  // Every summary line begins with "#", so a reader of the table can tell these lines from the
  // rows.
  text += "# words no lesson reaches: " + Count(static_cast<int64_t>(table.unreachedWords.size())) +
          " distinct, " + Count(table.unreachedRunningWords) + " running (" +
          FormatPercent(table.unreachedRunningWords, table.runningWords) + " %)";
  // With no unreached words, the line ends after the percentage, with no colon.
  if (!table.unreachedWords.empty()) {
    // The words are sorted in a copy, most frequent first; stable_sort keeps the table's order
    // among equal counts. Each unreached word must be a key of record.words, or at() throws
    // std::out_of_range.
    std::vector<std::string> shown = table.unreachedWords;
    std::stable_sort(shown.begin(), shown.end(), [&](const std::string& a, const std::string& b) {
      return record.words.at(a).count > record.words.at(b).count;
    });
    text += ":";
    // At most kUnreachedShown words are named. With 12 unreached words, the first ten are listed,
    // then ", ...".
    for (size_t i = 0; i < shown.size() && i < kUnreachedShown; ++i) {
      text += (i == 0 ? " " : ", ") + shown[i];
    }
    if (shown.size() > kUnreachedShown) text += ", ...";
  }
  text += "\n";
  // The stored order no longer matches the words, which can explain the words that no lesson
  // reaches.
  if (record.teachingOrderChanged) {
    text +=
        "# the words changed after the teaching order was calculated; Tavlen calculates it "
        "again when the Teaching Order page is next opened\n";
  }
  return text;
}

}  // namespace

std::string ReadabilityHelp() {
  return "Usage: tavlen-cli readability PROJECT\n"
         "\n"
         "Prints how much of the texts of the project file PROJECT a learner can read after\n"
         "each lesson of its stored teaching order: a header line, then one tab-separated\n"
         "line per lesson. The words readable after a lesson are the example words of the\n"
         "letter lessons up to it and the sight words of the sight-word lessons among them,\n"
         "the words its phrases are made of. Excluded words are never readable; sight words\n"
         "that are not in the texts add nothing.\n"
         "\n"
         "Columns:\n"
         "  lesson                  the lesson's index (0 is the first lesson)\n"
         "  kind                    letter, or sight for a sight-word lesson\n"
         "  letter                  the letter as the teaching-order list shows it, or #N for\n"
         "                          sight-word lesson N\n"
         "  new_words               distinct words first readable at this lesson\n"
         "  readable_words          distinct words readable after this lesson\n"
         "  readable_words_percent  readable_words as a share of all distinct words,\n"
         "                          excluded words left out\n"
         "  readable_running_words  how often the readable words stand in the texts\n"
         "  running_words_percent   readable_running_words as a share of all running words\n"
         "                          of the texts, excluded words included\n"
         "Counts are whole numbers; percentages have one decimal after a dot (66.7).\n"
         "\n"
         "After the table, lines beginning with \"#\" give the number of all words and say\n"
         "why the last lesson's running share falls short of 100 %: the words excluded from\n"
         "the analysis, and the words that no lesson reaches (words met after the teaching\n"
         "order was calculated, or taken out with a letter that has no lesson), naming the\n"
         "ten most frequent of these.\n"
         "\n"
         "Exit status:\n"
         "  0  success\n"
         "  1  the project could not be read, it has no teaching order, or the table could\n"
         "     not be written\n"
         "  2  wrong arguments\n";
}

// "--help" is looked for in a pass of its own first, so it wins wherever it stands, even after an
// unknown option.
int RunReadabilityCommand(const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(ReadabilityHelp().c_str(), stdout);
      return kExitOk;
    }
  }
  for (const auto& arg : args) {
    // A lone "-" passes this check and is taken as PROJECT.
    if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr,
                   "tavlen-cli readability: unknown option '%s'\n"
                   "Try 'tavlen-cli readability --help'.\n",
                   arg.c_str());
      return kExitUsage;
    }
  }
  // Exactly one argument, PROJECT, is accepted.
  if (args.size() != 1) {
    std::fputs("tavlen-cli readability: needs PROJECT\nTry 'tavlen-cli readability --help'.\n",
               stderr);
    return kExitUsage;
  }
  // Refused before the project is read when standard output is the project file itself, for
  // example when the shell appends the output to it; that is exit status 2.
  if (CheckStandardOutputAgainst(args[0]) != kExitOk) return kExitUsage;
  CliUi ui("");
  std::optional<LoadedProject> project = ReadProjectFile(args[0], ui);
  if (!project) return kExitFailure;
  const WordAnalysis& record = project->record;
  // No table means the record has no teaching order, and this is reported as a failure, exit
  // status 1.
  const std::optional<ReadabilityTable> table = ComputeReadability(record);
  if (!table) {
    std::fprintf(stderr, "tavlen-cli readability: %s has no teaching order\n", args[0].c_str());
    return kExitFailure;
  }
  // The table and the summary are joined so that one write sends them; WriteOutput reports a
  // failed write on standard error, and that gives exit status 1.
  const std::string text = TableText(*table) + SummaryText(*table, record);
  return WriteOutput("-", text, ui) ? kExitOk : kExitFailure;
}

}  // namespace tavlen::cli
