// SPDX-License-Identifier: GPL-3.0-or-later
// Sight-word lessons, reordering by drag and drop, and opening a lesson.
#include "analysis/sight_words.h"

#include <algorithm>
#include <iostream>
#include <unordered_map>
#include <unordered_set>

#include "analysis/text_list_input.h"
#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"

namespace tavlen {
namespace {

// Each message goes to standard error on its own line, after the fixed prefix "ERROR:Tavlen:".
void LogError(const std::string& message) { std::cerr << "ERROR:Tavlen:" << message << '\n'; }

}  // namespace

// The words are joined by two spaces, with none before the first word or after the last. For
// example, {"the", "a"} gives "the  a", and an empty list gives an empty string.
std::string SightWordsColumnText(const std::vector<std::string>& words) {
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += "  ";
    out += words[i];
  }
  return out;
}

// The count column stays empty. AskForSightWordLesson builds the row with number 0 and fills in
// the number only after the record has given one.
TeachingOrderRow SightWordRow(int64_t number, const std::vector<std::string>& words) {
  return TeachingOrderRow{std::string(kSightWordLetter), "", SightWordsColumnText(words), number};
}

// An out-of-range index erases nothing, but the renumbering still runs. Only numbers above
// `number` move down, so rows 1, 2, 3 with 2 removed become 1, 2. Rows whose number is not above
// `number`, such as those holding 0, are left alone.
void RemoveSightWordRow(std::vector<TeachingOrderRow>& rows, size_t index, int64_t number) {
  if (index < rows.size()) rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(index));
  for (auto& row : rows) {
    if (row.sightWordNumber > number) --row.sightWordNumber;
  }
}

// Order is kept, one lesson per row. A row whose letter is kSightWordLetter gives its number. Any
// other row gives the grapheme behind its display letter, so a diacritic row shown with a mark
// before it reads back as the bare diacritic.
std::vector<Lesson> LessonsOfRows(const std::vector<TeachingOrderRow>& rows) {
  std::vector<Lesson> lessons;
  lessons.reserve(rows.size());
  for (const auto& row : rows) {
    if (row.letter == kSightWordLetter) {
      lessons.emplace_back(row.sightWordNumber);
    } else {
      lessons.emplace_back(GraphemeOfDisplayLetter(row.letter));
    }
  }
  return lessons;
}

// Duplicates are found by comparing the size of the set of pieces with the size of the list. They
// are judged after ParseTypedList has done its work, so "The the" counts as a word standing twice.
// An empty text gives an empty list, which is valid.
std::optional<std::vector<std::string>> ParseSightWordInput(std::string_view text) {
  std::vector<std::string> pieces = ParseTypedList(text);
  std::unordered_set<std::string> seen(pieces.begin(), pieces.end());
  if (seen.size() != pieces.size()) return std::nullopt;
  return pieces;
}

// The dialog is filled once. RunUntilValid then repeats run and read until the text parses,
// showing kInvalidSightWordsMessage after each refusal, and hides the dialog through the third
// step. A cancel gives std::nullopt.
std::optional<std::vector<std::string>> AskForSightWords(
    const std::vector<std::string>& sightWordList, SightWordsDialogPort& dialog, UiPort& ui) {
  dialog.SetSightWords(sightWordList);
  const TextListDialogSteps steps{[&] { return dialog.Run(); },
                                  [&] { return dialog.GetSightWords(); }, [&] { dialog.Hide(); }};
  return RunUntilValid(steps, ParseSightWordInput, kInvalidSightWordsMessage, ui);
}

// The new lesson's number is always the new size of sightWords, so it is the highest number
// wherever it stands. Neither the example words nor dataChanged are touched here.
int64_t WordAnalysis::InsertSightWordsInTeachingOrder(size_t posn,
                                                      std::vector<std::string> wordList) {
  TeachingOrderFields& t = EnsureTeachingOrder();
  t.sightWords.push_back(std::move(wordList));
  const auto number = static_cast<int64_t>(t.sightWords.size());
  // A position past the end appends the lesson.
  posn = std::min(posn, t.teachingOrder.size());
  t.teachingOrder.insert(t.teachingOrder.begin() + static_cast<std::ptrdiff_t>(posn), number);
  return number;
}

