// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/concordance.h"

#include <gtest/gtest.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <random>

#include "analysis/teaching_order_test_support.h"
#include "base/unicode.h"

namespace tavlen {
namespace {

using testing::AddWord;

// Builds an analysis of one text, "text.txt", with these lines and these extra word-breaking
// clusters. No teaching order is set.
WordAnalysis WithLines(std::vector<std::string> lines, std::vector<std::string> breaks = {}) {
  WordAnalysis a;
  a.fileNames = {"text.txt"};
  a.fileLines = {std::move(lines)};
  for (auto& b : breaks) a.wordBreakChars.push_back(b);
  return a;
}

TEST(GetConcordanceTest, FindsWholeWordsLiterallyRegardlessOfCase) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> breaks;
    std::string word;
    std::string expected;
  };
  // An empty expectation means no occurrence. In the first case the pre-context "man and pan "
  // loses everything up to its first break, leaving "and pan ". The post-context "." stays whole
  // because the post pattern needs a character before a break.
  const Case cases[] = {
      {"only whole words", {"man and pan an."}, {"."}, "an", "and pan \tan\t."},
      {"inside longer words only", {"man and pan"}, {}, "an", ""},
      {"case ignored, shown as written",
       {"The cat saw the dog"},
       {},
       "the",
       "\tThe\t cat saw the \ncat saw \tthe\t dog"},
      {"pattern characters are literal", {"axb a.b"}, {}, "a.b", "axb \ta.b\t"},
      {"backslash not a break", {"x\\an y"}, {}, "an", ""},
      {"backslash a break", {"x\\an y"}, {"\\"}, "an", "x\\\tan\t y"},
      {"twice in a line, each with the whole rest", {"an an"}, {}, "an", "\tan\t an\nan \tan\t"},
      {"tabs become spaces", {"x\tan y"}, {"\t"}, "an", "x \tan\t y"},
      {"one word and a run of breaks keeps the run's last character",
       {"word  an"},
       {},
       "an",
       " \tan\t"},
      {"lines and texts in order", {"an", "b an"}, {}, "an", "\tan\t\nb \tan\t"},
      {"non-ASCII case", {"ÉTÉ été"}, {}, "été", "\tÉTÉ\t été\nÉTÉ \tété\t"},
      // The Kelvin sign folds to "k" and the long s to "s", each shorter.
      {"foldings that change a character's length",
       {"\u212Aiſs kiss.", "kiss ſ"},
       {"."},
       "kiss",
       "\t\u212Aiſs\t kiss.\n\u212Aiſs \tkiss\t.\n\tkiss\t ſ"},
      {"a length-changing folding elsewhere in the line",
       {"the ſ the"},
       {},
       "the",
       "\tthe\t ſ \nſ \tthe\t"},
  };
  // Each case gets a fresh analysis, and its name is printed on failure.
  for (const auto& c : cases) {
    WordAnalysis a = WithLines(c.lines, c.breaks);
    EXPECT_EQ(ConcordanceText(a.GetConcordance(c.word)), c.expected) << c.name;
  }
}

TEST(GetConcordanceTest, CutsContextToFortyCharactersThenToWholeWords) {
  // The text is ASCII, so these byte counts are also character counts. Both sides are longer than
  // the 40-character window, so both get cut.
  const std::string before = "one two three four five six seven eight nine ";  // 45
  const std::string after = " ten eleven twelve thirteen fourteen fifteen";    // 44
  WordAnalysis a = WithLines({before + "word" + after});
  // Last 40 of the pre-text: "two three ..." minus the cut first word.
  // First 40 of the post-text: " ten ... fourteen fi", trimmed after "fourteen ".
  const std::string expected =
      "three four five six seven eight nine \tword\t ten eleven twelve thirteen fourteen ";
  EXPECT_EQ(ConcordanceText(a.GetConcordance("word")), expected);

  // The same counted in characters of two, three and four bytes, in
  // scripts with and without case.
  for (const char32_t a0 : {U'\u0430', U'\u3041', U'\U00010428'}) {
    // Moves each lowercase ASCII letter to a0 plus its place in the alphabet and leaves spaces
    // alone. Words and character counts stay the same, while each letter takes two, three or four
    // bytes.
    const auto letters = [a0](const std::string& ascii) {
      std::string out;
      for (char c : ascii) unicode::AppendUtf8(c >= 'a' && c <= 'z' ? a0 + (c - 'a') : c, out);
      return out;
    };
    // The expected text is mapped the same way, so cutting by bytes instead of characters would
    // cut at a different place and fail.
    const WordAnalysis other = WithLines({letters(before + "word" + after)});
    EXPECT_EQ(ConcordanceText(other.GetConcordance(letters("word"))), letters(expected))
        << letters("word");
  }
}

