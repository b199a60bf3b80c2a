// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/sfm.h"

#include <gtest/gtest.h>

#include "analysis/word_discovery_test_support.h"
#include "base/unicode.h"

namespace tavlen {
namespace {

using Strings = std::vector<std::string>;
using testing::LoadingFixture;

// `markers` marker lines followed by plain lines, ten in all.
std::string TenLines(int markers) {
  std::string text;
  for (int i = 0; i < 10; ++i)
    text += i < markers ? "\\v " + std::to_string(i) + " text\n" : "text\n";
  return text;
}

TEST(SfmDetectionTest, FiveMarkerLinesAmongTheFirstTenMakeAMarkerFile) {
  struct Case {
    std::string text;
    bool markerFormat;
  };
  const Case cases[] = {
      {TenLines(4), false},
      {TenLines(5), true},
      // Markers beyond the tenth line are not looked at.
      {"a\na\na\na\na\na\n" + TenLines(10), false},
      // No space after the marker: does not count.
      {"\\p\n\\p\n\\p\n\\p\n\\v 1 x\n\\v 2 y\n\\v 3 z\n\\v 4 w\n", false},
      // A backslash and a space count, with an empty marker name.
      {"\\ a\n\\ b\n\\ c\n\\ d\n\\ e\n", true},
      // Tab after the name does not count.
      {"\\v\t1\n\\v 2 x\n\\v 3 y\n\\v 4 z\n\\v 5 w\n", false},
      {"", false},
      {"\xEF\xBB\xBF", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DetectSfm(c.text).IsMarkerFormat(), c.markerFormat) << c.text;
  }
  EXPECT_FALSE(DetectSfm("\xEF\xBB\xBF").readable);
  SfmDetection names = DetectSfm("\xEF\xBB\xBF\\id GEN\n\\ x\n\\h Genesis\n");
  EXPECT_EQ(names.markerNames, (Strings{"id", "", "h"}));
}

TEST(SfmDetectionTest, SampleShowsTheStartOfEachOfTenLines) {
  std::string longLine(45, 'x');
  std::string text = "\\id GEN\n" + longLine + "\n\\c 1\r\n\\v 1 cr\r\\p\u2028last";
  EXPECT_EQ(DetectSfm(text).sample, "\\id GEN\n" + std::string(40, 'x') +
                                        "...\n\\c 1\r\n\\v 1 cr\r\n\\p\u2028...\nlast...");

  // Forty characters, counted as code points, with the terminator counting too.
  std::string greek = "\\v " + std::string(36, 'a') + "αβ\n";
  EXPECT_EQ(DetectSfm(greek).sample, "\\v " + std::string(36, 'a') + "α...");
  std::string fits = "\\v " + std::string(36, 'a') + "\n";
  EXPECT_EQ(DetectSfm(fits).sample, "\\v " + std::string(36, 'a'));

  std::string twelve;
  for (int i = 0; i < 12; ++i) twelve += "\\v " + std::to_string(i) + "\n";
  EXPECT_EQ(unicode::SplitLines(DetectSfm(twelve).sample).size(), 10u);
}

TEST(SfmLineTest, ListedMarkerNeedsASpaceOrLineFeedAfterIt) {
  struct Case {
    std::string line;
    std::string list;
    bool begins;
  };
  const Case cases[] = {
      {"\\id GEN\n", "id|rem", true},   {"\\id\n", "id|rem", true},
      {"\\idx GEN\n", "id|rem", false}, {"\\id\tGEN\n", "id|rem", false},
      {"\\id\r\n", "id|rem", false},    {"\\rem x", "id|rem", true},
      {"\\id GEN", "", false},          {"id GEN", "id", false},
      {"\\a.b x", "a.b", true},         {"\\axb x", "a.b", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LineBeginsWithMarker(c.line, c.list), c.begins) << c.line;
}

TEST(SfmLineTest, MarkersAreRemovedWhereverTheyStand) {
  EXPECT_EQ(RemoveMarkers("\\v 1 In the \\w beginning\\w* was\n"), " 1 In the  beginning* was\n");
  EXPECT_EQ(RemoveMarkers("a\\ b \\\\c \\"), "a\\ b \\ \\");
  EXPECT_EQ(RemoveMarkers("\\f + \\fr 1:1 \\ft note\\f*"), " +  1:1  note*");
}

// Footnotes, endnotes and cross-references go from their opening marker to
// their own closing marker, or to the end of the line.
TEST(SfmLineTest, NotesAreTakenOutUpToTheirOwnClosingMarker) {
  struct Case {
    std::string line;
    std::string left;
  };
  const Case cases[] = {
      {"\\v 6 Yahweh \\f + \\fr 1:6  \\ft \u201CYahweh\u201D is God\u2019s Name.\\f* had visited\n",
       "\\v 6 Yahweh  had visited\n"},
      {"a\\fe + \\fr 1:1 \\ft end \\f*note\\fe* b", "a b"},
      {"a \\x - \\xo 1:1 \\xt Gen\\xt* 1:1\\f* b\\x* c", "a  c"},
      {"a\\f + x\\f* b\\x - y\\x* c\\fe + z\\fe*", "a b c"},
      {"a \\f + \\ft goes on to the end\n", "a "},
      {"a \\f + \\ft one\\f* b \\x - \\xt two", "a  b "},
      // Not notes: other names, or no space after the name.
      {"\\fig Tree\\fig* \\fk key\\fk* \\f*\n", "\\fig Tree\\fig* \\fk key\\fk* \\f*\n"},
      {"a \\f\tb\\f* \\xt c\\xt* \\f", "a \\f\tb\\f* \\xt c\\xt* \\f"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RemoveNotes(c.line), c.left) << c.line;
}

std::vector<std::string> Kept(const std::string& text, bool remove, const std::string& ignore,
                              const std::string& only, bool keepNotes = true) {
  std::vector<std::string_view> lines = unicode::SplitLineViews(text);
  return SfmKeptLines(lines, remove, ignore, only, keepNotes);
}

// Unless the user keeps them, the notes of each line whose markers are
// removed go first; with the markers kept nothing changes.
TEST(SfmLineTest, LineLoopTakesOutNotesBeforeRemovingMarkers) {
  const std::string verse = "\\v 1 In the beginning\\f + \\fr 1:1 \\ft Gr. arche\\f* God\n";
  struct Case {
    std::string name;
    std::string text;
    bool remove, keepNotes;
    std::string only;
    Strings kept;
  };
  const Case cases[] = {
      {"notes taken out", verse, true, false, "", {"1 In the beginning God"}},
      {"notes kept", verse, true, true, "", {"1 In the beginning +  1:1  Gr. arche* God"}},
      {"markers kept", verse, false, false, "", {Strings{std::string(unicode::Strip(verse))}}},
      {"under a process-only list",
       "\\v 1 a\\x - \\xt Gen 1:1\\x* b\n\\s x\\f + y\\f*\n",
       true,
       false,
       "v",
       {"1 a b"}},
      // A line of notes alone is no dropped line: the running text after it
      // goes on the line before, as it would without the note.
      {"a line of notes alone",
       "\\v 1 a\n\\f + \\ft note\\f*\ngoes on\n\\v 2 b\n",
       true,
       false,
       "",
       {"1 a goes on", "2 b"}},
      {"a paragraph marker with a note",
       "\\v 1 a\n\\p \\f + n\\f*\ngoes on\n",
       true,
       false,
       "",
       {"1 a goes on"}},
      {"a paragraph marker alone still drops", "\\v 1 a\n\\p\nlost\n", true, false, "", {"1 a"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kept(c.text, c.remove, "id", c.only, c.keepNotes), c.kept) << c.name;
  }
}

TEST(SfmLineTest, LineLoopFiltersJoinsAndDrops) {
  struct Case {
    std::string name;
    std::string text;
    bool remove;
    std::string ignore, only;
    Strings kept;
  };
  const Case cases[] = {
      {"dictionary under a process-only list",
       "\\lx word\n\\ge gloss\ngoes on\n\\xv one\ntwo\n  three\n",
       true,
       "",
       "lx|pdv|xv",
       {"word", "one two three"}},
      {"ignore list drops only exact markers",
       "\\id GEN\n\\idx GEN\n\\id\tTAB\n\\rem x\n",
       true,
       "id|rem",
       "",
       {"GEN", "TAB"}},
      {"lines before any marker: dropped under process-only",
       "intro\nmore\n\\lx a\n",
       true,
       "",
       "lx",
       {"a"}},
      {"lines before any marker: kept under ignore",
       "intro\nmore\n\\lx a\n",
       true,
       "id",
       "",
       {"intro more", "a"}},
      {"a verse with a word marker",
       "\\v 1 In the \\w beginning\\w* was\n",
       true,
       "id",
       "",
       {"1 In the  beginning* was"}},
      {"empty continuation lines leave a space each",
       "\\v 1 a\n\n\n\\v 2 b",
       true,
       "id",
       "",
       {"1 a  ", "2 b"}},
      {"a paragraph marker alone drops what follows it",
       "\\v 1 a\n\\p\nlost\n\\v 2 b\n",
       true,
       "id",
       "",
       {"1 a", "2 b"}},
      {"a space before the backslash makes a continuation",
       "\\v 1 a\n \\v 2 b\n",
       true,
       "id",
       "",
       {"1 a \\v 2 b"}},
      {"markers kept", "\\id GEN\n\\v 1 a\nb\n", false, "id", "", {"\\id GEN", "\\v 1 a b"}},
      {"byte-order mark on the first line", "\xEF\xBB\xBF\\id GEN\n\\c 1\n", true, "id", "", {"1"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Kept(c.text, c.remove, c.ignore, c.only), c.kept) << c.name;
  }
}

TEST(SfmListTest, EntryAndListForms) {
  EXPECT_EQ(MarkerListToEntry("id|rem|h"), "id rem h");
  EXPECT_EQ(MarkerListFromEntry("  id \t rem\u00A0h  "), "id|rem|h");
  EXPECT_EQ(MarkerListFromEntry("   "), "");
}

class SfmDialogTest : public ::testing::Test, public LoadingFixture {};

TEST_F(SfmDialogTest, DictionaryProposesTheProcessOnlyList) {
  ASSERT_TRUE(
      Load("dict.txt",
           "\\lx kuma\n\\ps n\n\\ge house\nof wood\n\\lx sala\n\\pdv sale\n\\xv sala\nna\n"));
  ASSERT_EQ(sfm.shown.size(), 1u);
  EXPECT_EQ(sfm.shown[0].ignoreList, "");
  EXPECT_EQ(sfm.shown[0].processList, "lx pdv xv");
  EXPECT_TRUE(sfm.shown[0].remove);
  EXPECT_FALSE(sfm.shown[0].ignore);
  EXPECT_EQ(analysis.sfmOnlyLines, "lx|pdv|xv");
  EXPECT_EQ(analysis.sfmIgnoreLines, "");
  EXPECT_EQ(analysis.fileLines[0], (Strings{"kuma", "sala", "sale", "sala na"}));
}

TEST_F(SfmDialogTest, ScriptureProposesTheIgnoreList) {
  analysis.sfmIgnoreLines = "x";
  ASSERT_TRUE(LoadPath(testing::CorpusPath("usfm/09-RUTeng-web.usfm")));
  ASSERT_EQ(sfm.shown.size(), 1u);
  EXPECT_EQ(sfm.shown[0].ignoreList, "id rem restore h toc1 toc2 toc3");
  EXPECT_TRUE(sfm.shown[0].ignore);
  EXPECT_TRUE(
      sfm.shown[0].sample.starts_with("\\id RUT World English Bible (WEB) \n\\ide UTF-8\n"));
  EXPECT_TRUE(analysis.sfmProcessSFMs);
  EXPECT_EQ(analysis.sfmIgnoreLines, kDefaultSfmIgnoreLines);
  EXPECT_EQ(analysis.sfmOnlyLines, "");
  // \h and \toc lines are gone, \mt1 and the verses stay without markers.
  EXPECT_EQ(Count("rut"), 0);
  EXPECT_EQ(Count("v"), 0);
  EXPECT_EQ(Count("ruth"), 13);
  EXPECT_EQ(analysis.fileLines[0][0], "UTF-8");
  // The footnotes are gone: their words (and their Hebrew) are no words of
  // the text.
  EXPECT_EQ(Count("interjection"), 0);
  EXPECT_EQ(Count("hebrew"), 0);
  EXPECT_EQ(Count("fr"), 0);

  // Kept when the user checks the box.
  sfm.keepNotes = true;
  ASSERT_TRUE(LoadPath(testing::CorpusPath("usfm/09-RUTeng-web.usfm")));
  EXPECT_EQ(Count("interjection"), 1);
  EXPECT_EQ(Count("hebrew"), 1);
  EXPECT_EQ(Count("ruth"), 26);
}

TEST_F(SfmDialogTest, UserChoicesAndRadioStatesCarryOverToTheNextFile) {
  // The user keeps the markers of the first file.
  sfm.answer = [](testing::ScriptedSfmDialog& d) { d.remove = false; };
  ASSERT_TRUE(Load("a.sfm", "\\mt1 Title\n\\v 1 one\n\\v 2 two\n\\v 3 three\n\\v 4 four\n"));
  EXPECT_FALSE(analysis.sfmProcessSFMs);
  EXPECT_FALSE(analysis.sfmOnlyLines.has_value());
  EXPECT_EQ(Count("mt"), 1);  // marker names become words
  EXPECT_EQ(Count("v"), 4);

  // No proposal for this one: the buttons are as the dialog last closed. The
  // user switches to the process-only list and types into it.
  sfm.answer = [](testing::ScriptedSfmDialog& d) {
    d.remove = true;
    d.ignore = false;
    d.processEntry = " s  v ";
  };
  ASSERT_TRUE(Load("b.sfm", "\\s Head\n\\v 1 uno\n\\q poem\n\\v 2 dos\n\\v 3 tres\n"));
  EXPECT_FALSE(sfm.shown[1].remove);
  EXPECT_EQ(sfm.shown[1].ignoreList, "id rem restore h toc1 toc2 toc3");
  EXPECT_EQ(analysis.sfmOnlyLines, "s|v");
  EXPECT_EQ(analysis.sfmIgnoreLines, "");
  EXPECT_EQ(analysis.fileLines[1], (Strings{"Head", "1 uno", "2 dos", "3 tres"}));

  // What was typed into the process-only entry is not offered again.
  sfm.answer = nullptr;
  ASSERT_TRUE(Load("c.sfm", "\\s Head\n\\v 1 uno\n\\q poem\n\\v 2 dos\n\\v 3 tres\n"));
  EXPECT_EQ(sfm.shown[2].processList, "");
  EXPECT_FALSE(sfm.shown[2].ignore);
  // Both lists are empty now, so no line is filtered.
  EXPECT_EQ(analysis.fileLines[2], (Strings{"Head", "1 uno", "poem", "2 dos", "3 tres"}));
}

TEST_F(SfmDialogTest, PlainAndUnreadableFilesShowNoDialog) {
  analysis.sfmProcessSFMs = true;
  ASSERT_TRUE(Load("plain.txt", TenLines(4)));
  EXPECT_FALSE(analysis.sfmProcessSFMs);
  ASSERT_TRUE(Load("empty.txt", ""));
  EXPECT_FALSE(Load("bad.sfm", TenLines(10) + "\xFF"));
  EXPECT_TRUE(sfm.shown.empty());
  EXPECT_FALSE(analysis.CheckIfSFM((dir.path() / "missing").string(), sfm));
}

}  // namespace
}  // namespace tavlen
