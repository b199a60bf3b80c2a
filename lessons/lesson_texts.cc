// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/lesson_texts.h"

#include "analysis/teaching_order.h"
#include "base/unicode.h"
#include "lessons/lesson_marking.h"

namespace tavlen {
namespace {

// Dropped only when it opens the bytes, and only after they pass the UTF-8 check; a mark anywhere
// else stays in the text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The line terminator at the end of `line` (as SplitLineViews leaves it), or
// an empty view.
std::string_view Terminator(std::string_view line) {
  // "\r\n" is tried before "\n" and "\r", so a CR LF ending is cut as one two-byte terminator
  // rather than leaving its CR behind.
  for (std::string_view end :
       {"\r\n", "\n", "\r", "\v", "\f", "\x1C", "\x1D", "\x1E", "\u0085", "\u2028", "\u2029"}) {
    if (line.ends_with(end)) return line.substr(line.size() - end.size());
  }
  return {};
}

}  // namespace

LessonKey LessonKeyOf(const Lesson& lesson) {
  if (const int64_t* number = std::get_if<int64_t>(&lesson)) return LessonKey(*number);
  return LessonKey(DisplayLetter(std::get<std::string>(lesson)));
}

void SaveLessonText(WordAnalysis& record, std::string editorText) {
  if (!record.selectedGrapheme.has_value()) return;
  record.lessonTexts.set(*record.selectedGrapheme, std::move(editorText));
}

void ClearLessonSelection(WordAnalysis& record) { record.selectedGrapheme.reset(); }

void SetLessonText(WordAnalysis& record, const LessonKey& key, std::string text) {
  record.lessonTexts.set(key, std::move(text));
  record.LessonTextEdited();
}

std::optional<LessonSelection> SelectLesson(WordAnalysis& record, size_t row,
                                            std::string editorText) {
  // Checked before anything is saved, so a row outside the order leaves the record untouched.
  if (!record.HasTeachingOrder() || row >= record.teaching->teachingOrder.size()) {
    return std::nullopt;
  }
  // Must come before selectedGrapheme changes below: the editor's text belongs to the lesson
  // selected so far.
  SaveLessonText(record, std::move(editorText));
  const Lesson& lesson = record.teaching->teachingOrder[row];
  LessonSelection selection{LessonKeyOf(lesson), "", ""};
  // The filter gets the letter of a letter lesson, nothing for sight words.
  if (const std::string* letter = std::get_if<std::string>(&selection.key)) {
    // Number keys and kSightWordLetter keep an empty filter; any other display letter is mapped
    // back to its grapheme.
    if (*letter != kSightWordLetter) selection.filterText = GraphemeOfDisplayLetter(*letter);
  }
  record.selectedGrapheme = selection.key;
  if (const std::string* text = record.lessonTexts.find(selection.key)) selection.text = *text;
  return selection;
}

std::optional<std::string> LessonTextFromBytes(std::string_view bytes) {
  if (!unicode::IsValidUtf8(bytes)) return std::nullopt;
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  std::string text;
  text.reserve(bytes.size());
  // Each terminator becomes one line feed and a last line without one gets none, e.g. "a\r\nb\x85"
  // becomes "a\nb\n".
  for (std::string_view line : unicode::SplitLineViews(bytes)) {
    const std::string_view end = Terminator(line);
    text.append(line.substr(0, line.size() - end.size()));
    if (!end.empty()) text += '\n';
  }
  if (NeedsRenormalisation(text)) return unicode::ToNFD(text);
  return text;
}

size_t NormalisedOffset(std::string_view text, size_t offset) {
  // Decomposition maps each code point on its own (reordering marks changes
  // no count), so the prefix's NFD length is the offset in the whole NFD text.
  return unicode::CodePointCount(unicode::ToNFD(unicode::PrefixCodePoints(text, offset)));
}

bool DeferredNormalisation::Request() {
  // A second request while one is pending answers false, so at most one idle callback is
  // scheduled.
  if (pending_) return false;
  pending_ = true;
  return true;
}

std::optional<DeferredNormalisation::Replacement> DeferredNormalisation::Run(
    std::string_view currentText, size_t cursor) {
  // Cleared even when no replacement follows, so the next marking pass can request again.
  pending_ = false;
  if (!NeedsRenormalisation(currentText)) return std::nullopt;
  return Replacement{unicode::ToNFD(currentText), NormalisedOffset(currentText, cursor)};
}

}  // namespace tavlen
