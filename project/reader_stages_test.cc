// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/reader_stages.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "analysis/teaching_order_test_support.h"
#include "analysis/word_analysis.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

using testing::AddWord;
using testing::ReadFile;
using testing::TempDir;

// Words (first met, count): ka 4, cha 2, akà 2 (decomposed), chi 1, ik 4
// (excluded), ki 1; the digraph ch; the grave accent a letter of its own.
// Lessons: sight words "ya", a, k, sight words "-ing ya ndé", ch, the grave,
// i. Example words: k: ka; ch: cha; grave: akà; i: chi ki ik; a: none.
WordAnalysis Project() {
  WordAnalysis record;
  record.separateCombDiacritics = true;
  record.digraphs = {"ch"};
  AddWord(record, "ka", 4);
  AddWord(record, "cha", 2);
  AddWord(record, "aka\u0300", 2);
  AddWord(record, "chi", 1);
  AddWord(record, "ik", 4, "", /*exclude=*/true);
  AddWord(record, "ki", 1);
  record.CalculateTeachingOrder(true, true);
  record.StoreTeachingOrderBuildExampleWordsLists({"a", "k", "ch", "\u0300", "i"});
  record.InsertSightWordsInTeachingOrder(0, {"ya"});
  record.InsertSightWordsInTeachingOrder(3, {"-ing", "ya", "nde\u0301"});
  return record;
}

TEST(ReaderStagesTest, SettingsFileFieldByField) {
  const WordAnalysis record = Project();
  ASSERT_EQ(record.teaching->teachingOrder.size(), 7u);
  const std::vector<ReaderStage> stages = ComputeReaderStages(record, 2, true);
  const std::string text = ReaderSettingsJson(stages, ReaderSampleWords(record), true);
  const nlohmann::json json = nlohmann::json::parse(text);

  EXPECT_EQ(json.size(), 6u);
  // Letters in lesson order, the digraph as one letter, the lone grave as
  // the mark itself.
  EXPECT_EQ(json.at("letters"), "a k ch \u0300 i");
  EXPECT_EQ(json.at("sentencePunct"), "");
  // Not excluded, most frequent first, ties in the order met; composed.
  EXPECT_EQ(json.at("moreWords"), "ka cha ak\u00E0 chi ki");
  EXPECT_EQ(json.at("useAllowedWords"), 1);
  EXPECT_TRUE(json.at("useAllowedWords").is_number_integer());

  // Two letter lessons a stage; the first sight-word lesson, before any
  // letter, joins the first stage, the second the stage of k before it.
  // "-ing" is given as the editor finds it in a text, "ya" only once.
  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"name": "1", "letters": "a k", "sightWords": "ya ing nd\u00e9",
     "allowedWordsFile": "Stage 1.txt"},
    {"name": "2", "letters": "ch \u0300", "sightWords": "", "allowedWordsFile": "Stage 2.txt"},
    {"name": "3", "letters": "i", "sightWords": "", "allowedWordsFile": "Stage 3.txt"}])");
  EXPECT_EQ(json.at("stages"), expected);
  // The members in the order of the format.
  const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(text);
  std::vector<std::string> keys;
  for (const auto& [key, value] : ordered.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"letters", "sentencePunct", "moreWords",
                                            "useAllowedWords", "stages", "levels"}));
  keys.clear();
  for (const auto& [key, value] : ordered.at("stages")[0].items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "letters", "sightWords", "allowedWordsFile"}));

  ASSERT_EQ(json.at("levels").size(), 1u);
  const nlohmann::json& level = json.at("levels")[0];
  const char* limits[] = {"maxWordsPerSentence",    "maxWordsPerPage",
                          "maxWordsPerBook",        "maxUniqueWordsPerBook",
                          "maxGlyphsPerWord",       "maxSentencesPerPage",
                          "maxSentencesPerBook",    "maxAverageWordsPerSentence",
                          "maxAverageWordsPerPage", "maxAverageSentencesPerPage",
                          "maxAverageGlyphsPerWord"};
  for (const char* limit : limits) {
    EXPECT_TRUE(level.at(limit).is_number_integer()) << limit;
    EXPECT_EQ(level.at(limit), 0) << limit;
  }
  EXPECT_EQ(level.at("thingsToRemember"), nlohmann::json::array());
  EXPECT_EQ(level.size(), std::size(limits) + 1);

  // The words readable after each stage's last lesson, most frequent first,
  // then the sight words the texts do not hold; the excluded ik never.
  ASSERT_EQ(stages.size(), 3u);
  EXPECT_EQ(AllowedWordsText(stages[0]), "ka,ya,ing,nd\u00E9");
  EXPECT_EQ(AllowedWordsText(stages[1]), "ka,cha,ak\u00E0,ya,ing,nd\u00E9");
  EXPECT_EQ(AllowedWordsText(stages[2]), "ka,cha,ak\u00E0,chi,ki,ya,ing,nd\u00E9");

  // Stages defined by letters name no word files.
  const nlohmann::json byLetters =
      nlohmann::json::parse(ReaderSettingsJson(stages, ReaderSampleWords(record), false));
  EXPECT_EQ(byLetters.at("useAllowedWords"), 0);
  for (const auto& stage : byLetters.at("stages")) EXPECT_EQ(stage.at("allowedWordsFile"), "");
}

