// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli analyse: loads texts into a new record exactly as Add Texts does,
// applies the word-discovery choices given as options and writes the outputs.
//
// To add an option: a field here, a row in the option table of analyse.cc
// (which also gives its help), and its use in RunAnalysis or WriteOutputs.
#ifndef TAVLEN_CLI_ANALYSE_H_
#define TAVLEN_CLI_ANALYSE_H_

#include <optional>
#include <string>
#include <vector>

#include "analysis/word_analysis.h"
#include "cli/cli_ports.h"
#include "cli/output.h"
#include "cli/teaching_order_options.h"
#include "cli/word_edit_options.h"

namespace tavlen::cli {

// The files to write; empty means not requested, "-" standard output.
struct OutputOptions {
  std::string wordList;       // the word-list export (BOM, NFC or NFD by the encoding rule)
  std::string words;          // one line per entry of words, tab-separated
  std::string teachingOrder;  // the teaching-order export (as the word list)
  std::string rows;           // the teaching-order list, tab-separated, no BOM
};

struct AnalyseOptions {
  bool separateDiacritics = false;
  std::string font = "Ubuntu 14";
  SfmAnswer sfmAnswer = SfmAnswer::kAsShown;
  std::string sfmList;                                   // the entry text for kIgnore and kOnly
  bool sfmKeepNotes = false;                             // footnotes and cross-references stay
  std::optional<std::vector<std::string>> wordBreaking;  // clusters, NFD
  std::optional<std::vector<std::string>> wordForming;   // clusters, NFD
  std::optional<std::string> affixes;                    // as typed
  WordEditOptions wordEdits;                             // --exclude, --divide, --lesson-text
  TeachingOrderOptions teaching;
  OutputOptions outputs;
  std::string project;  // the project file to write; empty means none
  std::vector<std::string> texts;
  bool help = false;
};

// The help of the subcommand, generated from the option table.
std::string AnalyseHelp();

// Parses the arguments after "analyse". False with *error set (a usage
// message, or the affixes dialog's message) when they are invalid.
bool ParseAnalyseOptions(const std::vector<std::string>& args, AnalyseOptions& options,
                         std::string* error);

// Loads the texts into `analysis` and applies the options. Returns kExitOk,
// kExitFailure when a text could not be read (it is reported and skipped), or
// kExitUsage when an option value turned out invalid (reported on stderr);
// outputs are not to be written in the last case.
int RunAnalysis(const AnalyseOptions& options, WordAnalysis& analysis, CliUi& ui);

// kExitOk when no requested output is one of `inputs`; else kExitUsage,
// the output refused on standard error (InputFiles::CheckOutput).
int CheckOutputs(const OutputOptions& outputs, const InputFiles& inputs);

// Writes every requested output of the record. kExitFailure when one could not
// be written (reported; the others are still written).
int WriteOutputs(const OutputOptions& outputs, const WordAnalysis& analysis, CliUi& ui);

// The "words" output: word, count, manual 0/1, excluded 0/1, affix form and
// markup form, tab-separated, one "\n"-terminated line per entry in map order.
std::string WordsTable(const WordAnalysis& analysis);

// The whole subcommand.
int RunAnalyseCommand(const std::vector<std::string>& args);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_ANALYSE_H_
