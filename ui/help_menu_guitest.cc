// SPDX-License-Identifier: GPL-3.0-or-later
// The Help menu in the running program: the web browser that starts or
// cannot be started, and the sample project opened as a copy.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "project/sample_project.h"
#include "tests/gui_test_support.h"
#include "ui/help_menu.h"
#include "ui/tavlen_window.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;
using testing::DialogAnswerer;
using testing::ReadFile;
using testing::TestApp;

// Replaces the desktop's browser for one test: it records every address and
// starts or not as told.
class FakeBrowser {
 public:
  explicit FakeBrowser(bool starts) {
    old_ = SetBrowserStarter([this, starts](const std::string& uri, std::string* error) {
      addresses.push_back(uri);
      if (!starts) *error = "no browser in this test";
      return starts;
    });
  }
  ~FakeBrowser() { SetBrowserStarter(old_); }
  FakeBrowser(const FakeBrowser&) = delete;
  FakeBrowser& operator=(const FakeBrowser&) = delete;

  std::vector<std::string> addresses;

 private:
  BrowserStarter old_;
};

struct BrowserItem {
  const char* name;
  const char* id;  // the menu item
  std::string address;
};

std::vector<BrowserItem> BrowserItems() {
  return {
      {"Help", "helpMenuItem",
       "file://" + testing::BuildProgramFolder() + "/Help/TavlenHelp-en_US.htm"},
      {"Feedback", "feedbackMenuItem", "https://www.keldra.org/tavlen/feedback/"},
      {"Assistant", "AIAssistantMenuItem", "https://www.keldra.org/tavlen/help/agent/"},
  };
}

// A browser that starts gets the address and nothing is said; when none can
// be started the user learns so, with the address to open by hand.
TEST(HelpMenuTest, EveryBrowserItemSaysSoWhenNoBrowserStarts) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  for (const BrowserItem& item : BrowserItems()) {
    SCOPED_TRACE(item.name);
    {
      FakeBrowser browser(true);
      DialogAnswerer unexpected(Gtk::RESPONSE_OK);
      app.Activate(item.id);
      testing::PumpEvents();
      EXPECT_FALSE(unexpected.answered()) << unexpected.title() << ": " << unexpected.text();
      EXPECT_EQ(browser.addresses, std::vector<std::string>{item.address});
    }
    {
      FakeBrowser browser(false);
      DialogAnswerer message(Gtk::RESPONSE_OK);
      app.Activate(item.id);
      ASSERT_TRUE(message.answered());
      EXPECT_EQ(message.title(), "Warning");
      EXPECT_NE(message.text().find("No web browser could be started to open this address:\n" +
                                    item.address + "\n\nCopy the address into a web browser"),
                std::string::npos)
          << message.text();
    }
  }
}

class SampleProjectTest : public ::testing::Test {
 protected:
  std::string SamplePath() const {
    return (fs::path(app.programFolder()) / kSampleProjectPath).string();
  }
  TestApp app;
};

// Open Sample Project opens a new copy in the user's folder each time, says
// where it is, and never touches the shipped sample, not even by Save.
TEST_F(SampleProjectTest, OpensANewCopyEachTimeAndSavesIntoTheCopy) {
  ASSERT_TRUE(app.ready());
  const std::string shipped = ReadFile(SamplePath());
  TavlenWindow& w = app.window();

  for (const char* name :
       {"Sample project (Lingala).tvdata", "Sample project (Lingala) (2).tvdata"}) {
    SCOPED_TRACE(name);
    const std::string copy = (app.home() / name).string();
    DialogAnswerer told(Gtk::RESPONSE_OK);
    app.Activate("openSampleProjectMenuItem");
    ASSERT_TRUE(told.answered());
    EXPECT_EQ(told.title(), "Information");
    EXPECT_NE(told.text().find("opened it:\n" + copy + "\n"), std::string::npos) << told.text();
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(ReadFile(copy), shipped);
    EXPECT_EQ(app.widgets().window->get_title(), std::string(name) + " \u2014 Tavlen");
    EXPECT_EQ(w.projectCommands().location().projectFolder, app.home().string());
    EXPECT_GT(w.analysis().GetNumFiles(), 0);
    EXPECT_TRUE(w.analysis().HasTeachingOrder());
    EXPECT_FALSE(w.analysis().dataChanged);
  }

  // Save writes the open copy; the first copy and the sample stay.
  const std::string firstCopy = ReadFile(app.home() / "Sample project (Lingala).tvdata");
  w.analysis().lessonTexts.set(std::string("zz"), "changed");
  w.analysis().dataChanged = true;
  app.Activate("saveProjectMenuItem");
  EXPECT_FALSE(w.analysis().dataChanged);
  EXPECT_NE(ReadFile(app.home() / "Sample project (Lingala) (2).tvdata"), shipped);
  EXPECT_EQ(ReadFile(app.home() / "Sample project (Lingala).tvdata"), firstCopy);
  EXPECT_EQ(ReadFile(SamplePath()), shipped);
}

// Unsaved data is asked about first, as Open does; No changes nothing. A
// program folder without the sample says so.
TEST_F(SampleProjectTest, AsksAboutUnsavedDataAndReportsAMissingSample) {
  ASSERT_TRUE(app.ready());
  TavlenWindow& w = app.window();
  w.analysis().dataChanged = true;
  DialogAnswerer no(Gtk::RESPONSE_CANCEL);
  app.Activate("openSampleProjectMenuItem");
  ASSERT_TRUE(no.answered());
  EXPECT_EQ(no.title(), "Confirm clear data");
  EXPECT_NE(no.text().find("There is unsaved data. Open a project anyway?"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(app.home())) {
    EXPECT_NE(entry.path().extension(), ".tvdata") << entry.path();
  }
  EXPECT_TRUE(w.analysis().dataChanged);
  // The menu item ran through the guard of every action, which brings the
  // title up to date: still no project's name, its changes unsaved.
  EXPECT_EQ(app.widgets().window->get_title(), "*Tavlen");

  w.analysis().dataChanged = false;
  const std::string title = app.widgets().window->get_title();
  DialogAnswerer missing(Gtk::RESPONSE_OK);
  OpenSampleProject((app.home() / "no-program-folder").string(), app.home().string(),
                    w.projectCommands());
  ASSERT_TRUE(missing.answered());
  EXPECT_EQ(missing.title(), "Warning");
  EXPECT_NE(missing.text().find("The sample project was not found."), std::string::npos);
  EXPECT_EQ(app.widgets().window->get_title(), title) << "no project was opened";
  EXPECT_TRUE(w.projectCommands().location().projectName.empty());
}

}  // namespace
}  // namespace tavlen
