// SPDX-License-Identifier: GPL-3.0-or-later
// What a lesson text does for the learner, counted as the lesson-text editor
// marks it: how many words it has, how many of them the learner can read,
// which words hold a letter not yet taught, which words are new, how often
// the lesson's new letter (or its sight words) is practised, and how long its
// sentences are. The figures come out of the marking pass itself
// (MarkLessonText with a LessonTextFigures to fill), so that the editor pays
// for one pass over the text per keystroke; CheckAllLessons gives them for
// the stored text of every lesson.
#ifndef TAVLEN_LESSONS_LESSON_FIGURES_H_
#define TAVLEN_LESSONS_LESSON_FIGURES_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/word_analysis.h"
#include "lessons/lesson_marking.h"
#include "lessons/marking_sets.h"

namespace tavlen {

// A distinct word of a text and where it first stands.
struct WordPlace {
  std::string word;  // lower-cased, as the marking compares words
  TextRange first;   // code points of the text, as the marking's ranges
  bool operator==(const WordPlace&) const = default;
};

// The figures of one lesson text. A word is a run of characters outside the
// word-breaking characters, line feed and carriage return, exactly as the
// marking cuts the text; words are compared lower-cased.
struct LessonTextFigures {
  size_t runningWords = 0;
  size_t distinctWords = 0;
  // Running words the learner can read at the lesson: those in which the
  // marking leaves no character untaught (every letter taught by this
  // lesson, or the whole word a sight word of it or of an earlier lesson).
  size_t readableRunningWords = 0;
  // The distinct words holding a character marked untaught, in order of first
  // occurrence, each with its first place (for selecting it).
  std::vector<WordPlace> untaughtWords;
  // The distinct words marked new (used in no earlier lesson's text), in
  // order of first occurrence.
  std::vector<WordPlace> newWords;
  // Practice of what the lesson teaches. A letter lesson: the occurrences of
  // its letter, cut as the marking cuts graphemes (in a lesson of c with the
  // digraph ch taught, the c of "ch" is not one), and the distinct words
  // holding it; sight words, read whole, do not count. A sight-word lesson:
  // the occurrences of its own sight words and how many of them are used.
  size_t practice = 0;
  size_t practiceWords = 0;
  // Sentences holding at least one word, and the longest in words with its
  // place (from its first word's start to its last word's end). A sentence
  // ends at a line end and at . ! ? ። ፧ ؟ । ॥ ۔ 。 ！ ？ — unless the project
  // counts the mark as a letter (a word-forming character), as some
  // orthographies do with "!" or ".".
  size_t sentences = 0;
  size_t longestSentence = 0;
  TextRange longestSentencePlace;

  bool operator==(const LessonTextFigures&) const = default;
};

// True for the characters that end a sentence, line ends included (LF, CR,
// VT, FF, U+001C..U+001E, NEL, U+2028, U+2029).
bool IsSentenceEnd(char32_t cp);

// Collects the figures while the marking pass cuts a text: the marking calls
// it for every word and every run of characters between words, in order.
class LessonFigureCounter {
 public:
  // Fills `figures` (reset here); `record` gives the word-forming characters.
  LessonFigureCounter(const WordAnalysis& record, LessonTextFigures& figures);

  // One word: `lowered` its lower-cased form, `place` where it stands in the
  // text, whether the marking found it new and whether it holds an untaught
  // character, and how often it practises the lesson (its letters, or 1 for
  // one of the lesson's own sight words). `characters` are its characters
  // (lower-cased), where a sentence mark may stand too.
  void Word(std::string_view lowered, std::u32string_view characters, TextRange place, bool isNew,
            bool untaught, size_t practice);
  // Characters between two words.
  void Between(std::u32string_view characters);
  // The end of the text.
  void Finish();

 private:
  void EndSentence();

  LessonTextFigures& figures_;
  // Sentence marks that the project counts as letters.
  std::vector<char32_t> wordFormingMarks_;
  WordSet seen_;
  size_t sentenceWords_ = 0;
  TextRange sentencePlace_;
};

// One line of the all-lessons table.
struct LessonCheck {
  size_t index = 0;  // position in the teaching order
  // A letter lesson's display letter ("◌" before a mark), or empty.
  std::string letter;
  // A sight-word lesson's number (0 for a letter lesson) and its words.
  int64_t sightWordNumber = 0;
  std::vector<std::string> sightWords;
  // False when the lesson has no text, or one without a word.
  bool hasText = false;
  LessonTextFigures figures;  // all zero without a text
  bool operator==(const LessonCheck&) const = default;
};

// The figures of the stored text of every lesson (lessonTexts), in teaching
// order; std::nullopt without a teaching order. A stored text that the editor
// would first put into NFD is counted in that form. The words used before
// each lesson grow lesson by lesson, so the whole table is one pass over the
// texts. The editor's text counts only once stored (SaveLessonText).
std::optional<std::vector<LessonCheck>> CheckAllLessons(const WordAnalysis& record);

// The table of CheckAllLessons as tab-separated text (UTF-8), as tavlen-cli
// check prints it and the program saves it: the header line
//   lesson kind letter running_words readable_percent untaught_words
//   new_words practice practice_words longest_sentence
// then one line per lesson: its index; "letter" or "sight"; the display
// letter, or the sight words joined by spaces; and its figures, the readable
// share as a percentage with one decimal, the untaught words joined by
// spaces in order of first occurrence, the number of distinct new words.
// A lesson without a text has "no text" in running_words and nothing after.
std::string LessonCheckTableText(const std::vector<LessonCheck>& table);

// The figures of `text` at lesson `row`, as MarkLessonText finds them (in the
// NFD form of the text when the editor would first put it into NFD).
// std::nullopt without a teaching order or without a lesson `row`.
// REQUIRES: `text` is valid UTF-8.
std::optional<LessonTextFigures> LessonTextFiguresAt(const WordAnalysis& record, size_t row,
                                                     std::string_view text);

}  // namespace tavlen

#endif  // TAVLEN_LESSONS_LESSON_FIGURES_H_
