// SPDX-License-Identifier: GPL-3.0-or-later
// tavlen-cli stages, run as a user runs it on a project made with
// tavlen-cli analyse from a real text; the settings file is read back with
// nlohmann-json and checked against the project's teaching order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "analysis/readability.h"
#include "analysis/teaching_order_test_support.h"
#include "base/unicode.h"
#include "project/project_file.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

using testing::CorpusPath;
using testing::ReadFile;
using testing::RunCli;
using testing::TempDir;

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t from = 0;
  while (true) {
    const size_t at = text.find(separator, from);
    out.push_back(text.substr(from, at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

class StagesCommandTest : public ::testing::Test {
 protected:
  // The Lingala declaration with tone marks taught as letters, digraphs,
  // an excluded word and two sight-word lessons (one of a word the text
  // does not have, one with a hyphen).
  void SetUp() override {
    const testing::ProgramRun run = RunCli(
        dir_, {"analyse", "--separate-diacritics", "--digraphs", "mb mp nd ng nk ns nt ny nz",
               "--exclude", "tekniki", "--sight-words", "3:moto bato", "--sight-words",
               "9:-ko lobí moto", "--project", project_, CorpusPath("udhr/lin_lin_tones.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    std::filesystem::create_directory(collection_);
  }

  testing::ProgramRun Stages(std::vector<std::string> options) {
    std::vector<std::string> args = {"stages", project_};
    args.insert(args.end(), options.begin(), options.end());
    return RunCli(dir_, args);
  }

  TempDir dir_;
  std::string project_ = (dir_.path() / "lingala.tvdata").string();
  std::string collection_ = (dir_.path() / "Lingala Books").string();
};

TEST_F(StagesCommandTest, WritesTheTeachingOrderAsStages) {
  const testing::ProgramRun run = Stages(
      {"--code", "lin", "--lessons-per-stage", "3", "--allowed-words", "--out", collection_});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");

  testing::FakeUi ui;
  const std::optional<LoadedProject> project = ReadProjectFile(project_, ui);
  ASSERT_TRUE(project);
  const WordAnalysis& record = project->record;
  const TeachingOrderFields& t = *record.teaching;
  const std::string settings =
      ReadFile(std::filesystem::path(collection_) / "ReaderToolsSettings-lin.json");
  EXPECT_TRUE(unicode::IsNFC(settings));
  const nlohmann::json json = nlohmann::json::parse(settings);

  // The expected stages, worked out lesson by lesson: a letter lesson opens
  // a stage after every third; a sight-word lesson stays with the lesson
  // before it.
  struct Stage {
    std::vector<std::string> letters, sightWords;
    size_t lastLesson = 0;
  };
  std::vector<Stage> stages;
  std::vector<std::string> letters;
  std::set<std::string> given;
  size_t letterLessons = 0;
  // The lessons of the sight words that the text does not have (ko, lobí).
  std::vector<size_t> notInText;
  for (size_t i = 0; i < t.teachingOrder.size(); ++i) {
    if (const auto* grapheme = std::get_if<std::string>(&t.teachingOrder[i])) {
      if (letterLessons++ % 3 == 0) stages.emplace_back();
      const std::string letter = unicode::ToNFC(*grapheme);
      stages.back().letters.push_back(letter);
      letters.push_back(letter);
    } else {
      ASSERT_FALSE(stages.empty());  // no sight-word lesson comes first here
      for (std::string word : t.sightWords[std::get<int64_t>(t.teachingOrder[i]) - 1]) {
        if (word.starts_with('-')) word.erase(0, 1);
        const bool inText = record.words.find(word) != nullptr;
        word = unicode::ToNFC(word);
        if (given.insert(word).second) {
          stages.back().sightWords.push_back(word);
          if (!inText) notInText.push_back(i);
        }
      }
    }
    stages.back().lastLesson = i;
  }
  ASSERT_GT(stages.size(), 5u);
  ASSERT_EQ(notInText.size(), 2u);

  EXPECT_EQ(Split(json.at("letters"), ' '), letters);
  // The tone marks, taught on their own, are the marks themselves.
  EXPECT_NE(std::find(letters.begin(), letters.end(), "\u0301"), letters.end());
  EXPECT_EQ(json.at("sentencePunct"), "");
  EXPECT_EQ(json.at("useAllowedWords"), 1);

  std::vector<std::pair<int64_t, std::string>> counted;
  for (const auto& [word, entry] : record.words) {
    if (!entry.exclude) counted.emplace_back(entry.count, unicode::ToNFC(word));
  }
  std::stable_sort(counted.begin(), counted.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> sample;
  for (const auto& [count, word] : counted) sample.push_back(word);
  const std::vector<std::string> moreWords = Split(json.at("moreWords"), ' ');
  EXPECT_EQ(moreWords, sample);
  EXPECT_EQ(std::find(moreWords.begin(), moreWords.end(), "tekniki"), moreWords.end());

  const ReadabilityTable table = *ComputeReadability(record);
  const nlohmann::json& written = json.at("stages");
  ASSERT_EQ(written.size(), stages.size());
  std::vector<std::string> previous;
  for (size_t s = 0; s < stages.size(); ++s) {
    const nlohmann::json& stage = written[s];
    const std::string file = "Stage " + std::to_string(s + 1) + ".txt";
    EXPECT_EQ(stage.at("name"), std::to_string(s + 1));
    EXPECT_EQ(Split(stage.at("letters"), ' '), stages[s].letters) << s;
    EXPECT_EQ(Split(stage.at("sightWords"), ' '), stages[s].sightWords) << s;
    EXPECT_EQ(stage.at("allowedWordsFile"), file);

    // The allowed words: those readable after the stage's last lesson, as
    // many as the readability table counts, most frequent first, plus the
    // sight words taught so far that the text does not have; each stage's
    // words include the words of the stage before.
    const std::vector<std::string> allowed =
        Split(ReadFile(std::filesystem::path(collection_) / "Allowed Words" / file), ',');
    const auto sightOnly = std::count_if(notInText.begin(), notInText.end(), [&](size_t lesson) {
      return lesson <= stages[s].lastLesson;
    });
    EXPECT_EQ(static_cast<int64_t>(allowed.size()),
              table.lessons[stages[s].lastLesson].readableWords + sightOnly)
        << s;
    for (const std::string& word : previous) {
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), word), allowed.end()) << word;
    }
    previous = allowed;
  }
  EXPECT_EQ(previous.back(), "lob\u00ED");
  ASSERT_EQ(json.at("levels").size(), 1u);
  EXPECT_EQ(json.at("levels")[0].at("maxWordsPerSentence"), 0);
  EXPECT_EQ(json.at("levels")[0].at("thingsToRemember"), nlohmann::json::array());
}

TEST_F(StagesCommandTest, FilesThereAreReplacedOnlyWithReplace) {
  const std::string settings = collection_ + "/ReaderToolsSettings-lin.json";
  const std::string own = "{\"letters\": \"the user's own\"}";
  dir_.Write("Lingala Books/ReaderToolsSettings-lin.json", own);
  testing::ProgramRun run = Stages({"--code", "lin", "--out", collection_});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(settings), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--replace"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(settings), own);

  run = Stages({"--code=lin", "--out=" + collection_, "--replace"});
  EXPECT_EQ(run.status, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(ReadFile(settings));
  EXPECT_EQ(json.at("useAllowedWords"), 0);
  // One letter lesson a stage by default; no word files.
  for (const auto& stage : json.at("stages")) {
    EXPECT_EQ(Split(stage.at("letters"), ' ').size(), 1u);
    EXPECT_EQ(stage.at("allowedWordsFile"), "");
  }
  EXPECT_FALSE(std::filesystem::exists(collection_ + "/Allowed Words"));
}

TEST_F(StagesCommandTest, WrongArgumentsWriteNothing) {
  const struct {
    std::vector<std::string> options;
    int status;
    const char* says;
  } cases[] = {
      {{"--out", collection_}, 2, "needs --code"},
      {{"--code", "../lin", "--out", collection_}, 2, "not a language code"},
      {{"--code", "lin/x", "--out", collection_}, 2, "not a language code"},
      {{"--code", "lin"}, 2, "needs --out"},
      {{"--code", "lin", "--out", collection_, "--lessons-per-stage", "0"}, 2, "whole number"},
      {{"--code", "lin", "--out", collection_, "--lessons-per-stage", "2x"}, 2, "whole number"},
      {{"--code", "lin", "--out", collection_, "--stages"}, 2, "unknown option"},
      {{"--code", "lin", "--out", collection_ + "/missing"}, 1, "is not a folder"},
  };
  for (const auto& c : cases) {
    const testing::ProgramRun run = Stages(c.options);
    EXPECT_EQ(run.status, c.status) << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  EXPECT_TRUE(std::filesystem::is_empty(collection_));
  EXPECT_FALSE(std::filesystem::exists(collection_ + "/missing"));
}

}  // namespace
}  // namespace tavlen
