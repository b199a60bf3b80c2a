// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's INI form, read and written without a display.
#include "project/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/test_support.h"

namespace tavlen {
namespace {

using testing::TempDir;

// The text mixes ":" and "=" separators, upper-case keys, padding around values and both comment
// marks. Serialize then shows the comments dropped, keys in lower case, "key = value" spacing and
// an empty line after each section.
TEST(IniDocumentTest, ReadsKeysCaseInsensitivelyAndWritesThemBackNormalised) {
  IniDocument doc;
  std::string error;
  ASSERT_TRUE(
      doc.Parse("# a comment\n[Option]\nLANG: fr_FR\n  CountAllWords =  0 \n; another\n"
                "[Window]\nWidth=800\n",
                &error))
      << error;
  EXPECT_EQ(doc.Get("Option", "lang"), "fr_FR");
  EXPECT_EQ(doc.Get("Option", "COUNTALLWORDS"), "0");
  EXPECT_EQ(doc.Get("option", "lang"), std::nullopt) << "section names match exactly";
  doc.Set("Option", "ExcludeAffixes", "1");
  doc.Set("Option", "lang", "en_US");  // keeps its place
  // lang stays first although it was set last. excludeaffixes comes after countallwords because
  // Set appends a missing key at the end of its section.
  EXPECT_EQ(doc.Serialize(),
            "[Option]\nlang = en_US\ncountallwords = 0\nexcludeaffixes = 1\n\n"
            "[Window]\nwidth = 800\n\n");
}

TEST(IniDocumentTest, EmptyValuesAndSeparatorsInsideValues) {
  IniDocument doc;
  std::string error;
  // Only the first separator splits the line, so the later ":" and "=" stay in the value. A key
  // with nothing after "=" yields an empty string, not std::nullopt.
  ASSERT_TRUE(doc.Parse("[Option]\nseparatecombdia =\nfont = Sans: 12 = big\n", &error)) << error;
  EXPECT_EQ(doc.Get("Option", "separatecombdia"), "");
  EXPECT_EQ(doc.Get("Option", "font"), "Sans: 12 = big");
}

TEST(IniDocumentTest, RejectsTextThatIsNotIni) {
  const char* cases[] = {
      "lang = en_US\n",                  // key before any section
      "[Option]\njust some words\n",     // neither key nor section
      "[Option]\nlang = a\nLang = b\n",  // key twice
      "[Option]\n[Option]\n",            // section twice
      "[Option\nlang = a\n",             // broken header
      "[Option]\nlang = \xff\n",         // not UTF-8
  };
  for (const char* text : cases) {
    // A fresh document for each case, so a section left over from an earlier case cannot hide a
    // parse that fails to empty the document.
    IniDocument doc;
    std::string error;
    EXPECT_FALSE(doc.Parse(text, &error)) << text;
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(doc.HasSection("Option")) << "a failed parse leaves the document empty";
  }
}

TEST(IniFileTest, MissingFileReadsAsEmptyAndWritingReplacesTheFile) {
  TempDir dir;
  const std::string path = (dir.path() / "Tavlen.ini").string();
  IniDocument doc;
  std::string error;
  // A file that does not exist reads as success with no sections.
  ASSERT_TRUE(ReadIniFile(path, &doc, &error));
  EXPECT_FALSE(doc.HasSection("Option"));
  doc.Set("Option", "lang", "en_US");
  ASSERT_TRUE(WriteIniFile(path, doc, &error)) << error;
  IniDocument back;
  ASSERT_TRUE(ReadIniFile(path, &back, &error));
  // The defaulted operator== compares section names, key order and values, so this checks a full
  // round trip.
  EXPECT_EQ(back, doc);
  // The writer leaves no file named path + ".new" behind.
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
}

}  // namespace
}  // namespace tavlen
