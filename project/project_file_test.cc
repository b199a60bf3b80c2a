// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/project_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ui_port.h"
#include "base/unicode.h"
#include "project/mount_test_support.h"
#include "project/pickle_reader.h"
#include "project/python_peer.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;

// One message as FakeUi received it, kept in the order SimpleMessage passes its parts, so a test
// can check the title, the icon name and the text separately.
struct Shown {
  std::string title, icon, text;
};

// Stands in for the window: messages and log lines are collected rather than shown, and every
// yes/no question is answered yes so that a read never stops at one. Because Translate puts "~"
// before each msgid, the expected texts below carry a "~" at the start of every part that must
// have been translated, and a missing "~" shows a text that bypassed translation.
class FakeUi : public UiPort {
 public:
  void SimpleMessage(const std::string& title, const std::string& icon,
                     const std::string& text) override {
    // Messages are appended in order, so shown.size() counts the dialogs that one read or save
    // raised; the failure tests expect exactly one.
    shown.push_back({title, icon, text});
  }
  bool SimpleYNQuestion(const std::string&, const std::string&, const std::string&) override {
    return true;
  }
  // A visible mark shows that every text went through translation.
  std::string Translate(const std::string& msgid) const override { return "~" + msgid; }
  std::string VernacularFontName() const override { return "Ubuntu 14"; }
  // The technical detail lands here and not in `shown`; the read-failure tests check both sides of
  // that split.
  void LogDetail(std::string_view detail) override { logged.emplace_back(detail); }
  std::vector<Shown> shown;
  std::vector<std::string> logged;
};

// A record that uses every field and value kind, with map orders that no
// sorting would give.
WordAnalysis SampleRecord(bool withTeachingOrder) {
  WordAnalysis r;
  r.fileNames = {"/texts/one.txt", "C:\\texts\\two.txt"};
  // The second text has one line with combining marks and the first has a line ending in a space;
  // the round trip compares lines exactly, so neither may be normalised or trimmed.
  r.fileLines = {{"zebra cafe\u0301 au", "apple zebra "}, {"\u0915\u093f x"}};
  r.containsNFD = true;
  // Keys go in with "z" first, an order no sorting gives, so a writer or reader that sorted the
  // map would fail the order checks.
  for (const char* c : {"z", "e", "b", "r", "a", "c", "f", "e\u0301", "u", "p", "l", "x"}) {
    r.chars.set(c, 1);
    r.wordFormChars.push_back(c);
  }
  r.digraphs = {"au"};
  r.affixes = {"ze-", "-ing"};
  // Positional WordEntry: count 2, two flags, the word with its affix marks, and markup; in
  // ReadsPartialRecordFromCPython the third value of a stored entry becomes `exclude`.
  r.words.set("zebra", WordEntry{2, false, false, "ze- bra",
                                 "<span foreground=\"gray\">ze-</span><b>bra</b>"});
  r.words.set("cafe\u0301", WordEntry::FirstFound("cafe\u0301"));
  r.words.set("au", WordEntry{1, true, true, "au", "<b>au</b>"});
  r.words.set("apple", WordEntry::FirstFound("apple"));
  // Lesson keys mix texts and an integer, inserted as "a", 1, then a key with a combining tilde;
  // RoundTripKeepsKindsOrderAndTeachingOrderState checks that this order survives.
  r.lessonTexts.set(std::string("a"), "Text for a\nsecond line");
  r.lessonTexts.set(int64_t{1}, "the a");
  r.lessonTexts.set(std::string("\u25CC\u0303"), "tilde lesson");
  // Both are set so that the tests can show that the file stores neither a selection nor the
  // unsaved mark.
  r.selectedGrapheme = std::string("a");
  r.separateCombDiacritics = true;
  r.sfmIgnoreLines = "id|rem";
  r.sfmProcessLines = "v|p";
  r.dataChanged = true;
  r.teachingOrderChanged = true;
  r.SetSfmOnlyLines("v");
  if (withTeachingOrder) {
    TeachingOrderFields& t = r.EnsureTeachingOrder();
    t.wordsAsGraphemes.set("zebra", {"z", "e", "b", "r", "a"});
    t.wordsAsGraphemes.set("apple", {"a", "p", "p", "l", "e"});
    t.morphemesAsGraphemes.set("ze-", {"z", "e"});
    t.analysisWords.set("zebra", 2);
    t.analysisWords.set("apple", 5'000'000'000);  // beyond 32 bits
    t.analysisMorphemes.set("ze-", 0);
    t.graphemeUse.set("e", 70000);
    t.graphemeUse.set("a", 3);
    // The integer 1 in the teaching order stands beside the single sightWords entry; in
    // RefusesFilesThatAreNotProjectData, 2 with one sightWords entry is refused as out of range.
    t.teachingOrder = {std::string("e"), int64_t{1}, std::string("a")};
    t.sightWords = {{"the", "a"}};
    t.graphemeExampleWords.set("e", {"zebra", "apple"});
    // An empty example list is stored, and must load as an empty list rather than as a missing
    // key.
    t.graphemeExampleWords.set("a", {});
  }
  return r;
}

// Records a non-fatal failure with the encoder's reason when encoding is refused, so the test goes
// on and its later expectations fail instead.
std::string Encode(const WordAnalysis& r, const DisplayOptions& o = {"Ubuntu 14", false, true}) {
  std::string bytes, error;
  EXPECT_TRUE(EncodeProjectFile(r, o, &bytes, &error)) << error;
  return bytes;
}

// On an error this adds a failure and returns a default LoadedProject, so the calling test reports
// the decode's detail rather than crashing on std::get.
LoadedProject Decode(const std::string& bytes) {
  auto result = DecodeProjectFile(bytes);
  if (auto* e = std::get_if<ProjectReadError>(&result)) {
    ADD_FAILURE() << "decode failed: " << e->detail;
    return {};
  }
  return std::move(std::get<LoadedProject>(result));
}

TEST(ProjectFileTest, WritesThreeStreamsBeginningWithTheVersion) {
  std::string bytes = Encode(SampleRecord(true));
  ASSERT_GE(bytes.size(), 5u);
  // The first five bytes are the whole version stream; its fourth byte is the one WriteVersion1
  // and bad_version overwrite to change the data version.
  EXPECT_EQ(bytes.substr(0, 5), std::string("\x80\x04\x4B\x02\x2E", 5));
  pickle::Document doc;
  size_t pos = 0;
  for (int stream = 0; stream < 3; ++stream) {
    // Parse returns false on success, as the assertion shows, and writes the end of the stream
    // back into pos, so each stream is parsed from where the previous one ended.
    ASSERT_FALSE(pickle::Parse(bytes, pos, &doc, &pos)) << stream;
  }
  // The three streams use every byte: nothing trails the options.
  EXPECT_EQ(pos, bytes.size());
}

TEST(ProjectFileTest, RoundTripKeepsKindsOrderAndTeachingOrderState) {
  for (bool withTeaching : {false, true}) {
    SCOPED_TRACE(withTeaching ? "with teaching order" : "without teaching order");
    WordAnalysis original = SampleRecord(withTeaching);
    // A font name with spaces, and both flags the reverse of the defaults, so that swapped or
    // defaulted options would be noticed.
    DisplayOptions options{"Corvane Keldra Semi-Condensed 14", true, false};
    std::string bytes = Encode(original, options);
    LoadedProject loaded = Decode(bytes);
    const WordAnalysis& r = loaded.record;

    EXPECT_EQ(loaded.dataVersion, 2);
    EXPECT_EQ(loaded.options, options);
    // Field order must survive so that rewriting the loaded record gives the same bytes; the check
    // at the end of the loop depends on it.
    EXPECT_EQ(r.fieldOrder, original.fieldOrder);
    EXPECT_EQ(r.fileLines, original.fileLines);
    EXPECT_EQ(r.words, original.words);
    EXPECT_EQ(r.chars, original.chars);
    EXPECT_EQ(r.lessonTexts, original.lessonTexts);
    std::vector<LessonKey> keys;
    // Iterating the map yields its keys in insertion order; a sorted map would place the integer
    // key differently.
    for (const auto& [key, text] : r.lessonTexts) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<LessonKey>{std::string("a"), int64_t{1}, std::string("\u25CC\u0303")}));
    EXPECT_EQ(r.sfmOnlyLines, original.sfmOnlyLines);
    EXPECT_EQ(r.teaching, original.teaching);
    EXPECT_EQ(r.HasTeachingOrder(), withTeaching);
    // The file holds no selection and no unsaved mark; the record written
    // from keeps both.
    EXPECT_FALSE(r.selectedGrapheme.has_value());
    EXPECT_FALSE(r.dataChanged);
    // teachingOrderChanged is stored and loaded as it was, unlike dataChanged, which the file
    // always holds as false.
    EXPECT_TRUE(r.teachingOrderChanged);
    EXPECT_EQ(original.selectedGrapheme, LessonKey(std::string("a")));
    EXPECT_TRUE(original.dataChanged);
    // Writing the loaded record again gives the same bytes.
    EXPECT_EQ(Encode(r, loaded.options), bytes);
  }
}

