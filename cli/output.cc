#include "cli/output.h"

#include <cstdio>

#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "project/safe_write.h"
#include "project/word_list_export.h"

namespace tavlen::cli {

bool WriteOutput(const std::string& path, std::string_view bytes, UiPort& ui) {
  std::string reason;
  bool ok;
  if (path == "-") {
    ok = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
         std::fflush(stdout) == 0;
    if (!ok) reason = "Cannot write to standard output";
  } else {
    ok = SafeWriteFile(path, bytes, &reason);
  }
  if (!ok) {
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                     ui.Translate("Error. File could not be written."));
    std::fprintf(stderr, "tavlen-cli: %s\n", reason.c_str());
  }
  return ok;
}

bool WriteExportOutput(const std::string& path, std::string_view nfdText,
                       const WordAnalysis& analysis, UiPort& ui) {
  EncodedExport encoded = EncodeExport(nfdText, analysis.containsNFC, analysis.containsNFD);
  if (encoded.remindMixedEncoding) ShowMixedEncodingReminder(ui);
  return WriteOutput(path, encoded.bytes, ui);
}

}  // namespace tavlen::cli
