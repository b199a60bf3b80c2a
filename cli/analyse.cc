// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/analyse.h"

#include <cstdio>
#include <string_view>

#include "analysis/affixes.h"
#include "analysis/text_loading.h"
#include "analysis/word_breaks.h"
#include "base/unicode.h"
#include "cli/output.h"
#include "cli/subcommand.h"
#include "project/project_file.h"
#include "project/word_list_export.h"

namespace tavlen::cli {
namespace {

// One option of the subcommand. `value` names the option's argument, or is
// empty for a flag. `apply` stores the value; it returns an error text, or an
// empty string when the value is accepted.
struct OptionSpec {
  // Matched exactly against the whole argument, or, for an argument starting with "--", against
  // its part before the first '='.
  std::string_view name;
  std::string_view value;
  // Printed by AnalyseHelp after the name column, on the same line or on the next one.
  std::string_view help;
  // A returned text that starts with "Error: " reaches the user as it is; ParseAnalyseOptions
  // wraps any other text in Usage.
  std::string (*apply)(AnalyseOptions& options, const std::string& value);
};

// The three marker options share one answer, and kAsShown means none has been given yet. Repeating
// the same option is accepted and the later list replaces the earlier one. Mixing two of them
// fails: --sfm-ignore "c" followed by --sfm-only "p" gives the error, whatever the lists are.
std::string SetSfmAnswer(AnalyseOptions& options, SfmAnswer answer, const std::string& list) {
  if (options.sfmAnswer != SfmAnswer::kAsShown && options.sfmAnswer != answer) {
    return "--sfm-keep, --sfm-ignore and --sfm-only exclude each other";
  }
  options.sfmAnswer = answer;
  options.sfmList = list;
  return {};
}

// Decomposes before splitting, so a composed and a decomposed spelling of a character give equal
// strings when CheckMoves compares the two lists.
std::vector<std::string> ClusterList(const std::string& value) {
  return unicode::SplitWhiteSpace(unicode::ToNFD(value));
}

// The option table: parsing and help both come from it.
const std::vector<OptionSpec>& OptionTable() {
  // Built once, on the first call. Its order is the order of the help text, and FindOption
  // searches it.
  static const std::vector<OptionSpec> table = {
      {"--separate-diacritics", "",
       "Treat combining diacritics as characters of their own (the check button on before "
       "loading).",
       [](AnalyseOptions& o, const std::string&) {
         // A flag: apply receives an empty value, and repeating the flag changes nothing.
         o.separateDiacritics = true;
         return std::string();
       }},
      {"--font", "NAME",
       "The vernacular font name (default \"Ubuntu 14\"); fonts named Ismara or Dunvel put "
       "U+200D at affix boundaries of the markup.",
       [](AnalyseOptions& o, const std::string& v) {
         o.font = v;
         return std::string();
       }},
      {"--sfm-keep", "", "Marker-format texts: keep the markers in the text.",
       [](AnalyseOptions& o, const std::string&) { return SetSfmAnswer(o, SfmAnswer::kKeep, ""); }},
      {"--sfm-ignore", "LIST",
       "Marker-format texts: remove markers and drop the lines of the markers in LIST "
       "(names separated by spaces).",
       [](AnalyseOptions& o, const std::string& v) {
         return SetSfmAnswer(o, SfmAnswer::kIgnore, v);
       }},
      {"--sfm-only", "LIST",
       "Marker-format texts: remove markers and keep only the lines of the markers in LIST.",
       [](AnalyseOptions& o, const std::string& v) {
         return SetSfmAnswer(o, SfmAnswer::kOnly, v);
       }},
      {"--sfm-keep-notes", "",
       "Marker-format texts whose markers are removed: keep the footnotes, endnotes and "
       "cross-references (\\f ... \\f*, \\fe ... \\fe*, \\x ... \\x*) in the text; without it they "
       "are taken out.",
       [](AnalyseOptions& o, const std::string&) {
         o.sfmKeepNotes = true;
         return std::string();
       }},
      {"--word-breaking", "CLUSTERS",
       "After loading, move these characters (separated by spaces) to the word-breaking list "
       "and rebuild the words.",
       [](AnalyseOptions& o, const std::string& v) {
         // Assignment engages the optional, so RunAnalysis runs the word-breaks step whenever the
         // option is given. A second --word-breaking replaces the first list instead of adding to
         // it.
         o.wordBreaking = ClusterList(v);
         return std::string();
       }},
      {"--word-forming", "CLUSTERS",
       "After loading, move these characters to the word-forming list and rebuild the words.",
       [](AnalyseOptions& o, const std::string& v) {
         o.wordForming = ClusterList(v);
         return std::string();
       }},
      {"--affixes", "LIST",
       "Declare the affixes, as typed into the affixes dialog (prefixes like re-, suffixes "
       "like -ing, separated by spaces).",
       [](AnalyseOptions& o, const std::string& v) {
         // The affix text is only validated here. It is stored unparsed and given to the affixes
         // dialog in RunAnalysis, after the word-break moves. The message starts with "Error: ",
         // so it is shown without the usage wrapper.
         if (!ParseAffixInput(v)) {
           return "Error: This affix is not accepted: " + RefusedAffix(v) +
                  "\n\nAll affixes must start or end with '-',\nmust be separated by spaces, "
                  "and must be unique.\n\nPlease try again.";
         }
         o.affixes = v;
         return std::string();
       }},
      {"--exclude", "WORD",
       "Exclude WORD (as the word list shows it; case and composition do not matter) as the "
       "word edit dialog does. Repeatable; --exclude and --divide apply in the order given, "
       "after the affixes, before the teaching order.",
       [](AnalyseOptions& o, const std::string& v) { return ParseExcludeOption(v, o.wordEdits); }},
      {"--divide", "WORD=DIVISION",
       "Divide WORD by hand as confirmed with OK in the word edit dialog (prefixes like re-, "
       "roots, suffixes like -ing, separated by spaces; a \"Significant Change\" question is "
       "answered yes). Repeatable. An empty or invalid division exits with status 2.",
       [](AnalyseOptions& o, const std::string& v) { return ParseDivideOption(v, o.wordEdits); }},
      {"--digraphs", "LIST",
       "Declare the digraphs and longer multigraphs, as typed into the digraphs dialog "
       "(separated by spaces, each at least two characters, none twice).",
       [](AnalyseOptions& o, const std::string& v) { return ParseDigraphsOption(v, o.teaching); }},
      {"--count-once", "", "Teaching order: count each word once (default: every occurrence).",
       [](AnalyseOptions& o, const std::string&) {
         o.teaching.countOnce = true;
         return std::string();
       }},
      {"--count-affixes", "",
       "Teaching order: count affixes as words of their own (default: affixes excluded).",
       [](AnalyseOptions& o, const std::string&) {
         o.teaching.countAffixes = true;
         return std::string();
       }},
      {"--no-teaching-order", "",
       "Do not calculate the teaching order (it is otherwise calculated once, after loading "
       "and the word-discovery options).",
       [](AnalyseOptions& o, const std::string&) {
         // Also passed to CheckLessonTextOptions once parsing has ended.
         o.teaching.noTeachingOrder = true;
         return std::string();
       }},
      {"--sight-words", "INDEX:WORDS",
       "After the calculation, insert a lesson of these sight words (separated by spaces, "
       "none twice) in front of lesson INDEX (0 is the first lesson; the number of lessons "
       "puts it at the end). Repeatable; applied in the order given. Its number is the "
       "count of sight-word lessons so far, wherever it stands.",
       [](AnalyseOptions& o, const std::string& v) {
         return ParseSightWordsOption(v, o.teaching);
       }},
      {"--order", "\"L1 L2 ...\"",
       "Then put the lessons in this order, as a drag and drop leaves the list, and work out "
       "the example words again. Each lesson is named once: a letter lesson by its letter "
       "column text, a sight-word lesson as #N (its number).",
       [](AnalyseOptions& o, const std::string& v) { return ParseOrderOption(v, o.teaching); }},
      {"--lesson-text", "KEY=FILE",
       "Store the text of FILE (UTF-8; a byte-order mark dropped, line breaks as \\n, "
       "decomposed when it holds composed letters, as the lesson editor keeps it) as the text "
       "of lesson KEY: its letter column text, or #N for sight-word lesson N. Repeatable; "
       "applied after the teaching order and the other options. Needs --project.",
       [](AnalyseOptions& o, const std::string& v) {
         return ParseLessonTextOption(v, o.wordEdits);
       }},
      {"--word-list", "FILE",
       "Write the word list as the program exports it: word, tab, count (and, with affixes, "
       "tab, affix form), most frequent first; UTF-8 with a byte-order mark.",
       [](AnalyseOptions& o, const std::string& v) {
         // An empty path means no such output, so "--word-list=" leaves the word list unwritten;
         // WriteOutputs tests only for emptiness.
         o.outputs.wordList = v;
         return std::string();
       }},
      {"--words", "FILE",
       "Write every word in the order first met: word, count, hand-divided 0/1, excluded 0/1, "
       "affix form, markup form, separated by tabs; UTF-8 without a byte-order mark.",
       [](AnalyseOptions& o, const std::string& v) {
         o.outputs.words = v;
         return std::string();
       }},
      {"--teaching-order", "FILE",
       "Write the teaching order as the program exports it: letter, tab, count, tab, example "
       "words (sight-word lessons as StWds, tab, tab, words); UTF-8 with a byte-order mark. "
       "Fails (exit 1) without a teaching order.",
       [](AnalyseOptions& o, const std::string& v) {
         o.outputs.teachingOrder = v;
         return std::string();
       }},
      {"--rows", "FILE",
       "Write the rows of the teaching-order list: letter, count, examples (markup) and "
       "sight-word number (0 for a letter) separated by tabs; UTF-8 without a byte-order mark.",
       [](AnalyseOptions& o, const std::string& v) {
         o.outputs.rows = v;
         return std::string();
       }},
      {"--project", "FILE",
       "Write the project file, as Save does, with the --font name and the two counting "
       "options as its display options; it opens in the program. \"-\" writes it to standard "
       "output.",
       [](AnalyseOptions& o, const std::string& v) {
         // Its emptiness also tells CheckLessonTextOptions whether a project is written, which
         // --lesson-text needs.
         o.project = v;
         return std::string();
       }},
      {"--help", "", "Show this help.",
       [](AnalyseOptions& o, const std::string&) {
         // Parsing goes on after --help. The later checks still apply, except that no text is
         // needed, and RunAnalyseCommand prints the help before any file is checked or read.
         o.help = true;
         return std::string();
       }},
  };
  return table;
}

// A linear search over the table that returns the first entry whose name is equal, or nullptr for
// an unknown name.
const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& option : OptionTable()) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// For example, Usage("no text was given") gives "tavlen-cli analyse: no text was given" followed
// by a line with the help hint.
std::string Usage(const std::string& problem) {
  return "tavlen-cli analyse: " + problem + "\nTry 'tavlen-cli analyse --help'.";
}

// Checks that the moves do not contradict each other.
std::string CheckMoves(const AnalyseOptions& options) {
  // A contradiction is only possible when both moves are given. Each cluster is compared with each
  // other cluster, and the first one found in both lists is reported.
  if (!options.wordBreaking || !options.wordForming) return {};
  for (const std::string& cluster : *options.wordBreaking) {
    for (const std::string& other : *options.wordForming) {
      if (cluster == other) {
        return "\"" + cluster + "\" is given to both --word-breaking and --word-forming";
      }
    }
  }
  return {};
}

}  // namespace