// Counts up to 2^53 running words load: more than any text holds, and
// every sum of them stays exact (files beyond it are refused above).
TEST(ProjectFileTest, CountsUpTo2To53Load) {
  WordAnalysis r;
  // 2^53 is the largest count accepted; two words of 2^52 and 2^52+1 sum to 2^53+1, and the Python
  // case "counts beyond 2**53" shows that such a file is refused.
  r.words.set("a", WordEntry{int64_t{1} << 53, false, false, "a", "<b>a</b>"});
  EXPECT_EQ(Decode(Encode(r)).record.words.at("a").count, int64_t{1} << 53);
}

// An empty teaching order must stay distinct from no teaching order: EnsureTeachingOrder without
// entries loads back as present, and a default record loads back without one.
TEST(ProjectFileTest, EmptyTeachingOrderIsNotNone) {
  WordAnalysis r;
  r.EnsureTeachingOrder();
  LoadedProject loaded = Decode(Encode(r));
  ASSERT_TRUE(loaded.record.HasTeachingOrder());
  EXPECT_TRUE(loaded.record.teaching->teachingOrder.empty());
  EXPECT_FALSE(Decode(Encode(WordAnalysis())).record.HasTeachingOrder());
}

TEST(ProjectFileTest, RefusesTextThatIsNotUtf8) {
  WordAnalysis r = SampleRecord(false);
  // A lone 0xff byte is not valid UTF-8; the error names the field, lessonTexts, so the log shows
  // where the bad text sits.
  r.lessonTexts.set(std::string("b"), std::string("\xff bad"));
  std::string bytes, error;
  EXPECT_FALSE(EncodeProjectFile(r, {}, &bytes, &error));
  EXPECT_NE(error.find("lessonTexts"), std::string::npos) << error;
}