TEST(ReaderStagesTest, LessonsPerStage) {
  const WordAnalysis record = Project();
  const struct {
    size_t perStage;
    std::vector<std::vector<size_t>> lessons;
  } cases[] = {
      {1, {{0, 1}, {2, 3}, {4}, {5}, {6}}},
      {2, {{0, 1, 2, 3}, {4, 5}, {6}}},
      {5, {{0, 1, 2, 3, 4, 5, 6}}},
      {100, {{0, 1, 2, 3, 4, 5, 6}}},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<size_t>> lessons;
    for (const ReaderStage& stage : ComputeReaderStages(record, c.perStage, false)) {
      lessons.push_back(stage.lessons);
      EXPECT_TRUE(stage.allowedWords.empty());
    }
    EXPECT_EQ(lessons, c.lessons) << c.perStage;
  }

  // A teaching order of sight words alone is one stage; an empty one none.
  WordAnalysis sightOnly;
  sightOnly.EnsureTeachingOrder();
  sightOnly.InsertSightWordsInTeachingOrder(0, {"na"});
  const std::vector<ReaderStage> one = ComputeReaderStages(sightOnly, 1, true);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].sightWords, std::vector<std::string>{"na"});
  EXPECT_EQ(one[0].allowedWords, std::vector<std::string>{"na"});
  WordAnalysis empty;
  empty.EnsureTeachingOrder();
  EXPECT_TRUE(ComputeReaderStages(empty, 1, true).empty());
  const nlohmann::json json = nlohmann::json::parse(ReaderSettingsJson({}, {}, false));
  EXPECT_EQ(json.at("stages"), nlohmann::json::array());
  EXPECT_EQ(json.at("letters"), "");
}

TEST(ReaderStagesTest, LanguageCodes) {
  for (const char* code :
       {"lin", "en", "pt-BR", "zh-Hans-CN", "qaa-x-mine", "sr-Latn", "ABC", "de-1996"}) {
    EXPECT_TRUE(IsValidLanguageCode(code)) << code;
  }
  // Anything that could leave the folder or make an odd file name is refused.
  for (const char* code :
       {"", "l", "1ab", "../lin", "lin/x", "lin.json", "li n", "lin-", "-lin", "lin--x", "l\u00EDn",
        "lin\\x", "abcdefghi", "lin-abcdefghi", "lin-x-", "lin-abcdefgh-abcdefgh-abcdefgh-abcde"}) {
    EXPECT_FALSE(IsValidLanguageCode(code)) << code;
  }
  EXPECT_EQ(ReaderSettingsFileName("pt-BR"), "ReaderToolsSettings-pt-BR.json");
}

