// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli: the word-discovery and teaching-order core of Tavlen for batch
// work and scripting. Each subcommand lives in its own file; this table lists
// them and the general help is generated from it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/analyse.h"
#include "cli/check_command.h"
#include "cli/concordance_command.h"
#include "cli/draft_command.h"
#include "cli/export_command.h"
#include "cli/lesson_words_command.h"
#include "cli/mark_command.h"
#include "cli/output.h"
#include "cli/plan_command.h"
#include "cli/readability_command.h"
#include "cli/stages_command.h"
#include "cli/subcommand.h"

namespace tavlen::cli {
namespace {

// Built once, on first use, and shared by lookup and the general help. The entries' order is the
// order of the Commands list in the help.
const std::vector<Subcommand>& Subcommands() {
  static const std::vector<Subcommand> table = {
      {"analyse", "load texts and write the word list, the words and the teaching order",
       AnalyseHelp, RunAnalyseCommand},
      {"export", "read a project file and write its word list, words and teaching order",
       ExportHelp, RunExportCommand},
      {"concordance", "print the concordance of a word over the texts of a project",
       ConcordanceHelp, RunConcordanceCommand},
      {"phrases", "print the phrases readable at a lesson of a project's teaching order",
       PhrasesHelp, RunPhrasesCommand},
      {"mark", "mark a lesson text read on standard input as the lesson text editor does", MarkHelp,
       RunMarkCommand},
      {"readability", "print how much of the texts can be read after each lesson of a project",
       ReadabilityHelp, RunReadabilityCommand},
      {"plan", "write the printable plan of a project's primer as a PDF", PlanHelp, RunPlanCommand},
      {"lesson-words", "print the words a learner can read at a lesson of a project",
       LessonWordsHelp, RunLessonWordsCommand},
      {"check", "print what the text of every lesson of a project does for the learner", CheckHelp,
       RunCheckCommand},
      {"draft", "write a draft of a project's primer as an OpenDocument text", DraftHelp,
       RunDraftCommand},
      {"stages", "write a project's teaching order as the reader stages of a book collection",
       StagesHelp, RunStagesCommand},
  };
  return table;
}

// Exact, case-sensitive comparison of names. Returns nullptr when no entry matches.
const Subcommand* FindSubcommand(std::string_view name) {
  for (const Subcommand& command : Subcommands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// Each command name is padded to a column of 16 characters, with at least one space. For example,
// "  lesson-words" is 14 characters and gets 2 spaces, and "  mark" gets 10, so the summaries line
// up.
std::string GeneralHelp() {
  std::string help =
      "Usage: tavlen-cli COMMAND [OPTIONS] [ARGUMENTS]\n"
      "       tavlen-cli help [COMMAND]\n"
      "       tavlen-cli --version\n"
      "\n"
      "Commands:\n";
  for (const Subcommand& command : Subcommands()) {
    std::string left = "  " + std::string(command.name);
    help += left + std::string(left.size() < 16 ? 16 - left.size() : 1, ' ');
    help += std::string(command.summary) + "\n";
  }
  help += "\nRun 'tavlen-cli COMMAND --help' for the options of a command.\n";
  return help;
}

// args hold the words after the program name. With no words at all, the help goes to standard
// error with the usage status, because nothing was asked for. --help, -h, --version and help are
// recognised only as the first word. Anything after that belongs to the subcommand.
int Main(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::fputs(GeneralHelp().c_str(), stderr);
    return kExitUsage;
  }
  const std::string& first = args[0];
  if (first == "--help" || first == "-h") return PrintText(GeneralHelp());
  if (first == "--version") return PrintText(std::string("tavlen-cli ") + TAVLEN_VERSION + "\n");
  if (first == "help") {
    if (args.size() == 1) return PrintText(GeneralHelp());
    // "help NAME" prints the same text as "NAME --help", without running the command.
    if (const Subcommand* command = FindSubcommand(args[1])) return PrintText(command->help());
    std::fprintf(stderr, "tavlen-cli: unknown command '%s'\n", args[1].c_str());
    return kExitUsage;
  }
  const Subcommand* command = FindSubcommand(first);
  if (command == nullptr) {
    std::fprintf(stderr, "tavlen-cli: unknown command '%s'\nTry 'tavlen-cli --help'.\n",
                 first.c_str());
    return kExitUsage;
  }
  // The subcommand gets only its own arguments, without its name.
  return command->run(std::vector<std::string>(args.begin() + 1, args.end()));
}

}  // namespace
}  // namespace tavlen::cli

int main(int argc, char** argv) {
  using namespace tavlen::cli;
  int status;
  try {
    // Out-of-memory from any command lands here. CurrentTaskSlot gives the task last set with
    // SetTask, such as "list the readable words".
    status = Main(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    // What ran out has been freed on the way here; the message needs no
    // more memory than a fixed text.
    std::fprintf(stderr, "Error: not enough memory to %s.\n", CurrentTaskSlot());
    return kExitFailure;
  }
  // Whatever went to standard output must have arrived (a full disk, a
  // closed pipe): help texts and results alike.
  // A command that failed has said why already.
  errno = 0;
  // errno is cleared first so that only an error from this flush, or from an earlier failed write,
  // is named. ferror also catches writes whose results went unchecked, such as the mark command's
  // buffered output. The message is added only when the command reported success, since a failing
  // command has already spoken.
  if ((std::fflush(stdout) != 0 || std::ferror(stdout) != 0) && status == kExitOk) {
    const int err = errno;
    std::fprintf(stderr, "tavlen-cli: cannot write to standard output%s%s\n", err != 0 ? ": " : "",
                 err != 0 ? std::strerror(err) : "");
    return kExitFailure;
  }
  return status;
}
