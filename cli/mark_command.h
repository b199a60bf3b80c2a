// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli mark: marks a lesson text as the lesson editor does and prints
// the marks as one line of JSON.
#ifndef TAVLEN_CLI_MARK_COMMAND_H_
#define TAVLEN_CLI_MARK_COMMAND_H_

#include <string>
#include <vector>

#include "lessons/lesson_marking.h"

namespace tavlen::cli {

std::string MarkHelp();
int RunMarkCommand(const std::vector<std::string>& args);

// The result as printed: {"renormalise": true}, or the maximal ranges of each
// tag as {"untaught": [[start, end], ...], "filter": [...], "newWord": [...]}.
std::string MarkingJson(const LessonMarking& marking);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_MARK_COMMAND_H_
