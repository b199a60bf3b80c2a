// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/stages_command.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "analysis/word_analysis.h"
#include "cli/cli_ports.h"
#include "cli/output.h"
#include "cli/subcommand.h"
#include "project/project_file.h"
#include "project/reader_stages.h"

namespace tavlen::cli {
namespace {

// Every argument error in RunStagesCommand returns through here, before the project is read or any
// file is touched. It prints the problem and a pointer to the help on stderr, and returns
// kExitUsage (2).
int Usage(const std::string& problem) {
  std::fprintf(stderr, "tavlen-cli stages: %s\nTry 'tavlen-cli stages --help'.\n", problem.c_str());
  return kExitUsage;
}

// The export's dialog answered from the options: the choice once (a choice
// the export refuses is not asked for again), and files replaced only with
// --replace.
class CliReaderStagesDialog : public ReaderStagesDialogPort {
 public:
  CliReaderStagesDialog(ReaderStagesOptions options, bool replace)
      : options_(std::move(options)), replace_(replace) {}
  // The post-increment lets only the first call see 0 and get options_; the second and any later
  // call see 1 or more and get nullopt, so the same options are never handed over twice.
  std::optional<ReaderStagesOptions> Run(const ReaderStagesOptions&,
                                         const ReaderStagesPreview&) override {
    if (runs_++ > 0) return std::nullopt;
    return options_;
  }
  // With --replace, existing files are accepted without being listed. Without it, each existing
  // path goes to stderr and the refusal makes ExportReaderStages' result decide the exit status;
  // the test expects 1 and the old file unchanged.
  bool ConfirmReplace(const std::string&, const std::vector<std::string>& existing) override {
    if (replace_) return true;
    std::fputs("tavlen-cli stages: these files are there already:\n", stderr);
    for (const std::string& path : existing) std::fprintf(stderr, "  %s\n", path.c_str());
    std::fputs("Nothing was written. Add --replace to replace them.\n", stderr);
    return false;
  }

