// SPDX-License-Identifier: GPL-3.0-or-later
// Reading back the PDFs that tests make, with poppler's pdftotext and pdfinfo
// (poppler-utils, installed by scripts/setup.sh).
#ifndef TAVLEN_PLAN_PLAN_TEST_SUPPORT_H_
#define TAVLEN_PLAN_PLAN_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/test_support.h"

namespace tavlen::testing {

// The standard output of `command`; fails the test when it cannot run or
// exits with a status other than 0.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << command << " (poppler-utils missing? run scripts/setup.sh)";
  return out;
}

// The text of pages `first` to `last` (from 1; 0: from the first or to the
// last page) of the PDF at `path`, in reading order, UTF-8; pages end with a
// form feed.
inline std::string PdfText(const std::string& path, int first = 0, int last = 0) {
  std::string command = "pdftotext -q -enc UTF-8";
  if (first > 0) command += " -f " + std::to_string(first);
  if (last > 0) command += " -l " + std::to_string(last);
  return CommandOutput(command + " " + ShellQuote(path) + " -");
}

// The number of pages of the PDF at `path`, as pdfinfo reads it (0 when it
// cannot: not a valid PDF).
inline int PdfPageCount(const std::string& path) {
  const std::string info = CommandOutput("pdfinfo " + ShellQuote(path) + " 2>&1");
  const size_t at = info.find("Pages:");
  if (at == std::string::npos) return 0;
  return std::stoi(info.substr(at + 6));
}

// How often `needle` stands in `text`.
inline size_t Occurrences(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

}  // namespace tavlen::testing

#endif  // TAVLEN_PLAN_PLAN_TEST_SUPPORT_H_