std::string AnalyseHelp() {
  std::string help =
      "Usage: tavlen-cli analyse [OPTIONS] TEXT...\n"
      "\n"
      "Starts from a new analysis and loads every TEXT in order, as Add Texts does: plain\n"
      "texts and texts with standard format markers, in UTF-8 or in UTF-16 with a byte-order\n"
      "mark (as Windows saves \"Unicode\" text). Then applies the word-discovery\n"
      "options, calculates the teaching order (unless --no-teaching-order), applies the\n"
      "sight-word and order options and writes the requested outputs. FILE may be \"-\" for\n"
      "standard output. An output that names a device or a pipe is written into; a regular\n"
      "file is replaced only once the new content is complete, and never when its permissions\n"
      "forbid you to write it. An output that is one of the texts read (the same file, also\n"
      "through a link) is refused before anything is read or written.\n"
      "\n"
      "Marker-format texts are detected and get the program's proposal; without --sfm-keep,\n"
      "--sfm-ignore or --sfm-only the marker dialog is accepted as proposed. Messages that the\n"
      "program shows in a message box are written to standard error as \"TITLE: TEXT\".\n"
      "\n"
      "Options:\n";
  // Builds the option rows from the table. The left part is the indent, the name and the value
  // placeholder.
  for (const OptionSpec& option : OptionTable()) {
    std::string left = "  " + std::string(option.name);
    if (!option.value.empty()) left += " " + std::string(option.value);
    help += left;
    // Pads the left part to a 26-column field. "  --separate-diacritics" is 23 characters and gets
    // 3 spaces. "  --word-breaking CLUSTERS" is exactly 26, so its help text starts on a new line,
    // indented by 26 spaces.
    help += left.size() < 26 ? std::string(26 - left.size(), ' ') : "\n" + std::string(26, ' ');
    help += option.help;
    help += '\n';
  }
  help +=
      "\n"
      "Exit status:\n"
      "  0  success\n"
      "  1  a text or a --lesson-text file could not be read (it is reported and skipped;\n"
      "     the outputs are still written), an output could not be written, or memory\n"
      "     ran out\n"
      "  2  no text, an unknown option or an invalid option value, such as a word that is\n"
      "     not in the word list or a division the word edit dialog refuses, or an output\n"
      "     that is one of the texts read (nothing is written)\n";
  return help;
}

