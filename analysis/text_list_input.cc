// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/text_list_input.h"

#include "analysis/ui_port.h"

namespace tavlen {

std::optional<std::vector<std::string>> RunUntilValid(const TextListDialogSteps& dialog,
                                                      TextListParser parse, const char* message,
                                                      UiPort& ui) {
  std::optional<std::vector<std::string>> accepted;
  while (dialog.run()) {
    accepted = parse(dialog.text());
    if (accepted.has_value()) break;
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error", ui.Translate(message));
  }
  dialog.hide();
  return accepted;
}

}  // namespace tavlen
