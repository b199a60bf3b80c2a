// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli plan: the printable plan of a saved project as a PDF.
#ifndef TAVLEN_CLI_PLAN_COMMAND_H_
#define TAVLEN_CLI_PLAN_COMMAND_H_

#include <string>
#include <vector>

namespace tavlen::cli {

std::string PlanHelp();
int RunPlanCommand(const std::vector<std::string>& args);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_PLAN_COMMAND_H_