// The result is 0 when there is no teaching order, when `posn` is out of range, or when the lesson
// at `posn` is a letter lesson. Otherwise the removed number is returned. A number n names
// sightWords[n - 1].
int64_t WordAnalysis::RemoveSightWordsFromTeachingOrder(size_t posn) {
  if (!teaching.has_value() || posn >= teaching->teachingOrder.size()) return 0;
  TeachingOrderFields& t = *teaching;
  const int64_t* item = std::get_if<int64_t>(&t.teachingOrder[posn]);
  if (item == nullptr) return 0;
  const int64_t removed = *item;
  t.teachingOrder.erase(t.teachingOrder.begin() + static_cast<std::ptrdiff_t>(posn));
  // An out-of-range number still leaves the order, but no word list is erased for it.
  if (removed >= 1 && static_cast<size_t>(removed) <= t.sightWords.size()) {
    t.sightWords.erase(t.sightWords.begin() + (removed - 1));
  }
  // The numbers above the removed one move down so that the numbers stay 1..size, matching the
  // indexes of sightWords.
  for (Lesson& lesson : t.teachingOrder) {
    if (int64_t* k = std::get_if<int64_t>(&lesson); k != nullptr && *k > removed) --*k;
  }

  // The removed lesson's text goes; each later number's text moves down one,
  // in ascending order so that no text overwrites one still to be moved.
  lessonTexts.erase(LessonKey(removed));
  // The keys are gathered first so that lessonTexts is not changed while it is walked. With texts
  // under 1, 2 and 3 and lesson 1 removed, text 2 moves to 1 and text 3 moves to 2.
  std::vector<int64_t> later;
  for (const auto& [key, text] : lessonTexts) {
    if (const int64_t* k = std::get_if<int64_t>(&key); k != nullptr && *k > removed) {
      later.push_back(*k);
    }
  }
  std::sort(later.begin(), later.end());
  for (int64_t k : later) {
    // The text is erased before it is set one lower. This leaves no text under the highest old
    // number.
    std::string text = lessonTexts.at(LessonKey(k));
    lessonTexts.erase(LessonKey(k));
    lessonTexts.set(LessonKey(k - 1), std::move(text));
  }
  return removed;
}

// This differs from InsertSightWordsInTeachingOrder only in marking the analysis as changed.
int64_t WordAnalysis::AddSightWordLesson(size_t posn, std::vector<std::string> wordList) {
  const int64_t number = InsertSightWordsInTeachingOrder(posn, std::move(wordList));
  dataChanged = true;
  return number;
}

// The row is checked before the dialog runs, so a missing row never shows it. Since row == size is
// refused, a lesson is always inserted in front of an existing one. An empty or cancelled answer
// changes nothing.
std::optional<TeachingOrderRow> AskForSightWordLesson(WordAnalysis& analysis, size_t row,
                                                      SightWordsDialogPort& dialog, UiPort& ui) {
  if (!analysis.HasTeachingOrder() || row >= analysis.teaching->teachingOrder.size()) {
    return std::nullopt;
  }
  std::optional<std::vector<std::string>> answer = AskForSightWords({}, dialog, ui);
  if (!answer.has_value() || answer->empty()) return std::nullopt;
  TeachingOrderRow added = SightWordRow(0, *answer);
  added.sightWordNumber = analysis.AddSightWordLesson(row, std::move(*answer));
  return added;
}

// `rowNumber` is the number the list holds for the row. A value of 0 or less means a letter row,
// which is refused without touching the record.
bool WordAnalysis::RemoveSightWordLesson(size_t row, int64_t rowNumber) {
  if (rowNumber <= 0) {
    LogError("Tried to remove a sight word lesson that was not a sight word lesson");
    return false;
  }
  const int64_t removed = RemoveSightWordsFromTeachingOrder(row);
  if (removed == 0) {
    // The list and the record disagree about this row: leave both alone
    // rather than remove a letter lesson.
    LogError("Tried to remove a sight word lesson that was not a sight word lesson");
    return false;
  }
  // A mismatch is only logged: the lesson at `row` is already gone.
  if (removed != rowNumber) LogError("Non-matching swIdx in on_removeSightWordsButton_clicked");
  // Numbers above the removed one have shifted, so a selection held as a lesson key could now name
  // another lesson. The selection is therefore cleared.
  selectedGrapheme.reset();
  dataChanged = true;
  return true;
}

// This is called after a drag and drop. The rows are read back into lessons, which are stored, and
// every grapheme's example words are built again.
void WordAnalysis::TeachingOrderModified(const std::vector<TeachingOrderRow>& rows) {
  StoreTeachingOrderBuildExampleWordsLists(LessonsOfRows(rows));
  dataChanged = true;
}