// A record big enough for many frames and a text beyond one frame, built from
// a real declaration.
WordAnalysis LargeRecord() {
  // The sample record plus four copies of the corpus lines, a 200,000-character lesson text and
  // 3,000 words, which together push the file past 300,000 bytes (asserted in
  // InteroperatesWithCPython).
  WordAnalysis r = SampleRecord(true);
  std::string text = ReadFile(testing::CorpusPath("udhr/eng_eng.txt"));
  std::vector<std::string> lines;
  for (auto line : unicode::SplitLines(text)) {
    std::string kept(unicode::Strip(line));
    // Stripped lines that become empty are dropped, and the rest are stored in NFD, as the
    // Version1 test expects all loaded lines to be.
    if (!kept.empty()) lines.push_back(unicode::ToNFD(kept));
  }
  for (int copy = 0; copy < 4; ++copy) {
    r.fileNames.push_back("udhr" + std::to_string(copy) + ".txt");
    r.fileLines.push_back(lines);
  }
  r.lessonTexts.set(std::string("long"), std::string(200000, 'w'));
  for (int i = 0; i < 3000; ++i)
    r.words.set("w" + std::to_string(i), WordEntry::FirstFound("w" + std::to_string(i)));
  return r;
}

// CPython loads our file into the same state, field by field and in order,
// and its own writer (without the memo) gives exactly our bytes, frames
// included. The files CPython then writes at protocols 2 to 5, with the memo
// and without, load back into the same record.
TEST(ProjectFileTest, InteroperatesWithCPython) {
  TempDir dir;
  WordAnalysis original = LargeRecord();
  DisplayOptions options{"Ubuntu 14", true, false};
  std::string bytes = Encode(original, options);
  ASSERT_GT(bytes.size(), 300000u);
  std::string path = dir.Write("ours.tvdata", bytes);

  // The script loads the three values in turn, requires that nothing follows them, prints the
  // field order, the options, the lesson texts without "long", the selection and the changed mark
  // in the prelude's canonical form, compares CPython's memo-less protocol-4 dump with our bytes
  // (printing the first difference when they differ), and writes eight files for protocols 2 to 5,
  // with and without the memo.
  std::string script = std::string(testing::kPythonPrelude) + R"PY(
path = sys.argv[1]
with open(path, 'rb') as f:
    version = pickle.load(f)
    rec = pickle.load(f)
    opts = pickle.load(f)
    assert f.read() == b''
assert type(version) is int and version == 2
assert type(rec) is WordAnalysis
print('fields', ','.join(rec.__dict__.keys()))
print('options', canon(opts))
print('lessonTexts', canon({k: v for k, v in rec.lessonTexts.items() if k != 'long'}))
print('selected', canon(rec.selectedGrapheme), 'changed', canon(rec.dataChanged))
data = open(path, 'rb').read()
theirs = dumps_plain(2, 4) + dumps_plain(rec, 4) + dumps_plain(opts, 4)
print('same', theirs == data)
if theirs != data:
    i = next((i for i in range(min(len(theirs), len(data))) if theirs[i] != data[i]), min(len(theirs), len(data)))
    print('sizes', len(theirs), len(data), 'first difference at', i, theirs[max(0, i - 16):i + 16].hex(), data[max(0, i - 16):i + 16].hex())
for p in (2, 3, 4, 5):
    for name, dump in (('memo', pickle.dumps), ('plain', dumps_plain)):
        with open('p%d_%s.tvdata' % (p, name), 'wb') as out:
            out.write(dump(2, p) + dump(rec, p) + dump(opts, p))
)PY";
  bool ok = false;
  std::string out = testing::RunPython(dir, script, path, &ok);
  ASSERT_TRUE(ok) << out;

  std::string fields;
  for (const auto& f : original.fieldOrder) fields += (fields.empty() ? "" : ",") + f;
  EXPECT_NE(out.find("fields " + fields + "\n"), std::string::npos) << out;
  // The options tuple prints as the font name in canon's hex form followed by T and F, which
  // matches options {.., true, false}.
  EXPECT_NE(out.find("options (S" + std::string("5562756e7475203134") + ",T,F)"), std::string::npos)
      << out;
  // "a", 1 and U+25CC U+0303 as keys, in this order, before the long text.
  EXPECT_NE(out.find("lessonTexts {S61:"), std::string::npos) << out;
  // After the key "a", the integer key prints as I1, then its text, then the tilde key, each
  // separated by a comma; "long" was filtered out by the script.
  EXPECT_NE(out.find(",I1:S7468652061,Se2978ccc83:"), std::string::npos) << out;
  // CPython sees None and False here, although the record written from holds a selection and may
  // be marked changed: the encoder writes these values regardless.
  EXPECT_NE(out.find("selected N changed F"), std::string::npos) << out;
  // Byte-identical with CPython's own writer, frame boundaries included, so any change in the
  // encoder's framing or opcode choice shows up here.
  EXPECT_NE(out.find("same True"), std::string::npos) << out;

  // Eight files, each decoded and then re-encoded to exactly our bytes: the reader must follow
  // memo references and the older protocols' opcodes, and the encoder always produces one form.
  for (int p = 2; p <= 5; ++p) {
    for (const char* kind : {"memo", "plain"}) {
      std::string name = "p" + std::to_string(p) + "_" + kind + ".tvdata";
      SCOPED_TRACE(name);
      LoadedProject loaded = Decode(ReadFile(dir.path() / name));
      EXPECT_EQ(loaded.options, options);
      EXPECT_EQ(loaded.record.fieldOrder, original.fieldOrder);
      EXPECT_EQ(Encode(loaded.record, loaded.options), bytes);
    }
  }
}

