// SPDX-License-Identifier: GPL-3.0-or-later
// Running an operation on the open record so that, when memory runs out
// part-way, the operation is abandoned as a whole: the record gets back what
// it held before and the user is told. The program wraps the handlers that
// change the record in it; the core operations that load texts, projects and
// write files report running out of memory themselves.
#ifndef TAVLEN_ANALYSIS_RECORD_GUARD_H_
#define TAVLEN_ANALYSIS_RECORD_GUARD_H_

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"

namespace tavlen {

// Title "Error", through translation.
inline constexpr const char* kOperationOutOfMemoryMessage =
    "There is not enough memory to finish this. The project was left as it was before.\n"
    "Close other programs and try again.";

// Runs change() on `record`. When it throws, the record gets back every field
// it had before; std::bad_alloc is then reported (title "Error",
// kOperationOutOfMemoryMessage) and false returned, anything else goes on.
// While change() runs a copy of the record is kept, all but its texts, which
// are the bulk of it: change() may add texts at the end (as AddText
// does) but must not alter the stored ones. Making the copy may itself run
// out of memory; then change() does not run at all.
template <class Change>
bool ChangeOrLeaveAsItWas(WordAnalysis& record, UiPort& ui, Change&& change) {
  std::optional<WordAnalysis> before;
  const size_t texts = record.fileLines.size();
  try {
    std::vector<std::vector<std::string>> lines;
    lines.swap(record.fileLines);
    try {
      before.emplace(record);
    } catch (...) {
      lines.swap(record.fileLines);
      throw;
    }
    lines.swap(record.fileLines);
    change();
    return true;
  } catch (...) {
    if (before) {
      std::vector<std::vector<std::string>> lines;
      lines.swap(record.fileLines);
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(std::min(texts, lines.size())),
                  lines.end());
      record = std::move(*before);
      lines.swap(record.fileLines);
    }
    try {
      throw;
    } catch (const std::bad_alloc&) {
      ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                       ui.Translate(kOperationOutOfMemoryMessage));
      ui.LogDetail("out of memory: the operation was abandoned");
      return false;
    }
  }
}

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_RECORD_GUARD_H_
