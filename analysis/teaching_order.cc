// SPDX-License-Identifier: GPL-3.0-or-later
// The teaching-order calculation by elimination, the list rows, the digraph
// dialog loop and the teaching-order export text.
#include "analysis/teaching_order.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "analysis/text_list_input.h"
#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "base/unicode.h"

namespace tavlen {
namespace {

constexpr std::string_view kZeroWidthJoiner = "\u200D";
constexpr std::string_view kZeroWidthSpace = "\u200B";

bool StartsWithAt(std::string_view text, size_t pos, std::string_view what) {
  return text.size() - pos >= what.size() && text.compare(pos, what.size(), what) == 0;
}

// U+0300..U+036F are the two-byte sequences CC 80..CD AF.
bool CombiningDiacriticAt(std::string_view text, size_t pos) {
  if (text.size() - pos < 2) return false;
  auto b0 = static_cast<unsigned char>(text[pos]);
  auto b1 = static_cast<unsigned char>(text[pos + 1]);
  if (b0 == 0xCC) return b1 >= 0x80 && b1 <= 0xBF;
  if (b0 == 0xCD) return b1 >= 0x80 && b1 <= 0xAF;
  return false;
}

// The pieces of an affix form split at every single space: two spaces in a
// row give an empty piece.
std::vector<std::string_view> SplitMorphs(std::string_view affixForm) {
  std::vector<std::string_view> morphs;
  size_t start = 0;
  while (true) {
    size_t space = affixForm.find(' ', start);
    if (space == std::string_view::npos) {
      morphs.push_back(affixForm.substr(start));
      return morphs;
    }
    morphs.push_back(affixForm.substr(start, space - start));
    start = space + 1;
  }
}

bool IsAffixMorph(std::string_view morph) {
  return !morph.empty() && (morph.front() == '-' || morph.back() == '-');
}

// An affix loses every "-" it holds; a root (even with "-" inside) stays whole.
std::string HyphenLess(std::string_view morph) {
  std::string out(morph);
  if (IsAffixMorph(morph)) out.erase(std::remove(out.begin(), out.end(), '-'), out.end());
  return out;
}

std::string JoinWith(const std::vector<std::string>& items, std::string_view sep) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.append(sep);
    out.append(items[i]);
  }
  return out;
}

// Example words, highest weight first; equal weights keep their order.
void SortByWeight(std::vector<std::pair<std::string, int64_t>>& examples) {
  std::stable_sort(examples.begin(), examples.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
}

}  // namespace

GraphemeSplitter::GraphemeSplitter(const std::vector<std::string>& digraphs,
                                   bool separateCombDiacritics)
    : byFirstByte_(256), separate_(separateCombDiacritics) {
  for (const auto& d : digraphs) {
    // An empty entry would match nothing sensible; the dialog never lets one in.
    if (d.empty()) continue;
    byFirstByte_[static_cast<unsigned char>(d[0])].push_back(
        static_cast<uint32_t>(digraphs_.size()));
    digraphs_.push_back(d);
  }
}

size_t GraphemeSplitter::BodyAt(std::string_view text, size_t pos) const {
  if (pos >= text.size()) return 0;
  for (uint32_t index : byFirstByte_[static_cast<unsigned char>(text[pos])]) {
    if (StartsWithAt(text, pos, digraphs_[index])) return digraphs_[index].size();
  }
  size_t next = pos;
  char32_t cp = unicode::NextCodePoint(text, next);
  if (cp == 0x200B || cp == 0x2060) return 0;
  return next - pos;
}

template <class Add>
void GraphemeSplitter::ForEachGrapheme(std::string_view text, Add add) const {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t bodyStart = pos;
    size_t body = 0;
    // A leading joiner belongs to the grapheme when a body follows it;
    // otherwise the joiner is itself the body.
    if (StartsWithAt(text, pos, kZeroWidthJoiner)) {
      body = BodyAt(text, pos + kZeroWidthJoiner.size());
      if (body != 0) bodyStart = pos + kZeroWidthJoiner.size();
    }
    if (body == 0) body = BodyAt(text, pos);
    if (body == 0) {
      unicode::NextCodePoint(text, pos);  // U+200B or U+2060: skipped
      continue;
    }
    size_t end = bodyStart + body;
    if (!separate_) {
      while (CombiningDiacriticAt(text, end)) end += 2;
    }
    if (StartsWithAt(text, end, kZeroWidthJoiner)) end += kZeroWidthJoiner.size();
    add(text.substr(pos, end - pos));
    pos = end;
  }
}

