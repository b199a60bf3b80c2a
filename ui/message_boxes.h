// SPDX-License-Identifier: GPL-3.0-or-later
// The message box and the yes/no question through which every part of the
// program talks to the user, and the UiPort the record's operations use.
#ifndef TAVLEN_UI_MESSAGE_BOXES_H_
#define TAVLEN_UI_MESSAGE_BOXES_H_

#include <memory>
#include <string>

#include "analysis/ui_port.h"

namespace Gtk {
class ProgressBar;
class Statusbar;
class Window;
}  // namespace Gtk

namespace tavlen {

class BusyIndicator;
class VernacularRenderer;

// Shows `simpleMessageDialog` with the title, the named theme icon and the
// text (plain, never markup), runs it modally until any response and hides
// it. Callers pass title and text already translated. Without a loaded UI
// definition the message is logged instead.
void SimpleMessage(const std::string& title, const std::string& icon, const std::string& text);

// The same on `simpleYNQuestionDialog`; true exactly when the answer is the
// "yes" button (response id 1).
bool SimpleYNQuestion(const std::string& title, const std::string& icon, const std::string& text);

// The answers to the question before unsaved changes would be lost.
enum class UnsavedChangesAnswer { kSave, kDiscard, kCancel };

// The question asked before New, Open or Quit drops unsaved changes, on
// `unsavedChangesDialog`: the title, a warning icon and the text, with the
// three answers of desktop programs, Save, Don't Save and Cancel. Save is
// the default (Enter), as it loses nothing; closing the window is Cancel.
UnsavedChangesAnswer AskAboutUnsavedChanges(const std::string& title, const std::string& text);

// The program's UiPort: the two boxes above, the current translation
// function and the font of `renderer`; long work is shown in `window`'s
// status bar and progress bar when the port is given them.
class GtkUiPort : public UiPort {
 public:
  explicit GtkUiPort(const VernacularRenderer& renderer);
  GtkUiPort(const VernacularRenderer& renderer, Gtk::Window& window, Gtk::Statusbar& statusbar,
            Gtk::ProgressBar* progress);
  ~GtkUiPort() override;
  GtkUiPort(const GtkUiPort&) = delete;
  GtkUiPort& operator=(const GtkUiPort&) = delete;

  void SimpleMessage(const std::string& title, const std::string& icon,
                     const std::string& text) override;
  bool SimpleYNQuestion(const std::string& title, const std::string& icon,
                        const std::string& text) override;
  std::string Translate(const std::string& msgid) const override;
  std::string VernacularFontName() const override;
  // The program's logger "Tavlen", at WARNING.
  void LogDetail(std::string_view detail) override;
  // A BusyIndicator over the window while the work runs.
  void BeginBusy(const std::string& message) override;
  void Progress(double fraction) override;
  void EndBusy() override;

 private:
  const VernacularRenderer& renderer_;
  Gtk::Window* window_ = nullptr;
  Gtk::Statusbar* statusbar_ = nullptr;
  Gtk::ProgressBar* progress_ = nullptr;
  std::unique_ptr<BusyIndicator> busy_;
  std::string busyMessage_;
};

}  // namespace tavlen

#endif  // TAVLEN_UI_MESSAGE_BOXES_H_
