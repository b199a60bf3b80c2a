// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/toolkit_language.h"

#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace tavlen {

std::string GettextLanguageList(const std::string& code) {
  std::string name = code;
  std::string variant;
  if (const size_t at = name.find('@'); at != std::string::npos) {
    variant = name.substr(at);
    name.resize(at);
  }
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  const size_t separator = name.find_first_of("_-");
  if (separator == std::string::npos) return name + variant;
  // gettext's own form of a region is "ll_CC".
  name[separator] = '_';
  return name + variant + ":" + name.substr(0, separator) + variant;
}

void SetToolkitLanguage(const std::string& code) {
  // gettext reads LANGUAGE only while the messages locale is not "C"; the
  // C library always has "C.UTF-8", which translates nothing by itself.
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  if (messages == nullptr || std::strcmp(messages, "C") == 0 ||
      std::strcmp(messages, "POSIX") == 0) {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  ::setenv("LANGUAGE", GettextLanguageList(code).c_str(), 1);
  // gettext keeps what it has looked up; naming the text domain again
  // (unchanged) tells it that the catalogs to use have changed.
  ::textdomain(::textdomain(nullptr));
}

}  // namespace tavlen