void GraphemeSplitter::SplitInto(std::string_view text, std::vector<std::string>& out) const {
  ForEachGrapheme(text, [&out](std::string_view g) { out.emplace_back(g); });
}

GraphemeList GraphemeSplitter::SplitCompact(std::string_view text,
                                            GraphemeList::Builder& builder) const {
  ForEachGrapheme(text, [&builder](std::string_view g) { builder.Add(g); });
  return builder.Take();
}

std::vector<std::string> GraphemeSplitter::Split(std::string_view text) const {
  std::vector<std::string> out;
  SplitInto(text, out);
  return out;
}

std::string DisplayLetter(std::string_view grapheme) {
  if (!grapheme.empty()) {
    size_t pos = 0;
    if (unicode::IsNonSpacingMark(unicode::NextCodePoint(grapheme, pos))) {
      return std::string(kDottedCircle) + std::string(grapheme);
    }
  }
  return std::string(grapheme);
}

std::string GraphemeOfDisplayLetter(std::string_view letter) {
  if (letter.substr(0, kDottedCircle.size()) == kDottedCircle) {
    return std::string(letter.substr(kDottedCircle.size()));
  }
  return std::string(letter);
}

std::vector<std::string> ParseTypedList(std::string_view text) {
  return unicode::SplitWhiteSpace(unicode::ToNFD(unicode::ToLower(unicode::Strip(text))));
}

