// SPDX-License-Identifier: GPL-3.0-or-later
// The marking pass of the lesson-text editor: which characters of the text are
// not yet taught at the selected lesson, which words are new, and where the
// filter text occurs. A pure function of the record and the editor's state;
// the program applies the result as the tags "untaught", "newWord" and
// "filter" of the editor's buffer.
#ifndef TAVLEN_LESSONS_LESSON_MARKING_H_
#define TAVLEN_LESSONS_LESSON_MARKING_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/word_analysis.h"
#include "lessons/marking_sets.h"

namespace tavlen {

// Code points [start, end) of the editor's text.
struct TextRange {
  size_t start = 0;
  size_t end = 0;
  bool operator==(const TextRange&) const = default;
};

struct LessonMarking {
  enum class Kind {
    // The text must first be replaced by `normalisedText` (its NFD form, with
    // its capitals); no tag changes in this pass. The replacement is marked
    // again.
    kRenormalise,
    // No lesson selected, or no teaching order: "untaught" goes over the
    // whole text; "filter" and "newWord" stay as they are.
    kAllUntaught,
    // "untaught" holds exactly `untaught`; "filter" and "newWord" are removed
    // from the whole text and then put on `filter` and `newWord`.
    kMarked,
  };
  Kind kind = Kind::kMarked;
  std::string normalisedText;
  // Maximal runs of untaught characters, in order (kAllUntaught: the whole
  // text, nothing for an empty one).
  std::vector<TextRange> untaught;
  // The occurrences of the filter text, left to right, not overlapping
  // (they may touch).
  std::vector<TextRange> filter;
  // The words that no earlier lesson's text uses, in order.
  std::vector<TextRange> newWord;
};

// The normalisation check that starts every marking: true when the
// lower-cased text is not in NFD, so that the text must be replaced by its
// NFD form first. (A text that is already NFD is never replaced: replacing
// it would change nothing.)
bool NeedsRenormalisation(std::string_view text);

struct LessonTextFigures;

// The words of the texts of the lessons before the selected one: a word of
// the text is new unless it stands here. Lower-cased, cut at the
// word-breaking characters, line feed and carriage return.
class EarlierWords {
 public:
  explicit EarlierWords(const std::vector<std::string>& wordBreakChars) : breaks_(wordBreakChars) {}
  // The words of the stored texts of lessons 0..row-1 of `record`'s
  // teaching order (none without one).
  static EarlierWords Before(const WordAnalysis& record, size_t row);

  // Adds the words of `text`. REQUIRES: `text` is valid UTF-8.
  void AddText(std::string_view text);
  bool Contains(std::string_view loweredWord) const { return words_.Contains(loweredWord); }

