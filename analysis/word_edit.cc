// SPDX-License-Identifier: GPL-3.0-or-later
// The word-edit dialog loop, the division check and its markup.
#include "analysis/word_edit.h"

#include <algorithm>
#include <initializer_list>

#include "analysis/affixes.h"
#include "analysis/teaching_order.h"
#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "base/message_text.h"
#include "base/unicode.h"

namespace tavlen {
namespace {

// Markup pieces for the division and row markup. ClosingTagAt and OpeningTagAt recognise only
// these four tags, so joiner insertion in DivisionMarkup finds a boundary only in markup built
// from them.
constexpr std::string_view kGrayOpen = "<span foreground=\"gray\">";
constexpr std::string_view kSpanClose = "</span>";
constexpr std::string_view kBoldOpen = "<b>";
constexpr std::string_view kBoldClose = "</b>";
// Put in front of every row markup that EditWord returns.
constexpr std::string_view kZeroWidthSpace = "\u200B";

// Counts ASCII '-' bytes only; IsValidDivision uses this to limit hyphens per morpheme.
size_t CountHyphens(std::string_view morpheme) {
  return static_cast<size_t>(std::count(morpheme.begin(), morpheme.end(), '-'));
}

// No separator before the first morpheme; an empty list gives an empty string.
std::string JoinMorphemes(const std::vector<std::string>& morphemes, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < morphemes.size(); ++i) {
    if (i > 0) out.append(separator);
    out.append(morphemes[i]);
  }
  return out;
}

// The closing tag at `pos` ("</span>" or "</b>"), or an empty view.
std::string_view ClosingTagAt(std::string_view markup, size_t pos) {
  for (std::string_view tag : {kSpanClose, kBoldClose}) {
    if (markup.substr(pos, tag.size()) == tag) return tag;
  }
  return {};
}

// DivisionMarkup calls this only just past a closing tag that matched inside `markup`, so `pos`
// never exceeds the size and substr cannot throw.
std::string_view OpeningTagAt(std::string_view markup, size_t pos) {
  for (std::string_view tag : {kGrayOpen, kBoldOpen}) {
    if (markup.substr(pos, tag.size()) == tag) return tag;
  }
  return {};
}

}  // namespace

std::vector<std::string> ParseDivision(std::string_view typed) { return ParseTypedList(typed); }

// The stages only move forward (prefix, root, suffix), so an affix out of order fails. Example:
// {"un-", "do", "-ing"} gives prefix "un-", root "do" (roots = 1), suffix "-ing", so true. {"do",
// "un-"} fails, because "un-" ends with '-' in the root stage.
bool IsValidDivision(const std::vector<std::string>& morphemes) {
  enum class Stage { kPrefix, kRoot, kSuffix };
  Stage stage = Stage::kPrefix;
  size_t roots = 0;
  for (const std::string& m : morphemes) {
    const size_t hyphens = CountHyphens(m);
    if (stage == Stage::kPrefix) {
      if (!m.empty() && m.back() == '-') {
        // A prefix must have at least two code points, so a lone "-" is never a prefix.
        if (unicode::CodePointCount(m) < 2 || hyphens != 1) return false;
        continue;
      }
      stage = Stage::kRoot;
    }
    if (stage == Stage::kRoot) {
      // An empty string also counts as a root here.
      if (m.empty() || m.front() != '-') {
        if ((!m.empty() && m.back() == '-') || hyphens > 1) return false;
        ++roots;
        continue;
      }
      stage = Stage::kSuffix;
    }
    // Suffix stage.
    if (m.empty() || m.front() != '-' || hyphens != 1) return false;
  }
  // An empty list, or one made only of prefixes, never reaches the root stage and gives false.
  return roots > 0;
}

// Builds the markup in three passes: it wraps each morpheme, then removes "</b><b>" so roots
// merge, then inserts joiners. Example: {"un-", "do", "-ing"} becomes grey "un", bold "do", grey
// "ing". With joiner J, the first boundary becomes "un" J "</span><b>" J "do".
std::string DivisionMarkup(const std::vector<std::string>& morphemes, std::string_view joiner) {
  std::string joined;
  for (const std::string& m : morphemes) {
    const bool prefix = !m.empty() && m.back() == '-';
    const bool suffix = !m.empty() && m.front() == '-';
    if (prefix || suffix) {
      std::string_view bare = m;
      if (prefix) {
        bare.remove_suffix(1);
      } else {
        bare.remove_prefix(1);
      }
      joined.append(kGrayOpen).append(bare).append(kSpanClose);
    } else {
      joined.append(kBoldOpen).append(m).append(kBoldClose);
    }
  }
  // Adjacent roots form one bold run.
  std::string markup;
  markup.reserve(joined.size());
  const std::string merge = std::string(kBoldClose) + std::string(kBoldOpen);
  // Copies byte by byte and skips every "</b><b>" pair, so two adjacent bold roots become one run.
  for (size_t pos = 0; pos < joined.size();) {
    if (joined.compare(pos, merge.size(), merge) == 0) {
      pos += merge.size();
    } else {
      markup += joined[pos++];
    }
  }
  if (joiner.empty()) return markup;

  // A joiner on both sides of every boundary between two runs: inside the end
  // of the first and at the start of the second.
  std::string withJoiners;
  withJoiners.reserve(markup.size() + 16);
  // A closing tag that no opening tag follows, as at the very end, is copied unchanged.
  for (size_t pos = 0; pos < markup.size();) {
    const std::string_view close = ClosingTagAt(markup, pos);
    const std::string_view open =
        close.empty() ? std::string_view() : OpeningTagAt(markup, pos + close.size());
    if (!open.empty()) {
      withJoiners.append(joiner).append(close).append(open).append(joiner);
      pos += close.size() + open.size();
    } else {
      withJoiners += markup[pos++];
    }
  }
  return withJoiners;
}