// The hand-written trimming must agree with the regular expressions it
// stands for, run by a Perl-compatible engine, on arbitrary texts.
TEST(TrimContextTest, AgreesWithTheRegularExpressions) {
  // The period and the backslash would be special in a regular expression. Writing each class
  // member as a \x{...} escape keeps them literal.
  const std::vector<std::string> breaks = {" ", "\u00A0", ".", "\\"};
  const BreakSet set(breaks);
  std::string cls;
  // The bound 0x3001 takes in U+3000, the highest code point of the test alphabet. The class
  // therefore holds every break-class character the texts can contain, white space included.
  for (char32_t cp = 0; cp < 0x3001; ++cp) {
    if (set.IsBreakClass(cp)) {
      char buf[16];
      snprintf(buf, sizeof buf, "\\x{%X}", static_cast<unsigned>(cp));
      cls += buf;
    }
  }
  UErrorCode status = U_ZERO_ERROR;
  icu::RegexPattern* pre = icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8("[" + cls + "]+(.+)"), UREGEX_UNIX_LINES, status);
  icu::RegexPattern* post = icu::RegexPattern::compile(
      icu::UnicodeString::fromUTF8("(.+[" + cls + "]+)"), UREGEX_UNIX_LINES, status);
  // One status serves both compiles. ICU calls do nothing when given a failing status, so a
  // failure in either one shows here.
  ASSERT_TRUE(U_SUCCESS(status));
  // Returns group 1 of the first match found anywhere in the text. When nothing matches it returns
  // the whole text, which is what the trimming functions return when they make no change.
  auto viaRegex = [&](icu::RegexPattern* pattern, const std::u32string& text) {
    UErrorCode st = U_ZERO_ERROR;
    icu::UnicodeString input = icu::UnicodeString::fromUTF32(
        reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()));
    std::unique_ptr<icu::RegexMatcher> m(pattern->matcher(input, st));
    std::string out;
    if (m->find()) {
      m->group(1, st).toUTF8String(out);
    } else {
      input.toUTF8String(out);
    }
    return out;
  };
  // Tab, U+3000 and the newline test the white-space side of IsBreakClass, and the newline also
  // stops the regex dot. The hyphen is neither a letter nor a break.
  const std::u32string alphabet = U"ab .\\\t\u00A0\u3000\n-";
  // The fixed seed gives the same texts on every run, so a failure repeats. Lengths of 0 to 8 make
  // runs at the start and end of a text frequent.
  std::mt19937 rng(12345);
  for (int iteration = 0; iteration < 20000; ++iteration) {
    std::u32string text;
    const size_t length = rng() % 9;
    for (size_t i = 0; i < length; ++i) text += alphabet[rng() % alphabet.size()];
    const std::string shown = unicode::EncodeUtf8(text);
    // The first disagreement stops the test and prints the text as UTF-8.
    ASSERT_EQ(unicode::EncodeUtf8(TrimPreContext(text, set)), viaRegex(pre, text)) << shown;
    ASSERT_EQ(unicode::EncodeUtf8(TrimPostContext(text, set)), viaRegex(post, text)) << shown;
  }
  delete pre;
  delete post;
}

// Lessons a, b and sight-word lesson 1, with example words set directly.
WordAnalysis PhraseRecord() {
  // With the comma a break, "ba" stands apart from ", x". "x", "y" and "z" belong to no lesson, so
  // they never become readable.
  WordAnalysis a = WithLines({"The ab ba, x y aa a z", "ab ba", "ba ab", "aa\ta"}, {","});
  TeachingOrderFields& t = a.EnsureTeachingOrder();
  // The integer entry is sight-word lesson 1, whose one word list holds "the". It makes "The"
  // readable regardless of case from index 2 on.
  t.teachingOrder = {"a", "b", int64_t{1}};
  t.graphemeExampleWords.set("a", {"aa", "a"});
  t.graphemeExampleWords.set("b", {"ab", "ba"});
  t.sightWords = {{"the"}};
  return a;
}

