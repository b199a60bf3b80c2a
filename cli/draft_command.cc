// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/draft_command.h"

#include <cstdio>
#include <optional>

#include "analysis/word_analysis.h"
#include "cli/cli_ports.h"
#include "cli/output.h"
#include "cli/subcommand.h"
#include "plan/plan_texts.h"
#include "plan/primer_draft.h"
#include "project/project_file.h"

namespace tavlen::cli {
namespace {

int Usage(const std::string& problem) {
  std::fprintf(stderr, "tavlen-cli draft: %s\nTry 'tavlen-cli draft --help'.\n", problem.c_str());
  return kExitUsage;
}

// Takes the text after the last '/', or the whole path when there is none:
// "/home/x/lingala.tvdata" gives "lingala.tvdata", extension kept. Only '/' counts as a separator.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string DraftHelp() {
  return "Usage: tavlen-cli draft PROJECT --odt FILE\n"
         "\n"
         "Writes a draft of the primer of the project file PROJECT as an OpenDocument text\n"
         "to FILE (\"-\": standard output), as the program's File > Export Primer Draft does,\n"
         "for LibreOffice or another word processor: a title page (the project's name and\n"
         "today's date), then a page per lesson with its letter, large (or \"Sight words\"\n"
         "and the words), its first 20 example words with the letter in bold, and the\n"
         "lesson's text marked as the lesson text editor marks it. The marks are the\n"
         "character styles \"Untaught letter\" (red), \"New word\" (yellow background) and\n"
         "\"Lesson letter\" (bold); the vernacular text is set in the project's font, right\n"
         "to left for a script that runs so. A file that is there already is replaced only\n"
         "once the whole document is written.\n"
         "\n"
         "Options:\n"
         "  --odt FILE   where the document goes\n"
         "  --help       show this help\n"
         "\n"
         "Exit status:\n"
         "  0  success\n"
         "  1  the project could not be read, it has no teaching order, or the document\n"
         "     could not be made or written\n"
         "  2  wrong arguments\n";
}

int RunDraftCommand(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::optional<std::string> odt;
  // Help is checked inside the loop, so it wins even after an unknown option that a later argument
  // would otherwise reject.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(DraftHelp().c_str(), stdout);
      return kExitOk;
    }
    // "--odt FILE" consumes the next argument, even one that starts with '-' such as "-".
    // "--odt=FILE" keeps everything after its six characters. A later --odt replaces an earlier
    // one.
    if (arg == "--odt") {
      if (i + 1 >= args.size()) return Usage("option '--odt' needs FILE");
      odt = args[++i];
    } else if (arg.starts_with("--odt=")) {
      odt = arg.substr(6);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage("unknown option '" + arg + "'");
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 1) return Usage("needs PROJECT");
  // "--odt=" with nothing after it leaves an empty value, which is rejected here like a missing
  // option.
  if (!odt || odt->empty()) return Usage("needs --odt FILE");
  InputFiles inputs;
  // Registering PROJECT as an input lets CheckOutput refuse an --odt that names it; that refusal
  // is exit 2, before anything is read.
  inputs.Add(positional[0], InputKind::kProject);
  if (inputs.CheckOutput("--odt", *odt) != kExitOk) return kExitUsage;

  CliUi ui("");
  std::optional<LoadedProject> project = ReadProjectFile(positional[0], ui);
  if (!project) return kExitFailure;
  // Checked before rendering, so a project without lessons never produces a document.
  if (!project->record.HasTeachingOrder()) {
    std::fprintf(stderr, "tavlen-cli draft: %s has no teaching order\n", positional[0].c_str());
    return kExitFailure;
  }
  SetTask("make the primer draft");
  // The title page takes the file's base name and today's date; the stored font sets the
  // vernacular text.
  const PrimerDraftHeader header{BaseName(positional[0]), TodayForPlan(),
                                 project->options.fontName};
  std::string bytes;
  std::string error;
  // On failure only error is used and nothing is written, so an existing FILE is left as it was.
  if (!RenderPrimerDraft(project->record, header, ui, &bytes, &error)) {
    std::fprintf(stderr, "tavlen-cli draft: the document could not be made: %s\n", error.c_str());
    return kExitFailure;
  }
  // WriteOutput gets FILE as given, "-" included; its failure becomes exit 1.
  return WriteOutput(*odt, bytes, ui) ? kExitOk : kExitFailure;
}

}  // namespace tavlen::cli
