// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/message_text.h"

#include <gtest/gtest.h>

namespace tavlen {
namespace {

// Checks FillBraces against a table of patterns and values: braces inside a value, a pattern with
// fewer "{}" than values and one with more. Also checks that EscapeMarkup changes only "&", "<"
// and ">".
TEST(MessageTextTest, FillBracesTakesValuesInOrder) {
  struct Case {
    std::string_view pattern;
    std::initializer_list<std::string_view> values;
    std::string filled;
  };
  const Case cases[] = {
      {"Page {} of {}", {"2", "9"}, "Page 2 of 9"},
      {"{} {}", {"{}", "x"}, "{} x"},             // a value's braces stay
      {"no value here", {"x"}, "no value here"},  // a translation may drop one
      {"{}: {}", {"a"}, "a: {}"},
  };
  for (const Case& c : cases) EXPECT_EQ(FillBraces(c.pattern, c.values), c.filled) << c.pattern;
}

TEST(MessageTextTest, MarkupEscapesOnlyItsSpecialCharacters) {
  EXPECT_EQ(EscapeMarkup("a<b>&c\"d'"), "a&lt;b&gt;&amp;c\"d'");
  // Multibyte UTF-8 passes through byte for byte.
  EXPECT_EQ(EscapeMarkup("ŋ́"), "ŋ́");
}

}  // namespace
}  // namespace tavlen
