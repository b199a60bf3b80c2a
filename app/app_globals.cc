/*
 * Defines the process-wide state declared in the header with its start values, keeps the current
 * translation catalog, and writes log lines to standard error. Translate uses whatever catalog
 * SetTranslationCatalog last installed. ResetProcessState returns every global, the catalog and
 * the save-config warning to those start values.
 */
#include "app/app_globals.h"

#include <iostream>

#include "app/languages.h"

namespace tavlen {

const char* const myGlobalCSS =
    "\nnotebook tab {\n    background-color: silver;\n    border: 1px black;\n"
    "    border-style: solid solid none solid;\n    color: gray;\n}\n"
    "notebook tab:hover {\n    color: #606060;\n}\n"
    "notebook tab:checked {\n    background-color: white;\n    color: black;\n}\n";

std::string myGlobalProgramPath;
std::string myGlobalPath;
std::string myGlobalProjectPath;
std::string myGlobalProjectName;
VernacularRenderer* myGlobalRenderer = nullptr;
GtkBuilder* myGlobalBuilder = nullptr;
Handler* myGlobalHandler = nullptr;
TavlenWindow* myGlobalWindow = nullptr;
std::string myGlobalInterface = "en_US";
std::string myGlobalConfigFile;
IniDocument myGlobalConfig;
int myGlobalNotebookPage = 0;
std::vector<LanguageRow> translation_languages;

namespace {
// The catalog is a function-local static, so it exists on first use whatever order other files'
// globals are initialised in. It stays empty until SetTranslationCatalog is called.
std::shared_ptr<const Catalog>& CurrentCatalog() {
  static std::shared_ptr<const Catalog> catalog;
  return catalog;
}

void Log(const char* level, std::string_view message) {
  std::cerr << level << ':' << APP_NAME << ':' << message << std::endl;
}
}  // namespace

void ResetProcessState() {
  myGlobalProgramPath.clear();
  myGlobalPath.clear();
  myGlobalProjectPath.clear();
  myGlobalProjectName.clear();
  myGlobalRenderer = nullptr;
  myGlobalBuilder = nullptr;
  myGlobalHandler = nullptr;
  myGlobalWindow = nullptr;
  myGlobalInterface = "en_US";
  myGlobalConfigFile.clear();
  myGlobalConfig = IniDocument();
  myGlobalNotebookPage = 0;
  translation_languages.clear();
  // With the catalog dropped, Translate returns message ids unchanged again.
  CurrentCatalog().reset();
  ResetSaveConfigWarning();
}

std::string Translate(const std::string& msgid) {
  const auto& catalog = CurrentCatalog();
  return catalog ? catalog->Translate(msgid) : msgid;
}

void SetTranslationCatalog(std::shared_ptr<const Catalog> catalog) {
  CurrentCatalog() = std::move(catalog);
}

// DEBUG is a compile-time false constant, so debug lines are not written.
void LogDebug(std::string_view message) {
  if (DEBUG) Log("DEBUG", message);
}
void LogWarning(std::string_view message) { Log("WARNING", message); }
void LogError(std::string_view message) { Log("ERROR", message); }

}  // namespace tavlen
