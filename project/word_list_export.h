// SPDX-License-Identifier: GPL-3.0-or-later
// The word-list export and the rule by which exported texts are written:
// which normalisation form, when the mixed-encoding reminder is due, the
// byte-order mark and line ends. The program's Save Word List and Save
// Teaching Order commands and tavlen-cli share these.
#ifndef TAVLEN_PROJECT_WORD_LIST_EXPORT_H_
#define TAVLEN_PROJECT_WORD_LIST_EXPORT_H_

#include <functional>
#include <string>
#include <string_view>

namespace tavlen {

class UiPort;
struct WriteError;
class WordAnalysis;

// One line per word, "\n"-terminated, in NFD: word, tab, count, and while
// affixes are declared a tab and the affix form. Sorted by the whole word
// entry, largest first (count, then hand-divided, then excluded, then affix
// form and markup form by code points); equal entries keep the order of words.
std::string WordListText(const WordAnalysis& analysis);

// An exported text ready to be written.
struct EncodedExport {
  std::string bytes;                 // U+FEFF, then the text in its chosen form
  bool remindMixedEncoding = false;  // the input mixed composed and decomposed text
};

// Chooses the form of an NFD text by the record's encoding flags: NFC when all
// input was composed, NFD otherwise. Line ends become the platform's (CR LF
// on Windows).
EncodedExport EncodeExport(std::string_view nfdText, bool containsNFC, bool containsNFD);

// The "Encoding error" reminder shown before a mixed-encoding text is written.
void ShowMixedEncodingReminder(UiPort& ui);

// WriteFile: encodes the text, shows the reminder when due, and writes it
// with SafeWriteFile (a regular file is replaced only once the new content is
// complete; a device or pipe is written into). On failure shows "Error. File
// could not be written." with the cause and what to do (ReportExportFailure)
// and returns false; when memory runs out, kExportOutOfMemoryMessage instead.
bool WriteExportFile(const std::string& path, std::string_view nfdText, bool containsNFC,
                     bool containsNFD, UiPort& ui);
// The same with the text made by `makeText`, so that running out of memory
// while it is made is reported in the same way: the whole Save Teaching
// Order or Save Word List after the chooser, e.g.
//   WriteExportFile(path, [&] { return WordListText(record); },
//                   record.containsNFC, record.containsNFD, ui);
bool WriteExportFile(const std::string& path, const std::function<std::string()>& makeText,
                     bool containsNFC, bool containsNFD, UiPort& ui);

// Reports a failed write of an export to `path`: "Error. File could not be
// written.", the cause in the user's words and the advice (WriteFailureText);
// the system's text goes to the log.
void ReportExportFailure(const std::string& path, const WriteError& failure, UiPort& ui);

// Title "Error", through translation.
inline constexpr const char* kExportOutOfMemoryMessage =
    "There is not enough memory to write this file. It was not written.\n"
    "Close other programs and try again.";

}  // namespace tavlen

#endif  // TAVLEN_PROJECT_WORD_LIST_EXPORT_H_
