// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace tavlen::unicode {
namespace {

TEST(Utf8Test, StrictDecodingRejectsEveryInvalidForm) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
    size_t error_offset;
  };
  const std::vector<Case> cases = {
      {"ascii", "abc", true, 0},
      {"two-byte", "caf\xC3\xA9", true, 0},
      {"four-byte", "\xF0\x9F\x98\x80", true, 0},
      {"highest code point", "\xF4\x8F\xBF\xBF", true, 0},
      {"lone continuation", "a\x80", false, 1},
      {"overlong slash", "\xC0\xAF", false, 0},
      {"overlong three-byte", "\xE0\x80\xAF", false, 0},
      {"surrogate", "x\xED\xA0\x80", false, 1},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, 0},
      {"truncated at end", "ab\xE2\x80", false, 2},
      {"latin-1 byte", "na\xEFve", false, 2},
      {"0xFF", "\xFF", false, 0},
  };
  // The same bytes arriving in pieces of every size, as a reader checks them.
  auto checkInPieces = [](const std::string& bytes, size_t piece, uint64_t* offset) {
    Utf8Stream stream;
    for (size_t at = 0; at < bytes.size(); at += piece) {
      if (!stream.Feed(std::string_view(bytes).substr(at, piece), offset)) return false;
    }
    return stream.Finish(offset);
  };
  for (const auto& c : cases) {
    size_t offset = 99;
    EXPECT_EQ(IsValidUtf8(c.bytes, &offset), c.valid) << c.name;
    EXPECT_EQ(DecodeUtf8(c.bytes).has_value(), c.valid) << c.name;
    if (!c.valid) {
      EXPECT_EQ(offset, c.error_offset) << c.name;
    }
    for (size_t piece = 1; piece <= c.bytes.size(); ++piece) {
      uint64_t streamed = 99;
      EXPECT_EQ(checkInPieces(c.bytes, piece, &streamed), c.valid) << c.name << " by " << piece;
      if (!c.valid) {
        EXPECT_EQ(streamed, c.error_offset) << c.name << " by " << piece;
      }
    }
  }
}

TEST(Utf8Test, EncodeAndDecodeRoundTrip) {
  std::u32string text = U"a\u00E9\u0915\U0001F600";
  EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)).value(), text);
  EXPECT_EQ(CodePointCount(EncodeUtf8(text)), 4u);
  EXPECT_EQ(PrefixCodePoints("\u00E9t\u00E9", 2), "\u00E9t");
  EXPECT_EQ(PrefixCodePoints("ab", 5), "ab");
}

