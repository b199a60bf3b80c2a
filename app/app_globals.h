// Program-wide constants, the process-wide state shared by every part of the
// program, the logger and the current translation function.
#ifndef TAVLEN_APP_APP_GLOBALS_H_
#define TAVLEN_APP_APP_GLOBALS_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"

namespace tavlen {

class Catalog;
class GtkBuilder;
class Handler;
class TavlenWindow;
class VernacularRenderer;

inline constexpr char APP_NAME[] = "Tavlen";
inline constexpr char progVersion[] = "3.41";
inline constexpr char progYear[] = "2025";
inline constexpr int dataModelVersion = 2;
inline constexpr bool DEBUG = false;

// Style of the notebook tabs, installed once at application priority.
extern const char* const myGlobalCSS;

// One interface language: a row of the language table and of the menu.
struct LanguageRow {
  std::string code;
  std::string label;
  std::string font;       // empty: the platform's default UI font
  std::string direction;  // "RTL" for right-to-left, anything else left-to-right
  std::shared_ptr<const Catalog> catalog;
};

// Process-wide state. The objects behind the pointers are owned by the
// start-up code (ProgramState in startup.h) and live until the program ends.
extern std::string myGlobalProgramPath;
extern std::string myGlobalPath;
extern std::string myGlobalProjectPath;
extern std::string myGlobalProjectName;
extern VernacularRenderer* myGlobalRenderer;
extern GtkBuilder* myGlobalBuilder;
extern Handler* myGlobalHandler;
extern TavlenWindow* myGlobalWindow;
extern std::string myGlobalInterface;
extern std::string myGlobalConfigFile;
extern IniDocument myGlobalConfig;
extern int myGlobalNotebookPage;
extern std::vector<LanguageRow> translation_languages;

// Puts every item above back to its initial value (the objects are not
// destroyed here; their owner does that).
void ResetProcessState();

// The translation function: the English message id in, the text of the
// current interface language out (the id itself when the catalog has none).
std::string Translate(const std::string& msgid);
// Makes `catalog` the translation function; nullptr translates to the ids.
void SetTranslationCatalog(std::shared_ptr<const Catalog> catalog);

// The logger "Tavlen": one line "LEVEL:Tavlen:message" on standard error.
// Only WARNING and above are written unless DEBUG is true.
void LogDebug(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

}  // namespace tavlen

#endif  // TAVLEN_APP_APP_GLOBALS_H_
