// Interface languages: the message catalogs of the domain "Tavlen" in the
// GNU gettext layout, and the extra languages listed in "langs.json".
#ifndef TAVLEN_APP_LANGUAGES_H_
#define TAVLEN_APP_LANGUAGES_H_

#include <locale>
#include <string>
#include <vector>

#include "app/app_globals.h"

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

// The two fixed rows: English (row 0) and French (row 1), each with its
// catalog from `translations_folder`.
std::vector<LanguageRow> FixedLanguageRows(const std::string& translations_folder);

// The extra rows of `translations_folder`/langs.json in ascending code-point
// order of their codes, "en_US" and "fr_FR" skipped. A missing file gives no
// rows and no warning; a file that is not a JSON object gives no rows and
// `warning`; a member whose value is not an array of at least three strings
// is skipped with a warning.
std::vector<LanguageRow> ReadExtraLanguageRows(const std::string& translations_folder,
                                               std::vector<std::string>* warnings);

}  // namespace tavlen

#endif  // TAVLEN_APP_LANGUAGES_H_
