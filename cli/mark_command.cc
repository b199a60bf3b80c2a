// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/mark_command.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

#include "analysis/text_loading.h"
#include "analysis/word_analysis.h"
#include "base/bounded_read.h"
#include "base/unicode.h"
#include "cli/cli_ports.h"
#include "cli/output.h"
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

// Writes the marks of one kind to standard output as they are found, as the
// JSON array of their maximal runs: ranges that overlap or touch are merged
// on the way (they arrive in order), so nothing but the current run is kept.
class JsonRangesWriter : public MarkingSink {
 public:
  explicit JsonRangesWriter(unsigned kind) : kind_(kind) {}
  void Untaught(TextRange range) override { Take(kUntaughtMarks, range); }
  void Filter(TextRange range) override { Take(kFilterMarks, range); }
  void NewWord(TextRange range) override { Take(kNewWordMarks, range); }
  // Writes the last run and empties the buffer into standard output.
  void Finish() {
    if (pending_) Write(*pending_);
    pending_.reset();
    Flush();
  }
  // Text that goes out before or after the ranges.
  void Append(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kBufferBytes) Flush();
  }

 private:
  static constexpr size_t kBufferBytes = size_t{1} << 16;

  void Take(unsigned kind, TextRange range) {
    if (kind != kind_ || range.end <= range.start) return;
    if (pending_ && range.start <= pending_->end) {
      pending_->end = std::max(pending_->end, range.end);
      return;
    }
    if (pending_) Write(*pending_);
    pending_ = range;
  }
  void Write(const TextRange& range) {
    Append(first_ ? "[" : ", [");
    first_ = false;
    Append(std::to_string(range.start) + ", " + std::to_string(range.end) + "]");
  }
  void Flush() {
    // A write that fails is reported when the command ends (main checks
    // standard output).
    std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
    buffer_.clear();
  }

  unsigned kind_;
  std::optional<TextRange> pending_;
  bool first_ = true;
  std::string buffer_;
};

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

  if (CheckStandardOutputAgainst(positional[0]) != kExitOk) return kExitUsage;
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

  // Standard input is read as texts are: at most 1 GB, so that a pipe that
  // never ends gives the same message as a text file that is too large.
  SetTask("read the lesson text");
  std::string text;
  if (const std::optional<BoundedReadFailure> failure =
          ReadBoundedFrom(STDIN_FILENO, BoundedReadOptions{kMaxTextBytes, /*utf8=*/true}, &text)) {
    std::string().swap(text);
    switch (failure->kind) {
      case BoundedReadFailure::kTooLarge:
        ui.SimpleMessage(ui.Translate("File error"), "dialog-error",
                         ui.Translate(kTextTooLargeMessage));
        break;
      case BoundedReadFailure::kNotUtf8:
      case BoundedReadFailure::kNotUtf16:  // not asked for: lesson texts are UTF-8
        std::fprintf(stderr, "tavlen-cli mark: the lesson text is not valid UTF-8\n");
        break;
      case BoundedReadFailure::kSystem:
        std::fprintf(stderr, "tavlen-cli mark: the lesson text could not be read: %s\n",
                     std::strerror(failure->error));
        break;
    }
    return kExitFailure;
  }

  SetTask("mark the lesson text");
  if (!selected) {
    const std::string json = MarkingJson(MarkLessonText(record, std::nullopt, text, filter));
    std::fputs((json + "\n").c_str(), stdout);
    return kExitOk;
  }
  // One pass per kind of mark, each written out as it is found: the marks of
  // a text can take many times the text's own size (a mark every other
  // character), and none of them is held.
  LessonTextMarker marker(record);
  const std::pair<unsigned, const char*> kinds[] = {{kUntaughtMarks, "{\"untaught\": ["},
                                                    {kFilterMarks, "], \"filter\": ["},
                                                    {kNewWordMarks, "], \"newWord\": ["}};
  for (const auto& [kind, opening] : kinds) {
    JsonRangesWriter writer(kind);
    writer.Append(opening);
    if (marker.Mark(*selected, text, filter, kind, writer) == LessonMarking::Kind::kRenormalise) {
      // Found before any mark, so nothing has gone out yet.
      std::fputs("{\"renormalise\": true}\n", stdout);
      return kExitOk;
    }
    writer.Finish();
  }
  std::fputs("]}\n", stdout);
  return kExitOk;
}

}  // namespace tavlen::cli
