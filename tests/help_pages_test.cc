// SPDX-License-Identifier: GPL-3.0-or-later
// The help pages as shipped: every picture a page shows is there, every
// picture there is shown, and the French page follows the English one
// section by section and picture by picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;

const fs::path kHelpFolder = fs::path(TAVLEN_SOURCE_DIR) / "data" / "Help";

// The values of `attribute` in the page's tags named `tag`, in order.
std::vector<std::string> Attributes(const std::string& page, const std::string& tag,
                                    const std::string& attribute) {
  const std::regex pattern("<" + tag + "\\b[^>]*\\b" + attribute + "=\"([^\"]*)\"");
  std::vector<std::string> values;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    values.push_back((*it)[1]);
  }
  return values;
}

TEST(HelpPagesTest, EveryPictureIsThereAndEveryLanguageHasTheSameSections) {
  const std::vector<std::string> codes = {"en_US", "fr_FR"};
  std::vector<std::string> englishSections, englishPictures;
  for (const std::string& code : codes) {
    SCOPED_TRACE(code);
    const std::string page = testing::ReadFile(kHelpFolder / ("TavlenHelp-" + code + ".htm"));
    const std::vector<std::string> pictures = Attributes(page, "img", "src");
    const std::vector<std::string> sections = Attributes(page, "h2", "id");
    EXPECT_FALSE(pictures.empty());

    std::set<std::string> shown;
    std::vector<std::string> names;
    for (const std::string& src : pictures) {
      EXPECT_TRUE(fs::is_regular_file(kHelpFolder / src)) << src;
      EXPECT_EQ(src.rfind("images/" + code + "/", 0), 0u) << src << " is not in this language";
      shown.insert(src);
      names.push_back(fs::path(src).filename().string());
    }
    for (const auto& entry : fs::directory_iterator(kHelpFolder / "images" / code)) {
      const std::string src = "images/" + code + "/" + entry.path().filename().string();
      EXPECT_TRUE(shown.count(src)) << src << " is shown by no page";
    }
    for (const std::string& anchor : Attributes(page, "a", "href")) {
      if (anchor.rfind("#", 0) != 0) continue;
      EXPECT_NE(std::find(sections.begin(), sections.end(), anchor.substr(1)), sections.end())
          << anchor;
    }
    if (code == codes.front()) {
      englishSections = sections;
      englishPictures = names;
    } else {
      EXPECT_EQ(sections, englishSections);
      EXPECT_EQ(names, englishPictures);
    }
  }
}

}  // namespace
}  // namespace tavlen
