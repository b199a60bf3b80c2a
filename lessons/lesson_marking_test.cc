// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/lesson_marking.h"

#include <gtest/gtest.h>

#include "lessons/lesson_texts.h"

namespace tavlen {
namespace {

using Ranges = std::vector<TextRange>;
using Strings = std::vector<std::string>;

// A record with a teaching order and nothing else: the word-breaking
// characters are the defaults, "," and the digit "1" (as a digit met in the
// texts would be).
WordAnalysis Record(std::vector<Lesson> order, std::vector<Strings> sightWords = {}) {
  WordAnalysis record;
  record.wordBreakChars = {" ", "\u00A0", ",", "1"};
  TeachingOrderFields& fields = record.EnsureTeachingOrder();
  fields.teachingOrder = std::move(order);
  fields.sightWords = std::move(sightWords);
  return record;
}

std::vector<Lesson> Letters(const Strings& graphemes) {
  return std::vector<Lesson>(graphemes.begin(), graphemes.end());
}

std::string Show(const Ranges& ranges) {
  std::string out;
  for (const TextRange& r : ranges)
    out += "[" + std::to_string(r.start) + "," + std::to_string(r.end) + ")";
  return out;
}

TEST(LessonMarkingTest, UntaughtLettersFollowTheSectionScan) {
  const std::vector<Lesson> antOrder = Letters({"a", "n", "t", "o"});
  const std::vector<Lesson> sightOrder = {Lesson("a"), Lesson(int64_t{1}), Lesson("n"), Lesson("g"),
                                          Lesson("i")};
  struct Case {
    std::string name;
    std::vector<Lesson> order;
    size_t selected;
    std::string text;
    Ranges untaught;
  };
  const Case cases[] = {
      {"second lesson: t of ant, ot of not", antOrder, 1, "ant not", {{2, 3}, {5, 7}}},
      {"third lesson: o of not", antOrder, 2, "ant not", {{5, 6}}},
      {"capitals are compared lower-cased", antOrder, 1, "ANT Not", {{2, 3}, {5, 7}}},
      {"a letter of no lesson is red at the last", antOrder, 3, "tax", {{2, 3}}},
      {"the digraph before its first letter", Letters({"c", "a", "ch", "h"}), 1, "cach", {{2, 4}}},
      {"the digraph taught, its second letter not",
       Letters({"c", "a", "ch", "h"}),
       2,
       "cach ah",
       {{6, 7}}},
      {"a digit that breaks words is never red", antOrder, 0, "a1a1x", {{4, 5}}},
      {"break runs after an untaught letter are not red",
       Letters({"a", "t"}),
       0,
       "tt,  a",
       {{0, 2}}},
      {"line feed and carriage return break words",
       Letters({"a", "t"}),
       0,
       "t\r\na\nt",
       {{0, 1}, {5, 6}}},
      {"a tab is no word break unless declared", Letters({"a", "t"}), 0, "a\ta", {{1, 2}}},
      {"graphemes are literal: a full stop matches itself only",
       Letters({".", "a"}),
       1,
       "xa.",
       {{0, 1}}},
      {"graphemes are literal: brackets", Letters({"(", "a"}), 0, "(a(", {{1, 2}}},
      {"a sight word of the selected lesson is taught whole",
       sightOrder,
       1,
       "ing an Ing",
       {{5, 6}}},
      {"a sight word of a later lesson is not", sightOrder, 0, "ing an", {{0, 3}, {5, 6}}},
      {"a longer word holding the sight word is not one", sightOrder, 1, "ings", {{0, 4}}},
      {"a dotted capital I counts as one character",
       Letters({"a", "t"}),
       0,
       "\u0130a t \u0130",
       {{0, 1}, {3, 4}, {5, 6}}},
      {"the empty text", antOrder, 0, "", {}},
  };
  for (const Case& c : cases) {
    const WordAnalysis record = Record(c.order, {{"-ing"}});
    const LessonMarking marking = MarkLessonText(record, c.selected, c.text, "");
    EXPECT_EQ(marking.kind, LessonMarking::Kind::kMarked) << c.name;
    EXPECT_EQ(Show(marking.untaught), Show(c.untaught)) << c.name;
  }
}

TEST(LessonMarkingTest, FilterMatchesAreLiteralLowerCasedDecomposedAndDoNotOverlap) {
  const WordAnalysis record = Record(Letters({"a"}));
  struct Case {
    std::string text, filter;
    Ranges matches;
  };
  const Case cases[] = {
      {"aaaa", "aa", {{0, 2}, {2, 4}}},
      {"An ant", " AN\t", {{0, 2}, {3, 5}}},
      {"a.b ab", ".", {{1, 2}}},
      {"ab a. a.", "a.", {{3, 5}, {6, 8}}},
      {"\u0130a \u0130", "\u0130", {{0, 1}, {3, 4}}},
      {"aaaa", "  ", {}},
      // The text is decomposed; a filter typed composed finds it.
      {"ko\u0301lo Ko\u0301lo", " \u00D3", {{1, 3}, {7, 9}}},
      {"ko\u0301lo", "\u00F2", {}},
  };
  for (const Case& c : cases) {
    const LessonMarking marking = MarkLessonText(record, 0, c.text, c.filter);
    EXPECT_EQ(Show(marking.filter), Show(c.matches)) << c.text << " / " << c.filter;
  }
}

TEST(LessonMarkingTest, NewWordsAreThoseNoEarlierLessonTextUses) {
  WordAnalysis record = Record(
      {Lesson("a"), Lesson(int64_t{1}), Lesson("n"), Lesson("\u0301"), Lesson("t")}, {{"the"}});
  record.lessonTexts.set(LessonKey("a"), "An ant");
  record.lessonTexts.set(LessonKey(int64_t{1}), "the CAT");
  record.lessonTexts.set(LessonKey("n"), "nap");  // the selected lesson's own text
  record.lessonTexts.set(LessonKey("t"), "tan");  // a later lesson's
  const std::string text = "an the nap tan ant,cat";
  LessonMarking marking = MarkLessonText(record, 2, text, "");
  EXPECT_EQ(Show(marking.newWord), Show({{7, 10}, {11, 14}}));

  // At the first lesson every word is new, sight words too.
  marking = MarkLessonText(record, 0, "the an", "");
  EXPECT_EQ(Show(marking.newWord), Show({{0, 3}, {4, 6}}));

  // A lesson whose letter begins with a mark keeps its text under "◌" + letter.
  record.lessonTexts.set(LessonKey("\u25CC\u0301"), "wo\u0301rd");
  marking = MarkLessonText(record, 4, "nap wo\u0301rd", "");
  EXPECT_EQ(Show(marking.newWord), Show({}));
  // Many earlier words, capitals and scripts other than Latin, a final sigma.
  std::string many = "\u039F\u0394\u039F\u03A3 E\u0301COLE";
  for (int i = 0; i < 3000; ++i) many += " w" + std::to_string(i);
  record.lessonTexts.set(LessonKey("a"), many);
  marking = MarkLessonText(record, 1, "w2999 \u03BF\u03B4\u03BF\u03C2 w0 e\u0301cole w3000", "");
  EXPECT_EQ(Show(marking.newWord), Show({{21, 26}}));
  // The word-breaking characters of earlier texts split words there too.
  record.lessonTexts.set(LessonKey("a"), "x1y");
  marking = MarkLessonText(record, 1, "y x1y", "");
  EXPECT_EQ(Show(marking.newWord), Show({}));
}

TEST(LessonMarkingTest, NoLessonNoTeachingOrderAndRenormalisation) {
  const WordAnalysis ordered = Record(Letters({"a"}));
  LessonMarking marking = MarkLessonText(ordered, std::nullopt, "ab c", "a");
  EXPECT_EQ(marking.kind, LessonMarking::Kind::kAllUntaught);
  EXPECT_EQ(Show(marking.untaught), Show({{0, 4}}));
  EXPECT_TRUE(marking.filter.empty() && marking.newWord.empty());
  EXPECT_TRUE(MarkLessonText(ordered, std::nullopt, "", "").untaught.empty());

  const WordAnalysis unordered;
  marking = MarkLessonText(unordered, 0, "a", "");
  EXPECT_EQ(marking.kind, LessonMarking::Kind::kAllUntaught);
  EXPECT_EQ(Show(marking.untaught), Show({{0, 1}}));

  // A precomposed letter: the text is replaced by its NFD form, capitals kept.
  marking = MarkLessonText(ordered, 0, "\u00C9cole \u00E0", "");
  EXPECT_EQ(marking.kind, LessonMarking::Kind::kRenormalise);
  EXPECT_EQ(marking.normalisedText, "E\u0301cole a\u0300");
  EXPECT_TRUE(marking.untaught.empty());
  // Decomposed text is never rewritten, whatever its capitals; nor is a dotted
  // capital I, whose lower-case form is decomposed already.
  EXPECT_FALSE(NeedsRenormalisation("E\u0301COLE"));
  EXPECT_FALSE(NeedsRenormalisation("\u0130stanbul"));
  EXPECT_TRUE(NeedsRenormalisation("\u00C9"));
  EXPECT_EQ(MarkLessonText(ordered, 0, "\u0130", "").kind, LessonMarking::Kind::kMarked);
}

// Collects what a marker hands out, kind by kind.
class Collected : public MarkingSink {
 public:
  void Untaught(TextRange range) override { marking.untaught.push_back(range); }
  void Filter(TextRange range) override { marking.filter.push_back(range); }
  void NewWord(TextRange range) override { marking.newWord.push_back(range); }
  LessonMarking marking;
};

// One marker taken through the lessons in order marks each text exactly as
// MarkLessonText marks it alone: the letters, the sight words and the words
// of the earlier texts it gathers lesson by lesson are those a marking of
// that lesson gathers. Lessons of letters, digraphs and sight words, texts
// with capitals, a dotted capital I and a final sigma, some lessons without
// a text.
TEST(LessonMarkingTest, AMarkerGoingThroughTheLessonsMarksEachAsTheEditorDoes) {
  std::vector<Lesson> order;
  std::vector<Strings> sightWords;
  const Strings letters = {"a", "n", "t", "ch", "c", "h", "o", "i", "\u03C3", "e"};
  for (size_t i = 0; i < 30; ++i) {
    if (i % 4 == 3) {
      sightWords.push_back({"-ing", "Word" + std::to_string(i)});
      order.push_back(static_cast<int64_t>(sightWords.size()));
    } else {
      order.push_back(letters[i % letters.size()] + (i >= letters.size() ? "x" : ""));
    }
  }
  WordAnalysis record = Record(order, sightWords);
  const Strings texts = {
      "Chant an ant, ING", "not \u0130t, chin",  "", "word7 \u039F\u03A3 \u03A3\u039F",
      "a1b,c  n\nt\r\nh",  "THE cat HATCH ochre"};
  for (size_t i = 0; i < order.size(); ++i) {
    if (i % 5 == 2) continue;  // no text
    record.lessonTexts.set(LessonKeyOf(order[i]),
                           texts[i % texts.size()] + " " + texts[(i * 7) % texts.size()]);
  }
  LessonTextMarker marker(record);
  for (size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE("lesson " + std::to_string(i));
    const std::string text = texts[(i * 3) % texts.size()] + " ant";
    const std::string filter = i % 2 == 0 ? "an" : "";
    const LessonMarking alone = MarkLessonText(record, i, text, filter);
    Collected collected;
    ASSERT_EQ(marker.Mark(i, text, filter, kAllMarks, collected), alone.kind);
    EXPECT_EQ(Show(MaximalRanges(collected.marking.untaught)), Show(alone.untaught));
    EXPECT_EQ(Show(collected.marking.filter), Show(alone.filter));
    EXPECT_EQ(Show(collected.marking.newWord), Show(alone.newWord));
  }
}

TEST(LessonMarkingTest, MaximalRangesMergeTouchingAndOverlappingRanges) {
  EXPECT_EQ(Show(MaximalRanges({{5, 6}, {0, 2}, {2, 4}, {3, 4}, {7, 7}, {8, 9}})),
            Show({{0, 4}, {5, 6}, {8, 9}}));
}

TEST(LessonMarkingTest, DrawnMarkingTakesInWholeLetters) {
  // "yě kǒ ndě" decomposed: y e caron, k o caron, n d e caron (code points).
  const std::string text = "ye\u030C ko\u030C nde\u030C";
  LessonMarking marking;
  marking.untaught = {{2, 3}, {5, 6}, {11, 12}};  // the carons of words 1 and 3, the o of ko
  marking.filter = {{0, 2}};                      // "ye" without its caron
  marking.newWord = {{4, 7}};                     // a whole word stays
  LessonMarking drawn = marking;
  WidenToWholeLetters(drawn, text);
  EXPECT_EQ(Show(drawn.untaught), Show({{1, 3}, {5, 7}, {10, 12}}));
  EXPECT_EQ(Show(drawn.filter), Show({{0, 3}}));
  EXPECT_EQ(Show(drawn.newWord), Show({{4, 7}}));

  // The letters of an unmarked pass stay as they are; Latin text is left alone.
  LessonMarking all;
  all.kind = LessonMarking::Kind::kAllUntaught;
  all.untaught = {{2, 3}};
  WidenToWholeLetters(all, text);
  EXPECT_EQ(Show(all.untaught), Show({{2, 3}}));
  LessonMarking latin;
  latin.untaught = {{1, 2}};
  WidenToWholeLetters(latin, "abc");
  EXPECT_EQ(Show(latin.untaught), Show({{1, 2}}));
}

TEST(LessonMarkingTest, TagChangesTouchOnlyWhatDiffers) {
  struct Case {
    const char* name;
    Ranges current, wanted, remove, add;
  };
  const std::vector<Case> cases = {
      {"same", {{0, 2}, {5, 9}}, {{0, 2}, {5, 9}}, {}, {}},
      {"from nothing", {}, {{1, 3}, {4, 6}}, {}, {{1, 3}, {4, 6}}},
      {"to nothing", {{1, 3}, {4, 6}}, {}, {{1, 3}, {4, 6}}, {}},
      // A character typed into a red run: the run grows by one at its end.
      {"run grows", {{2, 5}}, {{2, 6}}, {}, {{5, 6}}},
      {"run shrinks at its start", {{2, 6}}, {{3, 6}}, {{2, 3}}, {}},
      {"run split", {{0, 10}}, {{0, 3}, {4, 10}}, {{3, 4}}, {}},
      {"runs joined", {{0, 3}, {4, 10}}, {{0, 10}}, {}, {{3, 4}}},
      {"shifted",
       {{0, 2}, {5, 7}, {9, 12}},
       {{1, 3}, {5, 7}, {10, 13}},
       {{0, 1}, {9, 10}},
       {{2, 3}, {12, 13}}},
      {"one wide over several",
       {{1, 2}, {4, 5}, {8, 9}},
       {{0, 10}},
       {},
       {{0, 1}, {2, 4}, {5, 8}, {9, 10}}},
      {"several under one wide",
       {{0, 10}},
       {{1, 2}, {4, 5}, {8, 9}},
       {{0, 1}, {2, 4}, {5, 8}, {9, 10}},
       {}},
  };
  for (const Case& c : cases) {
    const TagChanges changes = TagChangesBetween(c.current, c.wanted);
    EXPECT_EQ(Show(changes.remove), Show(c.remove)) << c.name;
    EXPECT_EQ(Show(changes.add), Show(c.add)) << c.name;
  }
}

}  // namespace
}  // namespace tavlen