void WordAnalysis::CalculateTeachingOrder(bool excludeAffixes, bool countWords) {
  TeachingOrderFields& t = EnsureTeachingOrder();
  t = TeachingOrderFields{};
  // Sight-word lessons go with the old order, and so do their texts.
  lessonTexts.erase_if([](const LessonKey& key, const std::string&) {
    return std::holds_alternative<int64_t>(key);
  });
  if (selectedGrapheme.has_value() && std::holds_alternative<int64_t>(*selectedGrapheme)) {
    selectedGrapheme.reset();
  }
  if (words.empty()) return;

  std::stable_sort(digraphs.begin(), digraphs.end(),
                   [](const std::string& a, const std::string& b) {
                     return unicode::CodePointCount(a) > unicode::CodePointCount(b);
                   });
  const GraphemeSplitter splitter(digraphs, separateCombDiacritics);

  // Analyse every word in word-map order.
  t.wordsAsGraphemes.reserve(words.size());
  t.analysisWords.reserve(words.size());
  GraphemeList::Builder builder;
  for (const auto& [word, entry] : words) {
    const int64_t weight = entry.exclude ? 0 : (countWords ? entry.count : 1);
    const GraphemeList& wordGraphemes =
        t.wordsAsGraphemes.set(word, splitter.SplitCompact(word, builder));
    t.analysisWords.set(word, weight);
    for (std::string_view piece : SplitMorphs(entry.affixForm)) {
      if (excludeAffixes && IsAffixMorph(piece)) continue;
      const std::string morph(piece);
      if (entry.exclude) {
        t.analysisMorphemes.insert(morph, 0);
      } else {
        t.analysisMorphemes[morph] += weight;
      }
      const GraphemeList* graphemes = t.morphemesAsGraphemes.find(morph);
      if (graphemes == nullptr) {
        // Most words have no affixes: their one morph is the word itself,
        // already split (unless the word itself looks like an affix).
        const bool wholeWord = morph == word && !IsAffixMorph(morph);
        graphemes = &t.morphemesAsGraphemes.set(
            morph, wholeWord ? wordGraphemes : splitter.SplitCompact(HyphenLess(morph), builder));
      }
      for (const auto& g : *graphemes) {
        if (entry.exclude) {
          t.graphemeUse.insert(g, 0);
        } else {
          t.graphemeUse[g] += weight;
        }
      }
    }
  }

  // Elimination. Graphemes are numbered in graphemeUse order, morphs in
  // analysisMorphemes order and words in word-map order; "alive" flags stand
  // for the working copies G, M and W, which keep those orders.
  const size_t numGraphemes = t.graphemeUse.size();
  std::unordered_map<std::string_view, uint32_t> graphemeId;
  graphemeId.reserve(numGraphemes * 2);
  std::vector<int64_t> use;
  use.reserve(numGraphemes);
  for (const auto& [g, value] : t.graphemeUse) {
    graphemeId.emplace(g, static_cast<uint32_t>(use.size()));
    use.push_back(value);
  }
  auto distinctIds = [&](const GraphemeList& graphemes) {
    std::vector<uint32_t> ids;
    for (std::string_view g : graphemes) {
      auto it = graphemeId.find(g);
      if (it == graphemeId.end()) continue;
      if (std::find(ids.begin(), ids.end(), it->second) == ids.end()) ids.push_back(it->second);
    }
    return ids;
  };

  // A morph adds its value (or 1 with each word counted once) to every
  // grapheme it contains while it is in M; the sums are kept up to date as
  // morphs leave.
  const size_t numMorphs = t.analysisMorphemes.size();
  std::vector<std::vector<uint32_t>> morphGraphemes(numMorphs);
  std::vector<int64_t> morphShare(numMorphs);
  std::vector<char> morphAlive(numMorphs, 1);
  std::vector<int64_t> frequency(numGraphemes, 0);
  {
    size_t m = 0;
    for (const auto& [morph, value] : t.analysisMorphemes) {
      morphGraphemes[m] = distinctIds(t.morphemesAsGraphemes.at(morph));
      morphShare[m] = countWords ? value : 1;
      for (uint32_t g : morphGraphemes[m]) frequency[g] += morphShare[m];
      ++m;
    }
  }

  // For each grapheme, the words whose own graphemes contain it, in word order.
  const size_t numWords = t.analysisWords.size();
  std::vector<std::vector<uint32_t>> wordsWithGrapheme(numGraphemes);
  std::vector<const std::string*> wordName(numWords);
  std::vector<int64_t> wordWeight(numWords);
  std::vector<char> wordAlive(numWords, 1);
  {
    size_t w = 0;
    for (const auto& [word, graphemes] : t.wordsAsGraphemes) {
      wordName[w] = &word;
      wordWeight[w] = t.analysisWords.at(word);
      for (uint32_t g : distinctIds(graphemes))
        wordsWithGrapheme[g].push_back(static_cast<uint32_t>(w));
      ++w;
    }
  }
  // The morphs (positions in analysisMorphemes) that leave M with each
  // word, worked out once in word order: the lookup uses each morph's
  // hyphen-less form, so affix morphs (kept under their hyphenated keys)
  // stay in M and go on counting. Word w's morphs are
  // wordMorphs[wordMorphsStart[w] .. wordMorphsStart[w + 1]).
  std::vector<uint32_t> wordMorphs;
  std::vector<uint32_t> wordMorphsStart;
  wordMorphs.reserve(numWords);
  wordMorphsStart.reserve(numWords + 1);
  for (const auto& [word, entry] : words) {
    wordMorphsStart.push_back(static_cast<uint32_t>(wordMorphs.size()));
    for (std::string_view piece : SplitMorphs(entry.affixForm)) {
      const size_t m = IsAffixMorph(piece) ? t.analysisMorphemes.position(HyphenLess(piece))
                                           : t.analysisMorphemes.position(piece);
      if (m < numMorphs) wordMorphs.push_back(static_cast<uint32_t>(m));
    }
  }
  wordMorphsStart.push_back(static_cast<uint32_t>(wordMorphs.size()));

  std::vector<char> graphemeAlive(numGraphemes, 1);
  std::vector<const std::string*> graphemeName(numGraphemes);
  {
    size_t g = 0;
    for (const auto& item : t.graphemeUse) graphemeName[g++] = &item.first;
  }
  std::vector<std::string> lessonsLastFirst;
  std::vector<std::pair<std::string, int64_t>> examples;
  for (size_t remaining = numGraphemes; remaining > 0; --remaining) {
    // The lowest frequency; ties go to the grapheme met first.
    size_t chosen = numGraphemes;
    for (size_t g = 0; g < numGraphemes; ++g) {
      if (graphemeAlive[g] && (chosen == numGraphemes || frequency[g] < frequency[chosen]))
        chosen = g;
    }
    const std::string& letter = *graphemeName[chosen];
    // A grapheme met only in excluded words gets no lesson, but its words
    // still leave the pool.
    if (use[chosen] > 0) lessonsLastFirst.push_back(letter);

    examples.clear();
    for (uint32_t w : wordsWithGrapheme[chosen]) {
      if (!wordAlive[w]) continue;
      wordAlive[w] = 0;
      examples.emplace_back(*wordName[w], wordWeight[w]);
      for (uint32_t i = wordMorphsStart[w]; i < wordMorphsStart[w + 1]; ++i) {
        const uint32_t m = wordMorphs[i];
        if (!morphAlive[m]) continue;
        morphAlive[m] = 0;
        for (uint32_t g : morphGraphemes[m]) frequency[g] -= morphShare[m];
      }
    }
    SortByWeight(examples);
    std::vector<std::string> exampleWords;
    exampleWords.reserve(examples.size());
    for (auto& e : examples) exampleWords.push_back(std::move(e.first));
    t.graphemeExampleWords.set(letter, std::move(exampleWords));
    graphemeAlive[chosen] = 0;
  }
  t.teachingOrder.assign(lessonsLastFirst.rbegin(), lessonsLastFirst.rend());
  teachingOrderChanged = false;
}

