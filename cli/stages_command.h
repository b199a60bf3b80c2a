// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli stages: the teaching order of a saved project as the settings
// file of the book-making program's reader tools.
#ifndef TAVLEN_CLI_STAGES_COMMAND_H_
#define TAVLEN_CLI_STAGES_COMMAND_H_

#include <string>
#include <vector>

namespace tavlen::cli {

std::string StagesHelp();
int RunStagesCommand(const std::vector<std::string>& args);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_STAGES_COMMAND_H_