 private:
  ReaderStagesOptions options_;
  bool replace_;
  // Counts calls to Run; only the first returns the options.
  int runs_ = 0;
};

}  // namespace

std::string StagesHelp() {
  return "Usage: tavlen-cli stages PROJECT --code CODE --out FOLDER [OPTIONS]\n"
         "\n"
         "Writes the teaching order of the project file PROJECT as the settings of the\n"
         "decodable and levelled reader tools of the book-making program most used for\n"
         "minority languages, as the program's File > Export Reader Stages does: the file\n"
         "ReaderToolsSettings-CODE.json in FOLDER, the collection's folder (the one that\n"
         "holds its .bloomCollection file). Every N letter lessons make one stage, with the\n"
         "sight-word lessons that follow them; a stage lists its new letters and its new\n"
         "sight words, and the sample words are the word list's words that are not\n"
         "excluded, most frequent first. Texts are written composed (NFC).\n"
         "\n"
         "Options:\n"
         "  --code CODE               the language code of the collection, e.g. lin or\n"
         "                            pt-BR (letters, then parts after a hyphen)\n"
         "  --out FOLDER              the collection's folder; it must be there\n"
         "  --lessons-per-stage N     letter lessons per stage (default 1)\n"
         "  --allowed-words           define the stages by allowed words instead of letters:\n"
         "                            each stage's words (every word readable after its last\n"
         "                            lesson) go, separated by commas, into \"Stage N.txt\" in\n"
         "                            the folder \"Allowed Words\" in FOLDER, made when needed\n"
         "  --replace                 replace the files that are there already; without it\n"
         "                            nothing is written when one is, and the files are named\n"
         "  --help                    show this help\n"
         "\n"
         "Exit status:\n"
         "  0  success\n"
         "  1  the project could not be read or has no teaching order, FOLDER is not a\n"
         "     folder, a file is there already (without --replace), or a file could not\n"
         "     be written\n"
         "  2  wrong arguments\n";
}

// Order matters: all argument checks (exit 2) come first, then the settings path check, the
// project read, the folder check and the word-file checks, and only then the export, so a wrong
// argument writes nothing.
int RunStagesCommand(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::optional<std::string> code;
  std::optional<std::string> out;
  std::optional<std::string> perStage;
  bool allowedWords = false;
  bool replace = false;
  // --help returns at once, but only if no bad option comes before it: "--stages --help" stops at
  // "--stages" with exit 2.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(StagesHelp().c_str(), stdout);
      return kExitOk;
    }
    if (arg == "--allowed-words") {
      allowedWords = true;
      continue;
    }
    if (arg == "--replace") {
      replace = true;
      continue;
    }
    bool matched = false;
    // Each value option is taken as "--code lin" or "--code=lin" through a pointer to its
    // optional; a repeated option overwrites, so the last one given wins.
    for (auto [name, slot] : {std::pair{"--code", &code}, std::pair{"--out", &out},
                              std::pair{"--lessons-per-stage", &perStage}}) {
      const std::string option = name;
      if (arg == option) {
        if (i + 1 >= args.size()) return Usage("option '" + option + "' needs a value");
        *slot = args[++i];
        matched = true;
      } else if (arg.starts_with(option + "=")) {
        *slot = arg.substr(option.size() + 1);
        matched = true;
      }
      if (matched) break;
    }
    if (matched) continue;
    // The size check keeps a lone "-" as a positional argument, so it counts as PROJECT.
    if (arg.size() > 1 && arg[0] == '-') return Usage("unknown option '" + arg + "'");
    positional.push_back(arg);
  }
  // Zero or two positionals give the same message, "needs PROJECT".
  if (positional.size() != 1) return Usage("needs PROJECT");
  if (!code) return Usage("needs --code CODE");
  if (!IsValidLanguageCode(*code)) {
    return Usage("'" + *code +
                 "' is not a language code: two to eight letters, then parts of letters or "
                 "digits, each after a hyphen (lin, pt-BR)");
  }
  // "--out=" with nothing after it is refused like a missing --out.
  if (!out || out->empty()) return Usage("needs --out FOLDER");
  ReaderStagesOptions options{*code, *out, 1, allowedWords};
  if (perStage) {
    size_t n = 0;
    const char* end = perStage->data() + perStage->size();
    // from_chars into size_t takes digits only, so "3" gives 3. "2x" stops before the end, "-1" or
    // "+1" fails with an error, and a value too big for size_t gives result_out_of_range; "0"
    // parses but fails n < 1.
    const auto [at, ec] = std::from_chars(perStage->data(), end, n);
    if (ec != std::errc() || at != end || n < 1) {
      return Usage("--lessons-per-stage needs a whole number of 1 or more");
    }
    options.lessonsPerStage = n;
  }

  InputFiles inputs;
  inputs.Add(positional[0], InputKind::kProject);
  // The settings file's name is known now; the word files' names only once
  // the project tells how many stages there are.
  if (inputs.CheckOutput("--out",
                         (std::filesystem::path(*out) / ReaderSettingsFileName(*code)).string()) !=
      kExitOk) {
    // Any result other than OK from CheckOutput becomes exit 2, before the project is opened.
    return kExitUsage;
  }
  CliUi ui("");
  std::optional<LoadedProject> project = ReadProjectFile(positional[0], ui);
  if (!project) return kExitFailure;
  if (!project->record.HasTeachingOrder()) {
    std::fprintf(stderr, "tavlen-cli stages: %s has no teaching order\n", positional[0].c_str());
    return kExitFailure;
  }
  std::error_code ec;
  // The error_code overload makes a missing or unreadable path give false instead of throwing.
  // That case ends as "is not a folder", exit 1.
  if (!std::filesystem::is_directory(*out, ec)) {
    std::fprintf(stderr, "tavlen-cli stages: %s is not a folder\n", out->c_str());
    return kExitFailure;
  }
  // The word files' paths depend on the project's stages, so they can only be checked after it is
  // loaded, each the same way as the settings file.
  if (allowedWords) {
    for (const ExportFile& file : ReaderStagesFiles(project->record, options)) {
      if (inputs.CheckOutput("--out", file.path) != kExitOk) return kExitUsage;
    }
  }
  SetTask("write the reader stages");
  CliReaderStagesDialog dialog(options, replace);
  // A refused replacement or a failed write both end here as exit 1.
  return ExportReaderStages(project->record, options, dialog, ui) ? kExitOk : kExitFailure;
}

}  // namespace tavlen::cli
