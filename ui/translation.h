// SPDX-License-Identifier: GPL-3.0-or-later
// The translation function and the logger.
#ifndef TAVLEN_UI_TRANSLATION_H_
#define TAVLEN_UI_TRANSLATION_H_

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace tavlen {

class Catalog;

// The English message id in, the text of the current interface language out
// (the id itself when the catalog has none, or while no program runs). The
// current language is the one the program state holds (ProgramState).
std::string Translate(const std::string& msgid);
// Makes `catalog` the translation function of the program state; nullptr
// translates every message id to itself.
void SetTranslationCatalog(std::shared_ptr<const Catalog> catalog);

// `pattern` (a translated message) with each "{}" replaced by the next of
// `values`, in order; a "{}" beyond the values stays as it is.
std::string FillPlaceholders(const std::string& pattern, std::initializer_list<std::string> values);

// The logger "Tavlen": one line "LEVEL:Tavlen:message" on standard error.
// Only WARNING and above are written unless DEBUG is true.
void LogDebug(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

}  // namespace tavlen

#endif  // TAVLEN_UI_TRANSLATION_H_