bool ParseAnalyseOptions(const std::vector<std::string>& args, AnalyseOptions& options,
                         std::string* error) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Anything after "--" is a text, and so is any argument that is shorter than two characters or
    // does not start with '-'. A lone "-" is therefore a text.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      options.texts.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Only "--" arguments are split at '='. "--font=" gives an empty value, and a single-dash
    // argument holding '=' stays whole and is reported as unknown.
    if (size_t eq = arg.find('='); eq != std::string::npos && arg.starts_with("--")) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    const OptionSpec* option = FindOption(name);
    if (option == nullptr) {
      *error = Usage("unknown option '" + name + "'");
      return false;
    }
    if (option->value.empty()) {
      if (value) {
        *error = Usage("option '" + name + "' takes no value");
        return false;
      }
      // Flags receive an empty value, so every apply function has the same signature.
      value = std::string();
    } else if (!value) {
      if (i + 1 >= args.size()) {
        *error = Usage("option '" + name + "' needs " + std::string(option->value));
        return false;
      }
      // The next argument is taken as the value even when it starts with '-': "--font --help" sets
      // the font to "--help".
      value = args[++i];
    }
    // Option values are checked for UTF-8 before apply sees them. Text paths are not checked here.
    if (!unicode::IsValidUtf8(*value)) {
      *error = Usage("the value of '" + name + "' is not valid UTF-8");
      return false;
    }
    std::string problem = option->apply(options, *value);
    if (!problem.empty()) {
      // The affixes dialog's own message stands as it is.
      *error = problem.starts_with("Error: ") ? problem : Usage(problem);
      return false;
    }
  }
  // The checks that span several options run only after the loop, because an apply function sees
  // only its own value. They run in this order and stop at the first problem.
  if (options.texts.empty() && !options.help) {
    *error = Usage("no text was given");
    return false;
  }
  if (std::string problem = CheckMoves(options); !problem.empty()) {
    *error = Usage(problem);
    return false;
  }
  if (std::string problem = CheckTeachingOrderOptions(options.teaching); !problem.empty()) {
    *error = Usage(problem);
    return false;
  }
  if (std::string problem = CheckLessonTextOptions(options.wordEdits, !options.project.empty(),
                                                   options.teaching.noTeachingOrder);
      !problem.empty()) {
    *error = Usage(problem);
    return false;
  }
  return true;
}

