// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/mark_command.h"

#include <charconv>
#include <cstdio>
#include <optional>

#include "analysis/word_analysis.h"
#include "base/unicode.h"
#include "cli/cli_ports.h"
#include "cli/subcommand.h"
#include "project/project_file.h"

namespace tavlen::cli {
namespace {

int Usage(const std::string& problem) {
  std::fprintf(stderr, "tavlen-cli mark: %s\nTry 'tavlen-cli mark --help'.\n", problem.c_str());
  return kExitUsage;
}

void AppendRanges(const char* name, const std::vector<TextRange>& ranges, std::string& json) {
  json += '"';
  json += name;
  json += "\": [";
  bool first = true;
  for (const TextRange& range : MaximalRanges(ranges)) {
    if (!first) json += ", ";
    first = false;
    json += '[' + std::to_string(range.start) + ", " + std::to_string(range.end) + ']';
  }
  json += ']';
}

bool ReadStandardInput(std::string& bytes) {
  char buffer[1 << 16];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes.append(buffer, got);
  return std::ferror(stdin) == 0;
}

}  // namespace

std::string MarkingJson(const LessonMarking& marking) {
  if (marking.kind == LessonMarking::Kind::kRenormalise) return "{\"renormalise\": true}";
  std::string json = "{";
  AppendRanges("untaught", marking.untaught, json);
  json += ", ";
  AppendRanges("filter", marking.filter, json);
  json += ", ";
  AppendRanges("newWord", marking.newWord, json);
  json += '}';
  return json;
}

std::string MarkHelp() {
  return "Usage: tavlen-cli mark PROJECT INDEX [--filter TEXT]\n"
         "\n"
         "Reads a lesson text (UTF-8) on standard input and marks it as the lesson text editor\n"
         "does with lesson INDEX of the project file PROJECT selected (0 is the first lesson;\n"
         "-1: no lesson selected) and TEXT in the filter entry. The project's lesson texts are\n"
         "the texts of the earlier lessons. The text is taken as it is: positions count its\n"
         "code points, line breaks and a byte-order mark included.\n"
         "\n"
         "Prints one line of JSON: {\"renormalise\": true} when the editor would first replace\n"
         "the text by its decomposed form (it holds composed letters), or else\n"
         "  {\"untaught\": [[START, END], ...], \"filter\": [...], \"newWord\": [...]}\n"
         "with, for each mark, the maximal runs of characters that carry it, sorted: letters\n"
         "not yet taught (red), occurrences of TEXT (bold) and words that no earlier lesson's\n"
         "text uses (yellow). START and END count code points from 0; END is not included.\n"
         "With no lesson selected the whole text is untaught and nothing else is marked.\n"
         "\n"
         "Options:\n"
         "  --filter TEXT   the text of the filter entry\n"
         "  --help          show this help\n"
         "\n"
         "Exit status:\n"
         "  0  success\n"
         "  1  the project could not be read, or the text is not UTF-8\n"
         "  2  wrong arguments, or no lesson INDEX in the project\n";
}

int RunMarkCommand(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::string filter;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(MarkHelp().c_str(), stdout);
      return kExitOk;
    }
    if (arg == "--filter") {
      if (i + 1 >= args.size()) return Usage("option '--filter' needs TEXT");
      filter = args[++i];
    } else if (arg.starts_with("--filter=")) {
      filter = arg.substr(9);
    } else if (arg.starts_with("--")) {
      return Usage("unknown option '" + arg + "'");
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return Usage("needs PROJECT and INDEX");
  if (!unicode::IsValidUtf8(filter)) return Usage("the value of '--filter' is not valid UTF-8");

  const std::string& indexText = positional[1];
  int64_t index = 0;
  auto [end, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
  if (indexText.empty() || ec != std::errc() || end != indexText.data() + indexText.size() ||
      index < -1) {
    return Usage("INDEX must be a lesson number of 0 or more, or -1");
  }

  CliUi ui("");
  std::optional<LoadedProject> project = ReadProjectFile(positional[0], ui);
  if (!project) return kExitFailure;
  const WordAnalysis& record = project->record;
  const size_t lessons = record.HasTeachingOrder() ? record.teaching->teachingOrder.size() : 0;
  std::optional<size_t> selected;
  if (index >= 0) {
    if (static_cast<size_t>(index) >= lessons) {
      return Usage("there is no lesson " + indexText + " (the project has " +
                   std::to_string(lessons) + " lessons)");
    }
    selected = static_cast<size_t>(index);
  }

  std::string text;
  if (!ReadStandardInput(text)) {
    std::fprintf(stderr, "tavlen-cli mark: the lesson text could not be read\n");
    return kExitFailure;
  }
  if (!unicode::IsValidUtf8(text)) {
    std::fprintf(stderr, "tavlen-cli mark: the lesson text is not valid UTF-8\n");
    return kExitFailure;
  }
  const std::string json = MarkingJson(MarkLessonText(record, selected, text, filter)) + "\n";
  std::fwrite(json.data(), 1, json.size(), stdout);
  return kExitOk;
}

}  // namespace tavlen::cli
