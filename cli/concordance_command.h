// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli concordance and tavlen-cli phrases: the two concordances of a
// saved project, printed as the program builds them.
#ifndef TAVLEN_CLI_CONCORDANCE_COMMAND_H_
#define TAVLEN_CLI_CONCORDANCE_COMMAND_H_

#include <string>
#include <vector>

namespace tavlen::cli {

std::string ConcordanceHelp();
int RunConcordanceCommand(const std::vector<std::string>& args);

std::string PhrasesHelp();
int RunPhrasesCommand(const std::vector<std::string>& args);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_CONCORDANCE_COMMAND_H_
