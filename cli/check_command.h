// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli check: what the text of every lesson of a saved project does for
// the learner, as a tab-separated table.
#ifndef TAVLEN_CLI_CHECK_COMMAND_H_
#define TAVLEN_CLI_CHECK_COMMAND_H_

#include <string>
#include <vector>

namespace tavlen::cli {

std::string CheckHelp();
int RunCheckCommand(const std::vector<std::string>& args);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_CHECK_COMMAND_H_
