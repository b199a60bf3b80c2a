// SPDX-License-Identifier: GPL-3.0-or-later
// The word-editing and lesson-text options of tavlen-cli analyse: --exclude
// and --divide answer the word-edit dialog of a word as a user would, and
// --lesson-text stores a file's text as the text of a lesson.
#ifndef TAVLEN_CLI_WORD_EDIT_OPTIONS_H_
#define TAVLEN_CLI_WORD_EDIT_OPTIONS_H_

#include <string>
#include <vector>

#include "analysis/word_analysis.h"
#include "analysis/word_edit.h"
#include "cli/cli_ports.h"

namespace tavlen::cli {

// One --exclude or --divide, in the order given.
struct WordEditOption {
  std::string word;      // as typed
  bool exclude = false;  // --exclude; else --divide
  std::string division;  // --divide: as typed into the division view
};

// One --lesson-text.
struct LessonTextOption {
  std::string key;   // a letter-column text, or "#N" for sight-word lesson N
  std::string path;  // the file holding the text
};

struct WordEditOptions {
  std::vector<WordEditOption> edits;
  std::vector<LessonTextOption> lessonTexts;
};

// Option parsers: each stores the value and returns an error text, or an
// empty string when the value is accepted.
std::string ParseExcludeOption(const std::string& value, WordEditOptions& options);
std::string ParseDivideOption(const std::string& value, WordEditOptions& options);
std::string ParseLessonTextOption(const std::string& value, WordEditOptions& options);
// --lesson-text needs a project to write and a teaching order; empty when
// the options fit together.
std::string CheckLessonTextOptions(const WordEditOptions& options, bool writesProject,
                                   bool noTeachingOrder);

// The word-edit dialog answered once from an option: OK with the check box
// or the division; a second run (the record refused the answer) is a cancel
// and refused() is true.
class CliWordEditDialog : public WordEditDialogPort {
 public:
  explicit CliWordEditDialog(const WordEditOption& option) : option_(option) {}
  WordEditAnswer Run(const std::string& word, const std::string& affixForm, bool excluded,
                     const std::vector<ConcordanceLine>& concordance) override;
  void Hide() override {}
  bool refused() const { return runs_ > 1; }

 private:
  const WordEditOption& option_;
  int runs_ = 0;
};

// Runs the word-edit dialog for each edit in order (a "Significant Change"
// question is answered yes). kExitOk, or kExitUsage: either with *problem
// set (the word is not in the word list) or with the dialog's message
// already shown through `ui` (an empty or invalid division).
int ApplyWordEdits(const std::vector<WordEditOption>& edits, WordAnalysis& analysis, CliUi& ui,
                   std::string* problem);

// Stores each file's text under its lesson's key, in order. kExitOk;
// kExitFailure when a file could not be read (reported through `ui` and
// skipped); kExitUsage with *problem set when a key names no lesson.
// REQUIRES: analysis.HasTeachingOrder(), unless `lessonTexts` is empty.
int ApplyLessonTexts(const std::vector<LessonTextOption>& lessonTexts, WordAnalysis& analysis,
                     CliUi& ui, std::string* problem);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_WORD_EDIT_OPTIONS_H_
