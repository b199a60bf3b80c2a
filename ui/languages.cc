// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/languages.h"

#include <boost/locale/gnu_gettext.hpp>
#include <boost/locale/message.hpp>
#include <filesystem>

#include "ui/app_info.h"
#include "ui/log.h"

namespace tavlen {

namespace {

using MessageFacet = boost::locale::message_format<char>;

// Splits "ll_CC.encoding@variant" into the parts the catalog loader tries.
boost::locale::gnu_gettext::messages_info InfoForCode(const std::string& folder,
                                                      const std::string& code) {
  // Example: "sr_RS.UTF-8@latin" first gives variant "latin". The ".UTF-8" part is then dropped,
  // leaving country "RS" and language "sr". "pt-BR" splits at the hyphen the same way. The
  // encoding is set to UTF-8 whatever the code named.
  boost::locale::gnu_gettext::messages_info info;
  std::string rest = code;
  if (size_t at = rest.find('@'); at != std::string::npos) {
    info.variant = rest.substr(at + 1);
    rest.resize(at);
  }
  if (size_t dot = rest.find('.'); dot != std::string::npos) rest.resize(dot);
  if (size_t sep = rest.find_first_of("_-"); sep != std::string::npos) {
    info.country = rest.substr(sep + 1);
    rest.resize(sep);
  }
  info.language = rest;
  info.encoding = "UTF-8";
  info.paths.push_back(folder);
  info.domains.push_back(boost::locale::gnu_gettext::messages_info::domain(APP_NAME));
  return info;
}

// Tries the names from most to least specific, for example sr_RS@latin, sr@latin, sr_RS, then sr.
// An error while checking counts as the file being absent.
bool CatalogFileExists(const std::string& folder,
                       const boost::locale::gnu_gettext::messages_info& info) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  const std::string lc = info.language + (info.country.empty() ? "" : "_" + info.country);
  if (!info.variant.empty()) {
    names.push_back(lc + "@" + info.variant);
    names.push_back(info.language + "@" + info.variant);
  }
  names.push_back(lc);
  names.push_back(info.language);
  std::error_code ec;
  for (const auto& name : names) {
    if (fs::exists(fs::path(folder) / name / "LC_MESSAGES" / (std::string(APP_NAME) + ".mo"), ec)) {
      return true;
    }
  }
  return false;
}

}  // namespace

Catalog::Catalog(const std::string& folder, const std::string& code) {
  auto info = InfoForCode(folder, code);
  // With an empty language, loaded_ stays false and Translate returns ids unchanged. This happens
  // for an empty code or one starting with "_", "-" or "@". The same holds when no catalog file
  // exists.
  if (info.language.empty() || !CatalogFileExists(folder, info)) return;
  try {
    MessageFacet* facet = boost::locale::gnu_gettext::create_messages_facet<char>(info);
    if (facet == nullptr) return;
    // The locale takes charge of the facet. Built on the classic locale, it holds only this
    // catalog, so the process locale plays no part in lookups.
    locale_ = std::locale(std::locale::classic(), facet);
    loaded_ = true;
  } catch (const std::exception& e) {
    LogWarning("could not read the message catalog for " + code + ": " + e.what());
  }
}

std::string Catalog::Translate(const std::string& msgid) const {
  // Gettext catalogs use the empty id for their header entry, so it is never looked up.
  if (!loaded_ || msgid.empty()) return msgid;
  const auto& facet = std::use_facet<MessageFacet>(locale_);
  // Domain 0 is the single domain added in InfoForCode. A null result means the catalog has no
  // translation for this id.
  const char* translated = facet.get(0, nullptr, msgid.c_str());
  return translated ? std::string(translated) : msgid;
}

LanguageRow WithCatalog(LanguageTableRow row, const std::string& translationsFolder) {
  LanguageRow result{std::move(row), nullptr};
  // Every row gets a catalog even without a file, so catalog is never null after this call.
  result.catalog = std::make_shared<Catalog>(translationsFolder, result.code);
  return result;
}

}  // namespace tavlen