std::vector<TeachingOrderRow> WordAnalysis::TeachingOrderListRows() const {
  std::vector<TeachingOrderRow> rows;
  if (!teaching.has_value()) return rows;
  const TeachingOrderFields& t = *teaching;
  rows.reserve(t.teachingOrder.size());
  for (const Lesson& lesson : t.teachingOrder) {
    if (const int64_t* number = std::get_if<int64_t>(&lesson)) {
      TeachingOrderRow row{std::string(kSightWordLetter), "", "", *number};
      if (*number >= 1 && static_cast<size_t>(*number) <= t.sightWords.size()) {
        row.examples = JoinWith(t.sightWords[*number - 1], "  ");
      }
      rows.push_back(std::move(row));
      continue;
    }
    const std::string& g = std::get<std::string>(lesson);
    TeachingOrderRow row;
    row.letter = DisplayLetter(g);
    const int64_t* count = t.graphemeUse.find(g);
    row.count = std::to_string(count != nullptr ? *count : 0);
    row.examples = std::string(kZeroWidthSpace);
    if (const auto* exampleWords = t.graphemeExampleWords.find(g)) {
      // Markup as stored; the view escapes any other "&" or "<" when drawing.
      const std::string bold = "<b>" + g + "</b>";
      for (size_t i = 0; i < exampleWords->size(); ++i) {
        if (i > 0) row.examples += "  ";
        const std::string& word = (*exampleWords)[i];
        const auto* graphemes = t.wordsAsGraphemes.find(word);
        if (graphemes == nullptr) {
          row.examples += word;
          continue;
        }
        for (const auto& piece : *graphemes) row.examples += piece == g ? bold : piece;
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<std::vector<std::string>> ParseDigraphInput(std::string_view text) {
  std::vector<std::string> pieces = ParseTypedList(text);
  std::unordered_set<std::string> seen;
  for (const auto& piece : pieces) {
    if (unicode::CodePointCount(piece) < 2 || !seen.insert(piece).second) return std::nullopt;
  }
  return pieces;
}

bool WordAnalysis::SetDigraphs(std::vector<std::string> list) {
  if (list == digraphs) return false;
  digraphs = std::move(list);
  dataChanged = true;
  teachingOrderChanged = true;
  return true;
}

void EditDigraphs(WordAnalysis& analysis, DigraphsDialogPort& dialog, UiPort& ui) {
  dialog.SetDigraphs(analysis.digraphs);
  const TextListDialogSteps steps{[&] { return dialog.Run(); },
                                  [&] { return dialog.GetDigraphs(); }, [&] { dialog.Hide(); }};
  if (auto pieces = RunUntilValid(steps, ParseDigraphInput, kInvalidDigraphsMessage, ui)) {
    analysis.SetDigraphs(std::move(*pieces));
  }
}

std::string WordAnalysis::GetTeachingOrderText(const UiPort& ui) const {
  std::string text;
  if (!teaching.has_value()) return text;
  const TeachingOrderFields& t = *teaching;
  for (const Lesson& lesson : t.teachingOrder) {
    if (const int64_t* number = std::get_if<int64_t>(&lesson)) {
      text += ui.Translate("StWds");
      text += "\t\t";
      if (*number >= 1 && static_cast<size_t>(*number) <= t.sightWords.size()) {
        text += JoinWith(t.sightWords[*number - 1], "  ");
      }
    } else {
      const std::string& g = std::get<std::string>(lesson);
      const int64_t* count = t.graphemeUse.find(g);
      text += DisplayLetter(g);
      text += '\t';
      text += std::to_string(count != nullptr ? *count : 0);
      text += '\t';
      if (const auto* exampleWords = t.graphemeExampleWords.find(g)) {
        text += JoinWith(*exampleWords, "  ");
      }
    }
    text += '\n';
  }
  return text;
}

}  // namespace tavlen
