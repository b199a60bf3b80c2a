// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks share: quiet stand-ins for the message boxes and the
// marker dialog, and the Bible of testdata/ loaded through the program's own
// code, with or without its teaching order, and lesson texts made of it.
#ifndef TAVLEN_BENCH_BIBLE_FIXTURE_H_
#define TAVLEN_BENCH_BIBLE_FIXTURE_H_

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "analysis/affixes.h"
#include "analysis/sfm.h"
#include "analysis/text_loading.h"
#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "base/unicode.h"
#include "lessons/lesson_texts.h"

namespace tavlen::bench {

// Shows nothing and answers every question with yes.
class QuietUi : public UiPort {
 public:
  void SimpleMessage(const std::string&, const std::string&, const std::string&) override {}
  bool SimpleYNQuestion(const std::string&, const std::string&, const std::string&) override {
    return true;
  }
  std::string VernacularFontName() const override { return "Ubuntu 14"; }
};

// The marker dialog accepted as proposed: markers removed, ignore list in use.
class AcceptingSfmDialog : public ConfigureSfmDialogPort {
 public:
  void SetRemoveActive(bool active) override { remove_ = active; }
  void SetIgnoreActive(bool active) override { ignore_ = active; }
  void Run(const std::string&, const std::string& ignoreList,
           const std::string& processList) override {
    ignore_entry_ = ignoreList;
    process_entry_ = processList;
  }
  bool RemoveActive() const override { return remove_; }
  bool IgnoreActive() const override { return ignore_; }
  std::string IgnoreEntryText() const override { return ignore_entry_; }
  std::string ProcessEntryText() const override { return process_entry_; }

 private:
  bool remove_ = true;
  bool ignore_ = true;
  std::string ignore_entry_, process_entry_;
};

// The books of the Bible of testdata/ in file-name order.
inline std::vector<std::string> BibleBookPaths() {
  std::vector<std::string> files;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(TAVLEN_CORPUS_DIR) + "/bible-usfm")) {
    if (entry.path().extension() == ".usfm") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The books of the Bible added to `a` as Add Texts adds them, the marker
// dialog accepted as proposed for each.
inline void AddBibleBooks(WordAnalysis& a) {
  QuietUi ui;
  AcceptingSfmDialog sfm;
  for (const auto& f : BibleBookPaths()) AddText(a, f, sfm, ui);
}

// The whole Bible loaded as Add Texts loads it, with a few English affixes
// declared and marked (no teaching order yet).
inline WordAnalysis LoadBibleWithAffixes() {
  WordAnalysis a;
  AddBibleBooks(a);
  a.affixes = {"un-", "re-", "-s", "-ed", "-ing", "-eth"};
  a.ProcessAffixes("Sans 12");
  return a;
}

// The Bible of LoadBibleWithAffixes with a few English digraphs declared and
// its teaching order calculated (affixes excluded, every occurrence
// counted); with `sightWordLesson` a lesson of four sight words stands
// third. Says on standard error how large it is.
inline WordAnalysis LoadBibleWithTeachingOrder(bool sightWordLesson) {
  WordAnalysis a = LoadBibleWithAffixes();
  a.digraphs = {"th", "sh", "ch", "ng", "ee", "oo"};
  a.CalculateTeachingOrder(true, true);
  if (sightWordLesson) a.InsertSightWordsInTeachingOrder(2, {"the", "and", "of", "lord"});
  std::cerr << "Bible: " << a.fileNames.size() << " files, " << a.words.size()
            << " distinct words, " << a.teaching->teachingOrder.size() << " lessons\n";
  return a;
}

// Four sight-word lessons among the first lessons of `bible`'s teaching
// order, as a primer has them. REQUIRES: a teaching order of 26 lessons or
// more.
inline void AddPrimerSightWordLessons(WordAnalysis& bible) {
  const std::vector<std::vector<std::string>> sight = {
      {"the", "and", "of"}, {"lord", "god"}, {"unto", "shall"}, {"he", "she", "they"}};
  for (size_t i = 0; i < sight.size(); ++i) {
    bible.InsertSightWordsInTeachingOrder(4 + 7 * i, sight[i]);
  }
}

// Consecutive lines of the Bible joined by line feeds, cut to a length. The
// record must keep its texts while this is used.
class BibleLines {
 public:
  explicit BibleLines(const WordAnalysis& bible) {
    for (const auto& lines : bible.fileLines) {
      for (const auto& line : lines) lines_.push_back(&line);
    }
  }
  std::string Next(size_t length) {
    std::string text;
    size_t count = 0;
    while (count < length) {
      const std::string& line = *lines_[next_++ % lines_.size()];
      text += line;
      text += '\n';
      count += unicode::CodePointCount(line) + 1;
    }
    return std::string(unicode::PrefixCodePoints(text, length));
  }

 private:
  std::vector<const std::string*> lines_;
  size_t next_ = 0;
};

// A text of `length` characters for each of the first `lessons` lessons of
// `bible`'s teaching order, the next texts of `lines`.
inline void WriteLessonTexts(WordAnalysis& bible, size_t lessons, size_t length,
                             BibleLines& lines) {
  for (size_t i = 0; i < lessons; ++i) {
    bible.lessonTexts.set(LessonKeyOf(bible.teaching->teachingOrder[i]), lines.Next(length));
  }
}

}  // namespace tavlen::bench

#endif  // TAVLEN_BENCH_BIBLE_FIXTURE_H_