// The steps run in the order the help describes: loading, word-break moves, affixes, word edits,
// teaching order, lesson texts. A usage problem returns kExitUsage at once. An unreadable text
// only marks the status and loading continues.
int RunAnalysis(const AnalyseOptions& options, WordAnalysis& analysis, CliUi& ui) {
  ui.set_font_name(options.font);
  analysis.SetSeparateDiacriticsOfEmptyRecord(options.separateDiacritics);

  int status = kExitOk;
  CliSfmDialog sfmDialog(options.sfmAnswer, options.sfmList, options.sfmKeepNotes);
  SetTask("load the texts");
  EachText eachText;
  // Called once for each text. `i` is used as an index into options.texts, and a text that did not
  // load is reported as skipped and marks the status as kExitFailure.
  eachText.finished = [&](size_t i, bool loaded) {
    if (loaded) return;
    std::fprintf(stderr, "tavlen-cli: skipped %s\n", options.texts[i].c_str());
    status = kExitFailure;
  };
  AddTexts(analysis, options.texts, sfmDialog, ui, eachText);

  SetTask("apply the word-discovery options");
  if (options.wordBreaking || options.wordForming) {
    // A move that was not given becomes an empty list, so one dialog can serve either option
    // alone.
    CliWordBreaksDialog dialog(options.wordBreaking.value_or(std::vector<std::string>()),
                               options.wordForming.value_or(std::vector<std::string>()));
    EditWordBreaks(analysis, dialog, ui);
    if (!dialog.error().empty()) {
      std::fprintf(stderr, "%s\n", Usage(dialog.error()).c_str());
      return kExitUsage;
    }
  }

  if (options.affixes) {
    CliAffixesDialog dialog(*options.affixes);
    EditAffixes(analysis, dialog, ui);
    // Nothing is printed here when the affixes are refused; the exit status alone reports it.
    if (dialog.refused()) return kExitUsage;
  }

  std::string problem;
  SetTask("apply the word divisions and exclusions");
  if (ApplyWordEdits(options.wordEdits.edits, analysis, ui, &problem) != kExitOk) {
    // The problem is printed only when the call left a text; the status is kExitUsage either way.
    if (!problem.empty()) std::fprintf(stderr, "%s\n", Usage(problem).c_str());
    return kExitUsage;
  }

  SetTask("calculate the teaching order");
  if (!ApplyTeachingOrderOptions(options.teaching, analysis, &problem)) {
    std::fprintf(stderr, "%s\n", Usage(problem).c_str());
    return kExitUsage;
  }

  // Returns an exit status, not a flag. kExitUsage stops the run, and any other value is merged
  // below.
  const int lessons = ApplyLessonTexts(options.wordEdits.lessonTexts, analysis, ui, &problem);
  if (lessons == kExitUsage) {
    std::fprintf(stderr, "%s\n", Usage(problem).c_str());
    return kExitUsage;
  }
  // A skipped text takes precedence: a skipped text (1) with readable lessons (0) gives 1. With
  // every text loaded, the lesson-text result is returned.
  return status != kExitOk ? status : lessons;
}

