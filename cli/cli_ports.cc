// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_ports.h"

#include <algorithm>
#include <cstdio>

namespace tavlen::cli {
namespace {

bool Contains(const std::vector<std::string>& rows, const std::string& row) {
  return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// Moves the row of `cluster` from `from` to `to`. False when it is in neither.
bool Move(const std::string& cluster, std::vector<std::string>& from,
          std::vector<std::string>& to) {
  // Rows are compared in the form ShowCluster gives the cluster, the form the dialog's lists hold,
  // not the raw NFD cluster.
  std::string row = ShowCluster(cluster);
  auto it = std::find(from.begin(), from.end(), row);
  if (it != from.end()) {
    from.erase(it);
    to.push_back(row);
    return true;
  }
  // A cluster already in `to` counts as moved, so naming a character that is already on the wanted
  // side is no error.
  return Contains(to, row);
}

}  // namespace

void CliUi::LogDetail(std::string_view detail) {
  // %.*s is given the view's length because a string_view need not be NUL-terminated.
  std::fprintf(stderr, "tavlen-cli: %.*s\n", static_cast<int>(detail.size()), detail.data());
}

void CliUi::SimpleMessage(const std::string& title, const std::string&, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

bool CliUi::SimpleYNQuestion(const std::string& title, const std::string&,
                             const std::string& text) {
  // Every question is printed with "[yes]" after it and answered yes.
  std::fprintf(stderr, "%s: %s [yes]\n", title.c_str(), text.c_str());
  return true;
}

// The entries start as proposed. kAsShown leaves both radio states as construction or earlier
// files set them, and kKeep clears only remove. kIgnore and kOnly set both states and put list_
// into the matching entry.
void CliSfmDialog::Run(const std::string&, const std::string& ignoreList,
                       const std::string& processList) {
  ignoreEntry_ = ignoreList;
  processEntry_ = processList;
  switch (answer_) {
    case SfmAnswer::kAsShown:
      break;
    case SfmAnswer::kKeep:
      remove_ = false;
      break;
    case SfmAnswer::kIgnore:
      remove_ = true;
      ignore_ = true;
      ignoreEntry_ = list_;
      break;
    case SfmAnswer::kOnly:
      remove_ = true;
      ignore_ = false;
      processEntry_ = list_;
      break;
  }
}

bool CliWordBreaksDialog::Run(const std::vector<std::string>& wordBreakRows,
                              const std::vector<std::string>& wordFormRows) {
  breakRows_ = wordBreakRows;
  formRows_ = wordFormRows;
  // Moves to word-breaking run before moves to word-forming. The first cluster found in neither
  // list stops the run with error_ set, and returning false makes the dialog count as cancelled.
  for (const std::string& cluster : toBreaking_) {
    if (!Move(cluster, formRows_, breakRows_)) {
      error_ = "--word-breaking: \"" + cluster + "\" is not a movable character of the texts";
      return false;
    }
  }
  for (const std::string& cluster : toForming_) {
    if (!Move(cluster, breakRows_, formRows_)) {
      error_ = "--word-forming: \"" + cluster + "\" is not a movable character of the texts";
      return false;
    }
  }
  // The dialog's lists keep their rows sorted; here by code point.
  std::sort(breakRows_.begin(), breakRows_.end());
  std::sort(formRows_.begin(), formRows_.end());
  return true;
}

// Only the first run accepts. Any later run counts as a cancel, and refused() then becomes true.
bool CliAffixesDialog::Run() { return ++runs_ == 1; }

}  // namespace tavlen::cli
