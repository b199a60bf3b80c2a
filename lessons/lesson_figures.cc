// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/lesson_figures.h"

#include <algorithm>
#include <variant>

#include "analysis/readability.h"
#include "analysis/teaching_order.h"
#include "base/unicode.h"
#include "lessons/lesson_texts.h"

namespace tavlen {
namespace {

// The marks that end a sentence in the scripts the program meets: the Latin
// (and Greek, Cyrillic...) full stop, exclamation and question marks; the
// Ethiopic full stop and question mark; the Arabic question mark; the
// Devanagari danda and double danda; the Urdu full stop; the ideographic full
// stop and the full-width exclamation and question marks.
constexpr char32_t kSentenceMarks[] = {U'.',      U'!',      U'?',      U'\u1362',
                                       U'\u1367', U'\u061F', U'\u0964', U'\u0965',
                                       U'\u06D4', U'\u3002', U'\uFF01', U'\uFF1F'};

bool IsSentenceMark(char32_t cp) {
  return std::find(std::begin(kSentenceMarks), std::end(kSentenceMarks), cp) !=
         std::end(kSentenceMarks);
}

// The line ends of text loading: LF, CR, VT, FF, U+001C..U+001E, NEL,
// U+2028 and U+2029.
bool IsLineEnd(char32_t cp) {
  return (cp >= 0x0A && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x1E) || cp == 0x85 || cp == 0x2028 ||
         cp == 0x2029;
}

}  // namespace

bool IsSentenceEnd(char32_t cp) { return IsSentenceMark(cp) || IsLineEnd(cp); }

LessonFigureCounter::LessonFigureCounter(const WordAnalysis& record, LessonTextFigures& figures)
    : figures_(figures) {
  figures_ = LessonTextFigures();
  for (const std::string& cluster : record.wordFormChars) {
    for (char32_t cp : unicode::DecodeUtf8(cluster).value_or(std::u32string())) {
      if (IsSentenceMark(cp)) wordFormingMarks_.push_back(cp);
    }
  }
}

void LessonFigureCounter::Word(std::string_view lowered, std::u32string_view characters,
                               TextRange place, bool isNew, bool untaught, size_t practice) {
  ++figures_.runningWords;
  if (!untaught) ++figures_.readableRunningWords;
  figures_.practice += practice;
  // Whether a word is new, untaught or practises the lesson depends on the
  // word alone: its first occurrence decides for all.
  if (seen_.Insert(lowered)) {
    ++figures_.distinctWords;
    if (untaught) figures_.untaughtWords.push_back({std::string(lowered), place});
    if (isNew) figures_.newWords.push_back({std::string(lowered), place});
    if (practice > 0) ++figures_.practiceWords;
  }
  if (sentenceWords_++ == 0) sentencePlace_.start = place.start;
  sentencePlace_.end = place.end;
  // A mark inside a word ("it?" with a question mark the texts never had, so
  // that it breaks no word) ends the sentence after the word, unless the
  // project counts it as a letter.
  for (char32_t cp : characters) {
    if (IsSentenceEnd(cp) && std::find(wordFormingMarks_.begin(), wordFormingMarks_.end(), cp) ==
                                 wordFormingMarks_.end()) {
      EndSentence();
      break;
    }
  }
}

void LessonFigureCounter::Between(std::u32string_view characters) {
  for (char32_t cp : characters) {
    if (IsSentenceEnd(cp)) {
      EndSentence();
      return;
    }
  }
}

void LessonFigureCounter::Finish() { EndSentence(); }

void LessonFigureCounter::EndSentence() {
  if (sentenceWords_ == 0) return;
  ++figures_.sentences;
  if (sentenceWords_ > figures_.longestSentence) {
    figures_.longestSentence = sentenceWords_;
    figures_.longestSentencePlace = sentencePlace_;
  }
  sentenceWords_ = 0;
}

namespace {

// The text as the editor would hold it once normalised.
std::string_view EditorForm(std::string_view text, std::string& normalised) {
  if (!NeedsRenormalisation(text)) return text;
  normalised = unicode::ToNFD(text);
  return normalised;
}

}  // namespace

std::optional<LessonTextFigures> LessonTextFiguresAt(const WordAnalysis& record, size_t row,
                                                     std::string_view text) {
  if (!record.HasTeachingOrder() || row >= record.teaching->teachingOrder.size()) {
    return std::nullopt;
  }
  std::string normalised;
  LessonTextFigures figures;
  MarkLessonText(record, row, EditorForm(text, normalised), "", nullptr, &figures);
  return figures;
}

namespace {

// Takes no mark: a pass that only counts the figures.
class NoMarks : public MarkingSink {
 public:
  void Untaught(TextRange) override {}
  void Filter(TextRange) override {}
  void NewWord(TextRange) override {}
};

}  // namespace

std::optional<std::vector<LessonCheck>> CheckAllLessons(const WordAnalysis& record) {
  if (!record.HasTeachingOrder()) return std::nullopt;
  const TeachingOrderFields& t = *record.teaching;
  std::vector<LessonCheck> table;
  table.reserve(t.teachingOrder.size());
  // One marker for every lesson: the letters, the sight words and the words
  // of the texts used before grow lesson by lesson, each lesson comparing
  // its words with the earlier texts as they are stored, as the editor does.
  LessonTextMarker marker(record);
  NoMarks noMarks;
  std::string normalised;
  for (size_t i = 0; i < t.teachingOrder.size(); ++i) {
    const Lesson& lesson = t.teachingOrder[i];
    LessonCheck& row = table.emplace_back();
    row.index = i;
    if (const int64_t* number = std::get_if<int64_t>(&lesson)) {
      row.sightWordNumber = *number;
      if (*number >= 1 && static_cast<size_t>(*number) <= t.sightWords.size()) {
        row.sightWords = t.sightWords[*number - 1];
      }
    } else {
      row.letter = DisplayLetter(std::get<std::string>(lesson));
    }
    const std::string* text = record.lessonTexts.find(LessonKeyOf(lesson));
    if (text == nullptr || !unicode::IsValidUtf8(*text)) continue;
    const LessonMarking::Kind kind =
        marker.Mark(i, EditorForm(*text, normalised), "", 0, noMarks, &row.figures);
    row.hasText = kind == LessonMarking::Kind::kMarked && row.figures.runningWords > 0;
  }
  return table;
}

namespace {

constexpr const char* kCheckHeader =
    "lesson\tkind\tletter\trunning_words\treadable_percent\tuntaught_words\tnew_words\t"
    "practice\tpractice_words\tlongest_sentence\n";

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

}  // namespace

std::string LessonCheckTableText(const std::vector<LessonCheck>& table) {
  std::string text = kCheckHeader;
  for (const LessonCheck& row : table) {
    const bool sight = row.sightWordNumber != 0;
    text += std::to_string(row.index);
    text += sight ? "\tsight\t" + Joined(row.sightWords) : "\tletter\t" + row.letter;
    if (!row.hasText) {
      text += "\tno text\t\t\t\t\t\t\n";
      continue;
    }
    const LessonTextFigures& f = row.figures;
    std::vector<std::string> untaught;
    untaught.reserve(f.untaughtWords.size());
    for (const WordPlace& word : f.untaughtWords) untaught.push_back(word.word);
    text += "\t" + std::to_string(f.runningWords);
    text += "\t" + FormatPercent(static_cast<int64_t>(f.readableRunningWords),
                                 static_cast<int64_t>(f.runningWords));
    text += "\t" + Joined(untaught);
    text += "\t" + std::to_string(f.newWords.size());
    text += "\t" + std::to_string(f.practice);
    text += "\t" + std::to_string(f.practiceWords);
    text += "\t" + std::to_string(f.longestSentence);
    text += "\n";
  }
  return text;
}

}  // namespace tavlen
