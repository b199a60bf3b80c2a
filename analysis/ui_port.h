// What the record's operations need from the user interface: message boxes,
// the translation function and the vernacular font name. The GTK program
// implements it with real dialogs, tavlen-cli from its options, tests with
// scripted answers. Dialog-specific ports are declared beside the operations
// that run them (affixes.h, word_breaks.h, ...).
#ifndef TAVLEN_ANALYSIS_UI_PORT_H_
#define TAVLEN_ANALYSIS_UI_PORT_H_

#include <string>
#include <string_view>

namespace tavlen {

class UiPort {
 public:
  virtual ~UiPort() = default;

  // A modal message box. `title` and `text` are already translated; `icon`
  // is "dialog-error", "dialog-warning" or "dialog-information".
  virtual void SimpleMessage(const std::string& title, const std::string& icon,
                             const std::string& text) = 0;
  // A modal yes/no question; true for yes.
  virtual bool SimpleYNQuestion(const std::string& title, const std::string& icon,
                                const std::string& text) = 0;
  // The current translation of an English message id.
  virtual std::string Translate(const std::string& msgid) const { return msgid; }
  // The current vernacular font name, such as "Ubuntu 14".
  virtual std::string VernacularFontName() const = 0;
  // The technical detail behind a message the user was shown (a system
  // error, a byte offset, a size), for the log: by default a line
  // "WARNING:Tavlen:" + `detail` on standard error.
  virtual void LogDetail(std::string_view detail);
};

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_UI_PORT_H_