// A record written by CPython with only some fields, in an order of its own:
// the file's order is kept, missing fields take a new record's values after
// it, and teaching-order fields without teachingOrder mean no teaching order.
TEST(ProjectFileTest, ReadsPartialRecordFromCPython) {
  TempDir dir;
  std::string script = std::string(testing::kPythonPrelude) + R"PY(
rec = WordAnalysis()
rec.words = {'zebra': [3, False, False, 'zebra', '<b>zebra</b>'], 'apple': [3, False, True, 'apple', '<b>apple</b>']}
rec.lessonTexts = {'a': 'x', 7: 'y'}
rec.graphemeUse = {'a': 1}
rec.selectedGrapheme = 7
rec.dataChanged = True
rec.futureField = [1, 'later']
with open('partial.tvdata', 'wb') as f:
    f.write(pickle.dumps(2, 2) + pickle.dumps(rec, 2) + pickle.dumps(('F', False, True), 2))
)PY";
  bool ok = false;
  std::string out = testing::RunPython(dir, script, "", &ok);
  ASSERT_TRUE(ok) << out;
  // Decode here is the bare DecodeProjectFile: no migration and no messages, so dataChanged is
  // kept as stored.
  LoadedProject loaded = Decode(ReadFile(dir.path() / "partial.tvdata"));
  const WordAnalysis& r = loaded.record;
  ASSERT_EQ(r.words.size(), 2u);
  // The map keeps the file's order, zebra before apple, rather than sorting.
  EXPECT_EQ(r.words.begin()->first, "zebra");
  EXPECT_TRUE(r.words.at("apple").exclude);
  EXPECT_EQ(r.lessonTexts.at(LessonKey(int64_t{7})), "y");
  // graphemeUse was stored, but without teachingOrder it gives no teaching order.
  EXPECT_FALSE(r.HasTeachingOrder());
  EXPECT_FALSE(r.selectedGrapheme.has_value());
  EXPECT_TRUE(r.dataChanged) << "as stored; Load clears it";
  WordAnalysis fresh;
  EXPECT_EQ(r.chars, fresh.chars);
  EXPECT_EQ(r.wordBreakChars, fresh.wordBreakChars);
  EXPECT_EQ(r.sfmIgnoreLines, fresh.sfmIgnoreLines);
  // The first four fields are the stored ones in the stored order; graphemeUse does not keep a
  // place among them, since no teaching order was stored.
  ASSERT_GE(r.fieldOrder.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(r.fieldOrder.begin(), r.fieldOrder.begin() + 4),
            (std::vector<std::string>{"words", "lessonTexts", "selectedGrapheme", "dataChanged"}));
  // The total equals the constructor's field count, so the missing fields were appended after the
  // stored ones and futureField was not kept.
  EXPECT_EQ(r.fieldOrder.size(), WordAnalysis::ConstructorFieldNames().size());
}

// Files that are well-formed streams but not project data, and damaged ones.
TEST(ProjectFileTest, RefusesFilesThatAreNotProjectData) {
  TempDir dir;
  std::string script = std::string(testing::kPythonPrelude) + R"PY(
class Other:
    pass

def rec(**fields):
    r = WordAnalysis()
    r.__dict__.update(fields)
    return r

good_opts = ('F', False, True)
cases = {
    'version 3': (3, rec(), good_opts),
    'version as text': ('2', rec(), good_opts),
    'version as list': ([2], rec(), good_opts),
    'version as boolean': (True, rec(), good_opts),
    'another class': (2, Other(), good_opts),
    'record as map': (2, {'words': {}}, good_opts),
    'word entry of four': (2, rec(words={'a': [1, False, False, 'a']}), good_opts),
    'count as text': (2, rec(words={'a': ['1', False, False, 'a', 'a']}), good_opts),
    'float in a field': (2, rec(containsNFC=1.0), good_opts),
    'bytes in a field': (2, rec(sfmIgnoreLines=b'id'), good_opts),
    'field name not text': (2, rec(**{}), good_opts),
    'lines without names': (2, rec(fileNames=[], fileLines=[['x']]), good_opts),
    'sight lesson out of range': (2, rec(teachingOrder=['a', 2], sightWords=[['x']]), good_opts),
    'counts that overflow': (2, rec(words={'a': [2**62, False, False, 'a', 'a'],
                                           'b': [2**62, False, False, 'b', 'b']}), good_opts),
    'counts beyond 2**53': (2, rec(words={'a': [2**52, False, False, 'a', 'a'],
                                          'b': [2**52 + 1, False, False, 'b', 'b']}), good_opts),
    'letters beyond 2**53': (2, rec(words={'x' * 2000: [2**43, False, False, 'x' * 2000,
                                                        'x' * 2000]}), good_opts),
    'negative count': (2, rec(words={'a': [-1, False, False, 'a', 'a']}), good_opts),
    'negative grapheme use': (2, rec(teachingOrder=['a'], graphemeUse={'a': -5}), good_opts),
    'grapheme uses beyond 2**53': (2, rec(teachingOrder=['a', 'b'],
                                          graphemeUse={'a': 2**53, 'b': 1}), good_opts),
    'options of two': (2, rec(), ('F', False)),
    'options as list': (2, rec(), ['F', False, True]),
    'font as number': (2, rec(), (14, False, True)),
    'options class': (2, rec(), Other()),
}
cyclic = []
cyclic.append(cyclic)
cases['cyclic lines'] = (2, rec(fileNames=['a'], fileLines=[cyclic]), good_opts)
big = 'x' * 100000
cases['shared text blown up'] = (2, rec(fileNames=['a'], fileLines=[[big] * 200000]), good_opts)
r = rec()
r.__dict__[5] = 'numbered field'
cases['field name not text'] = (2, r, good_opts)
for name, values in cases.items():
    with open(name.replace(' ', '_') + '.tvdata', 'wb') as f:
        for v in values:
            f.write(pickle.dumps(v, 4))
)PY";
  bool ok = false;
  std::string out = testing::RunPython(dir, script, "", &ok);
  ASSERT_TRUE(ok) << out;
  int checked = 0;
  // Every .tvdata file the script wrote is decoded, and each one must give an error.
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().extension() != ".tvdata") continue;
    SCOPED_TRACE(entry.path().filename().string());
    auto result = DecodeProjectFile(ReadFile(entry.path()));
    auto* error = std::get_if<ProjectReadError>(&result);
    ASSERT_NE(error, nullptr);
    // A text shared 200,000 times is valid data that expands to 20 GB: not
    // invalid, but more than is loaded.
    const bool blownUp = entry.path().stem() == "shared_text_blown_up";
    // Only the blown-up case is refused for size (100,000 characters shared 200,000 times, about
    // 2×10^10 bytes); every other case gives kInvalidData. Cases worth noting: a boolean True as
    // the version is refused although Python counts it as an integer; two counts of 2^62 overflow
    // 64 bits; 2,000 letters counted 2^43 times give about 1.76×10^16 letters, beyond 2^53.
    EXPECT_EQ(error->kind,
              blownUp ? ProjectReadError::kExpandsTooMuch : ProjectReadError::kInvalidData)
        << error->detail;
    ++checked;
  }
  // 23 named cases plus the cyclic and blown-up ones; the count catches a script that wrote fewer
  // files than expected.
  EXPECT_EQ(checked, 25);
}