// UTF-16 with its byte-order mark, whole and in pieces of every size: the
// same answer, and the same offset of the first bad code unit.
TEST(Utf16Test, StrictDecodingWithTheByteOrderMark) {
  // The code units of a text as bytes in either order.
  auto units = [](std::u16string_view text, bool little) {
    std::string bytes;
    for (char16_t u : text) {
      const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
      bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
  };
  const std::u16string text = u"\uFEFFk\u00F3lo \u0915\U0001F600\n";
  const std::string utf8 = "\uFEFFk\u00F3lo \u0915\U0001F600\n";
  struct Case {
    std::string name;
    std::string bytes;
    Utf16Order order;  // of the mark
    bool valid;
    size_t error_offset;
  };
  const Case cases[] = {
      {"little endian", units(text, true), Utf16Order::kLittleEndian, true, 0},
      {"big endian", units(text, false), Utf16Order::kBigEndian, true, 0},
      {"only the mark", units(u"\uFEFF", true), Utf16Order::kLittleEndian, true, 0},
      {"odd length", units(u"\uFEFFab", true) + "c", Utf16Order::kLittleEndian, false, 6},
      {"lone low surrogate",
       units(u"\uFEFFa\xDC00"
             u"b",
             false),
       Utf16Order::kBigEndian, false, 4},
      {"high surrogate before a letter",
       units(u"\uFEFFa\xD83D"
             u"b",
             true),
       Utf16Order::kLittleEndian, false, 4},
      {"high surrogate at the end", units(u"\uFEFFa\xD83D", true), Utf16Order::kLittleEndian, false,
       4},
      {"two high surrogates", units(u"\uFEFF\xD83D\xD83D\xDE00", true), Utf16Order::kLittleEndian,
       false, 2},
  };
  auto checkInPieces = [](const std::string& bytes, size_t piece, uint64_t* offset) {
    Utf16Stream stream;
    for (size_t at = 0; at < bytes.size(); at += piece) {
      if (!stream.Feed(std::string_view(bytes).substr(at, piece), offset)) return false;
    }
    return stream.Finish(offset);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Utf16ByteOrderMark(c.bytes), c.order);
    size_t offset = 99;
    std::optional<size_t> size = Utf16AsUtf8Size(c.bytes, c.order, &offset);
    ASSERT_EQ(size.has_value(), c.valid);
    if (c.valid) {
      std::string decoded(*size, '?');
      Utf16ToUtf8(c.bytes, c.order, decoded.data());
      EXPECT_EQ(decoded, c.bytes.size() > 2 ? utf8 : std::string("\uFEFF"));
    } else {
      EXPECT_EQ(offset, c.error_offset);
    }
    for (size_t piece = 1; piece <= c.bytes.size(); ++piece) {
      uint64_t streamed = 99;
      EXPECT_EQ(checkInPieces(c.bytes, piece, &streamed), c.valid) << "by " << piece;
      if (!c.valid) {
        EXPECT_EQ(streamed, c.error_offset) << "by " << piece;
      }
    }
  }

  // No mark: not UTF-16 for this reader; FF FE 00 00 is the mark of UTF-32.
  for (const std::string& bytes : {std::string("ab"), std::string("\xFF"),
                                   std::string("\xEF\xBB\xBF"
                                               "a"),
                                   std::string("\xFF\xFE\0\0a\0\0\0", 8)}) {
    EXPECT_EQ(Utf16ByteOrderMark(bytes), Utf16Order::kNone);
    Utf16Stream stream;
    uint64_t offset = 0;
    EXPECT_FALSE(stream.Feed(bytes, &offset) && stream.Finish(&offset));
    EXPECT_EQ(stream.order(), Utf16Order::kNone);
  }
}