// Worked example with order b, a, c and words ba (3), ab (1), ca (1). Walking backwards, c takes
// ca, then a takes ba and ab, and b is left with an empty list.
void WordAnalysis::StoreTeachingOrderBuildExampleWordsLists(const std::vector<Lesson>& lessons) {
  TeachingOrderFields& t = EnsureTeachingOrder();
  t.teachingOrder = lessons;

  // Only the graphemes of the sequence matter; index the words containing
  // each of them once, in word order.
  std::unordered_map<std::string_view, std::vector<uint32_t>> wordsWith;
  for (const Lesson& lesson : lessons) {
    if (const auto* g = std::get_if<std::string>(&lesson)) wordsWith.try_emplace(*g);
  }
  const size_t numWords = t.analysisWords.size();
  // These are parallel arrays indexed by the position of each word in analysisWords. wordAlive
  // marks the words not yet handed to a lesson.
  std::vector<const std::string*> wordName(numWords);
  std::vector<int64_t> wordWeight(numWords);
  std::vector<char> wordAlive(numWords, 1);
  size_t w = 0;
  for (const auto& [word, weight] : t.analysisWords) {
    wordName[w] = &word;
    wordWeight[w] = weight;
    if (const auto* graphemes = t.wordsAsGraphemes.find(word)) {
      for (const auto& g : *graphemes) {
        auto it = wordsWith.find(g);
        if (it == wordsWith.end()) continue;
        auto& list = it->second;
        // Words are visited in rising index order, so a repeat of this word can only be at the
        // back. A word such as "aa" is therefore listed once.
        if (list.empty() || list.back() != w) list.push_back(static_cast<uint32_t>(w));
      }
    }
    ++w;
  }

  // Hand out the words from the last lesson backwards: each word goes to the
  // latest of its lessons.
  std::vector<std::pair<std::string, int64_t>> examples;
  for (auto it = lessons.rbegin(); it != lessons.rend(); ++it) {
    const auto* g = std::get_if<std::string>(&*it);
    if (g == nullptr) continue;
    examples.clear();
    // at() cannot fail, because the first loop made an entry for every grapheme lesson.
    for (uint32_t i : wordsWith.at(*g)) {
      if (!wordAlive[i]) continue;
      wordAlive[i] = 0;
      examples.emplace_back(*wordName[i], wordWeight[i]);
    }
    // The heaviest words come first. Ties keep the order of analysisWords, so ba (3) comes before
    // ab (1).
    std::stable_sort(examples.begin(), examples.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> exampleWords;
    exampleWords.reserve(examples.size());
    for (auto& e : examples) exampleWords.push_back(std::move(e.first));
    // A grapheme whose words were all taken by later lessons gets an empty list rather than
    // keeping its old one.
    t.graphemeExampleWords.set(*g, std::move(exampleWords));
  }
}

OpenLessonOutcome OpenLesson(WordAnalysis& analysis, size_t row, SightWordsDialogPort& sightWords,
                             ConcordanceDialogPort& concordance, UiPort& ui) {
  OpenLessonOutcome outcome;
  if (!analysis.teaching.has_value() || row >= analysis.teaching->teachingOrder.size())
    return outcome;
  // The lesson is copied, because removing it below changes teachingOrder.
  const Lesson lesson = analysis.teaching->teachingOrder[row];
  if (const int64_t* number = std::get_if<int64_t>(&lesson)) {
    const int64_t n = *number;
    std::vector<std::string> current;
    // When the number names no word list, the dialog opens empty.
    if (n >= 1 && static_cast<size_t>(n) <= analysis.teaching->sightWords.size()) {
      current = analysis.teaching->sightWords[n - 1];
    }
    std::optional<std::vector<std::string>> answer = AskForSightWords(current, sightWords, ui);
    if (!answer.has_value()) return outcome;
    // If the removal is refused, the outcome stays kNothing.
    if (answer->empty()) {
      if (analysis.RemoveSightWordLesson(row, n)) {
        outcome.kind = OpenLessonOutcome::Kind::kLessonRemoved;
        outcome.removedNumber = n;
      }
      return outcome;
    }
    if (n >= 1 && static_cast<size_t>(n) <= analysis.teaching->sightWords.size()) {
      analysis.teaching->sightWords[n - 1] = *answer;
    }
    outcome.kind = OpenLessonOutcome::Kind::kSightWordsChanged;
    outcome.examples = SightWordsColumnText(*answer);
    analysis.dataChanged = true;
    return outcome;
  }
  std::vector<ConcordanceLine> phrases;
  {
    // All the texts are read for the phrases of the lesson.
    BusyWork busy(ui, ui.Translate("Finding the phrases…"));
    // The inner braces end the busy display before any message or dialog appears.
    phrases = analysis.GetPhrases(row, [&busy](double done) { busy.Progress(done); });
  }
  if (phrases.empty()) {
    ui.SimpleMessage(ui.Translate("Information"), "dialog-information",
                     ui.Translate("No phrases of two or more words available."));
    outcome.kind = OpenLessonOutcome::Kind::kNoPhrases;
    return outcome;
  }
  // The lesson holds a grapheme here, because every sight-word lesson returned above.
  concordance.Run(DisplayLetter(std::get<std::string>(lesson)), phrases);
  outcome.kind = OpenLessonOutcome::Kind::kPhrasesShown;
  return outcome;
}

}  // namespace tavlen