// The texts' lines and the word map are read beside the other fields; of
// two fields that cannot be read, the message still names the one stored
// first.
TEST(ProjectFileTest, NamesTheFirstFieldThatCannotBeRead) {
  TempDir dir;
  std::string script = std::string(testing::kPythonPrelude) + R"PY(
cases = {
    'lines_first': [('fileNames', ['a']), ('fileLines', [[1]]), ('chars', 5), ('words', {})],
    'names_first': [('fileNames', 5), ('fileLines', [['x']]), ('words', {'a': 3})],
    'words_first': [('words', {'a': [1]}), ('fileLines', 'x'), ('digraphs', 7)],
    'words_last': [('fileNames', []), ('fileLines', []), ('chars', {}), ('words', {'a': 3})],
    'name_not_text': [('fileLines', [[1]]), (5, 'numbered'), ('words', 3)],
    'number_before_words': [(5, 'numbered'), ('words', 3)],
}
for name, fields in cases.items():
    r = WordAnalysis()
    for field, value in fields:
        r.__dict__[field] = value
    with open(name + '.tvdata', 'wb') as f:
        f.write(pickle.dumps(2, 4) + pickle.dumps(r, 4) + pickle.dumps(('F', False, True), 4))
)PY";
  bool ok = false;
  std::string out = testing::RunPython(dir, script, "", &ok);
  ASSERT_TRUE(ok) << out;
  // Each file with the field its detail must begin with: in lines_first, chars is bad as well, but
  // fileLines was stored first; in name_not_text the bad lines come before the numbered field; in
  // number_before_words the numbered field comes first, so the detail names it instead of words.
  const struct {
    const char* file;
    const char* detail;
  } kCases[] = {
      {"lines_first", "fileLines: "},   {"names_first", "fileNames: "},
      {"words_first", "words: "},       {"words_last", "words: "},
      {"name_not_text", "fileLines: "}, {"number_before_words", "a field name is not a text"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    auto result = DecodeProjectFile(ReadFile(dir.path() / (std::string(c.file) + ".tvdata")));
    const auto* error = std::get_if<ProjectReadError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->kind, ProjectReadError::kInvalidData);
    // rfind at position 0 tests only whether the detail begins with the expected text; what
    // follows the field name is free.
    EXPECT_EQ(error->detail.rfind(c.detail, 0), 0u) << error->detail;
  }
}