TEST(LinesTest, CutsAfterEveryLineBoundaryAndKeepsTerminators) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"no terminator", "abc", {"abc"}},
      {"LF", "a\nb\n", {"a\n", "b\n"}},
      {"CR LF is one boundary", "a\r\nb", {"a\r\n", "b"}},
      {"lone CR", "a\rb", {"a\r", "b"}},
      {"CR CR LF", "a\r\r\nb", {"a\r", "\r\n", "b"}},
      {"VT and FF", "a\vb\fc", {"a\v", "b\f", "c"}},
      {"U+001C..U+001E cut",
       "a\x1C"
       "b\x1D"
       "c\x1E"
       "d",
       {"a\x1C", "b\x1D", "c\x1E", "d"}},
      {"U+001F does not cut",
       "a\x1F"
       "b",
       {"a\x1F"
        "b"}},
      {"NEL", "a\u0085b", {"a\u0085", "b"}},
      {"U+2028 and U+2029", "a\u2028b\u2029c", {"a\u2028", "b\u2029", "c"}},
      {"U+202F does not cut", "a\u202Fb", {"a\u202Fb"}},
      {"empty lines kept", "\n\n", {"\n", "\n"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.name;
}

TEST(WhiteSpaceTest, SetStripAndSplit) {
  for (char32_t cp : {0x09, 0x0D, 0x1C, 0x1F, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028,
                      0x2029, 0x202F, 0x205F, 0x3000}) {
    EXPECT_TRUE(IsWhiteSpace(cp)) << std::hex << static_cast<uint32_t>(cp);
  }
  for (char32_t cp : {0x08, 0x0E, 0x1B, 0x21, 0x200B, 0x200D, 0x2060, 0xFEFF, 0x180E}) {
    EXPECT_FALSE(IsWhiteSpace(cp)) << std::hex << static_cast<uint32_t>(cp);
  }
  EXPECT_EQ(Strip(" \t\u00A0word\u3000\x1F\n"), "word");
  EXPECT_EQ(Strip("\u2028\u2029"), "");
  EXPECT_EQ(Strip("\u200Bx\u200B"), "\u200Bx\u200B");
  EXPECT_EQ(SplitWhiteSpace("  re-\u00A0-ing\t\n-s  "),
            (std::vector<std::string>{"re-", "-ing", "-s"}));
  EXPECT_TRUE(SplitWhiteSpace(" \u2003 ").empty());
}

TEST(NormalizationTest, NfdAndNfc) {
  EXPECT_EQ(ToNFD("caf\u00E9"), "cafe\u0301");
  EXPECT_EQ(ToNFC("cafe\u0301"), "caf\u00E9");
  EXPECT_EQ(ToNFD("\u1EA0\u0300"), "A\u0323\u0300");
  // Canonical ordering of combining marks.
  EXPECT_EQ(ToNFD("a\u0301\u0323"), "a\u0323\u0301");
  EXPECT_EQ(ToNFD("\uAC00"), "\u1100\u1161");  // Hangul syllable
  EXPECT_TRUE(IsNFD("plain"));
  EXPECT_FALSE(IsNFD("\u00E9"));
  EXPECT_FALSE(IsNFC("e\u0301"));
  EXPECT_TRUE(IsNFC("\u00E9"));
}

// Runs of more than 30 combining marks get a U+034F COMBINING GRAPHEME
// JOINER in front of the 31st, as Unicode's Stream-Safe Text Process puts
// it, counted in the compatibility decomposition: a precomposed letter's
// own mark counts, and a joiner, a letter or a space starts the count anew.
TEST(NormalizationTest, LongRunsOfMarksAreMadeStreamSafe) {
  auto marks = [](int n, std::string_view mark = "\u0301") {
    std::string out;
    for (int i = 0; i < n; ++i) out += mark;
    return out;
  };
  const std::string cgj = "\u034F";
  struct Case {
    std::string text;
    std::string safe;
  };
  const Case cases[] = {
      {"a" + marks(30), "a" + marks(30)},
      {"a" + marks(31), "a" + marks(30) + cgj + marks(1)},
      {"a" + marks(61), "a" + marks(30) + cgj + marks(30) + cgj + marks(1)},
      // The acute of the precomposed letter is the first of the run.
      {"\u00E9" + marks(30), "\u00E9" + marks(29) + cgj + marks(1)},
      // U+0344 is two marks in one code point.
      {"a" + marks(29) + "\u0344", "a" + marks(29) + cgj + "\u0344"},
      {"a" + marks(30) + "b" + marks(30), "a" + marks(30) + "b" + marks(30)},
      {marks(20) + cgj + marks(20), marks(20) + cgj + marks(20)},
      {"plain ascii", "plain ascii"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToStreamSafe(c.text), c.safe) << c.text.size();
    EXPECT_EQ(IsStreamSafe(c.text), c.text == c.safe);
  }
  // Normalising such a run keeps it stream-safe: the marks are ordered
  // within each run of 30, in time linear in its length.
  std::string alternating = "x";
  for (int i = 0; i < 100000; ++i) alternating += i % 2 == 0 ? "\u0301" : "\u0323";
  const std::string nfd = ToNFD(alternating);
  EXPECT_TRUE(IsNFD(nfd));
  EXPECT_TRUE(IsStreamSafe(nfd));
  EXPECT_EQ(ToNFD(nfd), nfd);
  EXPECT_EQ(nfd.substr(0, 1 + 15 * 2), "x" + marks(15, "\u0323"));
  EXPECT_EQ(nfd.substr(1 + 30 * 2, 2), cgj);
  // A text already in the form is left as it is, however long its runs.
  const std::string ordered = "x" + marks(40, "\u0323") + marks(40);
  EXPECT_EQ(ToNFD(ordered), ordered);
}

// Composed and decomposed as the encoding check means them: marks merely
// out of canonical order are neither.
TEST(NormalizationTest, ComposedAndDecomposedCharacters) {
  struct Case {
    std::string text;
    bool composed;
    bool decomposed;
  };
  const Case cases[] = {
      {"plain", false, false},
      {"caf\u00E9", true, false},
      {"cafe\u0301", false, true},
      {"caf\u00E9 cafe\u0301", true, true},
      // Out of order only: NFD and NFC both reorder, nothing is composed.
      {"x\u0301\u0323", false, false},
      // Out of order, and a + U+0323 is the decomposed U+1EA1.
      {"a\u0301\u0323", false, true},
      {"\u1EA1\u0301", true, false},
      // A singleton that NFC replaces (ANGSTROM SIGN) is composed and
      // stands for something else in NFC.
      {"\u212B", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasComposedCharacter(c.text), c.composed) << c.text;
    EXPECT_EQ(HasDecomposedSequence(c.text), c.decomposed) << c.text;
  }
}

TEST(LowerCaseTest, FullLowerCasing) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"WORD", "word"},
      {"\u00C9T\u00C9", "\u00E9t\u00E9"},
      {"\u0130", "i\u0307"},  // dotted capital I: two code points
      {"\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C2"},  // final sigma
      {"\u03A3\u039F", "\u03C3\u03BF"},                          // sigma not at the end
      {"\u0130stanbul", "i\u0307stanbul"},
      {"\u1E9E", "\u00DF"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToLower(c.in), c.out) << c.in;
}