// One line per entry of analysis.words, in its iteration order: word, count, hand-divided,
// excluded, affix form, markup form, separated by tabs. For a word met 3 times, divided by hand
// and not excluded, the line is the word, "\t3\t1\t0\t", its affix form, a tab, its markup form
// and '\n'.
std::string WordsTable(const WordAnalysis& analysis) {
  std::string table;
  for (const auto& [word, entry] : analysis.words) {
    table += word;
    table += '\t';
    table += std::to_string(entry.count);
    table += entry.manual ? "\t1" : "\t0";
    table += entry.exclude ? "\t1\t" : "\t0\t";
    table += entry.affixForm;
    table += '\t';
    table += entry.markupForm;
    table += '\n';
  }
  return table;
}

// Checks only the four text outputs and stops at the first one refused. The caller checks
// --project separately.
int CheckOutputs(const OutputOptions& outputs, const InputFiles& inputs) {
  const std::pair<const char*, const std::string*> named[] = {
      {"--word-list", &outputs.wordList},
      {"--words", &outputs.words},
      {"--teaching-order", &outputs.teachingOrder},
      {"--rows", &outputs.rows}};
  for (const auto& [option, path] : named) {
    if (inputs.CheckOutput(option, *path) != kExitOk) return kExitUsage;
  }
  return kExitOk;
}

