// SPDX-License-Identifier: GPL-3.0-or-later
// Help > About and the program's icon in the running program.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "tests/gui_test_support.h"
#include "ui/app_info.h"
#include "ui/gtk_builder.h"

namespace tavlen {
namespace {

using testing::DialogAnswerer;
using testing::TestApp;
using testing::TestAppOptions;

struct AboutShown {
  std::string programName, version, logo, comments, website, copyright, license, authors;
  bool wrapped = false;
};

// Opens Help > About as the user does and reads what it shows.
AboutShown OpenAbout(TestApp& app) {
  AboutShown shown;
  DialogAnswerer close(Gtk::RESPONSE_CLOSE, [&](Gtk::Dialog& dialog) {
    auto* about = dynamic_cast<Gtk::AboutDialog*>(&dialog);
    if (about == nullptr) {
      ADD_FAILURE() << "Help > About is not an About dialog";
      return;
    }
    shown.programName = about->get_program_name();
    shown.version = about->get_version();
    shown.logo = about->get_logo_icon_name();
    shown.comments = about->get_comments();
    shown.website = about->get_website();
    shown.copyright = about->get_copyright();
    shown.license = about->get_license();
    shown.wrapped = about->get_wrap_license();
    for (const auto& author : about->get_authors()) shown.authors += author + "\n";
  });
  app.builder().Require<Gtk::MenuItem>("aboutMenuItem")->activate();
  EXPECT_TRUE(close.answered());
  return shown;
}

// The About dialog names the program, its version, icon, purpose and web
// site, the licence with its whole text, and its makers; the main window
// carries the program's icon.
TEST(AboutDialogTest, ShowsTheProgramAndItsLicence) {
  TestApp app;
  ASSERT_TRUE(app.ready());
  EXPECT_STREQ(gtk_window_get_default_icon_name(), kAppId);
  EXPECT_TRUE(Gtk::IconTheme::get_default()->has_icon(kAppId)) << "the icon is found";

  const AboutShown shown = OpenAbout(app);
  EXPECT_EQ(shown.programName, "Tavlen");
  EXPECT_EQ(shown.version, progVersion);
  EXPECT_EQ(shown.logo, kAppId);
  EXPECT_EQ(shown.comments,
            "Plans the lessons of a primer, the first reading book of a language, from texts "
            "written in it.");
  EXPECT_EQ(shown.website, kWebsite);
  EXPECT_NE(shown.copyright.find("GPL-3.0-or-later"), std::string::npos) << shown.copyright;
  EXPECT_EQ(shown.authors, "The Keldra literacy team\n");
  // The notice, then the licence's own text.
  EXPECT_EQ(shown.license.rfind("Tavlen is free software: you can redistribute it", 0), 0u);
  EXPECT_NE(shown.license.find("GNU GENERAL PUBLIC LICENSE\n                       Version 3, "
                               "29 June 2007"),
            std::string::npos);
  EXPECT_NE(shown.license.find("END OF TERMS AND CONDITIONS"), std::string::npos);
  EXPECT_TRUE(shown.wrapped);
}

// In French the dialog's own texts are French; the licence's text stays the
// original, which alone is legally binding.
TEST(AboutDialogTest, SpeaksTheInterfaceLanguage) {
  TestAppOptions options;
  options.settings = "[Option]\nlang = fr_FR\n";
  TestApp app(options);
  ASSERT_TRUE(app.ready());
  const AboutShown shown = OpenAbout(app);
  EXPECT_EQ(shown.comments.rfind("Planifie les leçons d’un syllabaire", 0), 0u) << shown.comments;
  EXPECT_NE(shown.copyright.find("Logiciel libre sous la licence publique générale GNU"),
            std::string::npos);
  EXPECT_EQ(shown.license.rfind("Tavlen est un logiciel libre", 0), 0u);
  EXPECT_NE(shown.license.find("END OF TERMS AND CONDITIONS"), std::string::npos);
}

}  // namespace
}  // namespace tavlen
