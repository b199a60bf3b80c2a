// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/word_breaks.h"

#include <algorithm>
#include <unordered_set>

#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "base/unicode.h"

namespace tavlen {
namespace {

constexpr std::string_view kSpace = " ";
constexpr std::string_view kNoBreakSpace = "\u00A0";
constexpr char32_t kDottedCircle = 0x25CC;

bool IsFixedBreak(std::string_view cluster) {
  return cluster == kSpace || cluster == kNoBreakSpace;
}

// The clusters behind the dialog's rows. Empty rows and the two fixed spaces
// are left out, and so is a cluster met twice, so that the record's lists
// never receive an empty or a repeated entry whatever a dialog returns.
std::vector<std::string> ReadBackRows(const std::vector<std::string>& rows,
                                      std::unordered_set<std::string>& seen) {
  std::vector<std::string> clusters;
  clusters.reserve(rows.size());
  for (const std::string& row : rows) {
    std::string cluster = ReadBackCluster(row);
    if (cluster.empty() || IsFixedBreak(cluster)) continue;
    if (!seen.insert(cluster).second) continue;
    clusters.push_back(std::move(cluster));
  }
  return clusters;
}

}  // namespace

std::string ShowCluster(std::string_view cluster) {
  if (cluster.empty()) return std::string();
  size_t pos = 0;
  char32_t first = unicode::NextCodePoint(cluster, pos);
  // A cluster of the text that begins with the dotted circle itself is shown
  // with the prefix too; otherwise reading back could not tell the two apart
  // and a lone "◌" would come back empty.
  if (unicode::IsNonSpacingMark(first) || first == kDottedCircle) {
    std::string shown(kClusterPrefix);
    shown.append(cluster);
    return shown;
  }
  return std::string(cluster);
}

std::string ReadBackCluster(std::string_view row) {
  if (row.starts_with(kClusterPrefix)) row.remove_prefix(kClusterPrefix.size());
  return std::string(row);
}

std::vector<std::string> WordBreakRowsOf(const std::vector<std::string>& wordBreakChars) {
  std::vector<std::string> rows;
  for (const std::string& cluster : wordBreakChars) {
    if (!IsFixedBreak(cluster)) rows.push_back(ShowCluster(cluster));
  }
  return rows;
}

std::vector<std::string> WordFormRowsOf(const std::vector<std::string>& wordFormChars) {
  std::vector<std::string> rows;
  rows.reserve(wordFormChars.size());
  for (const std::string& cluster : wordFormChars) rows.push_back(ShowCluster(cluster));
  return rows;
}

bool ChooseWordBreaks(WordAnalysis& analysis, WordBreaksDialogPort& dialog) {
  std::vector<std::string> before = analysis.wordBreakChars;
  if (!dialog.Run(WordBreakRowsOf(analysis.wordBreakChars), WordFormRowsOf(analysis.wordFormChars)))
    return false;

  std::unordered_set<std::string> seen;
  std::vector<std::string> breaks = {std::string(kSpace), std::string(kNoBreakSpace)};
  for (std::string& cluster : ReadBackRows(dialog.GetWordBreakRows(), seen)) {
    breaks.push_back(std::move(cluster));
  }
  analysis.wordBreakChars = std::move(breaks);
  analysis.wordFormChars = ReadBackRows(dialog.GetWordFormRows(), seen);

  // Only the set of word-breaking clusters counts, not its order.
  std::vector<std::string> after = analysis.wordBreakChars;
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  return before != after;
}

bool EditWordBreaks(WordAnalysis& analysis, WordBreaksDialogPort& dialog, UiPort& ui) {
  if (!ChooseWordBreaks(analysis, dialog)) return false;
  ui.SimpleMessage(ui.Translate("Reprocessing texts"), "dialog-warning",
                   ui.Translate("The list of word-breaking characters changed, so all\nof the text "
                                "data is being reprocessed."));
  BusyWork busy(ui, ui.Translate("Reprocessing the texts…"));
  analysis.ReprocessTextsForWords(ui.VernacularFontName(),
                                  [&busy](double done) { busy.Progress(done); });
  analysis.dataChanged = true;
  return true;
}

void SetSeparateDiacritics(WordAnalysis& analysis, bool separate) {
  analysis.separateCombDiacritics = separate;
  analysis.dataChanged = true;
  analysis.teachingOrderChanged = true;
  analysis.ReprocessTextsForChars();
}

}  // namespace tavlen
