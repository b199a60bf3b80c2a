// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/language_table.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "analysis/text_loading.h"

namespace tavlen {

// Each call builds a fresh copy. The codes here are the same two that ReadExtraLanguageRows skips,
// so the extra rows never repeat them.
std::vector<LanguageTableRow> FixedLanguageTableRows() {
  return {{"en_US", "English Interface", "", "LTR"}, {"fr_FR", "Interface française", "", "LTR"}};
}

std::vector<LanguageTableRow> ReadExtraLanguageRows(const std::string& translationsFolder,
                                                    std::vector<std::string>* warnings) {
  namespace fs = std::filesystem;
  const fs::path path = fs::path(translationsFolder) / "langs.json";
  std::vector<LanguageTableRow> rows;
  std::error_code ec;
  // The error_code form never throws. If the existence check itself fails, for example because the
  // folder cannot be searched, the file is treated as missing: no rows and no warning.
  if (!fs::exists(path, ec)) return rows;
  std::string text;
  if (!ReadFileBytes(path.string(), text)) {
    warnings->push_back("could not read " + path.string());
    return rows;
  }
  // With exceptions turned off, malformed text gives a discarded value instead of throwing. The
  // next test turns that into a warning.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    warnings->push_back(path.string() +
                        " is not a JSON object; only English and French are offered");
    return rows;
  }
  // nlohmann's objects iterate their members sorted by name, byte by byte,
  // which for UTF-8 is code-point order.
  for (const auto& [code, value] : doc.items()) {
    // These two codes always come from FixedLanguageTableRows, so entries for them in the file are
    // dropped silently, with no warning.
    if (code == "en_US" || code == "fr_FR") continue;
    // The size is checked before any indexing, so value[2] is always in range. Elements after the
    // third are ignored and give no warning.
    if (!value.is_array() || value.size() < 3 || !value[0].is_string() || !value[1].is_string() ||
        !value[2].is_string()) {
      warnings->push_back(path.string() + ": the entry \"" + code +
                          "\" is not an array of label, font and direction; skipped");
      continue;
    }
    rows.push_back({code, value[0].get<std::string>(), value[1].get<std::string>(),
                    value[2].get<std::string>()});
  }
  return rows;
}

}  // namespace tavlen
