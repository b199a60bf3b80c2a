// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/lowered_text.h"

#include <gtest/gtest.h>

#include "base/unicode.h"

namespace tavlen {
namespace {

// The quick per-character lowering must agree with ICU's full lower-casing of
// that character on its own, for every code point.
TEST(LoweredTextTest, EveryCodePointLowersAsICUDoes) {
  std::u32string mine;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    mine.clear();
    AppendLowerCodePoint(cp, mine);
    const std::u32string one(1, cp);
    const std::string icu = unicode::ToLower(unicode::EncodeUtf8(one));
    ASSERT_EQ(unicode::EncodeUtf8(mine), icu) << std::hex << static_cast<uint32_t>(cp);
  }
}

TEST(LoweredTextTest, SourcesFollowTheDottedCapitalIAndSigmaDependsOnItsPlace) {
  LoweredText lowered = LowerCodePoints(U"\u0130STANBUL", true);
  EXPECT_EQ(lowered.text, U"i\u0307stanbul");
  EXPECT_EQ(lowered.source, (std::vector<uint32_t>{0, 0, 1, 2, 3, 4, 5, 6, 7}));

  // A capital sigma at the end of a word is a final sigma, elsewhere not, as
  // ICU's whole-text lowering has it.
  const std::u32string greek = U"\u039F\u0394\u039F\u03A3 \u03A3\u0391";
  lowered = LowerCodePoints(greek, true);
  EXPECT_EQ(lowered.text, U"\u03BF\u03B4\u03BF\u03C2 \u03C3\u03B1");
  EXPECT_EQ(unicode::EncodeUtf8(lowered.text), unicode::ToLower(unicode::EncodeUtf8(greek)));
  EXPECT_EQ(lowered.source.size(), greek.size());
  EXPECT_TRUE(LowerCodePoints(greek, false).source.empty());
}

}  // namespace
}  // namespace tavlen
