// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built tavlen-cli as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace tavlen {
namespace {

using testing::CorpusPath;
using testing::ReadFile;
using testing::TempDir;

using Result = testing::ProgramRun;

// Each test gets its own TempDir: Run hands that directory and the arguments to testing::RunCli,
// and Path names a file inside it, so the outputs of one test never meet another's.
class CliTest : public ::testing::Test {
 protected:
  Result Run(const std::vector<std::string>& args) { return testing::RunCli(dir, args); }
  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  TempDir dir;
};

// Both help texts must come out with status 0. The analyse help must name each listed option and
// an "Exit status" section. "help analyse" must print the same text as "analyse --help". An
// unknown subcommand, or no arguments at all, must end with the usage status 2.
TEST_F(CliTest, HelpComesFromTheTables) {
  Result general = Run({"--help"});
  EXPECT_EQ(general.status, 0);
  EXPECT_NE(general.out.find("analyse"), std::string::npos);

  Result help = Run({"analyse", "--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* option :
       {"--separate-diacritics", "--font NAME", "--sfm-keep", "--sfm-ignore LIST",
        "--sfm-only LIST", "--word-breaking", "--word-forming", "--affixes LIST",
        "--word-list FILE", "--words FILE", "Exit status"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(Run({"help", "analyse"}).out, help.out);
  EXPECT_EQ(Run({"frobnicate"}).status, 2);
  EXPECT_EQ(Run({}).status, 2);
}

TEST_F(CliTest, WordListOfADeclaration) {
  Result r = Run({"analyse", "--word-list", Path("list.txt"), CorpusPath("udhr/eng_eng.txt")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string list = ReadFile(Path("list.txt"));
  // The word list starts with a UTF-8 byte-order mark, then one word, a tab and a count per line:
  // here "the" 121, "and" 106 and "of" 91, in falling counts.
  EXPECT_TRUE(list.starts_with("\xEF\xBB\xBFthe\t121\nand\t106\nof\t91\n")) << list.substr(0, 40);

  // A composed text is exported composed again.
  r = Run({"analyse", "--word-list", "-", CorpusPath("udhr/fra_fra.txt")});
  ASSERT_EQ(r.status, 0) << r.err;
  // The French declaration's "déclaration" must be exported with its composed é, and no "e"
  // followed by a combining acute may appear anywhere in the output.
  EXPECT_NE(r.out.find("\ndéclaration\t"), std::string::npos);
  EXPECT_EQ(r.out.find("e\u0301"), std::string::npos);
}

TEST_F(CliTest, InvalidOptionsWriteNothing) {
  const std::string text = CorpusPath("udhr/eng_eng.txt");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Each case goes after "--words FILE" and must end with status 2, its message on standard error,
  // and words.txt never created. This shows that a bad option stops the run before any output is
  // written.
  const Case cases[] = {
      {{"--frob"}, "unknown option '--frob'"},
      {{"--affixes", "ing"}, "Error: This affix is not accepted: ing\n\nAll affixes must start"},
      {{"--affixes", "-s -s"}, "must be unique"},
      {{"--sfm-keep", "--sfm-only", "lx"}, "exclude each other"},
      {{"--word-breaking", "a", "--word-forming", "a"}, "both --word-breaking and --word-forming"},
      {{"--word-forming", "\u20AC"}, "\"\u20AC\" is not a movable character"},
      {{"--word-list"}, "needs FILE"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"analyse", "--words", Path("words.txt")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The "--word-list" case gets no text after it, so the option lacks its FILE; were the text
    // appended, its path would be taken as that FILE.
    if (c.args.back() != "--word-list") args.push_back(text);
    Result r = Run(args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(Path("words.txt"))) << c.message;
  }
}

TEST_F(CliTest, UnreadableTextIsReportedSkippedAndTheRestWritten) {
  // The bad file ends in a lone byte 0xE9, a UTF-8 lead byte with no continuation, so it is
  // refused while good.txt is still analysed.
  std::string bad = dir.Write("bad.txt", "caf\xE9");
  std::string good = dir.Write("good.txt", "Good good day");
  Result r = Run({"analyse", "--words", "-", bad, good});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("File error: This file could not be read:\n" + bad +
                       "\n\nIt is not a text in UTF-8 encoding."),
            std::string::npos)
      << r.err;
  // From "Good good day": good with count 2 after lower-casing, then manual 0, excluded 0, the
  // affix form equal to the word, and the markup form in bold.
  EXPECT_EQ(r.out, "good\t2\t0\t0\tgood\t<b>good</b>\nday\t1\t0\t0\tday\t<b>day</b>\n");

  // An output that cannot be written: exit status 1 as well.
  r = Run({"analyse", "--word-list", Path("missing/list.txt"), good});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Error: Error. File could not be written."), std::string::npos);
}

TEST_F(CliTest, MarkerDialogAnswers) {
  // A small marker-format file with \id, \h, \c and \s lines and a verse that holds a footnote (\f
  // … \f*) and a cross-reference (\x … \x*).
  std::string sfm =
      dir.Write("a.sfm",
                "\\id X\n\\h Head\n\\c 1\n\\s Section\n"
                "\\v 1 alpha\\f + \\fr 1:1 \\ft gamma\\f* delta\\x - \\xt Gen\\x*\nbeta\n\\p\n");
  // Each case pairs options with the words of the words output, joined by spaces. For example,
  // "--sfm-ignore" with "s  v" drops the section and verse lines and leaves "x head", so list
  // entries may be separated by two spaces.
  struct Case {
    std::vector<std::string> options;
    std::string words;
  };
  // Footnotes and cross-references go with the markers unless kept.
  const Case cases[] = {
      {{}, "section alpha delta beta"},
      {{"--sfm-keep-notes"}, "section alpha gamma delta gen beta"},
      {{"--sfm-keep"}, "id x h head c s section v alpha f fr ft gamma delta xt gen beta p"},
      {{"--sfm-keep", "--sfm-keep-notes"},
       "id x h head c s section v alpha f fr ft gamma delta xt gen beta p"},
      {{"--sfm-ignore", "s  v"}, "x head"},
      {{"--sfm-only", "v"}, "alpha delta beta"},
      {{"--sfm-only", "v", "--sfm-keep-notes"}, "alpha gamma delta gen beta"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"analyse", "--words", "-"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(sfm);
    Result r = Run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string words;
    // Each line's first column, up to the tab, is its word; pos then moves past that line's
    // newline.
    for (size_t pos = 0; pos < r.out.size();) {
      size_t tab = r.out.find('\t', pos);
      words += (words.empty() ? "" : " ") + r.out.substr(pos, tab - pos);
      pos = r.out.find('\n', pos) + 1;
    }
    EXPECT_EQ(words, c.words) << (c.options.empty() ? "as shown" : c.options[0]);
  }
}

// Books of a real Bible: the word list holds the running text, not the
// words of its footnotes ("Gr." for Greek, "Some authorities read") nor the
// book names of its cross-references, unless the notes are kept.
TEST_F(CliTest, BibleWordListWithoutItsNotes) {
  const std::vector<std::string> books = {CorpusPath("bible-usfm/70-MATeng-web.usfm"),
                                          CorpusPath("bible-usfm/41-TOBeng-web.usfm")};
  // Collects the first column of the words output into a set, so each word can be checked for
  // presence whatever the order.
  auto wordList = [&](const std::vector<std::string>& options) {
    std::vector<std::string> args = {"analyse", "--words", "-"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), books.begin(), books.end());
    Result r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::set<std::string> words;
    for (size_t pos = 0; pos < r.out.size(); pos = r.out.find('\n', pos) + 1) {
      words.insert(r.out.substr(pos, r.out.find('\t', pos) - pos));
    }
    return words;
  };
  const std::set<std::string> withoutNotes = wordList({});
  const std::set<std::string> withNotes = wordList({"--sfm-keep-notes"});
  // Without --sfm-keep-notes, neither footnote words, note marker names nor cross-reference book
  // names may appear.
  for (const char* noteWord :
       {"gr", "authorities", "fr", "ft", "xo", "xt", "exodus", "leviticus"}) {
    EXPECT_EQ(withoutNotes.count(noteWord), 0u) << noteWord;
  }
  // Keeping the notes brings back footnote words ("gr", "authorities") and a cross-reference book
  // name ("exodus").
  for (const char* noteWord : {"gr", "authorities", "exodus"}) {
    EXPECT_EQ(withNotes.count(noteWord), 1u) << noteWord;
  }
  // Words of the running text are there in either case.
  for (const char* word : {"jesus", "tobias", "heaven"}) {
    EXPECT_EQ(withoutNotes.count(word), 1u) << word;
  }
}

// Texts saved as "Unicode" by Windows Notepad: UTF-16 with a byte-order mark,
// in either byte order, read like UTF-8; broken ones are refused as a text
// that is not UTF-8 is.
TEST_F(CliTest, Utf16TextsWithAByteOrderMark) {
  // Writes the matching byte-order mark (FF FE for little-endian, FE FF for big-endian), then each
  // char16_t as two bytes in that order. Units are copied as they stand, so lone surrogates can be
  // built for the broken cases.
  auto utf16 = [](std::u16string_view text, bool little) {
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t u : text) {
      const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
      bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
  };
  const std::u16string plain = u"K\u00F3lo na k\u00F3lo\r\n";
  const std::u16string book =
      u"\\id XYZ\n\\h Book\n\\c 1\n\\p\n\\v 1 k\u00F3lo\\f + \\ft note\\f* na\n\\v 2 k\u00F3lo\n";
  // kólo occurs twice in the plain text and twice in the book's verses, giving 4; na occurs once
  // in each, giving 2. The footnote word "note" and the \id and \h lines add nothing.
  const std::string expected = "\xEF\xBB\xBFk\u00F3lo\t4\nna\t2\n";
  Result r = Run({"analyse", "--word-list", "-", dir.Write("le.txt", utf16(plain, true)),
                  dir.Write("be.sfm", utf16(book, false))});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected);
  // With the byte orders swapped between the two kinds of file, the list must be the same.
  r = Run({"analyse", "--word-list", "-", dir.Write("le.sfm", utf16(book, true)),
           dir.Write("be.txt", utf16(plain, false))});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, expected);

  // The broken cases are: one extra byte after a little-endian text, a high surrogate followed by
  // an ordinary unit, a lone low surrogate, a text holding U+0000 units, and a mark with a single
  // byte after it. Each must give status 1, the UTF-8 message and no output.
  for (const std::string& broken : {utf16(plain, true) + "x",
                                    utf16(u"a\xD800"
                                          u"b",
                                          false),
                                    utf16(u"a\xDC00", true), std::string("\xFF\xFE\0\0a\0\0\0", 8),
                                    std::string("\xFF\xFE"
                                                "a",
                                                3)}) {
    const std::string path = dir.Write("broken.txt", broken);
    r = Run({"analyse", "--words", "-", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("File error: This file could not be read:\n" + path +
                         "\n\nIt is not a text in UTF-8 encoding."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// The apostrophe becomes word-forming, "o" becomes word-breaking, and "RE- -t" is typed as the
// affixes. In "Don't redo it; re;do", splitting at each o and at ; gives D, n't, red, it, re and
// d, so d counts 2 (from "Don't" and "do").
TEST_F(CliTest, WordBreaksAffixesAndFont) {
  std::string text = dir.Write("a.txt", "Don't redo it; re;do\n");
  Result r = Run({"analyse", "--word-forming", "'", "--word-breaking", "o", "--affixes", "RE- -t",
                  "--font", "Ismara 12", "--words", "-", "--word-list", Path("list.txt"), text});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Reprocessing texts: The list of word-breaking characters changed"),
            std::string::npos);
  EXPECT_NE(r.err.find("Reprocessing texts: The list of affixes changed"), std::string::npos);
  // A zero-width joiner stands on both sides of the boundary between the bold stem and the gray
  // affix in the markup form.
  const std::string j = "\u200D";
  // Split at "o" but no longer at the apostrophe.
  EXPECT_EQ(r.out,
            "d\t2\t0\t0\td\t<b>d</b>\n"
            "n't\t1\t0\t0\tn' -t\t<b>n'" +
                j + "</b><span foreground=\"gray\">" + j +
                "t</span>\n"
                "red\t1\t0\t0\tre- d\t<span foreground=\"gray\">re" +
                j + "</span><b>" + j +
                "d</b>\n"
                "it\t1\t0\t0\ti -t\t<b>i" +
                j + "</b><span foreground=\"gray\">" + j +
                "t</span>\n"
                "re\t1\t0\t0\tre- \t<span foreground=\"gray\">re" +
                j + "</span><b>" + j + "</b>\n");
  // The word list holds word, count and affix form, without the manual, excluded and markup
  // columns, and its order differs from the words table.
  EXPECT_EQ(ReadFile(Path("list.txt")),
            "\xEF\xBB\xBF"
            "d\t2\td\nred\t1\tre- d\nre\t1\tre- \nn't\t1\tn' -t\nit\t1\ti -t\n");
}

TEST_F(CliTest, SeparateDiacriticsMakesAccentsMovable) {
  std::string text = dir.Write("a.txt", "cafe\u0301 ca\u0301t\n");
  Result r =
      Run({"analyse", "--separate-diacritics", "--word-breaking", "\u0301", "--words", "-", text});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.out,
      "cafe\t1\t0\t0\tcafe\t<b>cafe</b>\nca\t1\t0\t0\tca\t<b>ca</b>\nt\t1\t0\t0\tt\t<b>t</b>\n");
  // Combined with its letter, the accent is no character of its own.
  EXPECT_EQ(Run({"analyse", "--word-breaking", "\u0301", text}).status, 2);
}

}  // namespace
}  // namespace tavlen
