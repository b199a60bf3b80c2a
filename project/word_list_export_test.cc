// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/word_list_export.h"

#include <gtest/gtest.h>

#include "analysis/word_analysis.h"
#include "analysis/word_discovery_test_support.h"

namespace tavlen {
namespace {

// Starts from the entry FirstFound gives, then overrides count and flags. An empty affixForm keeps
// the form FirstFound set.
void Add(WordAnalysis& a, const std::string& word, int64_t count, bool manual = false,
         bool exclude = false, const std::string& affixForm = "") {
  WordEntry e = WordEntry::FirstFound(word);
  e.count = count;
  e.manual = manual;
  e.exclude = exclude;
  if (!affixForm.empty()) e.affixForm = affixForm;
  a.words.set(word, e);
}

// The expected order of kept, banana and apple is the order the words container yields. It is
// neither the order of the Add calls nor alphabetical.
TEST(WordListTextTest, SortedByTheWholeEntryLargestFirst) {
  WordAnalysis a;
  Add(a, "apple", 5);
  Add(a, "kept", 5);
  Add(a, "banana", 5);
  Add(a, "left", 5, false, true);
  // At equal counts split (hand-divided) sorts above left (excluded), because the manual flag is
  // compared before the exclude flag.
  Add(a, "split", 5, true, false);
  Add(a, "rare", 1);
  Add(a, "often", 9);
  EXPECT_EQ(WordListText(a),
            "often\t9\nsplit\t5\nleft\t5\nkept\t5\nbanana\t5\napple\t5\nrare\t1\n");

  // Equal entries keep the order of words; affix forms add a column to every line.
  WordAnalysis b;
  Add(b, "zeta", 2, false, false, "same");
  Add(b, "alpha", 2, false, false, "same");
  Add(b, "one", 1);
  b.affixes = {"re-"};
  // "one" has no affix form given, yet it still gets the column, filled from FirstFound.
  EXPECT_EQ(WordListText(b), "zeta\t2\tsame\nalpha\t2\tsame\none\t1\tone\n");

  // No words gives an empty string, not a lone newline.
  EXPECT_EQ(WordListText(WordAnalysis()), "");
}

TEST(EncodeExportTest, FormFollowsTheEncodingOfTheInput) {
  const std::string nfd = "e\u0301\t1\n";
  struct Case {
    bool nfc, nfd;
    std::string text;
    bool remind;
  };
  // The cases are: composed-only input is composed; decomposed-only input and input with neither
  // flag stay NFD; mixed input stays NFD and sets the reminder.
  const Case cases[] = {
      {true, false, "\u00E9\t1\n", false},
      {false, true, nfd, false},
      {false, false, nfd, false},
      {true, true, nfd, true},
  };
  for (const Case& c : cases) {
    EncodedExport out = EncodeExport(nfd, c.nfc, c.nfd);
    EXPECT_EQ(out.bytes, "\xEF\xBB\xBF" + c.text) << c.nfc << c.nfd;
    EXPECT_EQ(out.remindMixedEncoding, c.remind);
  }
  // The display circle of a separate accent survives composition.
  EXPECT_EQ(EncodeExport("\u25CC\u0301\t3\n", true, false).bytes, "\xEF\xBB\xBF\u25CC\u0301\t3\n");
  // An empty text still gets the byte-order mark.
  EXPECT_EQ(EncodeExport("", true, false).bytes, "\xEF\xBB\xBF");
}

TEST(WriteExportFileTest, WritesWithTheReminderOrReportsFailure) {
  testing::TempDir dir;
  testing::RecordingUi ui;
  std::string path = dir.Write("WordList.txt", "old");
  // Mixed flags: the file that held "old" is replaced, the text stays decomposed, and the reminder
  // is the only message.
  ASSERT_TRUE(WriteExportFile(path, "e\u0301\t1\n", true, true, ui));
  EXPECT_EQ(testing::ReadFile(path),
            "\xEF\xBB\xBF"
            "e\u0301\t1\n");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Encoding error");
  EXPECT_TRUE(ui.messages[0].text.starts_with("Warning: This is a reminder"));

  ui.messages.clear();
  std::string missing = (dir.path() / "no" / "such" / "folder.txt").string();
  // SafeWriteFile fails because the folder is missing. The message names the file's parent folder,
  // and the advice is the kElsewhere kind.
  EXPECT_FALSE(WriteExportFile(missing, "x\t1\n", false, false, ui));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Error");
  EXPECT_EQ(ui.messages[0].icon, "dialog-error");
  EXPECT_EQ(ui.messages[0].text, "Error. File could not be written.\n\nThe folder “" +
                                     (dir.path() / "no" / "such").string() +
                                     "” does not exist (any more): it may have been moved or "
                                     "removed, or its disk taken out.\nChoose another folder.");
}

}  // namespace
}  // namespace tavlen
