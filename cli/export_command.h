// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli export: reads a project file as Open does and writes the same
// outputs as analyse (the two exports, the words table and the list rows).
#ifndef TAVLEN_CLI_EXPORT_COMMAND_H_
#define TAVLEN_CLI_EXPORT_COMMAND_H_

#include <string>
#include <vector>

namespace tavlen::cli {

std::string ExportHelp();
int RunExportCommand(const std::vector<std::string>& args);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_EXPORT_COMMAND_H_
