// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/whole_letters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlen::unicode {
namespace {

// A text with one range written in it as "[...]": the text without the
// brackets and the range's byte offsets.
struct Bracketed {
  std::string text;
  ByteRange range;
};

Bracketed Parse(const std::string& marked) {
  Bracketed out;
  for (char c : marked) {
    if (c == '[') {
      out.range.start = out.text.size();
    } else if (c == ']') {
      out.range.end = out.text.size();
    } else {
      out.text += c;
    }
  }
  return out;
}

TEST(WholeLettersTest, WidensRangesToTheLettersTheyTouch) {
  struct Case {
    const char* name;
    std::string styled;
    std::string drawn;
  };
  const std::vector<Case> cases = {
      {"caron of a decomposed ě", "ye[\u030C]", "y[e\u030C]"},
      {"vowel of a decomposed ě", "y[e]\u030C", "y[e\u030C]"},
      {"tone mark and the next letter", "mpe[\u0301n]", "mp[e\u0301n]"},
      {"whole Latin letters stay", "[mp]e\u0301", "[mp]e\u0301"},
      {"Arabic alif without its hamza", "[\u0627]\u0654\u0644", "[\u0627\u0654]\u0644"},
      {"Arabic hamza without its alif", "\u0644\u0627[\u0654]", "\u0644[\u0627\u0654]"},
      {"Devanagari consonant before a virama", "[\u0915]\u094D\u0937\u093E",
       "[\u0915\u094D\u0937\u093E]"},
      {"Devanagari consonant after a virama", "\u0915\u094D[\u0937]\u093E",
       "[\u0915\u094D\u0937\u093E]"},
      {"consonant without its vowel sign", "[\u0915]\u093F\u0924", "[\u0915\u093F]\u0924"},
      {"vowel sign without its consonant", "\u0915[\u093F]\u0924", "[\u0915\u093F]\u0924"},
      {"letter joined by a zero-width joiner", "\u0915\u094D\u200D[\u0937]",
       "[\u0915\u094D\u200D\u0937]"},
      {"final virama before a space", "[\u0915\u094D] \u0915", "[\u0915\u094D] \u0915"},
      {"pieces joined on purpose", "re\u200D[\u200Dwork\u200D]\u200Ding",
       "re\u200D[\u200Dwork\u200D]\u200Ding"},
      {"whole word", "a [\u0915\u093F] b", "a [\u0915\u093F] b"},
      {"empty range", "ye[]\u030C", "ye[]\u030C"},
  };
  for (const Case& c : cases) {
    const Bracketed styled = Parse(c.styled);
    const Bracketed drawn = Parse(c.drawn);
    // The two strings must be one text with brackets in different places; otherwise the offsets
    // compared below would refer to different bytes.
    ASSERT_EQ(styled.text, drawn.text) << c.name;
    // Made anew for each case, since it keeps a view of styled.text, which lives only as long as
    // this loop body.
    WholeLetters letters(styled.text);
    const ByteRange widened = letters.Widen(styled.range);
    EXPECT_EQ(widened.start, drawn.range.start) << c.name;
    EXPECT_EQ(widened.end, drawn.range.end) << c.name;
  }
}

TEST(WholeLettersTest, OneTextWidensManyRanges) {
  // "yě mpé": the example words' bold on each tone mark, widened one by one
  // with the same iterator.
  const std::string text = "ye\u030C mpe\u0301";
  WholeLetters letters(text);
  EXPECT_EQ(letters.Widen({2, 4}), (ByteRange{1, 4}));
  EXPECT_EQ(letters.Widen({8, 10}), (ByteRange{7, 10}));
  // Start 0 and end 1 lie between code points below U+0300, so PlainBoundary decides them without
  // the break iterator.
  EXPECT_EQ(letters.Widen({0, 1}), (ByteRange{0, 1}));
  // Ranges past the text are left to the caller.
  EXPECT_EQ(letters.Widen({8, 99}), (ByteRange{8, 99}));
}

}  // namespace
}  // namespace tavlen::unicode
