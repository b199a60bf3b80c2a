// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli readability: how much of the texts a learner can read after each
// lesson of a saved project's teaching order, as a tab-separated table.
#ifndef TAVLEN_CLI_READABILITY_COMMAND_H_
#define TAVLEN_CLI_READABILITY_COMMAND_H_

#include <string>
#include <vector>

namespace tavlen::cli {

std::string ReadabilityHelp();
int RunReadabilityCommand(const std::vector<std::string>& args);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_READABILITY_COMMAND_H_
