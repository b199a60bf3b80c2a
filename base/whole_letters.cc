// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/whole_letters.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <climits>

#include "base/unicode.h"

namespace tavlen::unicode {

struct WholeLetters::Clusters {
  UText text = UTEXT_INITIALIZER;
  std::unique_ptr<icu::BreakIterator> iterator;
  bool usable = false;

  explicit Clusters(std::string_view bytes) {
    UErrorCode status = U_ZERO_ERROR;
    utext_openUTF8(&text, bytes.data(), static_cast<int64_t>(bytes.size()), &status);
    iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status) && iterator) iterator->setText(&text, status);
    usable = U_SUCCESS(status) && iterator != nullptr;
  }
  ~Clusters() { utext_close(&text); }
};

namespace {

constexpr char32_t kZeroWidthJoiner = U'\u200D';

// The code point that ends before `offset` of valid UTF-8.
char32_t CodePointBefore(std::string_view text, size_t offset) {
  size_t start = offset - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return NextCodePoint(text, start);
}

char32_t CodePointAt(std::string_view text, size_t offset) { return NextCodePoint(text, offset); }

// A virama (of any Indic script: combining class 9) or a zero-width joiner
// joins the letter before it to the one after it.
bool Joins(char32_t cp) { return cp == kZeroWidthJoiner || u_getCombiningClass(cp) == 9; }

// Between two code points below the combining diacritics (Latin, with
// Latin-1 and the extended Latin letters) there is always a cluster
// boundary but between CR and LF, and nothing joins: the common case,
// decided without the break iterator.
bool PlainBoundary(char32_t before, char32_t after) {
  return before < 0x300 && after < 0x300 && !(before == U'\r' && after == U'\n');
}

}  // namespace

WholeLetters::WholeLetters(std::string_view text) : text_(text) {}

WholeLetters::~WholeLetters() = default;

WholeLetters::Clusters& WholeLetters::clusters() {
  if (!clusters_) clusters_ = std::make_unique<Clusters>(text_);
  return *clusters_;
}

size_t WholeLetters::LetterEdge(size_t offset, Toward toward) {
  while (offset > 0 && offset < text_.size()) {
    const char32_t before = CodePointBefore(text_, offset);
    const char32_t after = CodePointAt(text_, offset);
    if (PlainBoundary(before, after)) break;
    if (before == kZeroWidthJoiner && after == kZeroWidthJoiner) break;
    Clusters& c = clusters();
    if (!c.usable) break;
    const auto at = static_cast<int32_t>(offset);
    if (c.iterator->isBoundary(at) && !(Joins(before) && IsLetter(after))) break;
    const int32_t next =
        toward == Toward::kStart ? c.iterator->preceding(at) : c.iterator->following(at);
    if (next == icu::BreakIterator::DONE || next < 0) break;
    offset = static_cast<size_t>(next);
  }
  return offset;
}

ByteRange WholeLetters::Widen(ByteRange range) {
  // The break iterator counts in 32 bits; a longer text keeps its ranges.
  if (range.start >= range.end || range.end > text_.size() || text_.size() > INT32_MAX) {
    return range;
  }
  return {LetterEdge(range.start, Toward::kStart), LetterEdge(range.end, Toward::kEnd)};
}

}  // namespace tavlen::unicode
