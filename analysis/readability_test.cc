// SPDX-License-Identifier: GPL-3.0-or-later
// The readability table: small records whose numbers can be worked out by
// hand, and real texts in several scripts checked against a slow
// recomputation from the letters alone.
#include "analysis/readability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <unordered_set>

#include "analysis/sight_words.h"
#include "analysis/teaching_order.h"
#include "analysis/teaching_order_test_support.h"
#include "analysis/text_loading.h"
#include "analysis/word_analysis.h"
#include "analysis/word_discovery_test_support.h"
#include "base/unicode.h"

namespace tavlen {
namespace {

using testing::AddWord;
using Strings = std::vector<std::string>;

// A table as short lines, one per lesson: the letter (or "#n" for sight-word
// lesson n), "+" the new words, the readable words so far and their running
// words so far. "b +2 2 4": lesson b makes two words readable, two in all,
// standing four times in the texts.
Strings Lines(const ReadabilityTable& table) {
  Strings lines;
  for (const LessonReadability& row : table.lessons) {
    const std::string name = row.kind == LessonReadability::Kind::kSightWords
                                 ? "#" + std::to_string(row.sightWordNumber)
                                 : row.letter;
    lines.push_back(name + " +" + std::to_string(row.newWords) + " " +
                    std::to_string(row.readableWords) + " " +
                    std::to_string(row.readableRunningWords));
  }
  return lines;
}

ReadabilityTable Table(const WordAnalysis& a) {
  std::optional<ReadabilityTable> table = ComputeReadability(a);
  EXPECT_TRUE(table.has_value());
  return table.value_or(ReadabilityTable{});
}

// The slow rule: after lesson i a word can be read when every one of its
// graphemes is the letter of one of the lessons 0..i, or when it is a sight
// word of one of them; excluded words never count. Gives, per lesson, the
// number of readable words and their running words.
std::vector<std::pair<int64_t, int64_t>> ReadableByLetters(const WordAnalysis& a) {
  const TeachingOrderFields& t = *a.teaching;
  const GraphemeSplitter splitter(a.digraphs, a.separateCombDiacritics);
  std::vector<Strings> graphemesOfWord;
  for (const auto& [word, entry] : a.words) graphemesOfWord.push_back(splitter.Split(word));
  std::set<std::string> taught;
  std::set<std::string> sightWords;
  std::vector<std::pair<int64_t, int64_t>> result;
  for (const Lesson& lesson : t.teachingOrder) {
    if (const auto* g = std::get_if<std::string>(&lesson)) {
      taught.insert(*g);
    } else {
      const auto& words = t.sightWords.at(std::get<int64_t>(lesson) - 1);
      sightWords.insert(words.begin(), words.end());
    }
    int64_t readable = 0;
    int64_t running = 0;
    size_t w = 0;
    for (const auto& [word, entry] : a.words) {
      const Strings& graphemes = graphemesOfWord[w++];
      if (entry.exclude) continue;
      const bool byLetters = std::all_of(graphemes.begin(), graphemes.end(),
                                         [&](const std::string& g) { return taught.count(g); });
      if (byLetters || sightWords.count(word)) {
        ++readable;
        running += entry.count;
      }
    }
    result.emplace_back(readable, running);
  }
  return result;
}

std::vector<std::pair<int64_t, int64_t>> ReadableByTable(const ReadabilityTable& table) {
  std::vector<std::pair<int64_t, int64_t>> result;
  for (const LessonReadability& row : table.lessons) {
    result.emplace_back(row.readableWords, row.readableRunningWords);
  }
  return result;
}

// Words "ba" (3), "ab", "ca", every occurrence counted: the lessons a, b, c;
// "ba" and "ab" are the examples of b, "ca" that of c, and a has none.
WordAnalysis WorkedExample() {
  WordAnalysis a;
  AddWord(a, "ba", 3);
  AddWord(a, "ab", 1);
  AddWord(a, "ca", 1);
  a.CalculateTeachingOrder(true, true);
  return a;
}

TEST(ReadabilityTest, WorkedExampleLessonByLesson) {
  const WordAnalysis a = WorkedExample();
  const ReadabilityTable table = Table(a);
  EXPECT_EQ(Lines(table), (Strings{"a +0 0 0", "b +2 2 4", "c +1 3 5"}));
  EXPECT_EQ(table.distinctWords, 3);
  EXPECT_EQ(table.runningWords, 5);
  EXPECT_EQ(table.lessons[1].index, 1u);
  EXPECT_EQ(table.lessons[1].kind, LessonReadability::Kind::kLetter);
  EXPECT_DOUBLE_EQ(table.lessons[1].readableWordShare, 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(table.lessons[1].runningWordShare, 0.8);
  EXPECT_DOUBLE_EQ(table.lessons[2].readableWordShare, 1.0);
  EXPECT_DOUBLE_EQ(table.lessons[2].runningWordShare, 1.0);
  EXPECT_EQ(table.excludedWords, 0);
  EXPECT_TRUE(table.unreachedWords.empty());
  EXPECT_EQ(ReadableByTable(table), ReadableByLetters(a));
}

// Each step changes the record as the Teaching Order page does and the table
// follows at once, computed from the record alone.
TEST(ReadabilityTest, FollowsSightWordsReorderingAndExclusion) {
  WordAnalysis a = WorkedExample();

  // A sight-word lesson first: "ca" is read from it and is nothing new at c;
  // "the" is not in the texts and adds nothing.
  a.InsertSightWordsInTeachingOrder(0, {"ca", "the"});
  EXPECT_EQ(Lines(Table(a)), (Strings{"#1 +1 1 1", "a +0 1 1", "b +2 3 5", "c +0 3 5"}));

  // b dragged to the top: "ba" and "ab" go to a, now the later of their letters.
  a.StoreTeachingOrderBuildExampleWordsLists({"b", int64_t{1}, "a", "c"});
  ReadabilityTable table = Table(a);
  EXPECT_EQ(Lines(table), (Strings{"b +0 0 0", "#1 +1 1 1", "a +2 3 5", "c +0 3 5"}));
  EXPECT_EQ(table.lessons[1].kind, LessonReadability::Kind::kSightWords);
  EXPECT_EQ(table.lessons[1].sightWordNumber, 1);
  EXPECT_EQ(table.lessons[1].letter, "");
  EXPECT_EQ(ReadableByTable(table), ReadableByLetters(a));

  // "ba" excluded: it leaves the readable words and the distinct words, but
  // its running words stay in the texts and keep the last share below 100 %.
  a.words.find("ba")->exclude = true;
  table = Table(a);
  EXPECT_EQ(Lines(table), (Strings{"b +0 0 0", "#1 +1 1 1", "a +1 2 2", "c +0 2 2"}));
  EXPECT_EQ(table.distinctWords, 2);
  EXPECT_EQ(table.runningWords, 5);
  EXPECT_EQ(table.excludedWords, 1);
  EXPECT_EQ(table.excludedRunningWords, 3);
  EXPECT_DOUBLE_EQ(table.lessons.back().readableWordShare, 1.0);
  EXPECT_DOUBLE_EQ(table.lessons.back().runningWordShare, 0.4);
}

// Where the table (the example words) and the slow rule (the letters) part,
// the table follows the example words: it must tell the author what the
// Teaching Order page lists as readable at each lesson and what the phrases
// of the lesson are built from. Each case gives the readable words per
// lesson by both rules.
TEST(ReadabilityTest, WhereExampleWordsAndLettersDisagreeExampleWordsHold) {
  struct Case {
    const char* name;
    std::function<void(WordAnalysis&)> build;
    Strings lines;                   // the table
    std::vector<int64_t> byLetters;  // readable words per lesson by the slow rule
    Strings unreached;
  };
  const Case cases[] = {
      // With affixes not counted, x and y, seen only in the suffix of "bxy",
      // get no lesson; the calculation makes "bxy" the example of b, its
      // root's letter. The learner meets it at b in the primer, so it counts
      // from b, though by its letters it would never be readable.
      {"letters seen only in affixes, affixes not counted",
       [](WordAnalysis& a) {
         AddWord(a, "ba", 3);
         AddWord(a, "ab", 1);
         AddWord(a, "ca", 1);
         AddWord(a, "bxy", 1, "b -xy");
         a.CalculateTeachingOrder(/*excludeAffixes=*/true, true);
       },
       {"b +1 1 1", "a +2 3 5", "c +1 4 6"},
       {0, 2, 3},
       {}},
      // The word splits as r, ew, o, r, k, but its morphs re- and work as
      // r, e and w, o, r, k: the digraph ew spans the prefix boundary, never
      // counts and has no lesson. The word is handed to the latest of its
      // own letters that have a lesson (k), before e and w are taught.
      {"a digraph across a prefix boundary",
       [](WordAnalysis& a) {
         a.digraphs = {"ew"};
         AddWord(a, "rework", 1, "re- work");
         a.CalculateTeachingOrder(/*excludeAffixes=*/false, true);
         a.StoreTeachingOrderBuildExampleWordsLists({"r", "o", "k", "e", "w"});
       },
       {"r +0 0 0", "o +0 0 0", "k +1 1 1", "e +0 1 1", "w +0 1 1"},
       {0, 0, 0, 0, 0},
       {}},
      // Words met after the calculation stand in no example list until the
      // order is calculated again (the program does so when the Teaching
      // Order page is next opened): the table describes the order as shown.
      {"a word met after the calculation",
       [](WordAnalysis& a) {
         AddWord(a, "ba", 3);
         AddWord(a, "ab", 1);
         a.CalculateTeachingOrder(true, true);
         AddWord(a, "aba", 2);
       },
       {"a +0 0 0", "b +2 2 4"},
       {0, 3},
       {"aba"}},
      // Both rules agree here: x is met only in the excluded word "xa", so it
      // has no lesson, and when the elimination takes it out it takes along
      // "bxb", whose x stands only in an uncounted suffix. "bxb" is then the
      // example of no lesson, and by its letters never readable either.
      {"a letter met only in excluded words",
       [](WordAnalysis& a) {
         AddWord(a, "ba", 3);
         AddWord(a, "xa", 2, "xa", /*exclude=*/true);
         AddWord(a, "bxb", 1, "b -xb");
         a.CalculateTeachingOrder(/*excludeAffixes=*/true, true);
       },
       {"a +0 0 0", "b +1 1 3"},
       {0, 1},
       {"bxb"}},
  };
  for (const auto& c : cases) {
    WordAnalysis a;
    c.build(a);
    const ReadabilityTable table = Table(a);
    EXPECT_EQ(Lines(table), c.lines) << c.name;
    std::vector<int64_t> byLetters;
    for (const auto& [readable, running] : ReadableByLetters(a)) byLetters.push_back(readable);
    EXPECT_EQ(byLetters, c.byLetters) << c.name;
    EXPECT_EQ(table.unreachedWords, c.unreached) << c.name;
    // The last running share falls short only by excluded and unreached words.
    int64_t unreachedRunning = 0;
    for (const auto& w : c.unreached) unreachedRunning += a.words.at(w).count;
    EXPECT_EQ(table.unreachedRunningWords, unreachedRunning) << c.name;
    EXPECT_EQ(table.lessons.back().readableRunningWords + table.excludedRunningWords +
                  table.unreachedRunningWords,
              table.runningWords)
        << c.name;
  }
}

TEST(ReadabilityTest, RecordsWithoutLessons) {
  WordAnalysis a;
  EXPECT_EQ(ComputeReadability(a), std::nullopt) << "no teaching order, no table";

  AddWord(a, "ba", 2);
  a.EnsureTeachingOrder();  // a teaching order stored before the word was met
  ReadabilityTable table = Table(a);
  EXPECT_TRUE(table.lessons.empty());
  EXPECT_EQ(table.runningWords, 2);
  EXPECT_EQ(table.unreachedWords, Strings{"ba"});

  // A damaged record whose sight-word number has no word list: a lesson
  // without words, not a crash.
  a.teaching->teachingOrder = {int64_t{4}};
  table = Table(a);
  EXPECT_EQ(Lines(table), Strings{"#4 +0 0 0"});
  EXPECT_EQ(table.lessons[0].runningWordShare, 0.0);
}

TEST(FormatPercentTest, OneDecimalRoundedHalfUp) {
  struct Case {
    int64_t part, whole;
    const char* expected;
  };
  const Case cases[] = {
      {0, 5, "0.0"},
      {1, 3, "33.3"},
      {2, 3, "66.7"},
      {1, 16, "6.3"},
      {1, 2000, "0.1"},
      {1, 2001, "0.0"},
      {5, 5, "100.0"},
      {1999, 2000, "100.0"},
      {3, 0, "0.0"},
      {0, 0, "0.0"},
      {123456789, 987654321, "12.5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPercent(c.part, c.whole), c.expected) << c.part << "/" << c.whole;
  }
}

WordAnalysis LoadCorpus(const std::string& file, bool separate) {
  WordAnalysis a;
  a.separateCombDiacritics = separate;
  testing::RecordingUi ui;
  testing::ScriptedSfmDialog sfm;
  EXPECT_TRUE(AddText(a, testing::CorpusPath(file), sfm, ui)) << file;
  return a;
}

// On real texts the example words and the letters give the same readable
// words at every lesson: after the calculation, with words excluded, with
// affixes counted or not, and after sight-word lessons and drags. (The cases
// where they could part, above, do not arise in these texts.)
TEST(ReadabilityCorpusTest, AgreesWithTheLettersOnRealTexts) {
  struct Case {
    const char* file;
    Strings digraphs;
    std::string affixes;
    bool separate;
  };
  const Case cases[] = {
      {"udhr/eng_eng.txt", {"th", "sh", "ch", "ng"}, "un- re- -s -ed -ing -tion", false},
      {"udhr/lin_lin_tones.txt", {"mb", "nd", "ng", "ny"}, "ba- mo- -aka", false},
      {"udhr/vie_vie.txt", {"ng", "ngh", "nh", "ch", "th"}, "", true},
      {"udhr/yor_yor.txt", {"gb", "kp"}, "", false},
      {"udhr/amh_amh.txt", {}, "", false},
      {"udhr/arb_arb.txt", {}, "", false},
      {"udhr/ell_ell_monotonic.txt", {}, "", false},
      {"udhr/mar_mar.txt", {}, "", false},
  };
  for (const auto& c : cases) {
    WordAnalysis loaded = LoadCorpus(c.file, c.separate);
    loaded.digraphs = c.digraphs;
    if (!c.affixes.empty()) {
      loaded.affixes = unicode::SplitWhiteSpace(c.affixes);
      loaded.ProcessAffixes("Sans 12");
    }
    // Every 17th word excluded, so that some letters may be met only in them.
    size_t n = 0;
    for (auto& [word, entry] : loaded.words) entry.exclude = n++ % 17 == 0;

    for (bool excludeAffixes : {true, false}) {
      if (!excludeAffixes && c.affixes.empty()) continue;
      WordAnalysis a = loaded;
      a.CalculateTeachingOrder(excludeAffixes, /*countWords=*/true);
      const std::string name = std::string(c.file) + (excludeAffixes ? " affixes not counted" : "");
      ASSERT_GT(a.teaching->teachingOrder.size(), 10u) << name;
      ReadabilityTable table = Table(a);
      EXPECT_EQ(ReadableByTable(table), ReadableByLetters(a)) << name;
      EXPECT_TRUE(table.unreachedWords.empty()) << name;
      EXPECT_EQ(table.lessons.back().readableWords, table.distinctWords) << name;

      // Sight-word lessons taken from words of the texts (frequent ones,
      // which their letters make readable only later, and rare ones) and a
      // word not in them, then the lessons shuffled as by drags.
      Strings frequent, rare;
      for (const auto& [word, entry] : a.words) {
        if (entry.count >= 10 && frequent.size() < 3) frequent.push_back(word);
        if (entry.count == 1 && rare.size() < 3) rare.push_back(word);
      }
      rare.push_back("zzzz");
      a.InsertSightWordsInTeachingOrder(1, frequent);
      a.InsertSightWordsInTeachingOrder(5, rare);
      std::mt19937 rng(11);
      for (int round = 0; round < 3; ++round) {
        std::vector<TeachingOrderRow> rows = a.TeachingOrderListRows();
        std::shuffle(rows.begin(), rows.end(), rng);
        a.TeachingOrderModified(rows);
        table = Table(a);
        EXPECT_EQ(ReadableByTable(table), ReadableByLetters(a)) << name << " round " << round;
        EXPECT_EQ(table.lessons.back().readableRunningWords + table.excludedRunningWords,
                  table.runningWords)
            << name << " round " << round;
      }
    }
  }
}

}  // namespace
}  // namespace tavlen
