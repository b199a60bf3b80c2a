// SPDX-License-Identifier: GPL-3.0-or-later
// The texts written for the lessons: their keys, storing the editor's text
// under the selected lesson, what selecting a lesson loads into the page, a
// lesson text read from a file, and the deferred normalisation of a text the
// user is typing.
#ifndef TAVLEN_LESSONS_LESSON_TEXTS_H_
#define TAVLEN_LESSONS_LESSON_TEXTS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/word_analysis.h"

namespace tavlen {

// The key of a lesson's text in lessonTexts: a grapheme lesson's display
// letter (the letter column's text), a sight-word lesson's number.
LessonKey LessonKeyOf(const Lesson& lesson);

// Stores `editorText` under the selected lesson (selectedGrapheme); does
// nothing when no lesson is selected. Leaves dataChanged alone: typing set it.
void SaveLessonText(WordAnalysis& record, std::string editorText);

// No lesson text is being edited any more (selectedGrapheme none), as in a
// project just opened.
void ClearLessonSelection(WordAnalysis& record);

// Stores `text` as the text of lesson `key`, as the user writes it there:
// dataChanged is set (WordAnalysis::LessonTextEdited).
void SetLessonText(WordAnalysis& record, const LessonKey& key, std::string text);

// What selecting a lesson puts into the Lesson Texts page.
struct LessonSelection {
  LessonKey key;           // the lesson's key, now selectedGrapheme
  std::string filterText;  // for the filter entry: the grapheme, or empty for sight words
  std::string text;        // for the editor: the stored text, empty when there is none
};

// Selecting row `row` of the lesson list: the editor's text goes under the
// lesson selected so far (SaveLessonText), the row's lesson becomes the
// selected one, and its filter text and stored text are returned. Selecting
// the lesson that is already selected stores the text and loads it back.
// std::nullopt, changing nothing, when the record has no lesson `row`.
std::optional<LessonSelection> SelectLesson(WordAnalysis& record, size_t row,
                                            std::string editorText);

// A lesson text read from a file as the editor would hold it: valid UTF-8 or
// std::nullopt, a leading byte-order mark dropped, every line break (as text
// loading knows them: CR LF, CR, LF and the other Unicode line boundaries)
// a line feed, and in NFD when the normalisation check would replace it.
std::optional<std::string> LessonTextFromBytes(std::string_view bytes);

// The position in the NFD form of `text` of the code-point offset `offset`
// of `text` (clamped to its end): a cursor behind a composed letter stays
// behind the letter and its marks.
size_t NormalisedOffset(std::string_view text, size_t offset);

// The deferred normalisation of the editor's text. A marking pass that finds
// that the text needs renormalising calls Request(), which answers whether an
// idle callback must be scheduled: at most one is ever pending. The callback
// calls Run() with the text the buffer holds then, so a replacement never
// brings back an older text (the user may have typed on or selected another
// lesson in between), and gets that text's replacement with the cursor moved
// along, or nothing when the text needs none by then.
class DeferredNormalisation {
 public:
  struct Replacement {
    std::string text;   // the buffer's new text
    size_t cursor = 0;  // the cursor's new offset, in code points
  };

  // True when no replacement is pending yet; it is pending from now on.
  bool Request();
  // Ends the pending state. `currentText` is the buffer's text and `cursor`
  // the cursor's offset in it (code points).
  std::optional<Replacement> Run(std::string_view currentText, size_t cursor);
  bool pending() const { return pending_; }

 private:
  bool pending_ = false;
};

}  // namespace tavlen

#endif  // TAVLEN_LESSONS_LESSON_TEXTS_H_
