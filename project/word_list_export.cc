// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/word_list_export.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <vector>

#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "base/unicode.h"
#include "project/safe_write.h"
#include "project/write_failure.h"

namespace tavlen {
namespace {

// Whole-entry comparison, largest first: flags count true above false, and
// strings compare by code point, which is byte order in UTF-8.
bool EntryGreater(const WordEntry& a, const WordEntry& b) {
  // Count decides first: 9 sorts before 5 whatever the flags.
  if (a.count != b.count) return a.count > b.count;
  // At equal counts a hand-divided entry comes before one that is not.
  if (a.manual != b.manual) return a.manual;
  if (a.exclude != b.exclude) return a.exclude;
  if (a.affixForm != b.affixForm) return a.affixForm > b.affixForm;
  // Entries equal in all five fields are not greater either way, so std::stable_sort keeps their
  // order.
  return a.markupForm > b.markupForm;
}

}  // namespace

std::string WordListText(const WordAnalysis& analysis) {
  // The sort works on pointers to the items, so no word or entry is copied. The pointers stay
  // valid because `analysis` is const for the whole call.
  std::vector<const std::pair<std::string, WordEntry>*> rows;
  rows.reserve(analysis.words.size());
  for (const auto& item : analysis.words) rows.push_back(&item);
  // The order of equal entries is the order the words container yields them in.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto* a, const auto* b) { return EntryGreater(a->second, b->second); });

  // Once any affix is declared, every line gets the third column.
  const bool withAffixes = !analysis.affixes.empty();
  std::string text;
  for (const auto* row : rows) {
    text += row->first;
    text += '\t';
    text += std::to_string(row->second.count);
    if (withAffixes) {
      text += '\t';
      text += row->second.affixForm;
    }
    text += '\n';
  }
  return text;
}

EncodedExport EncodeExport(std::string_view nfdText, bool containsNFC, bool containsNFD) {
  EncodedExport out;
  out.remindMixedEncoding = containsNFC && containsNFD;
  // Only composed-only input is composed. Mixed input, or input with neither flag, stays as given
  // in NFD; e.g. (true, true) gives NFD plus the reminder.
  std::string text = containsNFC && !containsNFD ? unicode::ToNFC(nfdText) : std::string(nfdText);
  // Three extra bytes for the byte-order mark that starts the output.
  out.bytes.reserve(text.size() + 3);
  out.bytes = "\xEF\xBB\xBF";
#ifdef _WIN32
  for (char c : text) {
    // Each "\n" gets a "\r" in front of it, so the Windows output is longer by one byte per line.
    if (c == '\n') out.bytes += '\r';
    out.bytes += c;
  }
#else
  out.bytes += text;
#endif
  return out;
}

void ShowMixedEncodingReminder(UiPort& ui) {
  ui.SimpleMessage(
      ui.Translate("Encoding error"), "dialog-warning",
      ui.Translate(
          "Warning: This is a reminder that your input data has inconsistent encoding,\n"
          "with some characters composed and some decomposed. This data will be saved "
          "in\ndecomposed format, which may be different than your original source files."));
}

bool WriteExportFile(const std::string& path, std::string_view nfdText, bool containsNFC,
                     bool containsNFD, UiPort& ui) {
  // The view is copied into a string only when the lambda runs inside the other overload's try
  // block, so running out of memory during that copy is reported like any other.
  return WriteExportFile(
      path, [nfdText] { return std::string(nfdText); }, containsNFC, containsNFD, ui);
}

bool WriteExportFile(const std::string& path, const std::function<std::string()>& makeText,
                     bool containsNFC, bool containsNFD, UiPort& ui) {
  WriteError failure;
  bool written = false;
  try {
    // Making the text, encoding it, showing the reminder and writing all happen inside the try.
    // The reminder appears before the write is attempted, even if the write then fails.
    EncodedExport encoded = EncodeExport(makeText(), containsNFC, containsNFD);
    if (encoded.remindMixedEncoding) ShowMixedEncodingReminder(ui);
    written = SafeWriteFile(path, encoded.bytes, &failure);
  } catch (const std::bad_alloc&) {
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                     ui.Translate(kExportOutOfMemoryMessage));
    ui.LogDetail("out of memory while writing " + path);
    // The function returns here without ReportExportFailure, so the user sees a single error
    // message.
    return false;
  }
  // `failure` is filled only on a failed write.
  if (!written) ReportExportFailure(path, failure, ui);
  return written;
}

void ReportExportFailure(const std::string& path, const WriteError& failure, UiPort& ui) {
  // The system's detail goes only to the log. The dialog's cause is derived from the error number,
  // with kElsewhere advice because the user runs the export command again.
  ui.LogDetail(failure.detail);
  ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                   ui.Translate("Error. File could not be written.") + "\n\n" +
                       WriteFailureText(failure, path, WriteRetry::kElsewhere, ui));
}

}  // namespace tavlen