// CPython shares a value it holds once wherever it occurs again. A line
// shared ten thousand times is a valid project of 22 KB that holds 3 MB of
// lines: it loads. A file whose values would expand beyond the budget is
// refused as too big when expanded, not as invalid, and the message says
// what the bound is.
TEST(ProjectFileTest, SharedValuesLoadUpToTheExpansionBudget) {
  TempDir dir;
  std::string script = std::string(testing::kPythonPrelude) + R"PY(
def project(lines, name):
    r = WordAnalysis()
    r.fileNames = ['shared.txt']
    r.fileLines = [lines]
    with open(name, 'wb') as f:
        f.write(pickle.dumps(2, 4) + pickle.dumps(r, 4) + pickle.dumps(('F', False, True), 4))
line = ('the same line of a song, sung again and again by everyone ' * 6)[:300]
project([line] * 10000, 'shared.tvdata')
project(['x' * 1000000] * 2000, 'bomb.tvdata')
)PY";
  bool ok = false;
  std::string out = testing::RunPython(dir, script, "", &ok);
  ASSERT_TRUE(ok) << out;

  // A 300-character line shared 10,000 times makes 3,000,000 characters of lines from a file under
  // 30,000 bytes, well within the 1 GiB budget.
  const std::string shared = ReadFile(dir.path() / "shared.tvdata");
  EXPECT_LT(shared.size(), 30000u);
  LoadedProject loaded = Decode(shared);
  ASSERT_EQ(loaded.record.fileLines.size(), 1u);
  EXPECT_EQ(loaded.record.fileLines[0].size(), 10000u);
  EXPECT_EQ(loaded.record.fileLines[0][9999].size(), 300u);

  // 1,000,000 characters shared 2,000 times make 2×10^9, beyond the 1 GiB budget of a small file.
  const std::string bomb = ReadFile(dir.path() / "bomb.tvdata");
  auto result = DecodeProjectFile(bomb);
  auto* error = std::get_if<ProjectReadError>(&result);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->kind, ProjectReadError::kExpandsTooMuch) << error->detail;
  FakeUi ui;
  EXPECT_FALSE(ReadProjectFile((dir.path() / "bomb.tvdata").string(), ui).has_value());
  ASSERT_EQ(ui.shown.size(), 1u);
  // The reason follows the header and a blank line, with the budget of a small file formatted as
  // "1 GB".
  EXPECT_NE(ui.shown[0].text.find("\n\n~This project file cannot be opened: when it is read, its "
                                  "contents would grow to more\nthan 1 GB,"),
            std::string::npos)
      << ui.shown[0].text;
  // The budget grows with the file beyond 16 MiB, and states itself so.
  EXPECT_EQ(ExpansionBudget(1000), uint64_t{1} << 30);
  // 32 MiB × 64 = 2 GiB; at exactly 16 MiB, 16 MiB × 64 equals the 1 GiB floor, so the budget has
  // no jump there.
  EXPECT_EQ(ExpansionBudget(uint64_t{32} << 20), uint64_t{2} << 30);
  // 24 MiB × 64 = 1.5 GiB, which the message states as "1.5 GB": the text follows the file size
  // passed in and not the size that error came from.
  EXPECT_NE(ProjectReadErrorText(*error, uint64_t{24} << 20, ui).find("than 1.5 GB,"),
            std::string::npos);
}

// Inputs that are no project, or too big a one, are refused before they are
// read to the end: a file larger than the reader takes, and a device or pipe
// that never ends. (Such a pipe that begins like a project runs into the
// same bound; the command-line tests run one under a memory limit.)
TEST(ProjectFileTest, HugeAndEndlessInputsAreRefusedEarly) {
  TempDir dir;
  const std::string huge = dir.Write("huge.tvdata", "");
  // A sparse file one byte above the limit: it is refused on its size without being read.
  fs::resize_file(huge, kMaxProjectFileBytes + 1);
  testing::FifoWriter zeros(dir, "zeros.tvdata", "", std::string(4096, '\0'));
  // Two pipes, one of zero bytes and one of marker text; each is refused as damaged because of
  // what its first bytes hold, so the read ends although the pipe does not.
  testing::FifoWriter text(dir, "text.tvdata", "\\id GEN\n", "\\v 1 In the beginning\n");
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {
      {huge, "~" + std::string(kProjectTooLargeMessage)},
      {zeros.path(), "~This file is not a Tavlen project, or it is damaged."},
      {text.path(), "~This file is not a Tavlen project, or it is damaged."},
  };
  for (const Case& c : cases) {
    FakeUi ui;
    EXPECT_FALSE(ReadProjectFile(c.path, ui).has_value());
    ASSERT_EQ(ui.shown.size(), 1u);
    // The whole message: the translated header, the path, a blank line, then the reason.
    EXPECT_EQ(ui.shown[0].text,
              "~The project could not be opened:\n" + c.path + "\n\n" + c.message);
  }
  // kMaxProjectFileBytes is 2^32 − 2, so the message's "4 GB" matches the bound.
  EXPECT_NE(std::string(kProjectTooLargeMessage).find("4 GB"), std::string::npos);
}

// A failed allocation anywhere in reading a project gives the message and
// no project: the one that is open (here `open`) is not touched. Anywhere in
// saving one, the old file stays whole and the project stays marked changed.
TEST(ProjectFileTest, RunningOutOfMemoryLoadsNothingAndSavesNothing) {
  TempDir dir;
  const std::string path = dir.Write("p.tvdata", Encode(SampleRecord(true)));
  WordAnalysis open = SampleRecord(false);
  const std::string openBytes = Encode(open);
  int refused = 0;
  // Each round moves the failure point set by `failing` one further. When a read succeeds without
  // the failure firing, every point of the read has been tried and the loop ends.
  for (long failing = 0;; ++failing) {
    FakeUi ui;
    std::optional<LoadedProject> loaded;
    bool fired;
    {
      testing::FailingAllocation failure(failing);
      loaded = ReadProjectFile(path, ui);
      fired = failure.fired();
    }
    if (loaded) {
      // Read whole, though an allocation failed on the way (and was absorbed).
      EXPECT_TRUE(Encode(loaded->record) == Encode(Decode(ReadFile(path)).record)) << failing;
      if (!fired) break;
      continue;
    }
    ++refused;
    ASSERT_EQ(ui.shown.size(), 1u) << failing;
    EXPECT_EQ(ui.shown[0].text, "~The project could not be opened:\n" + path +
                                    "\n\n~There is not enough memory to open this project.\n"
                                    "Close other programs and try again.");
  }
  // More than 50 failure points ended in a refusal, so the out-of-memory path was exercised
  // widely, not once.
  EXPECT_GT(refused, 50);
  // The record that stands for the open project has the same bytes as before, although every
  // failing read happened beside it.
  EXPECT_TRUE(Encode(open) == openBytes);

  std::string old = ReadFile(path);
  const WordAnalysis large = LargeRecord();
  int failed = 0;
  for (long failing = 0;; ++failing) {
    FakeUi ui;
    WordAnalysis record = large;
    bool written, fired;
    {
      testing::FailingAllocation failure(failing);
      written = WriteProjectFile(path, record, {}, ui);
      fired = failure.fired();
    }
    if (!fired) {
      EXPECT_TRUE(written);
      break;
    }
    if (written) {
      // An absorbed failure: the save went through.
      old = ReadFile(path);
      continue;
    }
    ++failed;
    EXPECT_TRUE(record.dataChanged);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text.rfind("~Error writing project: ", 0), 0u) << ui.shown[0].text;
    // The old file is whole, and the folder holds only p.tvdata, so no temporary file from the
    // failed safe write remains.
    ASSERT_TRUE(ReadFile(path) == old) << "the old file is whole, failure " << failing;
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++entries;
    ASSERT_EQ(entries, 1u) << "no temporary file is left";
  }
  // More than three failure points made the save fail, so the failure path of writing was reached.
  EXPECT_GT(failed, 3);
}

