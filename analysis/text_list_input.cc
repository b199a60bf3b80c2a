// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/text_list_input.h"

#include "analysis/ui_port.h"

namespace tavlen {

std::optional<std::vector<std::string>> RunUntilValid(const TextListDialogSteps& dialog,
                                                      TextListParser parse, const char* message,
                                                      UiPort& ui) {
  // This message ignores the refused text and is translated again each time an error is shown.
  return RunUntilValid(
      dialog, parse, [&](const std::string&) { return ui.Translate(message); }, ui);
}

std::optional<std::vector<std::string>> RunUntilValid(
    const TextListDialogSteps& dialog, TextListParser parse,
    const std::function<std::string(const std::string& text)>& message, UiPort& ui) {
  std::optional<std::vector<std::string>> accepted;
  while (dialog.run()) {
    const std::string text = dialog.text();
    // A refused text resets `accepted` to nullopt, so a cancel after a refusal returns nullopt.
    accepted = parse(text);
    if (accepted.has_value()) break;
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error", message(text));
  }
  // This is reached on both accept and cancel, so the dialog is hidden exactly once either way.
  dialog.hide();
  return accepted;
}

}  // namespace tavlen
