// SPDX-License-Identifier: GPL-3.0-or-later
// The table of interface languages: the two fixed rows and the extra rows
// listed in "translations/langs.json" of the program folder.
#ifndef TAVLEN_PROJECT_LANGUAGE_TABLE_H_
#define TAVLEN_PROJECT_LANGUAGE_TABLE_H_

#include <string>
#include <vector>

namespace tavlen {

// One interface language; its index in the table is its row number.
struct LanguageTableRow {
  std::string code;
  std::string label;
  std::string font;       // empty: the platform's default UI font
  std::string direction;  // "RTL" for right-to-left, anything else left-to-right
  bool operator==(const LanguageTableRow&) const = default;
};

// Rows 0 and 1: English and French.
std::vector<LanguageTableRow> FixedLanguageTableRows();

// The extra rows of `translationsFolder`/langs.json in ascending code-point
// order of their codes, "en_US" and "fr_FR" skipped. A missing file gives no
// rows and no warning; a file that cannot be read or is not a JSON object
// gives no rows and a warning; a member whose value is not an array of at
// least three strings is skipped with a warning.
std::vector<LanguageTableRow> ReadExtraLanguageRows(const std::string& translationsFolder,
                                                    std::vector<std::string>* warnings);

}  // namespace tavlen

#endif  // TAVLEN_PROJECT_LANGUAGE_TABLE_H_
