/*
 * Builds the interface-language rows and the gettext catalog behind each one. InfoForCode splits a
 * language code into the language, country and variant parts Boost.Locale needs. CatalogFileExists
 * confirms that a matching .mo file is on disk before Catalog asks Boost.Locale for a messages
 * facet, and Translate looks ids up through that facet. FixedLanguageRows yields English and
 * French. ReadExtraLanguageRows adds rows from langs.json, each with its own Catalog, and reports
 * problems as warnings instead of failing.
 */
#include "app/languages.h"

#include <boost/locale/gnu_gettext.hpp>
#include <boost/locale/message.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tavlen {

namespace {

using MessageFacet = boost::locale::message_format<char>;

// Splits "ll_CC.encoding@variant" into the parts the catalog loader tries.
boost::locale::gnu_gettext::messages_info InfoForCode(const std::string& folder,
                                                      const std::string& code) {
  boost::locale::gnu_gettext::messages_info info;
  // Example: "sr_RS.UTF-8@latin" gives variant "latin", then drops ".UTF-8", then splits "sr_RS"
  // into country "RS" and language "sr".
  std::string rest = code;
  if (size_t at = rest.find('@'); at != std::string::npos) {
    info.variant = rest.substr(at + 1);
    rest.resize(at);
  }
  // The encoding in the code is discarded; the catalog is always read as UTF-8 (see below).
  if (size_t dot = rest.find('.'); dot != std::string::npos) rest.resize(dot);
  // Both '_' and '-' separate the country, so "pt-BR" and "pt_BR" give the same parts.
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

bool CatalogFileExists(const std::string& folder,
                       const boost::locale::gnu_gettext::messages_info& info) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  // Candidates run from most to least specific, e.g. for pt_BR@x: pt_BR@x, pt@x, pt_BR, pt.
  const std::string lc = info.language + (info.country.empty() ? "" : "_" + info.country);
  if (!info.variant.empty()) {
    names.push_back(lc + "@" + info.variant);
    names.push_back(info.language + "@" + info.variant);
  }
  names.push_back(lc);
  names.push_back(info.language);
  // With the error_code overload, a folder that cannot be inspected counts as no catalog instead
  // of throwing.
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
  // An empty language (code "" or "_US") or no file leaves loaded_ false, so Translate passes
  // every id through unchanged.
  if (info.language.empty() || !CatalogFileExists(folder, info)) return;
  try {
    MessageFacet* facet = boost::locale::gnu_gettext::create_messages_facet<char>(info);
    if (facet == nullptr) return;
    // The locale takes ownership of the facet; Translate later retrieves it with use_facet.
    locale_ = std::locale(std::locale::classic(), facet);
    loaded_ = true;
  } catch (const std::exception& e) {
    LogWarning("could not read the message catalog for " + code + ": " + e.what());
  }
}

std::string Catalog::Translate(const std::string& msgid) const {
  if (!loaded_ || msgid.empty()) return msgid;
  const auto& facet = std::use_facet<MessageFacet>(locale_);
  // Domain 0 is the single domain pushed in InfoForCode; a null result means the id is not in the
  // catalog.
  const char* translated = facet.get(0, nullptr, msgid.c_str());
  return translated ? std::string(translated) : msgid;
}

std::vector<LanguageRow> FixedLanguageRows(const std::string& translations_folder) {
  return {
      LanguageRow{"en_US", "English Interface", "", "LTR",
                  std::make_shared<Catalog>(translations_folder, "en_US")},
      LanguageRow{"fr_FR", "Interface française", "", "LTR",
                  std::make_shared<Catalog>(translations_folder, "fr_FR")},
  };
}

std::vector<LanguageRow> ReadExtraLanguageRows(const std::string& translations_folder,
                                               std::vector<std::string>* warnings) {
  namespace fs = std::filesystem;
  const fs::path path = fs::path(translations_folder) / "langs.json";
  std::vector<LanguageRow> rows;
  std::error_code ec;
  if (!fs::exists(path, ec)) return rows;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!in) {
    warnings->push_back("could not read " + path.string());
    return rows;
  }
  // With exceptions off, malformed text yields a discarded value instead of throwing.
  nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    warnings->push_back(path.string() +
                        " is not a JSON object; only English and French are offered");
    return rows;
  }
  // nlohmann's objects iterate their members sorted by name, byte by byte,
  // which for UTF-8 is code-point order.
  for (const auto& [code, value] : doc.items()) {
    // These codes already have fixed rows; skipping them keeps each code to one row.
    if (code == "en_US" || code == "fr_FR") continue;
    // Elements after the third are ignored, e.g. ["Deutsch", "", "LTR", 5] is accepted.
    if (!value.is_array() || value.size() < 3 || !value[0].is_string() || !value[1].is_string() ||
        !value[2].is_string()) {
      warnings->push_back(path.string() + ": the entry \"" + code +
                          "\" is not an array of label, font and direction; skipped");
      continue;
    }
    rows.push_back(LanguageRow{code, value[0].get<std::string>(), value[1].get<std::string>(),
                               value[2].get<std::string>(),
                               std::make_shared<Catalog>(translations_folder, code)});
  }
  return rows;
}

}  // namespace tavlen
