// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/text_loading.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "analysis/file_reading.h"
#include "analysis/word_discovery_test_support.h"
#include "base/unicode.h"

namespace tavlen {
namespace {

using testing::LoadingFixture;
using Strings = std::vector<std::string>;

class TextLoadingTest : public ::testing::Test, public LoadingFixture {};

TEST_F(TextLoadingTest, ByteOrderMarkOnlyLeavesTheFirstLine) {
  ASSERT_TRUE(Load("bom.txt", "\xEF\xBB\xBFone two\n\xEF\xBB\xBFthree\n"));
  EXPECT_EQ(analysis.fileLines[0], (Strings{"one two", "\uFEFFthree"}));
  // The later mark is a format character: word-breaking, so "three" is a word.
  EXPECT_EQ(analysis.wordBreakChars, (Strings{" ", "\u00A0", "\uFEFF"}));
  EXPECT_EQ(Words(), (Strings{"one", "two", "three"}));
}

TEST_F(TextLoadingTest, EveryLineBoundaryCutsAndBlankLinesVanish) {
  const std::vector<std::string> boundaries = {"\n",   "\r",   "\r\n",   "\v",     "\f",    "\x1C",
                                               "\x1D", "\x1E", "\u0085", "\u2028", "\u2029"};
  for (const std::string& b : boundaries) {
    WordAnalysis fresh;
    analysis = fresh;
    ASSERT_TRUE(Load("lines.txt", "  alpha beta " + b + " \t " + b + b + "gamma"));
    EXPECT_EQ(analysis.fileLines[0], (Strings{"alpha beta", "gamma"}))
        << "boundary U+" << std::hex << static_cast<int>(*unicode::DecodeUtf8(b)->begin());
  }
  // U+001F is white space but not a line boundary.
  ASSERT_TRUE(Load("us.txt",
                   "a\x1F"
                   "b\n"));
  EXPECT_EQ(analysis.fileLines.back(), (Strings{"a\x1F"
                                                "b"}));
}

TEST_F(TextLoadingTest, WordsAreLowerCasedCountedInFirstSeenOrderAndNumbersSkipped) {
  ASSERT_TRUE(Load("a.txt", "Word, WORD! word 42 ΟΔΟΣ\nİz zebra 1st\n"));
  ASSERT_TRUE(Load("b.txt", "zebra word"));
  // Digits are word-breaking characters. Full lower-casing: final sigma, and
  // capital I with dot gives i + U+0307.
  EXPECT_EQ(Words(), (Strings{"word", "οδος", "i\u0307z", "zebra", "st"}));
  EXPECT_EQ(Count("word"), 4);
  EXPECT_EQ(Count("zebra"), 2);
  EXPECT_EQ(analysis.GetNumFiles(), 2);
  EXPECT_EQ(analysis.GetNumWords(), 5);
}

TEST_F(TextLoadingTest, DigitsAndHyphensAloneAreNoWordEvenWhenTheHyphenFormsWords) {
  ASSERT_TRUE(Load("a.txt", "x-ray 12-3 -- ٣٤ a-3 7\n"));
  testing::ScriptedWordBreaksDialog dialog;
  dialog.moves = [](auto& breaks, auto& forms) {
    for (const char* row : {"-", "1", "2", "3", "7", "٣", "٤"}) {
      testing::ScriptedWordBreaksDialog::MoveRow(row, breaks, forms);
    }
  };
  ASSERT_TRUE(EditWordBreaks(analysis, dialog, ui));
  // Arabic-Indic digits are decimal digits too.
  EXPECT_EQ(Words(), (Strings{"x-ray", "a-3"}));
}

TEST_F(TextLoadingTest, ClustersInBothDiacriticModes) {
  const std::string text = "cafe\u0301 cafe\u0301 ne\u0301\u0300e";
  ASSERT_TRUE(Load("combined.txt", text));
  EXPECT_EQ(analysis.wordFormChars, (Strings{"c", "a", "f", "e\u0301", "n", "e\u0301\u0300", "e"}));

  WordAnalysis separate;
  separate.separateCombDiacritics = true;
  analysis = separate;
  ASSERT_TRUE(Load("separate.txt", text));
  EXPECT_EQ(analysis.wordFormChars, (Strings{"c", "a", "f", "e", "\u0301", "n", "\u0300"}));
  // The words are the same either way: marks are word-forming.
  EXPECT_EQ(Words(), (Strings{"cafe\u0301", "ne\u0301\u0300e"}));
}

TEST_F(TextLoadingTest, PunctuationOrDigitWithADiacriticLeavesNoTrace) {
  ASSERT_TRUE(Load("marks.txt", "a'\u0301b 5\u036F ?"));
  EXPECT_EQ(analysis.wordFormChars, (Strings{"a", "b"}));
  EXPECT_EQ(analysis.wordBreakChars, (Strings{" ", "\u00A0", "?"}));
  // Not being word-breaking, the apostrophe with its accent stays inside the
  // word, and the digit with its mark makes a word of its own.
  EXPECT_EQ(Words(), (Strings{"a'\u0301b", "5\u036F"}));
  EXPECT_TRUE(analysis.chars.contains("?"));
  EXPECT_FALSE(analysis.chars.contains("'"));
}

TEST_F(TextLoadingTest, JoinersAttachAndALoneJoinerIsWordForming) {
  // U+2060 is never part of a cluster; a joiner that finds nothing to join
  // (before U+2060, after a cluster that took a joiner already, at the end)
  // stands alone and must not make every joiner a word break.
  ASSERT_TRUE(Load("zwj.txt", "a\u200Db c\u200D\u200D\u2060d\n\u2060\u200D"));
  EXPECT_EQ(analysis.wordFormChars, (Strings{"a\u200D", "b", "c\u200D", "\u200D", "d"}));
  EXPECT_EQ(analysis.wordBreakChars, (Strings{" ", "\u00A0"}));
  EXPECT_FALSE(analysis.chars.contains("\u2060"));
  EXPECT_EQ(Words(), (Strings{"a\u200Db", "c\u200D\u200D\u2060d", "\u2060\u200D"}));

  WordAnalysis separate;
  separate.separateCombDiacritics = true;
  analysis = separate;
  ASSERT_TRUE(Load("zwj2.txt", "\u200D\u0301x\u200D"));
  EXPECT_EQ(analysis.wordFormChars, (Strings{"\u200D\u0301", "x\u200D"}));
}

TEST_F(TextLoadingTest, NewBreakingCharactersOfAFileSplitItsOwnWords) {
  ASSERT_TRUE(Load("a.txt", "one;two\u00BFthree"));
  EXPECT_EQ(Words(), (Strings{"one", "two", "three"}));
  EXPECT_EQ(analysis.wordBreakChars, (Strings{" ", "\u00A0", ";", "\u00BF"}));
}

TEST_F(TextLoadingTest, EncodingWarningComesOnceWhenComposedAndDecomposedMeet) {
  ASSERT_TRUE(Load("composed.txt", "caf\u00E9\n"));
  EXPECT_TRUE(analysis.containsNFC);
  EXPECT_FALSE(analysis.containsNFD);
  EXPECT_TRUE(ui.messages.empty());
  // Stored decomposed.
  EXPECT_EQ(analysis.fileLines[0], (Strings{"cafe\u0301"}));

  ASSERT_TRUE(Load("decomposed.txt", "plain\nthe\u0301\n"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Encoding error");
  EXPECT_EQ(ui.messages[0].icon, "dialog-warning");
  EXPECT_TRUE(
      ui.messages[0].text.starts_with("Warning: Your input data has inconsistent encoding"));
  EXPECT_TRUE(ui.messages[0].text.ends_with(
      "will be output in decomposed format.\n\nComposed letters are in these texts, for "
      "example:\n    composed.txt: \u201Ccaf\u00E9\u201D"))
      << ui.messages[0].text;
  EXPECT_TRUE(analysis.userInformedEncodingError);

  ASSERT_TRUE(Load("mixed.txt", "caf\u00E9 cafe\u0301\n"));
  EXPECT_EQ(ui.messages.size(), 1u);
  // Both spellings are one word.
  EXPECT_EQ(Count("cafe\u0301"), 3);
}

// A base with thousands of marks of two combining classes in turn: the
// text loads (stream-safe, linear), and since nothing in it is composed the
// encoding warning stays away.
TEST_F(TextLoadingTest, AlternatingMarksLoadWithoutTheEncodingWarning) {
  std::string marks = "x";
  for (int i = 0; i < 20000; ++i) marks += i % 2 == 0 ? "\u0301" : "\u0323";
  ASSERT_TRUE(Load("marks.txt", "plain " + marks + "\nth\u0301e\n"));
  EXPECT_FALSE(analysis.containsNFC);
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_EQ(analysis.fileLines[0].size(), 2u);
  EXPECT_TRUE(unicode::IsNFD(analysis.fileLines[0][0]));
  EXPECT_TRUE(unicode::IsStreamSafe(analysis.fileLines[0][0]));
}

// A text saved as "Unicode" by Windows (UTF-16 with its byte-order mark, in
// either order) loads as the same text in UTF-8 does, marker format included.
TEST_F(TextLoadingTest, Utf16TextsWithTheirMarkLoadLikeUtf8) {
  auto utf16 = [](std::u16string_view text, bool little) {
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t u : text) {
      const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
      bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
  };
  ASSERT_TRUE(Load("plain.txt", utf16(u"K\u00F3lo na \U00010400x\r\nkolo\r\n", true)));
  ASSERT_TRUE(Load("plain.utf8.txt", "K\u00F3lo na \U00010400x\r\nkolo\r\n"));
  EXPECT_EQ(analysis.fileLines[0], analysis.fileLines[1]);
  EXPECT_EQ(analysis.fileLines[0][0], "Ko\u0301lo na \U00010400x");

  const std::u16string book = u"\\id XYZ\n\\h Book\n\\c 1\n\\p\n\\v 1 one\n\\v 2 two\n";
  ASSERT_TRUE(Load("book.sfm", utf16(book, false)));
  ASSERT_EQ(sfm.shown.size(), 1u);
  EXPECT_TRUE(sfm.shown[0].sample.starts_with("\\id XYZ\n\\h Book\n"));
  EXPECT_EQ(analysis.fileLines[2], (Strings{"1", "1 one", "2 two"}));
  EXPECT_TRUE(ui.messages.empty());
}

// The encoding reminder says which texts hold composed letters, with a word
// of each as the text writes it: the earlier texts while all of them were
// composed (at most five named), and the text being loaded.
TEST_F(TextLoadingTest, EncodingReminderNamesTheTextsWithComposedLetters) {
  const std::string design =
      "decomposed format.\n\nComposed letters are in these texts, for example:\n";
  struct Case {
    std::string name;
    Strings texts;  // loaded in this order; the last one brings the reminder
    std::string note;
  };
  const Case cases[] = {
      {"six composed texts, then a decomposed one",
       {"a \u00ABK\u00F3lo\u00BB,", "b k\u00F3", "c \u00E0", "d \u00E8", "e \u00EC", "f \u00F2",
        "kolo\u0301"},
       "    1.txt: \u201CK\u00F3lo\u201D\n    2.txt: \u201Ck\u00F3\u201D\n    3.txt: "
       "\u201C\u00E0\u201D\n"
       "    4.txt: \u201C\u00E8\u201D\n    5.txt: \u201C\u00EC\u201D\nOther texts with composed "
       "letters: 1"},
      {"a decomposed text, then a composed one",
       {"kolo\u0301", "plain\n(na\u00EFve).\n"},
       "    2.txt: \u201Cna\u00EFve\u201D"},
      {"one text of both kinds, with a long word",
       {"e\u0301 " + std::string(45, 'x') + "\u00E9"},
       "    1.txt: \u201C" + std::string(40, 'x') + "\u2026\u201D"},
      {"a symbol is its own example", {"a \u2260 b c\u0301"}, "    1.txt: \u201C\u2260\u201D"},
      {"marks merely out of order are no example",
       {"kolo\u0301", "x\u0301\u0323 na\u00EFve"},
       "    2.txt: \u201Cna\u00EFve\u201D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    analysis = WordAnalysis();
    ui.messages.clear();
    for (size_t i = 0; i < c.texts.size(); ++i) {
      ASSERT_TRUE(Load(std::to_string(i + 1) + ".txt", c.texts[i]));
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.ends_with(design + c.note)) << ui.messages[0].text;
  }
}

// Each unreadable text is named in its message with the reason in a user's
// words, and nothing of it is kept.
TEST_F(TextLoadingTest, UnreadableTextsSayWhichAndWhyAndKeepNothing) {
  ASSERT_TRUE(Load("good.txt", "good"));
  ui.prefix = "T:";
  struct Case {
    std::string path;
    std::string reason;
  };
  const std::string notUtf8 =
      "T:It is not a text in UTF-8 encoding. Open it in a text editor and save it again\n"
      "with the encoding UTF-8.";
  // Larger than the bound, without taking the disk space: refused unread.
  const std::string huge = dir.Write("huge.txt", "");
  std::filesystem::resize_file(huge, kMaxTextBytes + 1);
  // A pipe that never ends, with a byte that is not UTF-8 early on: loading
  // stops there instead of reading on.
  testing::FifoWriter endless(dir, "endless", "good text \xE9", "and more text ");
  const Case cases[] = {
      {dir.Write("latin1.txt", "caf\xE9\n"), notUtf8},
      {dir.Write("overlong.txt", "ok\n\xC0\xAF"), notUtf8},
      {dir.Write("surrogate.txt", "\xED\xA0\x80"), notUtf8},
      {(dir.path() / "missing.txt").string(),
       "T:It was not found: it may have been moved, renamed or deleted."},
      {(dir.path() / "good.txt" / "below-a-file.txt").string(),
       "T:It was not found: it may have been moved, renamed or deleted."},
      {dir.path().string(), "T:It is a folder, not a file."},
      {endless.path(), notUtf8},
      // UTF-16 with its byte-order mark is read strictly.
      {dir.Write("odd16.txt", std::string("\xFF\xFEg\0o\0o\0d", 7)), notUtf8},
      {dir.Write("lone16.txt", std::string("\xFE\xFF\0g\xD8\x3D\0o", 8)), notUtf8},
      {dir.Write("utf32.txt", std::string("\xFF\xFE\0\0g\0\0\0", 8)), notUtf8},
  };
  for (const Case& c : cases) {
    ui.messages.clear();
    EXPECT_FALSE(LoadPath(c.path)) << c.path;
    ASSERT_EQ(ui.messages.size(), 1u) << c.path;
    EXPECT_EQ(ui.messages[0].title, "T:File error");
    EXPECT_EQ(ui.messages[0].icon, "dialog-error");
    EXPECT_EQ(ui.messages[0].text, "T:This file could not be read:\n" + c.path + "\n\n" + c.reason);
  }
  ui.messages.clear();
  EXPECT_FALSE(LoadPath(huge));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "T:" + std::string(kTextTooLargeMessage));
  EXPECT_NE(std::string(kTextTooLargeMessage).find("1 GB"), std::string::npos);
  static_assert(kMaxTextBytes == uint64_t{1} << 30, "the message states the bound as 1 GB");
  EXPECT_EQ(analysis.fileNames, (Strings{dir.path().string() + "/good.txt"}));
  EXPECT_EQ(analysis.fileLines.size(), 1u);
  EXPECT_EQ(Words(), (Strings{"good"}));
  EXPECT_TRUE(sfm.shown.empty());
}

// Add Texts: every file is tried; the project has changed when one loaded.
TEST(AddTextsTest, SkipsUnreadableFilesAndMarksTheDataOnlyWhenOneLoaded) {
  testing::LoadingFixture f;
  const std::string missing = (f.dir.path() / "missing.txt").string();
  EXPECT_EQ(AddTexts(f.analysis, {missing}, f.sfm, f.ui), 0u);
  EXPECT_FALSE(f.analysis.dataChanged);
  EXPECT_EQ(f.ui.messages.size(), 1u) << "the unreadable file is reported";

  const std::string good = f.dir.Write("a.txt", "one two\n");
  EXPECT_EQ(AddTexts(f.analysis, {missing, good}, f.sfm, f.ui), 1u);
  EXPECT_TRUE(f.analysis.dataChanged);
  EXPECT_EQ(f.analysis.fileNames, (std::vector<std::string>{good}));
  EXPECT_EQ(f.analysis.GetNumWords(), 2);
}

// The window fills its file list and progress from what AddTexts tells it
// about each file; the record has changed as soon as a file is in.
TEST(AddTextsTest, TellsItsCallerAboutEachFileInOrder) {
  testing::LoadingFixture f;
  const std::string good = f.dir.Write("a.txt", "one\n");
  const std::string missing = (f.dir.path() / "missing.txt").string();
  std::vector<std::string> told;
  EachText eachText;
  eachText.starting = [&](size_t i) { told.push_back("start " + std::to_string(i)); };
  eachText.finished = [&](size_t i, bool loaded) {
    told.push_back(std::to_string(i) + (loaded ? " loaded" : " skipped") +
                   (f.analysis.dataChanged ? " changed" : ""));
  };
  EXPECT_EQ(AddTexts(f.analysis, {missing, good, missing}, f.sfm, f.ui, eachText), 1u);
  EXPECT_EQ(told, (std::vector<std::string>{"start 0", "0 skipped", "start 1", "1 loaded changed",
                                            "start 2", "2 skipped changed"}));
}

// Reasons that a test run cannot provoke (it may run as root, who reads
// every file), from the system's error numbers; and a file name in another
// encoding is shown with replacement characters, never as broken text.
TEST(FileReadingTest, SystemErrorsBecomeReasonsAndNamesStayShowable) {
  testing::RecordingUi ui;
  struct Case {
    int error;
    FileReadFailure::Kind kind;
    std::string reason;
  };
  const Case cases[] = {
      {EACCES, FileReadFailure::kNoPermission, "You do not have permission to read it."},
      {EPERM, FileReadFailure::kNoPermission, "You do not have permission to read it."},
      {EIO, FileReadFailure::kOther, "The system reported: Input/output error"},
  };
  for (const Case& c : cases) {
    const FileReadFailure failure = FailureFromErrno(c.error);
    EXPECT_EQ(failure.kind, c.kind) << c.error;
    EXPECT_EQ(FileReadFailureReason(failure, ui), c.reason);
  }
  EXPECT_EQ(ShowableText("/t/caf\xE9.txt"), "/t/caf\uFFFD.txt");
  EXPECT_EQ(ShowableText("\xC3"), "\uFFFD");
  EXPECT_EQ(ShowableText("/t/café.txt"), "/t/café.txt");
}

TEST_F(TextLoadingTest, EmptyFileLoadsAndTheSameFileTwiceCountsTwice) {
  analysis.teachingOrderChanged = false;
  ASSERT_TRUE(Load("empty.txt", ""));
  EXPECT_EQ(analysis.GetNumFiles(), 1);
  EXPECT_TRUE(analysis.fileLines[0].empty());
  EXPECT_TRUE(analysis.teachingOrderChanged);

  std::string path = dir.Write("twice.txt", "hello world");
  ASSERT_TRUE(LoadPath(path));
  ASSERT_TRUE(LoadPath(path));
  EXPECT_EQ(analysis.GetNumFiles(), 3);
  EXPECT_EQ(analysis.fileNames[1], analysis.fileNames[2]);
  EXPECT_EQ(Count("hello"), 2);
}

TEST_F(TextLoadingTest, ReprocessingWordsStartsEntriesAfresh) {
  ASSERT_TRUE(Load("a.txt", "one two two"));
  WordEntry& two = *analysis.words.find("two");
  two.manual = true;
  two.exclude = true;
  two.affixForm = "t wo";
  analysis.ReprocessTextsForWords("Ubuntu 14");
  EXPECT_EQ(*analysis.words.find("two"), (WordEntry{2, false, false, "two", "<b>two</b>"}));

  // With no texts the affix step does not run at all.
  WordAnalysis empty;
  empty.ReprocessTextsForWords("Ubuntu 14");
  EXPECT_FALSE(empty.teachingOrderChanged);
}

// Marker detection sees only the start of a text: up to the end of its
// tenth line, terminator included (a CR LF is one).
TEST(FirstLinesTest, EndsAfterTheTerminatorOfTheLastLineAsked) {
  struct Case {
    std::string text;
    size_t lines;
    std::string expected;
  };
  const Case cases[] = {
      {"a\nb\nc", 2, "a\nb\n"},
      {"a\r\nb\r\nc", 2, "a\r\nb\r\n"},
      {"a\u2028b\rc", 2, "a\u2028b\r"},
      {"a\nb", 10, "a\nb"},
      {"", 10, ""},
      {"\n\n\n", 2, "\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstLines(c.text, c.lines), c.expected) << c.text;
}

// Without full paths a name is what follows the last folder separator: the
// slash of this system and the backslash of a path stored on Windows.
TEST(ShownFileNameTest, BothSlashesSeparateFolders) {
  struct Case {
    std::string path;
    bool full;
    std::string shown;
  };
  const Case cases[] = {
      {"C:\\texts\\story.txt", false, "story.txt"},
      {"C:\\texts\\story.txt", true, "C:\\texts\\story.txt"},
      {"/home/u/story.txt", false, "story.txt"},
      {"/home/u/story.txt", true, "/home/u/story.txt"},
      {"story.txt", false, "story.txt"},
      {"/a\\b/c.txt", false, "c.txt"},
      {"C:/texts\\x/story one.txt", false, "story one.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownFileName(c.path, c.full), c.shown) << c.path;
}

TEST_F(TextLoadingTest, ListRowsFollowTheRecord) {
  ASSERT_TRUE(Load("a.txt", "b a b"));
  EXPECT_EQ(FileListRows(analysis, true), (Strings{dir.path().string() + "/a.txt"}));
  EXPECT_EQ(WordListRows(analysis),
            (std::vector<WordListRow>{WordListRow{"\u200B<b>b</b>", 2, "b"},
                                      WordListRow{"\u200B<b>a</b>", 1, "a"}}));
}

// Per-text counts cut words exactly as discovery does: over texts loaded
// fresh they add up to the word map's counts, and each text's distinct words
// are the words it holds.
TEST_F(TextLoadingTest, WordCountsPerTextAddUpToTheWordMap) {
  ASSERT_TRUE(Load("a.txt", "Ba ba, 12 ab\nBA 3-4"));
  ASSERT_TRUE(Load("b.txt", "ca ba"));
  EXPECT_EQ(WordCountsPerText(analysis), (std::vector<TextWordCount>{{4, 2}, {2, 2}}));

  LoadingFixture corpus;
  for (const char* file : {"udhr/eng_eng.txt", "udhr/arb_arb.txt", "udhr/amh_amh.txt"}) {
    ASSERT_TRUE(corpus.LoadPath(testing::CorpusPath(file))) << file;
  }
  int64_t running = 0;
  for (const TextWordCount& text : WordCountsPerText(corpus.analysis)) {
    EXPECT_GT(text.distinctWords, 0);
    EXPECT_LT(text.distinctWords, text.runningWords);
    running += text.runningWords;
  }
  int64_t counted = 0;
  for (const auto& [word, entry] : corpus.analysis.words) counted += entry.count;
  EXPECT_EQ(running, counted);
}

// Declarations in several scripts load with the counts an independent
// implementation of the same rules gives, and are stored decomposed.
TEST(TextLoadingCorpusTest, DeclarationsInEveryScriptLoad) {
  struct Case {
    std::string file;
    std::string word;  // NFD
    int64_t count;
  };
  const Case cases[] = {
      {"udhr/eng_eng.txt", "or", 30},
      {"udhr/ell_ell_monotonic.txt", "και", 105},
      {"udhr/amh_amh.txt", "ሰው", 42},
      {"udhr/vie_vie.txt", unicode::ToNFD("tự"), 37},
  };
  for (const Case& c : cases) {
    LoadingFixture f;
    ASSERT_TRUE(f.LoadPath(testing::CorpusPath(c.file))) << c.file;
    EXPECT_EQ(f.Count(c.word), c.count) << c.file;
    for (const auto& line : f.analysis.fileLines[0]) ASSERT_TRUE(unicode::IsNFD(line));
  }
}

}  // namespace
}  // namespace tavlen
