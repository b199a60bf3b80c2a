// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/plan_command.h"

#include <malloc.h>

#include <cstdio>
#include <optional>

#include "analysis/word_analysis.h"
#include "cli/cli_ports.h"
#include "cli/output.h"
#include "cli/subcommand.h"
#include "plan/plan_texts.h"
#include "plan/primer_plan.h"
#include "project/project_file.h"

namespace tavlen::cli {
namespace {

// Prints the problem and a pointer to the help on standard error and returns kExitUsage, so a
// parse error can end the command with `return Usage(...)`.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "tavlen-cli plan: %s\nTry 'tavlen-cli plan --help'.\n", problem.c_str());
  return kExitUsage;
}

// Keeps what follows the last '/', or the whole path when there is none. For example,
// "/tmp/ba.tvdata" gives "ba.tvdata", and a path ending in '/' gives an empty name.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string PlanHelp() {
  return "Usage: tavlen-cli plan PROJECT --pdf FILE\n"
         "\n"
         "Writes the printable plan of the primer of the project file PROJECT as a PDF to\n"
         "FILE (\"-\": standard output), as the program's File > Export Primer Plan does, in\n"
         "English: the project's name and today's date, the texts with their word counts, the\n"
         "options, affixes and digraphs, a table of the lessons (letter or sight words, count,\n"
         "new words, the share of the running words readable after the lesson, the first\n"
         "example words), the readability chart, and every lesson's text with the letters\n"
         "not yet taught in red, the words no earlier lesson's text uses on yellow and the\n"
         "lesson's letter in bold, as the lesson text editor marks them. A file that is there\n"
         "already is replaced only once the whole plan is written; PROJECT itself (also\n"
         "through a link) is never replaced.\n"
         "\n"
         "Options:\n"
         "  --pdf FILE   where the PDF goes\n"
         "  --help       show this help\n"
         "\n"
         "Exit status:\n"
         "  0  success\n"
         "  1  the project could not be read, it has no teaching order, or the PDF could\n"
         "     not be made or written\n"
         "  2  wrong arguments, or a FILE that would overwrite PROJECT\n";
}

// Arguments are read in order, so an unknown option before "--help" ends with a usage error, while
// "--help" before it prints the help. PROJECT and --pdf may come in any order, and a later --pdf
// replaces an earlier one.
int RunPlanCommand(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::optional<std::string> pdf;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(PlanHelp().c_str(), stdout);
      return kExitOk;
    }
    if (arg == "--pdf") {
      // A "--pdf" that is the last argument has no FILE to take.
      if (i + 1 >= args.size()) return Usage("option '--pdf' needs FILE");
      pdf = args[++i];
    } else if (arg.starts_with("--pdf=")) {
      // Six characters are skipped, the length of "--pdf=", so "--pdf=-" gives "-" (standard
      // output).
      pdf = arg.substr(6);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage("unknown option '" + arg + "'");
    } else {
      positional.push_back(arg);
    }
  }
  // Both no PROJECT and two PROJECTs give this same message.
  if (positional.size() != 1) return Usage("needs PROJECT");
  // "--pdf=" leaves an empty name, which is refused like a missing option.
  if (!pdf || pdf->empty()) return Usage("needs --pdf FILE");
  // The output is checked before the project is read. A FILE that is PROJECT, by any name or link,
  // ends with exit status 2, and nothing is read or written; CheckOutput prints the message
  // itself.
  InputFiles inputs;
  inputs.Add(positional[0], InputKind::kProject);
  if (inputs.CheckOutput("--pdf", *pdf) != kExitOk) return kExitUsage;

  // Every thread allocates from the one heap: a thread's own heap would
  // take 64 MB of address space at once, which under a memory limit
  // ("ulimit -v") is what the plan's estimate and checks must see.
  mallopt(M_ARENA_MAX, 1);
  CliUi ui("");
  SetTask("read the project");
  std::optional<LoadedProject> project = ReadProjectFile(positional[0], ui);
  if (!project) return kExitFailure;
  // A readable project without a teaching order has no lessons to plan, so this is a failure (1),
  // not a usage error.
  if (!project->record.HasTeachingOrder()) {
    std::fprintf(stderr, "tavlen-cli plan: %s has no teaching order\n", positional[0].c_str());
    return kExitFailure;
  }
  SetTask("make the plan");
  // The plan shows only the file's base name, not its folder.
  PrimerPlanHeader header{BaseName(positional[0]), TodayForPlan(), project->options, false};
  std::string bytes;
  std::string error;
  {
    // The plan lives only inside this block, so it is gone before the bytes are written; only
    // `bytes` survives.
    PrimerPlan plan(project->record, header, ui);
    // The record is no longer needed once the plan has taken its texts.
    project.reset();
    // Running short of memory throws, before the text layout library or
    // fontconfig would end the program; main() says so.
    if (!RenderPrimerPlanPdf(plan, &bytes, &error)) {
      std::fprintf(stderr, "tavlen-cli plan: the PDF could not be made: %s\n", error.c_str());
      return kExitFailure;
    }
  }
  SetTask("write the plan");
  // WriteOutput reports its own errors, so only the exit status is chosen here.
  return WriteOutput(*pdf, bytes, ui) ? kExitOk : kExitFailure;
}

}  // namespace tavlen::cli
