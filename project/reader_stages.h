// SPDX-License-Identifier: GPL-3.0-or-later
// The teaching order handed to the reader tools of the book-making program
// that most literacy workers use: the settings file
// "ReaderToolsSettings-<code>.json" that its decodable and levelled reader
// tools read from a collection's folder, and, when stages are defined by
// allowed words, one word file per stage in the folder "Allowed Words"
// beside it.
//
// A stage is a run of lessons: `lessonsPerStage` letter lessons, with the
// sight-word lessons that follow each of them (sight-word lessons before the
// first letter lesson join the first stage). Every text is written composed
// (NFC), as that program keeps its texts.
#ifndef TAVLEN_PROJECT_READER_STAGES_H_
#define TAVLEN_PROJECT_READER_STAGES_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlen {

class UiPort;
class WordAnalysis;

// One stage, its texts in NFC.
struct ReaderStage {
  std::vector<size_t> lessons;          // indexes into teachingOrder, in order
  std::vector<std::string> letters;     // the letters new at this stage, in lesson order
  std::vector<std::string> sightWords;  // the sight words new at this stage, in lesson order
  // Every word a learner can read after the stage's last lesson (filled only
  // when asked for): the words of the texts that the readability table counts
  // readable by then, most frequent first, then the sight words taught so far
  // that the texts do not hold.
  std::vector<std::string> allowedWords;
  bool operator==(const ReaderStage&) const = default;
};

// The stages of the record's teaching order, `lessonsPerStage` letter
// lessons each (the last stage may have fewer). A stage's letters are its
// letter lessons' graphemes; a letter that is a lone combining mark is the
// mark itself (no dotted circle). Its sight words are the words of its
// sight-word lessons with one leading and one trailing hyphen taken off, as
// the lesson text editor recognises them, each only once and only when no
// earlier stage gave it. No stages for an empty teaching order; one stage of
// sight words when there is no letter lesson.
// REQUIRES: record.HasTeachingOrder(); lessonsPerStage >= 1.
std::vector<ReaderStage> ComputeReaderStages(const WordAnalysis& record, size_t lessonsPerStage,
                                             bool withAllowedWords);

// The sample words of the settings file: the words of the word list that
// are not excluded, most frequent first, equal counts in the order the words
// were first met; NFC.
std::vector<std::string> ReaderSampleWords(const WordAnalysis& record);

// A language code such as the collection's: "lin", "en", "pt-BR",
// "qaa-x-mine". ASCII letters (2 to 8) first, then any number of parts of 1
// to 8 ASCII letters or digits, each after a hyphen; 35 characters at most.
// It becomes part of a file name, so nothing else is allowed in it.
bool IsValidLanguageCode(std::string_view code);

// "ReaderToolsSettings-" + code + ".json".
std::string ReaderSettingsFileName(std::string_view code);
// The folder of the word files, beside the settings file.
inline constexpr const char* kAllowedWordsFolder = "Allowed Words";
// The word file of stage `number` (from 1) in that folder: "Stage 1.txt".
std::string AllowedWordsFileName(size_t number);

// What the user chooses for an export.
struct ReaderStagesOptions {
  std::string languageCode;  // the collection's language code
  std::string folder;        // the collection's folder: the settings file goes there
  size_t lessonsPerStage = 1;
  bool useAllowedWords = false;  // stages defined by allowed-word files, not by letters
  bool operator==(const ReaderStagesOptions&) const = default;
};

// The settings file's text: UTF-8 JSON, one object with "letters",
// "sentencePunct" (empty: the program's default), "moreWords",
// "useAllowedWords" (0 or 1), "stages" (name "1", "2"..., letters and sight
// words space-separated, "allowedWordsFile" the stage's word file or empty)
// and "levels" (one level without limits: every limit 0,
// "thingsToRemember" empty).
std::string ReaderSettingsJson(const std::vector<ReaderStage>& stages,
                               const std::vector<std::string>& sampleWords, bool useAllowedWords);
// A word file: the stage's allowed words separated by commas.
std::string AllowedWordsText(const ReaderStage& stage);

// One file the export writes.
struct ExportFile {
  std::string path;
  std::string bytes;
};
// Every file of the export for `options`, the word files first and the
// settings file last (so that a failure part-way never leaves a settings
// file naming word files that were not written).
// REQUIRES: record.HasTeachingOrder(); options.lessonsPerStage >= 1.
std::vector<ExportFile> ReaderStagesFiles(const WordAnalysis& record,
                                          const ReaderStagesOptions& options);

// The stages for `lessonsPerStage`, for the dialog's preview.
using ReaderStagesPreview = std::function<std::vector<ReaderStage>(size_t lessonsPerStage)>;

// The dialog of File > Export Reader Stages, and the question before files
// are replaced. The program implements it with a real dialog; tavlen-cli
// from its options.
class ReaderStagesDialogPort {
 public:
  virtual ~ReaderStagesDialogPort() = default;
  // Runs the dialog filled with `shown` (the last choice, or the user's
  // text after an invalid one): the language code, the folder, the lessons
  // per stage (1 or more), letters or allowed words, and a preview of the
  // stages that `preview` gives for the lessons per stage chosen. The
  // chosen options, or std::nullopt when the user cancels.
  virtual std::optional<ReaderStagesOptions> Run(const ReaderStagesOptions& shown,
                                                 const ReaderStagesPreview& preview) = 0;
  // Asks `question` (translated) about the files `existing` (full paths),
  // which the export would replace; true to replace them.
  virtual bool ConfirmReplace(const std::string& question,
                              const std::vector<std::string>& existing) = 0;
};

// Export Reader Stages: runs the dialog until its choice is valid (an
// invalid language code, a folder that is not there or a number of lessons
// below 1 is reported and the dialog runs again with that choice) or it is
// cancelled; asks before replacing any file that is there; writes the files
// with SafeWriteFile, making the folder "Allowed Words" when needed. Reports
// every failure through `ui` ("Error. File could not be written.", the
// reason in the log). Returns the options written, or std::nullopt when
// nothing was written (cancelled, refused, failed).
// REQUIRES: record.HasTeachingOrder().
std::optional<ReaderStagesOptions> ExportReaderStages(const WordAnalysis& record,
                                                      const ReaderStagesOptions& initial,
                                                      ReaderStagesDialogPort& dialog, UiPort& ui);

}  // namespace tavlen

#endif  // TAVLEN_PROJECT_READER_STAGES_H_
