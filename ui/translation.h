// SPDX-License-Identifier: GPL-3.0-or-later
// The translation function (and, through log.h, the logger that most of its
// callers use too).
#ifndef TAVLEN_UI_TRANSLATION_H_
#define TAVLEN_UI_TRANSLATION_H_

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "ui/log.h"

namespace tavlen {

class Catalog;

// The English message id in, the text of the current interface language out
// (the id itself when the catalog has none, or while no program runs).
std::string Translate(const std::string& msgid);
// Makes `catalog` the current interface language's (start-up and every
// switch of language set it); nullptr translates every message id to itself.
void SetTranslationCatalog(std::shared_ptr<const Catalog> catalog);

// `pattern` (a translated message) with each "{}" replaced by the next of
// `values`, in order; a "{}" beyond the values stays as it is.
std::string FillPlaceholders(const std::string& pattern, std::initializer_list<std::string> values);

}  // namespace tavlen

#endif  // TAVLEN_UI_TRANSLATION_H_