// Each requested output is tried even when an earlier one failed. The result is therefore only
// kExitOk or kExitFailure.
int WriteOutputs(const OutputOptions& outputs, const WordAnalysis& analysis, CliUi& ui) {
  SetTask("write the outputs");
  int status = kExitOk;
  if (!outputs.wordList.empty() &&
      !WriteExportOutput(outputs.wordList, WordListText(analysis), analysis, ui)) {
    status = kExitFailure;
  }
  if (!outputs.words.empty() && !WriteOutput(outputs.words, WordsTable(analysis), ui)) {
    status = kExitFailure;
  }
  if (!outputs.teachingOrder.empty()) {
    // A missing teaching order counts as a write failure, not a usage error. It is reported after
    // the word list and the words table have been written.
    if (!analysis.HasTeachingOrder()) {
      std::fprintf(stderr, "tavlen-cli: no teaching order to write to %s (--no-teaching-order)\n",
                   outputs.teachingOrder.c_str());
      status = kExitFailure;
    } else if (!WriteExportOutput(outputs.teachingOrder, analysis.GetTeachingOrderText(ui),
                                  analysis, ui)) {
      status = kExitFailure;
    }
  }
  if (!outputs.rows.empty() && !WriteOutput(outputs.rows, TeachingOrderRowsTable(analysis), ui)) {
    status = kExitFailure;
  }
  return status;
}

int RunAnalyseCommand(const std::vector<std::string>& args) {
  AnalyseOptions options;
  std::string error;
  if (!ParseAnalyseOptions(args, options, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kExitUsage;
  }
  if (options.help) {
    return PrintText(AnalyseHelp());
  }
  // Nothing is read or written when an output would replace an input.
  InputFiles inputs;
  // The lesson-text files are registered as inputs too, so no output may replace them.
  for (const std::string& text : options.texts) inputs.Add(text, InputKind::kText);
  for (const LessonTextOption& lesson : options.wordEdits.lessonTexts) {
    inputs.Add(lesson.path, InputKind::kText);
  }
  if (CheckOutputs(options.outputs, inputs) != kExitOk ||
      inputs.CheckOutput("--project", options.project) != kExitOk) {
    return kExitUsage;
  }
  WordAnalysis analysis;
  CliUi ui(options.font);
  int status = RunAnalysis(options, analysis, ui);
  // A usage problem in the analysis ends the run before anything is written. An unreadable text
  // (kExitFailure) still lets every output be written, as the help states.
  if (status == kExitUsage) return status;
  int written = WriteOutputs(options.outputs, analysis, ui);
  SetTask("write the project file");
  if (!options.project.empty() &&
      !WriteProjectOutput(
          options.project, analysis,
          DisplayOptions{options.font, !options.teaching.countAffixes, !options.teaching.countOnce},
          ui)) {
    written = kExitFailure;
  }
  // A read failure during the analysis takes precedence over the result of writing.
  return status != kExitOk ? status : written;
}

}  // namespace tavlen::cli
