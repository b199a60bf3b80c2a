// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli draft: the draft of a saved project's primer as an OpenDocument
// text.
#ifndef TAVLEN_CLI_DRAFT_COMMAND_H_
#define TAVLEN_CLI_DRAFT_COMMAND_H_

#include <string>
#include <vector>

namespace tavlen::cli {

std::string DraftHelp();
int RunDraftCommand(const std::vector<std::string>& args);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_DRAFT_COMMAND_H_