std::string WordEditHeading(const std::string& word, const UiPort& ui) {
  return std::string(kBoldOpen) +
         FillBraces(ui.Translate("Indicate how you want to analyze the word: '{}'"),
                    {EscapeMarkup(word)}) +
         std::string(kBoldClose);
}

std::string WordConcordanceHeading(const std::string& word, size_t lines, bool rtl,
                                   const UiPort& ui) {
  std::string heading =
      FillBraces(ui.Translate("Concordance of the word: <b>{}</b>"), {EscapeMarkup(word)});
  if (rtl) heading += "\u200F";
  heading += FillBraces(ui.Translate(" ({} occurrences)"), {std::to_string(lines)});
  return heading;
}

// Text that is not valid UTF-8 decodes as empty. Example: "cat" and "cut" have distance 2, with
// total 6, so (6 − 2) / 6 ≈ 0.67. Two empty texts give 1.0, and one empty text against "ab" gives
// 0.
double LevenshteinRatio(std::string_view s, std::string_view t) {
  const std::u32string a = unicode::DecodeUtf8(s).value_or(std::u32string());
  const std::u32string b = unicode::DecodeUtf8(t).value_or(std::u32string());
  const size_t total = a.size() + b.size();
  if (total == 0) return 1.0;
  // Two rows of the (|a|+1) x (|b|+1) table: insertion and deletion cost 1,
  // substitution 2.
  std::vector<size_t> previous(b.size() + 1);
  std::vector<size_t> current(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 2);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
    }
    // After the swap, `previous` holds the row just finished. When `a` is empty the loop never
    // runs, so the distance is the initial |b|.
    std::swap(previous, current);
  }
  const size_t distance = previous[b.size()];
  return static_cast<double>(total - distance) / static_cast<double>(total);
}

// `entry` points into analysis.words and is used until the end. The loop itself adds no words, so
// the pointer does not move.
WordEditOutcome EditWord(WordAnalysis& analysis, const std::string& word,
                         WordEditDialogPort& dialog, UiPort& ui) {
  WordEditOutcome outcome;
  WordEntry* entry = analysis.words.find(word);
  if (entry == nullptr) {
    outcome.kind = WordEditOutcome::Kind::kUnknownWord;
    return outcome;
  }
  const std::vector<ConcordanceLine> concordance = analysis.GetConcordance(word);
  // Worked out once from the font; every DivisionMarkup call in the loop uses it.
  const std::string_view joiner = AffixJoiner(ui.VernacularFontName());
  // The dialog shows `concordance` in place until it is hidden: it is hidden
  // on every way out, also when a message box or memory running out throws.
  struct HideWhenDone {
    // This is declared after the unknown-word return, so Hide runs only when the dialog may have
    // been shown.
    WordEditDialogPort& dialog;
    ~HideWhenDone() { dialog.Hide(); }
  } hideWhenDone{dialog};

  for (;;) {
    // Every run starts from the stored entry: a refused division is not shown again.
    const WordEditAnswer answer = dialog.Run(word, entry->affixForm, entry->exclude, concordance);
    if (!answer.ok) break;

    if (answer.exclude) {
      entry->exclude = true;
      entry->markupForm = std::string(kGrayOpen) + word + std::string(kSpanClose);
      entry->affixForm = word;
      analysis.dataChanged = true;
      analysis.teachingOrderChanged = true;
      outcome.kind = WordEditOutcome::Kind::kExcluded;
      break;
    }

    const std::vector<std::string> morphemes = ParseDivision(answer.division);
    if (morphemes.empty()) {
      ui.SimpleMessage(ui.Translate("Error"), "dialog-error", ui.Translate(kEmptyDivisionMessage));
      continue;
    }
    // Hyphens are removed so that affix marks do not count as changes. For example, "walk -ed" for
    // "walked" gives "walked" and a ratio of 1. "talk -ed" gives "talked", with distance 2 over
    // 12, about 0.83, so no question is asked.
    std::string rejoined = JoinMorphemes(morphemes, "");
    rejoined.erase(std::remove(rejoined.begin(), rejoined.end(), '-'), rejoined.end());
    // The similarity question comes before the validity check. A user may therefore confirm a
    // change and still see the division rejected as invalid.
    if (LevenshteinRatio(word, rejoined) < 0.5) {
      const std::string question = FillBraces(ui.Translate(kSignificantChangeMessage),
                                              {JoinMorphemes(morphemes, " "), word});
      if (!ui.SimpleYNQuestion(ui.Translate("Significant Change"), "dialog-warning", question)) {
        continue;
      }
    }
    if (!IsValidDivision(morphemes)) {
      ui.SimpleMessage(ui.Translate("Invalid entry"), "dialog-error",
                       ui.Translate(kInvalidDivisionMessage));
      continue;
    }
    entry->exclude = false;
    entry->affixForm = JoinMorphemes(morphemes, " ");
    entry->manual = true;
    entry->markupForm = DivisionMarkup(morphemes, joiner);
    analysis.dataChanged = true;
    analysis.teachingOrderChanged = true;
    outcome.kind = WordEditOutcome::Kind::kDivided;
    break;
  }
  // A cancel leaves `rowMarkup` empty. `entry` is non-null here because the unknown-word case has
  // already returned.
  if (outcome.kind != WordEditOutcome::Kind::kCancelled) {
    outcome.rowMarkup = std::string(kZeroWidthSpace) + entry->markupForm;
  }
  return outcome;
}

}  // namespace tavlen
