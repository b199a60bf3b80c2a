// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/translation.h"

#include "ui/languages.h"

namespace tavlen {

namespace {

// The catalog of the current interface language.
std::shared_ptr<const Catalog>& CurrentCatalog() {
  // The catalog is created empty on first use and shared by Translate and SetTranslationCatalog,
  // so messages stay untranslated until one is set.
  static std::shared_ptr<const Catalog> catalog;
  return catalog;
}

}  // namespace

std::string Translate(const std::string& msgid) {
  const std::shared_ptr<const Catalog>& catalog = CurrentCatalog();
  return catalog ? catalog->Translate(msgid) : msgid;
}

void SetTranslationCatalog(std::shared_ptr<const Catalog> catalog) {
  CurrentCatalog() = std::move(catalog);
}

std::string FillPlaceholders(const std::string& pattern,
                             std::initializer_list<std::string> values) {
  std::string text;
  size_t from = 0;
  for (const std::string& value : values) {
    // "Text {} of {}" with {"1", "3"} gives "Text 1 of 3"; values beyond the last "{}" are dropped
    // by the break.
    const size_t at = pattern.find("{}", from);
    if (at == std::string::npos) break;
    text.append(pattern, from, at - from);
    text += value;
    // The search resumes in the pattern, not in the output, so a "{}" inside a value is never
    // filled.
    from = at + 2;
  }
  // The rest of the pattern, including any unfilled "{}", is copied unchanged.
  text.append(pattern, from, std::string::npos);
  return text;
}

}  // namespace tavlen
