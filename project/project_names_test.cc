// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/project_names.h"

#include <gtest/gtest.h>

namespace tavlen {
namespace {

TEST(ProjectNamesTest, SaveAndSaveAsTests) {
  // Each case pairs a name with its expected Save and Save As results; ".tvdata" and "x\n.tvdata"
  // pass only Save As, the first lacking a character before the extension, the second holding a
  // line break.
  struct Case {
    const char* name;
    bool valid, extension;
  } cases[] = {
      {"notes.tvdata", true, true},   {"a.tvdata", true, true},
      {".tvdata", false, true},       {"notes", false, false},
      {"notes.TVDATA", false, false}, {"notes.tvdata.bak", false, false},
      {"x\n.tvdata", false, true},    {"", false, false},
  };
  for (const auto& c : cases) {
    // Streaming the name makes a failed check show which case failed.
    EXPECT_EQ(IsValidProjectName(c.name), c.valid) << c.name;
    EXPECT_EQ(HasProjectExtension(c.name), c.extension) << c.name;
  }
  // The one-argument title does no validation, so even ".tvdata" gets the suffix.
  EXPECT_EQ(ProjectWindowTitle(".tvdata"), ".tvdata \u2014 Tavlen");
  EXPECT_EQ(ProjectWindowTitle("", false), "Tavlen");
  EXPECT_EQ(ProjectWindowTitle("", true), "*Tavlen");
  EXPECT_EQ(ProjectWindowTitle("a.tvdata", false), "a.tvdata \u2014 Tavlen");
  EXPECT_EQ(ProjectWindowTitle("a.tvdata", true), "*a.tvdata \u2014 Tavlen");
}

}  // namespace
}  // namespace tavlen