TEST(ProjectFileTest, EveryTruncationIsAReadError) {
  std::string bytes = Encode(SampleRecord(true));
  // Every proper prefix, the empty one included, is a kReadError and never kInvalidData: a cut
  // file reads as one that ends early.
  for (size_t n = 0; n < bytes.size(); ++n) {
    auto result = DecodeProjectFile(std::string_view(bytes).substr(0, n));
    auto* error = std::get_if<ProjectReadError>(&result);
    ASSERT_NE(error, nullptr) << "prefix of " << n << " bytes";
    EXPECT_EQ(error->kind, ProjectReadError::kReadError) << n << ": " << error->detail;
  }
  // The stream after the version ends at once: the reader says so.
  auto result = DecodeProjectFile(std::string_view(bytes).substr(0, 5));
  EXPECT_EQ(std::get<ProjectReadError>(result).detail, "Ran out of input");
  // Bytes after the third stream are ignored.
  EXPECT_TRUE(std::holds_alternative<LoadedProject>(DecodeProjectFile(bytes + "extra")));
}

// ---- Load and Save as the commands run them

std::string WriteVersion1(const TempDir& dir, WordAnalysis r) {
  std::string bytes = Encode(r);
  // Patches the version stream's byte so that the same record reads as an older file and goes
  // through migration.
  bytes[3] = 1;  // the data version of older files
  return dir.Write("old.tvdata", bytes);
}

TEST(ProjectFileTest, Version1LinesAreNormalisedAndMarkedChanged) {
  TempDir dir;
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> lines;
    bool nfc, nfd;
    size_t warnings;
  };
  // Stored flags are all true and stale. After migration they come from the lines: composed lines
  // only give NFC, decomposed lines only give NFD, and mixed lines give both flags plus one
  // warning from CheckEncoding.
  const std::vector<Case> cases = {
      {"composed", {{"caf\u00e9", "na\u00efve"}, {"plain"}}, true, false, 0},
      {"decomposed", {{"cafe\u0301"}}, false, true, 0},
      {"mixed", {{"caf\u00e9"}, {"cafe\u0301"}}, true, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WordAnalysis r;
    r.fileLines = c.lines;
    r.fileNames.assign(c.lines.size(), "t.txt");
    r.containsNFC = r.containsNFD = r.userInformedEncodingError = true;  // as stored, stale
    r.lessonTexts.set(std::string("a"), "caf\u00e9");
    FakeUi ui;
    auto loaded = ReadProjectFile(WriteVersion1(dir, r), ui);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->dataVersion, 1);
    // Migration marks the project changed, so the user is asked to save the normalised lines.
    EXPECT_TRUE(loaded->record.dataChanged);
    EXPECT_EQ(loaded->record.containsNFC, c.nfc);
    EXPECT_EQ(loaded->record.containsNFD, c.nfd);
    EXPECT_EQ(ui.shown.size(), c.warnings);
    for (const auto& lines : loaded->record.fileLines) {
      for (const auto& line : lines) EXPECT_TRUE(unicode::IsNFD(line)) << line;
    }
    // Migration normalises only the texts' lines; lesson texts keep their composed form.
    EXPECT_EQ(loaded->record.lessonTexts.at(std::string("a")), "caf\u00e9") << "lesson texts stay";
  }
}

TEST(ProjectFileTest, Version2MixedEncodingShowsReminderOnce) {
  TempDir dir;
  // Version 2 trusts the stored flags, with no re-examination; only both being set shows the
  // reminder, and only once.
  for (bool both : {false, true}) {
    WordAnalysis r = SampleRecord(false);
    r.containsNFC = both;
    r.containsNFD = true;
    FakeUi ui;
    auto loaded = ReadProjectFile(dir.Write("p.tvdata", Encode(r)), ui);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_FALSE(loaded->record.dataChanged);
    EXPECT_FALSE(loaded->record.selectedGrapheme.has_value());
    ASSERT_EQ(ui.shown.size(), both ? 1u : 0u);
    if (both) {
      EXPECT_EQ(ui.shown[0].title, "~Encoding error");
      EXPECT_EQ(ui.shown[0].icon, "dialog-warning");
      EXPECT_EQ(
          ui.shown[0].text.rfind(
              "~Warning: This is a reminder that your input data has inconsistent encoding,\n", 0),
          0u);
      EXPECT_NE(ui.shown[0].text.find("will be output in decomposed format."), std::string::npos);
    }
  }
}

