// A subcommand of tavlen-cli: one row of the command table in main.cc, from
// which the general help is generated.
#ifndef TAVLEN_CLI_SUBCOMMAND_H_
#define TAVLEN_CLI_SUBCOMMAND_H_

#include <string>
#include <string_view>
#include <vector>

namespace tavlen::cli {

// Exit statuses shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // something could not be read or written
inline constexpr int kExitUsage = 2;    // invalid options or option values

struct Subcommand {
  std::string_view name;
  std::string_view summary;  // one line for the general help
  std::string (*help)();     // the subcommand's own help text
  // Runs with the arguments after the subcommand's name; returns the exit status.
  int (*run)(const std::vector<std::string>& args);
};

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_SUBCOMMAND_H_
