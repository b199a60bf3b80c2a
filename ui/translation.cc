// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/translation.h"

#include <iostream>

#include "ui/app_info.h"
#include "ui/languages.h"
#include "ui/program_state.h"

namespace tavlen {

namespace {

void Log(const char* level, std::string_view message) {
  std::cerr << level << ':' << APP_NAME << ':' << message << std::endl;
}

}  // namespace

std::string Translate(const std::string& msgid) {
  const ProgramState* program = CurrentProgram();
  return program && program->catalog ? program->catalog->Translate(msgid) : msgid;
}

void SetTranslationCatalog(std::shared_ptr<const Catalog> catalog) {
  if (ProgramState* program = CurrentProgram()) program->catalog = std::move(catalog);
}

std::string FillPlaceholders(const std::string& pattern,
                             std::initializer_list<std::string> values) {
  std::string text;
  size_t from = 0;
  for (const std::string& value : values) {
    const size_t at = pattern.find("{}", from);
    if (at == std::string::npos) break;
    text.append(pattern, from, at - from);
    text += value;
    from = at + 2;
  }
  text.append(pattern, from, std::string::npos);
  return text;
}

void LogDebug(std::string_view message) {
  if (DEBUG) Log("DEBUG", message);
}
void LogWarning(std::string_view message) { Log("WARNING", message); }
void LogError(std::string_view message) { Log("ERROR", message); }

}  // namespace tavlen
