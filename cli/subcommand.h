// SPDX-License-Identifier: GPL-3.0-or-later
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

// What the command is doing, for the message when memory runs out: main()
// prints "Error: not enough memory to " + the task + "." and exits with
// kExitFailure. Set it (a phrase such as "load the texts") as each step
// begins; it is not restored when a step ends, so the message names the
// step that ran out.
inline const char*& CurrentTaskSlot() {
  static const char* task = "finish the command";
  return task;
}
inline void SetTask(const char* task) { CurrentTaskSlot() = task; }

struct Subcommand {
  std::string_view name;
  std::string_view summary;  // one line for the general help
  std::string (*help)();     // the subcommand's own help text
  // Runs with the arguments after the subcommand's name; returns the exit status.
  int (*run)(const std::vector<std::string>& args);
};

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_SUBCOMMAND_H_