// The export's dialog answered from a script; each run records what it
// showed and what the preview gave.
class ScriptedStagesDialog : public ReaderStagesDialogPort {
 public:
  std::optional<ReaderStagesOptions> Run(const ReaderStagesOptions& shownNow,
                                         const ReaderStagesPreview& preview) override {
    shown.push_back(shownNow);
    previewStages.push_back(preview(2).size());
    if (answers.empty()) return std::nullopt;
    std::optional<ReaderStagesOptions> answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool ConfirmReplace(const std::string& question,
                      const std::vector<std::string>& existing) override {
    questions.push_back(question);
    asked = existing;
    return replace;
  }

  std::deque<std::optional<ReaderStagesOptions>> answers;
  bool replace = false;
  std::vector<ReaderStagesOptions> shown;
  std::vector<size_t> previewStages;
  std::vector<std::string> questions;
  std::vector<std::string> asked;
};

TEST(ExportReaderStagesTest, AnInvalidChoiceIsReportedAndTheDialogRunsAgain) {
  TempDir dir;
  const WordAnalysis record = Project();
  const std::string folder = dir.path().string();
  const ReaderStagesOptions initial{"lin", folder, 1, false};
  const ReaderStagesOptions badCode{"../lin", folder, 2, true};
  const ReaderStagesOptions noFolder{"lin", folder + "/missing", 2, true};
  const ReaderStagesOptions good{"lin", folder, 2, true};
  ScriptedStagesDialog dialog;
  dialog.answers = {badCode, noFolder, good};
  testing::FakeUi ui;
  const std::optional<ReaderStagesOptions> written =
      ExportReaderStages(record, initial, dialog, ui);
  ASSERT_EQ(written, good);
  EXPECT_EQ(dialog.shown, (std::vector<ReaderStagesOptions>{initial, badCode, noFolder}));
  EXPECT_EQ(dialog.previewStages, (std::vector<size_t>{3, 3, 3}));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_NE(ui.messages[0].text.find("language code"), std::string::npos);
  EXPECT_NE(ui.messages[1].text.find(".bloomCollection"), std::string::npos);
  EXPECT_TRUE(dialog.questions.empty());  // nothing was there to replace

  const std::string settings = ReadFile(dir.path() / "ReaderToolsSettings-lin.json");
  EXPECT_EQ(nlohmann::json::parse(settings).at("stages").size(), 3u);
  EXPECT_EQ(ReadFile(dir.path() / "Allowed Words" / "Stage 3.txt"),
            "ka,cha,ak\u00E0,chi,ki,ya,ing,nd\u00E9");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));

  // Cancelled: nothing asked, nothing written.
  ScriptedStagesDialog cancelled;
  const TempDir other;
  EXPECT_FALSE(ExportReaderStages(record, {"lin", other.path().string(), 1, false}, cancelled, ui));
  EXPECT_TRUE(std::filesystem::is_empty(other.path()));
}

TEST(ExportReaderStagesTest, FilesThereAreReplacedOnlyWhenTheUserSaysSo) {
  TempDir dir;
  const WordAnalysis record = Project();
  const std::string settings = dir.Write("ReaderToolsSettings-lin.json", "the user's own");
  std::filesystem::create_directory(dir.path() / "Allowed Words");
  const std::string stage2 = dir.Write("Allowed Words/Stage 2.txt", "old words");
  const ReaderStagesOptions options{"lin", dir.path().string(), 2, true};
  testing::FakeUi ui;

  ScriptedStagesDialog refusing;
  refusing.answers = {options};
  EXPECT_FALSE(ExportReaderStages(record, options, refusing, ui));
  ASSERT_EQ(refusing.questions.size(), 1u);
  EXPECT_EQ(refusing.asked, (std::vector<std::string>{stage2, settings}));
  EXPECT_NE(refusing.questions[0].find("Allowed Words/Stage 2.txt"), std::string::npos);
  EXPECT_NE(refusing.questions[0].find("ReaderToolsSettings-lin.json"), std::string::npos);
  EXPECT_EQ(ReadFile(settings), "the user's own");
  EXPECT_EQ(ReadFile(stage2), "old words");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Allowed Words" / "Stage 1.txt"));
  EXPECT_TRUE(ui.messages.empty());

  ScriptedStagesDialog replacing;
  replacing.answers = {options};
  replacing.replace = true;
  EXPECT_TRUE(ExportReaderStages(record, options, replacing, ui));
  EXPECT_EQ(ReadFile(stage2), "ka,cha,ak\u00E0,ya,ing,nd\u00E9");
  EXPECT_EQ(nlohmann::json::parse(ReadFile(settings)).at("letters"), "a k ch \u0300 i");
  EXPECT_TRUE(ui.messages.empty());
}

TEST(ExportReaderStagesTest, AFailureIsReportedAndLeavesNoSettingsFile) {
  TempDir dir;
  const WordAnalysis record = Project();
  // A file where the folder of the word files must go.
  dir.Write("Allowed Words", "in the way");
  const ReaderStagesOptions options{"lin", dir.path().string(), 1, true};
  ScriptedStagesDialog dialog;
  dialog.answers = {options};
  dialog.replace = true;
  testing::FakeUi ui;
  EXPECT_FALSE(ExportReaderStages(record, options, dialog, ui));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Error");
  EXPECT_EQ(ui.messages[0].text, "Error. File could not be written.");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "ReaderToolsSettings-lin.json"));
  EXPECT_EQ(ReadFile(dir.path() / "Allowed Words"), "in the way");
}

}  // namespace
}  // namespace tavlen
