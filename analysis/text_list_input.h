// SPDX-License-Identifier: GPL-3.0-or-later
// The loop of the dialogs into which the user types a list (affixes,
// digraphs, sight words): run until the text is valid or the user cancels.
#ifndef TAVLEN_ANALYSIS_TEXT_LIST_INPUT_H_
#define TAVLEN_ANALYSIS_TEXT_LIST_INPUT_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlen {

class UiPort;

// A dialog's part in the loop: run it modally (true when accepted), read its
// text, hide it.
struct TextListDialogSteps {
  std::function<bool()> run;
  std::function<std::string()> text;
  std::function<void()> hide;
};

// Parses a typed list; std::nullopt when the text is not valid.
using TextListParser = std::optional<std::vector<std::string>> (*)(std::string_view text);

// Runs the dialog until `parse` accepts its text, showing the error box with
// `message` (an English message id, translated through `ui`) after each text
// it refuses, then hides the dialog. The accepted list, or std::nullopt when
// the user cancelled.
std::optional<std::vector<std::string>> RunUntilValid(const TextListDialogSteps& dialog,
                                                      TextListParser parse, const char* message,
                                                      UiPort& ui);
// The same with the error message made for each refused text by `message`
// (which returns it translated), so that it may name what was refused.
std::optional<std::vector<std::string>> RunUntilValid(
    const TextListDialogSteps& dialog, TextListParser parse,
    const std::function<std::string(const std::string& text)>& message, UiPort& ui);

}  // namespace tavlen

#endif  // TAVLEN_ANALYSIS_TEXT_LIST_INPUT_H_
