// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli check: what the text of every lesson of a saved project does for
// the learner, as a tab-separated table.
#ifndef TAVLEN_CLI_CHECK_COMMAND_H_
#define TAVLEN_CLI_CHECK_COMMAND_H_

#include <string>
#include <vector>

#include "lessons/lesson_figures.h"

namespace tavlen::cli {

std::string CheckHelp();
int RunCheckCommand(const std::vector<std::string>& args);

// The table as the command prints it: a header line, then one line per lesson.
std::string CheckTableText(const std::vector<LessonCheck>& table);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_CHECK_COMMAND_H_