 private:
  BreakChars breaks_;
  WordSet words_;
};

// Marks `text` (the editor's whole text) with the lesson of row
// `selectedRow` of the teaching order selected (std::nullopt: none) and
// `filterText` in the filter entry. The lesson's letters and those of every
// earlier lesson are taught, the later lessons' letters and every character
// of no lesson are untaught, the sight words of the lesson and the earlier
// sight-word lessons are taught whole; a word is new unless some earlier
// lesson's text (in record.lessonTexts) holds it. Words are the runs of
// characters outside the word-breaking characters, line feed and carriage
// return; letters, words and the filter are compared lower-cased, and the
// filter (stripped) in NFD like the text, however it was typed. Positions
// are code points of `text`, also where lower-casing changes the length (a
// capital I with dot above).
//
// `earlier`, when given, stands for the words of the earlier lessons' texts
// (EarlierWords::Before(record, *selectedRow), which a caller marking the
// same lesson again and again may keep); otherwise they are read from the
// record. `figures`, when given, receives what the text does for the learner
// (lesson_figures.h), counted in the same pass; it is left empty unless the
// result is kMarked.
// REQUIRES: `text` and `filterText` are valid UTF-8.
LessonMarking MarkLessonText(const WordAnalysis& record, std::optional<size_t> selectedRow,
                             std::string_view text, std::string_view filterText,
                             const EarlierWords* earlier = nullptr,
                             LessonTextFigures* figures = nullptr);

// The ranges merged where they overlap or touch, sorted: the maximal runs of
// characters that carry a tag put on `ranges`.
std::vector<TextRange> MaximalRanges(std::vector<TextRange> ranges);

// Which marks a pass works out (bits, combined with |).
enum MarkKinds : unsigned {
  kUntaughtMarks = 1,
  kFilterMarks = 2,
  kNewWordMarks = 4,
  kAllMarks = 7,
};

// Receives the marks of a pass as they are found. The ranges of each kind
// come in order: starts never decrease, and a range never begins before the
// end of an earlier one of its kind less one character (they may touch or,
// where lower-casing lengthened a character, overlap by it).
class MarkingSink {
 public:
  virtual ~MarkingSink() = default;
  virtual void Untaught(TextRange range) = 0;
  virtual void Filter(TextRange range) = 0;
  virtual void NewWord(TextRange range) = 0;
};

// Marks the texts of one record lesson after lesson, as MarkLessonText
// marks each, for the printed plan, the all-lessons check and tavlen-cli: what a marking takes from
// the teaching order and the earlier lessons (the letters, the sight words,
// the words of the earlier lessons' texts) is gathered once and then
// extended lesson by lesson, so that marking the texts of every lesson
// takes time linear in their total length. Memory beyond the text is about
// four bytes per code point of the text being marked.
class LessonTextMarker {
 public:
  // REQUIRES: record.HasTeachingOrder(); the record outlives the marker and
  // does not change while it is used.
  explicit LessonTextMarker(const WordAnalysis& record);
  ~LessonTextMarker();
  LessonTextMarker(const LessonTextMarker&) = delete;
  LessonTextMarker& operator=(const LessonTextMarker&) = delete;

  // Marks `text` with lesson `lesson` selected and `filterText` in the filter
  // entry, handing the marks of `kinds` to `sink`. kRenormalise when the
  // editor would first decompose the text: then nothing is marked (and the
  // decomposed text is not made). `figures`, when given, receives the
  // figures of the text (lesson_figures.h) counted in the same pass, whatever
  // `kinds` asks for; it is left empty unless the result is kMarked.
  // REQUIRES: `lesson` is a lesson of the teaching order and no smaller than
  // any lesson marked before; `text` and `filterText` are valid UTF-8.
  LessonMarking::Kind Mark(size_t lesson, std::string_view text, std::string_view filterText,
                           unsigned kinds, MarkingSink& sink, LessonTextFigures* figures = nullptr);

 private:
  struct State;
  friend LessonMarking MarkLessonText(const WordAnalysis&, std::optional<size_t>, std::string_view,
                                      std::string_view, const EarlierWords*, LessonTextFigures*);
  std::unique_ptr<State> state_;
};

// `marking` (of `text`, kMarked) as the editor draws it: every range widened
// to whole letters (base/whole_letters.h) and merged where the widening made
// ranges meet, so that a letter is drawn untaught when any part of it is, and
// no style tears a mark from its letter. The ranges MarkLessonText gives, and
// `tavlen-cli mark` prints, are the unwidened ones.
void WidenToWholeLetters(LessonMarking& marking, std::string_view text);

// What brings a tag from covering the maximal runs `current` to covering
// exactly the maximal runs `wanted` (both sorted, as MaximalRanges gives
// them): the runs to take it off and the runs to put it on, sorted and
// disjoint. The editor changes only these, so that the toolkit lays out again
// only the lines whose looks change, not the whole text after every key.
struct TagChanges {
  std::vector<TextRange> remove;
  std::vector<TextRange> add;
};
TagChanges TagChangesBetween(const std::vector<TextRange>& current,
                             const std::vector<TextRange>& wanted);

}  // namespace tavlen

#endif  // TAVLEN_LESSONS_LESSON_MARKING_H_