TEST(CategoryTest, GeneralCategoriesAndWordCharacters) {
  EXPECT_STREQ(GeneralCategory(U'a'), "Ll");
  EXPECT_STREQ(GeneralCategory(0x0301), "Mn");
  EXPECT_STREQ(GeneralCategory(0x0903), "Mc");
  EXPECT_STREQ(GeneralCategory(0xFEFF), "Cf");
  EXPECT_STREQ(GeneralCategory(U'7'), "Nd");
  EXPECT_STREQ(GeneralCategory(U'\''), "Po");
  EXPECT_TRUE(IsLetter(0x1200));  // Ethiopic syllable
  EXPECT_TRUE(IsMark(0x093E));    // Devanagari vowel sign
  EXPECT_FALSE(IsLetter(0x0301));
  EXPECT_TRUE(IsDecimalDigit(0x0966));  // Devanagari digit zero
  EXPECT_TRUE(IsWordChar(U'_'));
  EXPECT_TRUE(IsWordChar(0x00BD));   // vulgar fraction one half: has a numeric value
  EXPECT_FALSE(IsWordChar(0x0301));  // combining marks are not word characters
  EXPECT_FALSE(IsWordChar(U'*'));
}

TEST(DirectionTest, TheFirstStrongCharacterDecides) {
  const struct {
    const char* text;
    TextDirection direction;
  } cases[] = {
      {"", TextDirection::kNeutral},
      {"12, ...", TextDirection::kNeutral},
      {"\u0301\u064E", TextDirection::kNeutral},  // marks alone
      {"abc \u0627", TextDirection::kLeftToRight},
      {"\u00AB1. \u0627\u0644 abc", TextDirection::kRightToLeft},  // Arabic letter
      {"\u05D0", TextDirection::kRightToLeft},                     // Hebrew letter
      {"\u0661\u0662 \u1200", TextDirection::kLeftToRight},        // Arabic digits, Ethiopic
  };
  for (const auto& c : cases) EXPECT_EQ(FirstStrongDirection(c.text), c.direction) << c.text;
}

}  // namespace
}  // namespace tavlen::unicode
