// SPDX-License-Identifier: GPL-3.0-or-later
// The interface-language table read from langs.json.
#include "project/language_table.h"

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace tavlen {
namespace {

using testing::TempDir;
using Rows = std::vector<LanguageTableRow>;

// The rows are compared whole through the defaulted operator==, so each label's exact text and the
// empty font field must both match.
TEST(LanguageTableTest, FixedRowsAreEnglishThenFrench) {
  EXPECT_EQ(FixedLanguageTableRows(), (Rows{{"en_US", "English Interface", "", "LTR"},
                                            {"fr_FR", "Interface française", "", "LTR"}}));
}

TEST(LanguageTableTest, ExtraRowsOfLangsJson) {
  struct Case {
    const char* name;
    const char* json;  // nullptr: no file
    Rows rows;
    size_t warnings;
  };
  // In the second case the members are written zz_ZZ, en_US, ar_SA, fr_FR, am_ET. They come back
  // as am_ET, ar_SA, zz_ZZ: sorted, with both fixed codes dropped, and ar_SA's fourth element
  // ignored without a warning. In the third case, "bad", "short" and "num" each give one warning,
  // which makes three.
  const Case cases[] = {
      {"no file", nullptr, {}, 0},
      {"code-point order, fixed codes skipped, extra elements ignored",
       R"({"zz_ZZ": ["Zed", "", "LTR"], "en_US": ["E", "", "LTR"],
           "ar_SA": ["العربية", "", "RTL", "extra"], "fr_FR": ["F", "", "LTR"],
           "am_ET": ["Amharic", "Noto Sans Ethiopic 12", "LTR"]})",
       {{"am_ET", "Amharic", "Noto Sans Ethiopic 12", "LTR"},
        {"ar_SA", "العربية", "", "RTL"},
        {"zz_ZZ", "Zed", "", "LTR"}},
       0},
      {"members that are not three strings are skipped",
       R"({"bad": "not an array", "short": ["a", "b"], "num": [1, "", "LTR"],
           "ok": ["OK", "", "LTR"]})",
       {{"ok", "OK", "", "LTR"}},
       3},
      {"not JSON", "{ not json", {}, 1},
      {"not an object", R"(["en_US"])", {}, 1},
      {"empty object", "{}", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own empty folder, so a langs.json written for one case cannot turn up in
    // the next. The "no file" case depends on this.
    TempDir dir;
    if (c.json != nullptr) dir.Write("langs.json", c.json);
    std::vector<std::string> warnings;
    EXPECT_EQ(ReadExtraLanguageRows(dir.path().string(), &warnings), c.rows);
    EXPECT_EQ(warnings.size(), c.warnings);
  }
}

}  // namespace
}  // namespace tavlen
