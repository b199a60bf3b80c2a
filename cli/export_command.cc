// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/export_command.h"

#include <cstdio>
#include <optional>
#include <string_view>

#include "base/unicode.h"
#include "cli/analyse.h"
#include "cli/cli_ports.h"
#include "cli/output.h"
#include "cli/subcommand.h"
#include "project/project_file.h"

namespace tavlen::cli {
namespace {

// field points into OutputOptions, so one table drives both the help text and the parsing, with no
// per-option code.
struct ExportOption {
  std::string_view name;
  std::string_view help;
  std::string OutputOptions::*field;
};

// Built once on first use; help and parsing see the options in the same order.
const std::vector<ExportOption>& ExportOptions() {
  static const std::vector<ExportOption> table = {
      {"--word-list", "the word list as the program exports it (byte-order mark)",
       &OutputOptions::wordList},
      {"--teaching-order",
       "the teaching order as the program exports it (byte-order mark); "
       "fails (exit 1) when the project has none",
       &OutputOptions::teachingOrder},
      {"--rows", "the rows of the teaching-order list, tab-separated", &OutputOptions::rows},
      {"--words", "every word in the order first met, tab-separated", &OutputOptions::words},
  };
  return table;
}

int Usage(const std::string& problem) {
  std::fprintf(stderr, "tavlen-cli export: %s\nTry 'tavlen-cli export --help'.\n", problem.c_str());
  return kExitUsage;
}

}  // namespace

std::string ExportHelp() {
  std::string help =
      "Usage: tavlen-cli export PROJECT [OPTIONS]\n"
      "\n"
      "Reads the project file PROJECT as Open does (a file of data version 1 is brought up\n"
      "to date, the stored font is applied) and writes the requested outputs, in the same\n"
      "form as 'tavlen-cli analyse' writes them. FILE may be \"-\" for standard output.\n"
      "An output that is PROJECT itself (also through a link) is refused.\n"
      "\n"
      "Options:\n";
  for (const ExportOption& option : ExportOptions()) {
    std::string left = "  " + std::string(option.name) + " FILE";
    // Pads the left part to 26 columns: "  --word-list FILE" is 18 characters and gets 8 spaces,
    // and "  --teaching-order FILE" is 23 and gets 3. A part of 26 or more gets one space.
    help += left + std::string(left.size() < 26 ? 26 - left.size() : 1, ' ');
    help += std::string(option.help) + "\n";
  }
  help +=
      "\n"
      "Exit status:\n"
      "  0  success\n"
      "  1  the project could not be read (the reason is written to standard error), an\n"
      "     output could not be written, or memory ran out\n"
      "  2  wrong arguments, or an output that would overwrite PROJECT\n";
  return help;
}

int RunExportCommand(const std::vector<std::string>& args) {
  OutputOptions outputs;
  std::optional<std::string> project;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      return PrintText(ExportHelp());
    }
    // Any argument of two or more characters that starts with '-' is an option; a lone "-" falls
    // through as PROJECT.
    if (arg.size() >= 2 && arg[0] == '-') {
      std::string name = arg;
      std::optional<std::string> value;
      // "--rows=FILE" splits at the first '='; the error for an unknown option names only the part
      // before it.
      if (size_t eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
      const ExportOption* found = nullptr;
      for (const ExportOption& option : ExportOptions()) {
        if (option.name == name) found = &option;
      }
      if (found == nullptr) return Usage("unknown option '" + name + "'");
      if (!value) {
        if (i + 1 >= args.size()) return Usage("option '" + name + "' needs FILE");
        value = args[++i];
      }
      // Writes through the member pointer; giving the same option twice keeps the last FILE.
      outputs.*(found->field) = *value;
      continue;
    }
    // A second non-option argument is refused instead of replacing the first.
    if (project) return Usage("only one PROJECT may be given");
    project = arg;
  }
  if (!project) return Usage("needs PROJECT");
  InputFiles inputs;
  inputs.Add(*project, InputKind::kProject);
  // Outputs are checked against PROJECT before reading, so an output that would overwrite it is
  // exit 2 and the file is untouched.
  if (CheckOutputs(outputs, inputs) != kExitOk) return kExitUsage;

  CliUi ui("");
  SetTask("read the project");
  std::optional<LoadedProject> loaded = ReadProjectFile(*project, ui);
  if (!loaded) return kExitFailure;
  // As Open applies the stored font: the affix forms and markup are worked
  // out again for it, and the teaching order is kept as stored.
  ui.set_font_name(loaded->options.fontName);
  loaded->record.ReapplyAffixes(loaded->options.fontName);
  // The result of WriteOutputs is the exit status; per the option table, --teaching-order on a
  // project without one comes out as 1.
  return WriteOutputs(outputs, loaded->record, ui);
}

}  // namespace tavlen::cli
