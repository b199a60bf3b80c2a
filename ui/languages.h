// SPDX-License-Identifier: GPL-3.0-or-later
// Interface languages: the rows of the language table with the message
// catalog of each, in the GNU gettext layout of the domain "Tavlen".
#ifndef TAVLEN_UI_LANGUAGES_H_
#define TAVLEN_UI_LANGUAGES_H_

#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "project/language_table.h"

namespace tavlen {

// The compiled catalog of one language, looked up independently of the
// process locale. For the code "fr_FR" it tries, below `folder`,
// fr_FR/LC_MESSAGES/Tavlen.mo and then fr/LC_MESSAGES/Tavlen.mo (and the
// "@variant" forms for codes that carry one). Without a catalog file every
// message id translates to itself.
class Catalog {
 public:
  Catalog(const std::string& folder, const std::string& code);
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  std::string Translate(const std::string& msgid) const;
  // True when a catalog file was found and read.
  bool loaded() const { return loaded_; }

 private:
  std::locale locale_;  // holds the messages facet
  bool loaded_ = false;
};

// One interface language: a row of the language table and of the menu,
// with its catalog, opened at start-up and kept for the whole run.
struct LanguageRow : LanguageTableRow {
  std::shared_ptr<const Catalog> catalog;
};

// `row` with the catalog of its code from `translationsFolder`.
LanguageRow WithCatalog(LanguageTableRow row, const std::string& translationsFolder);

}  // namespace tavlen

#endif  // TAVLEN_UI_LANGUAGES_H_
