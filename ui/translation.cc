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

void LogDebug(std::string_view message) {
  if (DEBUG) Log("DEBUG", message);
}
void LogWarning(std::string_view message) { Log("WARNING", message); }
void LogError(std::string_view message) { Log("ERROR", message); }

}  // namespace tavlen
