// The message box and the yes/no question through which every part of the
// program talks to the user, and the UiPort the record's operations use.
#ifndef TAVLEN_APP_MESSAGE_BOXES_H_
#define TAVLEN_APP_MESSAGE_BOXES_H_

#include <string>

#include "analysis/ui_port.h"

namespace tavlen {

// Shows `simpleMessageDialog` with the title, the named theme icon and the
// text (plain, never markup), runs it modally until any response and hides
// it. Callers pass title and text already translated. REQUIRES: the loader
// exists (myGlobalBuilder).
void SimpleMessage(const std::string& title, const std::string& icon, const std::string& text);

// The same on `simpleYNQuestionDialog`; true exactly when the answer is the
// "yes" button (response id 1).
bool SimpleYNQuestion(const std::string& title, const std::string& icon, const std::string& text);

// The program's UiPort: the two boxes above, the current translation
// function and the current vernacular font.
class GtkUiPort : public UiPort {
 public:
  void SimpleMessage(const std::string& title, const std::string& icon,
                     const std::string& text) override;
  bool SimpleYNQuestion(const std::string& title, const std::string& icon,
                        const std::string& text) override;
  std::string Translate(const std::string& msgid) const override;
  std::string VernacularFontName() const override;
};

}  // namespace tavlen

#endif  // TAVLEN_APP_MESSAGE_BOXES_H_
