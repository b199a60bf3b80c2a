// The message box and the yes/no question through which every part of the
// program talks to the user, and the UiPort the record's operations use.
#ifndef TAVLEN_UI_MESSAGE_BOXES_H_
#define TAVLEN_UI_MESSAGE_BOXES_H_

#include <string>

#include "analysis/ui_port.h"

namespace tavlen {

class VernacularRenderer;

// Shows `simpleMessageDialog` with the title, the named theme icon and the
// text (plain, never markup), runs it modally until any response and hides
// it. Callers pass title and text already translated. Without a loaded UI
// definition the message is logged instead.
void SimpleMessage(const std::string& title, const std::string& icon, const std::string& text);

// The same on `simpleYNQuestionDialog`; true exactly when the answer is the
// "yes" button (response id 1).
bool SimpleYNQuestion(const std::string& title, const std::string& icon, const std::string& text);

// The program's UiPort: the two boxes above, the current translation
// function and the font of `renderer`.
class GtkUiPort : public UiPort {
 public:
  explicit GtkUiPort(const VernacularRenderer& renderer) : renderer_(renderer) {}

  void SimpleMessage(const std::string& title, const std::string& icon,
                     const std::string& text) override;
  bool SimpleYNQuestion(const std::string& title, const std::string& icon,
                        const std::string& text) override;
  std::string Translate(const std::string& msgid) const override;
  std::string VernacularFontName() const override;
  // The program's logger "Tavlen", at WARNING.
  void LogDetail(std::string_view detail) override;

 private:
  const VernacularRenderer& renderer_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_MESSAGE_BOXES_H_
