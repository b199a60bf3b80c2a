// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/reader_stages.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <nlohmann/json.hpp>
#include <unordered_set>
#include <variant>

#include "analysis/readability.h"
#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "base/message_text.h"
#include "base/unicode.h"
#include "project/safe_write.h"
#include "project/word_list_export.h"

namespace tavlen {
namespace {

// The separator goes only between items, so an empty list gives "" and one item gives itself.
std::string Joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

// A sight word as the lesson text editor recognises it in a text: one
// leading and one trailing hyphen off ("-ing" is found as "ing").
std::string_view SightWordAsRead(std::string_view word) {
  // A word of just "-" or "--" ends up empty here, and the callers skip empty results.
  if (word.starts_with('-')) word.remove_prefix(1);
  if (word.ends_with('-')) word.remove_suffix(1);
  return word;
}

const std::vector<std::string>* SightWordsOf(const TeachingOrderFields& t, int64_t number) {
  // Sight-word lesson numbers count from 1; zero, a negative number or one past the list gives
  // nullptr, and the caller skips that lesson.
  if (number < 1 || static_cast<size_t>(number) > t.sightWords.size()) return nullptr;
  return &t.sightWords[number - 1];
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The positions in record.words of the words that are not excluded, most
// frequent first, equal counts in the order of words.
std::vector<size_t> ByFrequency(const WordAnalysis& record) {
  // counts gets a slot for every word, excluded or not, so a position here matches the same
  // position in the callers' wordAt lists.
  std::vector<size_t> order;
  std::vector<int64_t> counts;
  counts.reserve(record.words.size());
  size_t position = 0;
  for (const auto& [word, entry] : record.words) {
    counts.push_back(entry.count);
    if (!entry.exclude) order.push_back(position);
    ++position;
  }
  // The stable sort keeps words with equal counts in their order in record.words; the order is
  // descending by count.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return counts[a] > counts[b]; });
  return order;
}

}  // namespace

std::vector<ReaderStage> ComputeReaderStages(const WordAnalysis& record, size_t lessonsPerStage,
                                             bool withAllowedWords) {
  // record.teaching must be set, since it is dereferenced without a check.
  const TeachingOrderFields& t = *record.teaching;
  std::vector<ReaderStage> stages;
  size_t lettersInStage = 0;
  for (size_t i = 0; i < t.teachingOrder.size(); ++i) {
    // A teaching-order entry is either a letter (a string) or the number of a sight-word list (an
    // int64_t).
    const bool letter = std::holds_alternative<std::string>(t.teachingOrder[i]);
    // A letter lesson opens a new stage when the current one is full; a
    // sight-word lesson stays in the stage of the lesson before it.
    if (stages.empty() || (letter && lettersInStage == lessonsPerStage)) {
      stages.emplace_back();
      lettersInStage = 0;
    }
    ReaderStage& stage = stages.back();
    stage.lessons.push_back(i);
    if (letter) {
      ++lettersInStage;
      stage.letters.push_back(unicode::ToNFC(std::get<std::string>(t.teachingOrder[i])));
    }
  }

  // Sight words, each at the first stage that gives it.
  std::unordered_set<std::string> given;
  for (ReaderStage& stage : stages) {
    for (size_t lesson : stage.lessons) {
      const int64_t* number = std::get_if<int64_t>(&t.teachingOrder[lesson]);
      if (number == nullptr) continue;
      const std::vector<std::string>* words = SightWordsOf(t, *number);
      if (words == nullptr) continue;
      for (const std::string& word : *words) {
        std::string read = unicode::ToNFC(SightWordAsRead(word));
        if (!read.empty() && given.insert(read).second) stage.sightWords.push_back(read);
      }
    }
  }
  // With no lessons there are no stages; every stage made above holds at least one lesson, so
  // lessons.back() below is always valid.
  if (!withAllowedWords || stages.empty()) return stages;

  // The words of the texts by the lesson that makes them readable; those
  // readable after a stage's last lesson are its allowed words.
  const std::vector<uint32_t> firstLesson = FirstReadableLessons(record);
  const std::vector<size_t> byFrequency = ByFrequency(record);
  std::vector<std::string_view> wordAt;
  wordAt.reserve(record.words.size());
  for (const auto& [word, entry] : record.words) wordAt.push_back(word);
  std::vector<std::string> sightWordsSoFar;  // those the texts do not hold
  for (ReaderStage& stage : stages) {
    const size_t last = stage.lessons.back();
    for (size_t position : byFrequency) {
      // The allowed words add up across stages: a word first readable at lesson 3 is listed in
      // every stage whose last lesson is 3 or later, in frequency order; excluded words never
      // appear, as byFrequency leaves them out.
      if (firstLesson[position] <= last) {
        stage.allowedWords.push_back(unicode::ToNFC(wordAt[position]));
      }
    }
    for (size_t lesson : stage.lessons) {
      const int64_t* number = std::get_if<int64_t>(&t.teachingOrder[lesson]);
      if (number == nullptr) continue;
      const std::vector<std::string>* words = SightWordsOf(t, *number);
      if (words == nullptr) continue;
      for (const std::string& word : *words) {
        const std::string_view read = SightWordAsRead(word);
        // The lookup uses the word before NFC composition; a sight word found among the texts'
        // words is skipped here.
        if (read.empty() || record.words.find(std::string(read)) != nullptr) continue;
        std::string composed = unicode::ToNFC(read);
        // sightWordsSoFar carries over from stage to stage, with duplicates dropped by a linear
        // search, so each stage's list ends with every sight word not in the texts given up to
        // that stage.
        if (std::find(sightWordsSoFar.begin(), sightWordsSoFar.end(), composed) ==
            sightWordsSoFar.end()) {
          sightWordsSoFar.push_back(std::move(composed));
        }
      }
    }
    stage.allowedWords.insert(stage.allowedWords.end(), sightWordsSoFar.begin(),
                              sightWordsSoFar.end());
  }
  return stages;
}

std::vector<std::string> ReaderSampleWords(const WordAnalysis& record) {
  std::vector<std::string_view> wordAt;
  wordAt.reserve(record.words.size());
  for (const auto& [word, entry] : record.words) wordAt.push_back(word);
  std::vector<std::string> words;
  // Gives every word that is not excluded, most frequent first and NFC-composed, without regard to
  // stages.
  for (size_t position : ByFrequency(record)) words.push_back(unicode::ToNFC(wordAt[position]));
  return words;
}

bool IsValidLanguageCode(std::string_view code) {
  // The whole code is at most 35 characters; the hyphen-separated parts each have 1 to 8
  // characters, and the first part needs at least 2, so "lin" and "pt-BR" pass while "x", "en-"
  // (empty last part) and "1a" fail.
  if (code.empty() || code.size() > 35) return false;
  size_t partStart = 0;
  bool first = true;
  while (true) {
    size_t end = code.find('-', partStart);
    if (end == std::string_view::npos) end = code.size();
    const std::string_view part = code.substr(partStart, end - partStart);
    if (part.empty() || part.size() > 8) return false;
    if (first && part.size() < 2) return false;
    for (char c : part) {
      // The first part allows only letters; later parts also allow digits.
      if (!IsAsciiLetter(c) && (first || !IsAsciiDigit(c))) return false;
    }
    if (end == code.size()) return true;
    first = false;
    partStart = end + 1;
  }
}

std::string ReaderSettingsFileName(std::string_view code) {
  return "ReaderToolsSettings-" + std::string(code) + ".json";
}

std::string AllowedWordsFileName(size_t number) {
  // Stage files are numbered from 1, as in "Stage 1.txt".
  return "Stage " + std::to_string(number) + ".txt";
}

std::string ReaderSettingsJson(const std::vector<ReaderStage>& stages,
                               const std::vector<std::string>& sampleWords, bool useAllowedWords) {
  // ordered_json keeps the members in the order written here.
  using Json = nlohmann::ordered_json;
  std::vector<std::string> letters;
  for (const ReaderStage& stage : stages) {
    // The top-level letters are those of every stage in stage order, joined by spaces.
    letters.insert(letters.end(), stage.letters.begin(), stage.letters.end());
  }
  Json settings = Json::object();
  settings["letters"] = Joined(letters, " ");
  settings["sentencePunct"] = "";
  settings["moreWords"] = Joined(sampleWords, " ");
  // The flag is written as the number 1 or 0, not as a JSON boolean.
  settings["useAllowedWords"] = useAllowedWords ? 1 : 0;
  Json stageList = Json::array();
  for (size_t i = 0; i < stages.size(); ++i) {
    Json stage = Json::object();
    stage["name"] = std::to_string(i + 1);
    stage["letters"] = Joined(stages[i].letters, " ");
    stage["sightWords"] = Joined(stages[i].sightWords, " ");
    // With allowed words off, each stage names an empty file.
    stage["allowedWordsFile"] = useAllowedWords ? AllowedWordsFileName(i + 1) : "";
    stageList.push_back(std::move(stage));
  }
  settings["stages"] = std::move(stageList);
  Json level = Json::object();
  for (const char* limit :
       {"maxWordsPerSentence", "maxWordsPerPage", "maxWordsPerBook", "maxUniqueWordsPerBook",
        "maxGlyphsPerWord", "maxSentencesPerPage", "maxSentencesPerBook",
        "maxAverageWordsPerSentence", "maxAverageWordsPerPage", "maxAverageSentencesPerPage",
        "maxAverageGlyphsPerWord"}) {
    // Every limit of the one level written is 0.
    level[limit] = 0;
  }
  level["thingsToRemember"] = Json::array();
  settings["levels"] = Json::array({std::move(level)});
  // The record's texts are valid UTF-8; should one not be, its bad bytes
  // become U+FFFD rather than stopping the export.
  return settings.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Allowed words are joined by commas with no spaces.
std::string AllowedWordsText(const ReaderStage& stage) { return Joined(stage.allowedWords, ","); }

std::vector<ExportFile> ReaderStagesFiles(const WordAnalysis& record,
                                          const ReaderStagesOptions& options) {
  namespace fs = std::filesystem;
  // Only the file paths and contents are built here; nothing is written to disk.
  const std::vector<ReaderStage> stages =
      ComputeReaderStages(record, options.lessonsPerStage, options.useAllowedWords);
  const fs::path folder(options.folder);
  std::vector<ExportFile> files;
  // The allowed-words files, under kAllowedWordsFolder in the chosen folder, come first and the
  // settings file last; without allowed words the settings file is the only one.
  if (options.useAllowedWords) {
    for (size_t i = 0; i < stages.size(); ++i) {
      files.push_back({(folder / kAllowedWordsFolder / AllowedWordsFileName(i + 1)).string(),
                       AllowedWordsText(stages[i])});
    }
  }
  files.push_back({(folder / ReaderSettingsFileName(options.languageCode)).string(),
                   ReaderSettingsJson(stages, ReaderSampleWords(record), options.useAllowedWords)});
  return files;
}

namespace {

// What is wrong with a choice, translated; empty when it is valid.
std::string ProblemOf(const ReaderStagesOptions& options, const UiPort& ui) {
  // The checks run in this order, and only the first problem found is reported.
  if (!IsValidLanguageCode(options.languageCode)) {
    return ui.Translate(
        "The language code must be the code of the collection's language, such as lin or "
        "pt-BR: two to eight letters, then parts of letters or digits, each after a hyphen.");
  }
  std::error_code ec;
  // The error code is ignored, so a path that cannot be checked is reported the same as one that
  // is not a folder.
  if (options.folder.empty() || !std::filesystem::is_directory(options.folder, ec)) {
    return ui.Translate(
        "Please choose the folder of the collection, the folder that holds its "
        ".bloomCollection file.");
  }
  if (options.lessonsPerStage < 1) {
    return ui.Translate("A stage must have at least one letter lesson.");
  }
  return "";
}

// How many of the files to be replaced the question names.
constexpr size_t kReplacedFilesNamed = 5;

// The question before `existing` (paths under `folder`) are replaced.
std::string ReplaceQuestion(const std::vector<std::string>& existing, const std::string& folder,
                            const UiPort& ui) {
  std::string names;
  for (size_t i = 0; i < existing.size() && i < kReplacedFilesNamed; ++i) {
    // Paths are shown relative to the chosen folder, such as "Stage 1.txt" under the words folder.
    names += "\n" + std::filesystem::path(existing[i]).lexically_relative(folder).string();
  }
  // With seven files in the way, five names are listed and then a line with "…".
  if (existing.size() > kReplacedFilesNamed) names += "\n…";
  return FillBraces(
      ui.Translate("These files in the folder are there already and would be replaced:{}\n\n"
                   "Do you want to replace them?"),
      {names});
}

bool WriteFiles(const std::vector<ExportFile>& files, bool makeWordFolder,
                const std::string& folder, UiPort& ui) {
  std::string reason;
  bool ok = true;
  if (makeWordFolder) {
    std::error_code ec;
    const std::filesystem::path words = std::filesystem::path(folder) / kAllowedWordsFolder;
    // std::filesystem::create_directory sets no error when the folder already exists, so exporting
    // again into the same collection still works.
    std::filesystem::create_directory(words, ec);
    if (ec) {
      ok = false;
      reason = "Cannot make the folder " + words.string() + ": " + ec.message();
    }
  }
  // Writing stops at the first failed file; files written before it stay on disk.
  for (size_t i = 0; ok && i < files.size(); ++i) {
    ok = SafeWriteFile(files[i].path, files[i].bytes, &reason);
  }
  if (!ok) {
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                     ui.Translate("Error. File could not be written."));
    // The detailed reason goes only to the log; the message box shows the general text.
    ui.LogDetail(reason);
  }
  return ok;
}

}  // namespace

std::optional<ReaderStagesOptions> ExportReaderStages(const WordAnalysis& record,
                                                      const ReaderStagesOptions& initial,
                                                      ReaderStagesDialogPort& dialog, UiPort& ui) {
  const ReaderStagesPreview preview = [&record](size_t lessonsPerStage) {
    // The dialog may ask for a preview before its values are checked, so lessonsPerStage is raised
    // to at least 1, and allowed words are not computed for the preview.
    return ComputeReaderStages(record, std::max<size_t>(lessonsPerStage, 1), false);
  };
  ReaderStagesOptions shown = initial;
  std::optional<ReaderStagesOptions> chosen;
  while (true) {
    chosen = dialog.Run(shown, preview);
    if (!chosen) return std::nullopt;
    const std::string problem = ProblemOf(*chosen, ui);
    if (problem.empty()) break;
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error", problem);
    // The dialog reopens with the rejected values so that the user can correct them instead of
    // starting over.
    shown = *chosen;
  }
  try {
    const std::vector<ExportFile> files = ReaderStagesFiles(record, *chosen);
    std::vector<std::string> existing;
    for (const ExportFile& file : files) {
      std::error_code ec;
      // std::filesystem::symlink_status gives not_found only for a missing path; a dangling link,
      // or a path whose check fails (type none), also counts as existing and is named in the
      // question.
      if (std::filesystem::symlink_status(file.path, ec).type() !=
          std::filesystem::file_type::not_found) {
        existing.push_back(file.path);
      }
    }
    if (!existing.empty()) {
      const std::string question = ReplaceQuestion(existing, chosen->folder, ui);
      // Declining the replacement returns before anything, including the words folder, is made or
      // written.
      if (!dialog.ConfirmReplace(question, existing)) return std::nullopt;
    }
    if (!WriteFiles(files, chosen->useAllowedWords, chosen->folder, ui)) return std::nullopt;
  } catch (const std::bad_alloc&) {
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                     ui.Translate(kExportOutOfMemoryMessage));
    return std::nullopt;
  }
  // The chosen options are returned only after every file has been written.
  return chosen;
}

}  // namespace tavlen
