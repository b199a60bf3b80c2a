// SPDX-License-Identifier: GPL-3.0-or-later
// The teaching order of real texts, loaded through the program's own loading
// code, checked against a plain, slow transcription of the elimination and
// against the property that every example word is readable at its lesson.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "analysis/sight_words.h"
#include "analysis/teaching_order.h"
#include "analysis/text_loading.h"
#include "analysis/word_discovery_test_support.h"
#include "base/unicode.h"

namespace tavlen {
namespace {

using Strings = std::vector<std::string>;

// A morph counts as an affix when its first or last character is a hyphen, so "re-" and "-s" are
// affixes, "a-b" is not, and an empty string is not.
bool IsAffix(const std::string& m) { return !m.empty() && (m.front() == '-' || m.back() == '-'); }

// Splits at every single space and keeps empty pieces: "a  b" gives "a", "", "b", and a form with
// no space gives one piece holding the whole form.
Strings SplitAtSpaces(const std::string& form) {
  Strings out;
  size_t start = 0;
  for (size_t space; (space = form.find(' ', start)) != std::string::npos; start = space + 1) {
    out.push_back(form.substr(start, space - start));
  }
  out.push_back(form.substr(start));
  return out;
}

// Strips hyphens only from affix-shaped morphs, so "-ab" becomes "ab" while a root such as "a-b"
// comes back unchanged; the elimination uses this both to split morphs and to look morphs up.
std::string HyphenLess(const std::string& m) {
  if (!IsAffix(m)) return m;
  std::string out;
  for (char c : m)
    if (c != '-') out += c;
  return out;
}

// The elimination step by step as written down, with ordered maps copied and
// scanned linearly: slow, but with nothing clever to get wrong.
struct Reference {
  // Letter lessons, first lesson first; filled by inserting at the front because the elimination
  // takes out the last lesson first.
  std::vector<std::string> order;
  // One entry per eliminated grapheme, in elimination order, with its example words sorted by
  // weight.
  std::vector<std::pair<std::string, Strings>> examples;
};

// W, M and G are vectors in the order each key is first met, so that a linear scan reproduces the
// tie-breaking by first appearance. Each pass picks the grapheme whose remaining morphs weigh
// least, then removes it, its example words and those words' morphs.
Reference NaiveElimination(const WordAnalysis& a, bool excludeAffixes, bool countWords) {
  Strings digraphs = a.digraphs;
  // Longest first by code points, stable so equal lengths keep list order; the splitter takes the
  // first digraph that matches, so "ng" before "ngg" would never produce "ngg".
  std::stable_sort(digraphs.begin(), digraphs.end(), [](const auto& x, const auto& y) {
    return unicode::CodePointCount(x) > unicode::CodePointCount(y);
  });
  GraphemeSplitter split(digraphs, a.separateCombDiacritics);
  std::vector<std::pair<std::string, Strings>> wordsAsGraphemes;
  std::vector<std::pair<std::string, int64_t>> W, M, G;
  std::map<std::string, Strings> morphGraphemes;
  auto slot = [](auto& vec, const std::string& key) -> int64_t* {
    for (auto& [k, v] : vec)
      if (k == key) return &v;
    return nullptr;
  };
  for (const auto& [w, e] : a.words) {
    // Excluded words weigh 0; otherwise the word weighs its count when every occurrence counts, or
    // 1 when each word counts once.
    int64_t x = e.exclude ? 0 : (countWords ? e.count : 1);
    wordsAsGraphemes.push_back({w, split.Split(w)});
    W.push_back({w, x});
    for (const auto& m : SplitAtSpaces(e.affixForm)) {
      // With affixes excluded an affix morph adds to neither M nor G, so a grapheme found only in
      // affixes never gets a lesson.
      if (excludeAffixes && IsAffix(m)) continue;
      if (int64_t* v = slot(M, m)) {
        *v += e.exclude ? 0 : x;
      } else {
        M.push_back({m, e.exclude ? 0 : x});
      }
      // Split once per morph and cached, with affix hyphens removed first, so "re-" gives r and e.
      if (!morphGraphemes.count(m)) morphGraphemes[m] = split.Split(HyphenLess(m));
      // Each occurrence adds the word's weight, so a morph "aba" in a word of weight 2 adds 4 to
      // a.
      for (const auto& g : morphGraphemes[m]) {
        if (int64_t* v = slot(G, g)) {
          *v += e.exclude ? 0 : x;
        } else {
          G.push_back({g, e.exclude ? 0 : x});
        }
      }
    }
  }
  std::map<std::string, Strings> graphemesOfWord(wordsAsGraphemes.begin(), wordsAsGraphemes.end());
  Reference ref;
  auto contains = [](const Strings& list, const std::string& g) {
    return std::find(list.begin(), list.end(), g) != list.end();
  };
  // The grapheme list of each entry of M, kept parallel to it.
  std::vector<const Strings*> mGraphemes;
  // Pointers stay valid because morphGraphemes gets no new keys after the loop above; entries are
  // erased together with M to keep the indices parallel.
  for (const auto& [m, v] : M) mGraphemes.push_back(&morphGraphemes[m]);
  while (!G.empty()) {
    size_t best = 0;
    int64_t bestFreq = 0;
    // A grapheme's frequency is recomputed each pass from the morphs still in M, adding a morph's
    // weight once however often the grapheme occurs in it, or adding 1 per morph when counting
    // once. The strict < keeps the earliest grapheme of G on a tie.
    for (size_t i = 0; i < G.size(); ++i) {
      int64_t freq = 0;
      for (size_t k = 0; k < M.size(); ++k) {
        if (contains(*mGraphemes[k], G[i].first)) freq += countWords ? M[k].second : 1;
      }
      if (i == 0 || freq < bestFreq) {
        best = i;
        bestFreq = freq;
      }
    }
    const std::string L = G[best].first;
    // G's stored weight is the total from before any elimination, so a grapheme that only excluded
    // words carry still removes its words but gets no lesson.
    if (G[best].second > 0) ref.order.insert(ref.order.begin(), L);
    std::vector<std::pair<std::string, int64_t>> ex;
    // Examples are the words still in W that contain L, in the order the words were first met.
    for (const auto& [w, x] : W) {
      if (contains(graphemesOfWord[w], L)) ex.push_back({w, x});
    }
    // Affix morphs are looked up without hyphens while M keys keep them, so "re-" is never removed
    // and keeps counting; "ka-" removes a root "ka" instead.
    for (const auto& [w, x] : ex) {
      W.erase(std::find_if(W.begin(), W.end(), [&](const auto& p) { return p.first == w; }));
      for (const auto& m : SplitAtSpaces(a.words.at(w).affixForm)) {
        auto it = std::find_if(M.begin(), M.end(),
                               [&](const auto& p) { return p.first == HyphenLess(m); });
        if (it != M.end()) {
          mGraphemes.erase(mGraphemes.begin() + (it - M.begin()));
          M.erase(it);
        }
      }
    }
    // Stable, so equal weights keep word order and excluded words, weighing 0, come last.
    std::stable_sort(ex.begin(), ex.end(),
                     [](const auto& p, const auto& q) { return p.second > q.second; });
    Strings names;
    for (const auto& p : ex) names.push_back(p.first);
    ref.examples.push_back({L, names});
    G.erase(G.begin() + static_cast<std::ptrdiff_t>(best));
  }
  return ref;
}

// A file that fails to load fails the expectation with its name, and the test goes on with the
// texts that did load.
WordAnalysis Load(const std::vector<std::string>& files, bool separate = false) {
  WordAnalysis a;
  a.separateCombDiacritics = separate;
  testing::RecordingUi ui;
  testing::ScriptedSfmDialog sfm;
  for (const auto& f : files) EXPECT_TRUE(AddText(a, testing::CorpusPath(f), sfm, ui)) << f;
  return a;
}

// Each example word of lesson k has all its taught graphemes in lessons 0..k.
void ExpectExamplesReadable(const WordAnalysis& a, const std::string& name) {
  // Needs a teaching order already calculated; sight-word lessons are not strings and get no entry
  // in lessonOf.
  const auto& t = *a.teaching;
  std::map<std::string, size_t> lessonOf;
  for (size_t k = 0; k < t.teachingOrder.size(); ++k) {
    if (auto* g = std::get_if<std::string>(&t.teachingOrder[k])) lessonOf[*g] = k;
  }
  std::set<std::string> seen;
  for (size_t k = 0; k < t.teachingOrder.size(); ++k) {
    auto* g = std::get_if<std::string>(&t.teachingOrder[k]);
    if (g == nullptr) continue;
    for (const auto& w : t.graphemeExampleWords.at(*g)) {
      // A word may be the example of one lesson only.
      EXPECT_TRUE(seen.insert(w).second) << name << ": " << w << " twice";
      for (const auto& other : t.wordsAsGraphemes.at(w)) {
        // Graphemes without a lesson, such as those carried only by excluded words, put no
        // constraint on the word.
        auto it = lessonOf.find(std::string(other));
        if (it != lessonOf.end()) {
          EXPECT_LE(it->second, k) << name << ": " << w << " at " << *g;
        }
      }
    }
  }
}

// Each text runs with every setting pair; including affixes is skipped when the case defines none,
// since the result would equal the excluded run.
TEST(TeachingOrderCorpusTest, MatchesTheStepByStepEliminationOnRealTexts) {
  struct Case {
    const char* file;
    Strings digraphs;
    std::string affixes;
    bool separate;
  };
  const Case cases[] = {
      {"udhr/eng_eng.txt", {"th", "sh", "ch", "ng"}, "un- re- -s -ed -ing -tion", false},
      {"udhr/lin_lin_tones.txt", {"mb", "nd", "ng", "ny"}, "ba- mo- -aka", false},
      {"udhr/lin_lin_tones.txt", {}, "", true},
      {"udhr/yor_yor.txt", {"gb", "kp"}, "", false},
      {"udhr/mar_mar.txt", {}, "", false},
      {"udhr/ame_ame.txt", {}, "", false},
  };
  for (const auto& c : cases) {
    WordAnalysis loaded = Load({c.file}, c.separate);
    loaded.digraphs = c.digraphs;
    if (!c.affixes.empty()) {
      loaded.affixes = unicode::SplitWhiteSpace(c.affixes);
      loaded.ProcessAffixes("Sans 12");
    }
    for (bool excludeAffixes : {true, false}) {
      if (!excludeAffixes && c.affixes.empty()) continue;  // nothing to count
      for (bool countWords : {true, false}) {
        // A fresh copy per setting pair; CalculateTeachingOrder sorts the copy's digraphs in
        // place, while the reference sorts its own copy of the loaded list.
        WordAnalysis a = loaded;
        a.CalculateTeachingOrder(excludeAffixes, countWords);
        const Reference ref = NaiveElimination(loaded, excludeAffixes, countWords);
        const std::string name = std::string(c.file) + (excludeAffixes ? " excl" : " incl") +
                                 (countWords ? " each" : " once");
        std::vector<Lesson> expected(ref.order.begin(), ref.order.end());
        EXPECT_EQ(a.teaching->teachingOrder, expected) << name;
        using Examples = std::vector<std::pair<std::string, Strings>>;
        // The map's iteration order is elimination order, which the reference records the same
        // way.
        const Examples examples(a.teaching->graphemeExampleWords.begin(),
                                a.teaching->graphemeExampleWords.end());
        EXPECT_EQ(examples, ref.examples) << name;
        ExpectExamplesReadable(a, name);
      }
    }
  }
}

// A fixed seed makes the five shuffles the same on every run; each reordering must keep every
// example readable and keep the total number of examples.
TEST(TeachingOrderCorpusTest, ReorderingKeepsEveryExampleReadable) {
  WordAnalysis a = Load({"usfm/09-RUTeng-web.usfm", "usfm/33-JONeng-web.usfm"});
  a.CalculateTeachingOrder(true, true);
  // More than 20 lessons gives the shuffle enough rows to move.
  ASSERT_GT(a.teaching->teachingOrder.size(), 20u);
  const size_t examplesBefore = [&] {
    size_t n = 0;
    for (const auto& [g, ws] : a.teaching->graphemeExampleWords) n += ws.size();
    return n;
  }();
  std::mt19937 rng(7);
  for (int round = 0; round < 5; ++round) {
    std::vector<TeachingOrderRow> rows = a.TeachingOrderListRows();
    std::shuffle(rows.begin(), rows.end(), rng);
    a.TeachingOrderModified(rows);
    EXPECT_EQ(a.TeachingOrderListRows().size(), rows.size());
    ExpectExamplesReadable(a, "round " + std::to_string(round));
    // Every word with a taught grapheme is still the example of one lesson.
    size_t examples = 0;
    for (const auto& [g, ws] : a.teaching->graphemeExampleWords) examples += ws.size();
    EXPECT_EQ(examples, examplesBefore);
  }
  // Phrases exist by the last lesson, and every phrase line has two tabs.
  const std::string phrases = ConcordanceText(a.GetPhrases(a.teaching->teachingOrder.size() - 1));
  ASSERT_FALSE(phrases.empty());
  size_t start = 0;
  // Splits at newlines; the last piece runs to the end of the text.
  for (size_t end; start <= phrases.size(); start = end + 1) {
    end = std::min(phrases.find('\n', start), phrases.size());
    const std::string line = phrases.substr(start, end - start);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
  }
}

}  // namespace
}  // namespace tavlen
