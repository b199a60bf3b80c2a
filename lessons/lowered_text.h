// SPDX-License-Identifier: GPL-3.0-or-later
// Full Unicode lower-casing in code points that remembers, for every code
// point of the result, the code point of the original it came from. Lesson
// texts are marked on their lower-cased form, whose length differs from the
// text's where a capital I with dot above (U+0130) becomes two code points;
// the map puts the marks back on the characters the user typed.
#ifndef TAVLEN_LESSONS_LOWERED_TEXT_H_
#define TAVLEN_LESSONS_LOWERED_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlen {

struct LoweredText {
  std::u32string text;
  // source[i] is the index in the original of the code point that text[i]
  // comes from; non-decreasing. Empty when not asked for.
  std::vector<uint32_t> source;
};

// The full lower-casing of `text` (root locale, the same as
// unicode::ToLower), with the source map when `withSources`.
LoweredText LowerCodePoints(std::u32string_view text, bool withSources);

// Appends the full lower-case form of one code point, taken on its own
// (a capital sigma becomes the non-final small sigma).
void AppendLowerCodePoint(char32_t cp, std::u32string& out);

}  // namespace tavlen

#endif  // TAVLEN_LESSONS_LOWERED_TEXT_H_