// A project that cannot be opened is named, with the reason in a user's
// words; what the reader found wrong goes to the log only.
TEST(ProjectFileTest, ReadFailuresNameTheFileAndSayWhyInPlainWords) {
  TempDir dir;
  std::string good = Encode(SampleRecord(true));
  std::string bad_version = good;
  // Version 3 parses as a stream but is refused as an unknown data version.
  bad_version[3] = 3;
  struct Case {
    const char* name;
    std::string path;
    std::string reason;  // the message's last part
    std::string logged;  // what the log says after the file's name
  };
  const std::string damaged = "~This file is not a Tavlen project, or it is damaged.";
  // A folder with the project extension, so that opening it fails as a folder.
  fs::create_directory(dir.path() / "folder.tvdata");
  // Each case gives the reason shown to the user and the start of the log's detail: errno 2 for a
  // missing file, 21 for a folder, and the reader's own words for damaged bytes.
  const std::vector<Case> cases = {
      {"missing", (dir.path() / "none.tvdata").string(),
       "~It was not found: it may have been moved, renamed or deleted.", "[Errno 2]"},
      {"folder", (dir.path() / "folder.tvdata").string(), "~It is a folder, not a file.",
       "[Errno 21]"},
      {"empty", dir.Write("empty.tvdata", ""), damaged, "Ran out of input"},
      {"only version", dir.Write("short.tvdata", good.substr(0, 5)), damaged, "Ran out of input"},
      {"text file", dir.Write("text.tvdata", "\\id GEN\n"), damaged, "invalid load key"},
      {"version 3", dir.Write("v3.tvdata", bad_version), damaged, "unknown data version 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeUi ui;
    EXPECT_FALSE(ReadProjectFile(c.path, ui).has_value());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, "~Error");
    EXPECT_EQ(ui.shown[0].icon, "dialog-error");
    EXPECT_EQ(ui.shown[0].text, "~The project could not be opened:\n" + c.path + "\n\n" + c.reason);
    // None of the library's or the system's wording may reach the user's message.
    for (const char* libraryWords : {"Errno", "pickle", "Ran out", "load key"}) {
      EXPECT_EQ(ui.shown[0].text.find(libraryWords), std::string::npos) << ui.shown[0].text;
    }
    ASSERT_EQ(ui.logged.size(), 1u);
    // The log line names the path and then the technical detail.
    EXPECT_EQ(ui.logged[0].rfind("Cannot open the project " + c.path + ": " + c.logged, 0), 0u)
        << ui.logged[0];
  }
}

TEST(ProjectFileTest, SaveClearsChangedMarkAndKeepsSelection) {
  TempDir dir;
  WordAnalysis r = SampleRecord(true);
  FakeUi ui;
  std::string path = (dir.path() / "p.tvdata").string();
  ASSERT_TRUE(WriteProjectFile(path, r, {"Ubuntu 14", false, true}, ui));
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_FALSE(r.dataChanged);
  EXPECT_EQ(r.selectedGrapheme, LessonKey(std::string("a")));
  // The file equals Encode with its default options, which are the options passed to
  // WriteProjectFile here.
  EXPECT_EQ(ReadFile(path), Encode(r));
}

// A save that cannot be completed leaves the old file whole, says why in the
// user's words (the system's text goes to the log), and keeps the project
// marked changed.
TEST(ProjectFileTest, FailedSaveKeepsOldFileAndChangedMark) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string options;
    bool read_only;
    std::string reason;  // the cause, translated
    const char* logged;  // the system's text
  };
  const std::string folderName = "~The folder “" + (dir.path() / "read-only").string() + "”";
  // Two small mounts: one of 1 MiB that is made read-only after the first save, and one of 64 KiB
  // that the large record, over 300,000 bytes, cannot fit into.
  for (const Case& c :
       {Case{"read-only", "size=1m", true, folderName + " is on a read-only disk",
             "Read-only file system"},
        Case{"full", "size=64k", false,
             "~The disk of the folder “" + (dir.path() / "full").string() + "” is full.",
             "No space left on device"}}) {
    SCOPED_TRACE(c.name);
    fs::path folder = dir.path() / c.name;
    testing::MountedFolder mount(folder, c.options);
    // GTEST_SKIP inside the loop ends the whole test, so neither case runs where mounting is not
    // allowed.
    if (!mount.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    std::string path = (folder / "p.tvdata").string();
    WordAnalysis small;
    FakeUi ui;
    // A small first save gives an old file that the failed save must leave unchanged.
    ASSERT_TRUE(WriteProjectFile(path, small, {}, ui));
    std::string old = ReadFile(path);
    if (c.read_only) {
      ASSERT_TRUE(mount.RemountReadOnly());
    }

    WordAnalysis big = LargeRecord();
    ASSERT_FALSE(WriteProjectFile(path, big, {}, ui));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, "~Error");
    EXPECT_EQ(ui.shown[0].text.rfind("~Error writing project: ", 0), 0u);
    // The message names the file only by its name, then the translated cause on the next line.
    EXPECT_NE(ui.shown[0].text.find("~Error writing project: p.tvdata\n" + c.reason),
              std::string::npos)
        << ui.shown[0].text;
    // The system's error text is kept out of the message and must appear in the last log line.
    EXPECT_EQ(ui.shown[0].text.find(c.logged), std::string::npos) << ui.shown[0].text;
    ASSERT_FALSE(ui.logged.empty());
    EXPECT_NE(ui.logged.back().find(c.logged), std::string::npos) << ui.logged.back();
    EXPECT_TRUE(big.dataChanged);
    EXPECT_EQ(ReadFile(path), old);
    size_t entries = 0;
    // After the failure the folder holds only the old file.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
  }
}

}  // namespace
}  // namespace tavlen
