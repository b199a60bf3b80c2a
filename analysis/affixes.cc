// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/affixes.h"

#include <algorithm>

#include "analysis/text_list_input.h"
#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "base/message_text.h"
#include "base/unicode.h"

namespace tavlen {
namespace {

constexpr std::string_view kGrayOpen = "<span foreground=\"gray\">";
constexpr std::string_view kSpanClose = "</span>";
constexpr std::string_view kBoldOpen = "<b>";
constexpr std::string_view kBoldClose = "</b>";

// The affixes ending (prefixes) or beginning (suffixes) with "-", without the
// hyphen, longest first; equal lengths keep the typed order.
std::vector<std::string> AffixesOfKind(const std::vector<std::string>& affixes, bool prefixes) {
  std::vector<std::string> result;
  for (const std::string& affix : affixes) {
    if (affix.empty()) continue;
    if (prefixes && affix.back() == '-') result.push_back(affix.substr(0, affix.size() - 1));
    if (!prefixes && affix.front() == '-') result.push_back(affix.substr(1));
  }
  std::stable_sort(result.begin(), result.end(), [](const std::string& a, const std::string& b) {
    return unicode::CodePointCount(a) > unicode::CodePointCount(b);
  });
  return result;
}

// Whether a combining mark (general category M) starts `text`.
bool StartsWithMark(std::string_view text) {
  if (text.empty()) return false;
  size_t pos = 0;
  return unicode::IsMark(unicode::NextCodePoint(text, pos));
}

// Whether the text after a prefix leaves the prefix's last letter whole: it
// does not go on with a combining mark, U+200D or U+2060.
bool PrefixEndsAtLetterBoundary(std::string_view rest) {
  if (rest.empty()) return true;
  size_t pos = 0;
  const char32_t next = unicode::NextCodePoint(rest, pos);
  return !unicode::IsMark(next) && next != U'\u200D' && next != U'\u2060';
}

// The first (so the longest) prefix that `text` begins with, or nullptr.
// With `wholeLetters`, a prefix that would cut a letter from its marks does
// not match, and the next shorter one is tried.
const std::string* LongestPrefix(const std::vector<std::string>& prefixes, std::string_view text,
                                 bool wholeLetters) {
  for (const std::string& p : prefixes) {
    if (!text.starts_with(p)) continue;
    if (wholeLetters && !PrefixEndsAtLetterBoundary(text.substr(p.size()))) continue;
    return &p;
  }
  return nullptr;
}

// The first (so the longest) suffix that `text` ends with, or nullptr. With
// `wholeLetters`, a suffix that begins with a combining mark does not match.
const std::string* LongestSuffix(const std::vector<std::string>& suffixes, std::string_view text,
                                 bool wholeLetters) {
  for (const std::string& s : suffixes) {
    if (!text.ends_with(s)) continue;
    if (wholeLetters && StartsWithMark(s)) continue;
    return &s;
  }
  return nullptr;
}

bool IsPlainMarkup(std::string_view markup, std::string_view word) {
  return markup.size() == word.size() + kBoldOpen.size() + kBoldClose.size() &&
         markup.starts_with(kBoldOpen) && markup.ends_with(kBoldClose) &&
         markup.substr(kBoldOpen.size(), word.size()) == word;
}

// Breaks the list at spaces into lines of 30 to 40 characters: from left to
// right, a run of 30 to 40 characters (as long as possible) followed by a
// space gets a line break in place of that space.
std::u32string BreakLabelLines(std::u32string text) {
  constexpr size_t kMin = 30;
  constexpr size_t kMax = 40;
  size_t start = 0;
  while (start + kMin < text.size()) {
    size_t found = 0;
    for (size_t run = std::min(kMax, text.size() - start - 1); run >= kMin; --run) {
      if (text[start + run] == U' ') {
        found = run;
        break;
      }
    }
    if (found == 0) {
      ++start;
      continue;
    }
    text[start + found] = U'\n';
    start += found + 1;
  }
  return text;
}

}  // namespace

namespace {

std::vector<std::string> NormalisedAffixes(std::string_view text) {
  return unicode::SplitWhiteSpace(unicode::ToNFD(unicode::ToLower(unicode::Strip(text))));
}

// The index of the first affix that is refused, or affixes.size().
size_t FirstRefusedAffix(const std::vector<std::string>& affixes) {
  for (size_t i = 0; i < affixes.size(); ++i) {
    const std::string& affix = affixes[i];
    if (unicode::CodePointCount(affix) < 2) return i;
    if (std::count(affix.begin(), affix.end(), '-') != 1) return i;
    if (affix.front() != '-' && affix.back() != '-') return i;
    if (std::find(affixes.begin(), affixes.begin() + static_cast<std::ptrdiff_t>(i), affix) !=
        affixes.begin() + static_cast<std::ptrdiff_t>(i)) {
      return i;
    }
  }
  return affixes.size();
}

}  // namespace

std::optional<std::vector<std::string>> ParseAffixInput(std::string_view text) {
  std::vector<std::string> affixes = NormalisedAffixes(text);
  if (FirstRefusedAffix(affixes) < affixes.size()) return std::nullopt;
  return affixes;
}

std::string RefusedAffix(std::string_view text) {
  const std::vector<std::string> affixes = NormalisedAffixes(text);
  const size_t refused = FirstRefusedAffix(affixes);
  if (refused == affixes.size()) return {};
  // Lower-casing and decomposing add and remove no white space, so the typed
  // items stand in the same places.
  const std::vector<std::string> typed = unicode::SplitWhiteSpace(unicode::Strip(text));
  return refused < typed.size() ? typed[refused] : affixes[refused];
}

std::string InvalidAffixesMessage(std::string_view text, const UiPort& ui) {
  return FillBraces(ui.Translate("This affix is not accepted: {}"), {RefusedAffix(text)}) + "\n\n" +
         ui.Translate(kInvalidAffixesMessage);
}

std::string_view AffixJoiner(std::string_view fontName) {
  if (fontName.find("Ismara") != std::string_view::npos ||
      fontName.find("Dunvel") != std::string_view::npos) {
    return "\u200D";
  }
  return "";
}

bool WordAnalysis::RunAffixesDialog(AffixesDialogPort& dialog, UiPort& ui) {
  const std::vector<std::string> before = affixes;
  dialog.SetAffixes(affixes);
  const TextListDialogSteps steps{[&] { return dialog.Run(); }, [&] { return dialog.GetAffixes(); },
                                  [&] { dialog.Hide(); }};
  const auto message = [&ui](const std::string& text) { return InvalidAffixesMessage(text, ui); };
  if (auto parsed = RunUntilValid(steps, ParseAffixInput, message, ui)) {
    affixes = std::move(*parsed);
  }
  return affixes != before;
}

namespace {

// Affix and markup forms of every word not divided by hand and not excluded.
// With `separateCombDiacritics` combining marks are letters of their own, so
// an affix may end or begin at one. Returns true when some affix form changed.
bool MarkAffixes(OrderedMap<std::string, WordEntry>& words, const std::vector<std::string>& affixes,
                 const std::string& fontName, bool separateCombDiacritics) {
  const std::vector<std::string> prefixes = AffixesOfKind(affixes, true);
  const std::vector<std::string> suffixes = AffixesOfKind(affixes, false);
  const std::string_view joiner = AffixJoiner(fontName);
  // A letter and its combining marks stay together unless the marks count as
  // letters of their own.
  const bool wholeLetters = !separateCombDiacritics;

  std::string form;
  std::string markup;
  bool formChanged = false;
  for (auto& [word, entry] : words) {
    if (entry.manual || entry.exclude) continue;
    if (prefixes.empty() && suffixes.empty()) {
      // The common case of no affixes: set the first-found forms without
      // building new strings when they already hold them.
      if (entry.affixForm != word) {
        entry.affixForm = word;
        formChanged = true;
      }
      if (!IsPlainMarkup(entry.markupForm, word)) entry.markupForm = "<b>" + word + "</b>";
      continue;
    }

    form = word;
    if (const std::string* p = LongestPrefix(prefixes, form, wholeLetters))
      form.insert(p->size(), "- ");
    if (const std::string* s = LongestSuffix(suffixes, form, wholeLetters))
      form.insert(form.size() - s->size(), " -");

    markup.assign(kBoldOpen).append(word).append(kBoldClose);
    if (const std::string* p = LongestPrefix(
            prefixes, std::string_view(markup).substr(kBoldOpen.size()), wholeLetters)) {
      std::string replaced(kGrayOpen);
      replaced.append(*p).append(joiner).append(kSpanClose).append(kBoldOpen).append(joiner);
      markup.replace(0, kBoldOpen.size() + p->size(), replaced);
    }
    std::string_view beforeClose =
        std::string_view(markup).substr(0, markup.size() - kBoldClose.size());
    if (const std::string* s = LongestSuffix(suffixes, beforeClose, wholeLetters)) {
      std::string replaced(joiner);
      replaced.append(kBoldClose).append(kGrayOpen).append(joiner).append(*s).append(kSpanClose);
      markup.replace(markup.size() - kBoldClose.size() - s->size(), s->size() + kBoldClose.size(),
                     replaced);
    }
    if (entry.affixForm != form) {
      entry.affixForm = form;
      formChanged = true;
    }
    if (entry.markupForm != markup) entry.markupForm = markup;
  }
  return formChanged;
}

}  // namespace

void WordAnalysis::ProcessAffixes(const std::string& fontName) {
  MarkAffixes(words, affixes, fontName, separateCombDiacritics);
  teachingOrderChanged = true;
}

bool WordAnalysis::ReapplyAffixes(const std::string& fontName) {
  return MarkAffixes(words, affixes, fontName, separateCombDiacritics);
}

bool EditAffixes(WordAnalysis& analysis, AffixesDialogPort& dialog, UiPort& ui) {
  if (!analysis.RunAffixesDialog(dialog, ui)) return false;
  ui.SimpleMessage(ui.Translate("Reprocessing texts"), "dialog-warning",
                   ui.Translate("The list of affixes changed, so all of the\ntext data is being "
                                "reprocessed."));
  {
    BusyWork busy(ui, ui.Translate("Reprocessing the texts…"));
    analysis.ProcessAffixes(ui.VernacularFontName());
  }
  analysis.dataChanged = true;
  return true;
}

AffixLabel AffixLabelText(const std::vector<std::string>& affixes, const UiPort& ui) {
  if (affixes.empty()) return AffixLabel{ui.Translate("<i>empty</i>"), false};
  std::string joined;
  for (const std::string& affix : affixes) {
    if (!joined.empty()) joined += ' ';
    joined += affix;
  }
  std::u32string broken = BreakLabelLines(*unicode::DecodeUtf8(joined));
  // The affixes are plain text inside markup: an affix such as "&-" must not
  // break the label.
  return AffixLabel{EscapeMarkup(unicode::EncodeUtf8(broken)), true};
}

}  // namespace tavlen