TEST(GetPhrasesTest, ListsReadableRunsLongestFirst) {
  // "\tba ab\t" sorts above "\tab ba\t" because "b" follows "a". Of the two "aa a" lines, "ba, x y
  // ..." comes first because "b" sorts above the tab that begins the other line.
  WordAnalysis a = PhraseRecord();
  // Equal lengths: the greater whole line first.
  EXPECT_EQ(ConcordanceText(a.GetPhrases(2)),
            "\tThe ab ba\t, x y aa \n"
            "\tba ab\t\n"
            "\tab ba\t\n"
            "ba, x y \taa a\t z\n"
            "\taa a\t");
  // At index 0 only lesson "a" is taught, so only the runs "aa a" are readable. The tab in "aa\ta"
  // is shown as a space.
  EXPECT_EQ(ConcordanceText(a.GetPhrases(0)), "ba, x y \taa a\t z\n\taa a\t");
  // Here an index past the end of the order gives the same list as the last lesson.
  EXPECT_EQ(ConcordanceText(a.GetPhrases(99)), ConcordanceText(a.GetPhrases(2)));
}

TEST(GetPhrasesTest, NeedsTwoWordsInARow) {
  WordAnalysis a = WithLines({"ab x ab", "ab"});
  TeachingOrderFields& t = a.EnsureTeachingOrder();
  t.teachingOrder = {"b"};
  t.graphemeExampleWords.set("b", {"ab"});
  // Each "ab" is cut off from the next by "x" or by the line end, so no run reaches two words.
  EXPECT_EQ(ConcordanceText(a.GetPhrases(0)), "");
  WordAnalysis none;
  // An analysis with no text and no teaching order gives an empty concordance.
  EXPECT_EQ(ConcordanceText(none.GetPhrases(0)), "");
}

TEST(GetPhrasesTest, ContextIsThreeWordsEachSideAndScanGoesOn) {
  // The first run "a a" takes "r s t " before it and " u v w " after it, three words each. The
  // scan then finds the second run at the line end, which has no post-context.
  WordAnalysis a = WithLines({"p q r s t a a u v w x y a a"});
  TeachingOrderFields& t = a.EnsureTeachingOrder();
  t.teachingOrder = {"a"};
  t.graphemeExampleWords.set("a", {"a"});
  // Same length: the line beginning "w" sorts above the one beginning "r".
  EXPECT_EQ(ConcordanceText(a.GetPhrases(0)), "w x y \ta a\t\nr s t \ta a\t u v w ");
}

TEST(GetPhrasesTest, OnACalculatedOrder) {
  WordAnalysis a = WithLines({"ba ab ca", "ab ab"});
  AddWord(a, "ba", 1);
  AddWord(a, "ab", 3);
  AddWord(a, "ca", 1);
  a.CalculateTeachingOrder(true, true);
  ASSERT_EQ(a.teaching->teachingOrder, (std::vector<Lesson>{"a", "b", "c"}));
  // At index 0 only "a" is taught, and no word is made of "a" alone.
  EXPECT_EQ(ConcordanceText(a.GetPhrases(0)), "");
  // After "b", "ba ab" and "ab ab" are readable. "ca" needs "c", so it is left as post-context.
  EXPECT_EQ(ConcordanceText(a.GetPhrases(1)), "\tba ab\t ca\n\tab ab\t");
  EXPECT_EQ(ConcordanceText(a.GetPhrases(2)), "\tba ab ca\t\n\tab ab\t");
}

// The lines come apart into their three pieces without a text to parse, and
// the text form of the CLI is the same lines joined.
TEST(ConcordanceLinesTest, PiecesAndTheirTextForm) {
  // The tab break separates "x" from "an", and "AN" matches because case is ignored.
  const WordAnalysis a = WithLines({"x\tan y", "AN"}, {"\t"});
  const std::vector<ConcordanceLine> lines = a.GetConcordance("an");
  const std::vector<ConcordanceLine> expected = {{"x ", "an", " y"}, {"", "AN", ""}};
  EXPECT_EQ(lines, expected) << "a tab of the text is a space in its piece";
  EXPECT_EQ(ConcordanceText(lines), "x \tan\t y\n\tAN\t");
  // Parsing the text form gives back the same lines, since no piece holds a tab or a line break.
  EXPECT_EQ(ParseConcordance(ConcordanceText(lines)), lines);
  // An empty list gives an empty text, with no line break.
  EXPECT_EQ(ConcordanceText({}), "");
}

TEST(ParseConcordanceTest, SplitsLinesAndTabs) {
  // The second line has an empty pre-context and an empty post-context around "x".
  auto lines = ParseConcordance("a\tb\tc\n\tx\t");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].pre, "a");
  EXPECT_EQ(lines[0].item, "b");
  EXPECT_EQ(lines[0].post, "c");
  EXPECT_EQ(lines[1].item, "x");
  // Empty input gives no lines, not one empty line.
  EXPECT_TRUE(ParseConcordance("").empty());
}

}  // namespace
}  // namespace tavlen
