// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/gui_test_support.h"
#include "ui/settings.h"
#include "ui/tavlen_window.h"

namespace tavlen {
namespace {

using testing::DialogAnswerer;

TEST(SaveConfigTest, UnwritableFileWarnsOnceAndTheProgramGoesOn) {
  testing::TestApp app;
  ASSERT_TRUE(app.ready());
  // A folder in the file's place cannot be replaced by the new settings.
  std::filesystem::remove(app.settingsFile());
  std::filesystem::create_directory(app.settingsFile());
  Settings& settings = app.window().settings();
  {
    DialogAnswerer ok(Gtk::RESPONSE_OK);
    settings.Set("lang", "fr_FR");
    EXPECT_TRUE(ok.answered());
    EXPECT_EQ(ok.title(), "Warning");
    EXPECT_NE(ok.text().find(app.settingsFile().string()), std::string::npos) << ok.text();
  }
  {
    DialogAnswerer second(Gtk::RESPONSE_OK);
    settings.SaveConfig();  // logged only; the user was told already
    testing::PumpUntil([] { return false; }, 200);
    EXPECT_FALSE(second.answered());
  }
  EXPECT_EQ(settings.Get("lang"), "fr_FR") << "the settings stay in memory";
}

}  // namespace
}  // namespace tavlen
