// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/sample_project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "project/mount_test_support.h"
#include "project/project_file.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;

// Each copy gets the first free name; files already there, an earlier copy
// the user has worked in or any other, are never replaced.
TEST(SampleProjectTest, CopiesUnderTheFirstFreeNameAndNeverReplacesAFile) {
  TempDir source, folder;
  const std::string sample = source.Write("sample.tvdata", std::string("\x80\x04K\x02.rest", 9));
  folder.Write("Sample (2).tvdata", "the user's own work");
  folder.Write("Sample (3).txt", "another file");

  SampleCopyError error;
  const auto first = CopySampleProject(sample, folder.path().string(), "Sample", &error);
  ASSERT_TRUE(first.has_value()) << error.detail;
  EXPECT_EQ(*first, (folder.path() / "Sample.tvdata").string());
  EXPECT_EQ(ReadFile(*first), ReadFile(sample));

  const auto second = CopySampleProject(sample, folder.path().string(), "Sample", &error);
  ASSERT_TRUE(second.has_value()) << error.detail;
  EXPECT_EQ(*second, (folder.path() / "Sample (3).tvdata").string());
  EXPECT_EQ(ReadFile(*second), ReadFile(sample));
  EXPECT_EQ(ReadFile(folder.path() / "Sample (2).tvdata"), "the user's own work");
  EXPECT_EQ(ReadFile(folder.path() / "Sample (3).txt"), "another file");
  EXPECT_EQ(ReadFile(sample), std::string("\x80\x04K\x02.rest", 9)) << "the sample stays as it was";
}

// A failed copy says whether the sample or the folder is at fault and leaves
// nothing behind, not even a part of the file on a full disk.
TEST(SampleProjectTest, FailuresSayWhereAndLeaveNothingBehind) {
  TempDir source, folder;
  const std::string sample = source.Write("sample.tvdata", std::string(64 * 1024, 'x'));

  SampleCopyError error;
  EXPECT_FALSE(CopySampleProject((source.path() / "none.tvdata").string(), folder.path().string(),
                                 "Sample", &error));
  EXPECT_EQ(error.kind, SampleCopyError::kSampleMissing);
  EXPECT_TRUE(fs::is_empty(folder.path()));

  const std::string noFolder = (folder.path() / "missing").string();
  EXPECT_FALSE(CopySampleProject(sample, noFolder, "Sample", &error));
  EXPECT_EQ(error.kind, SampleCopyError::kCannotWrite);
  EXPECT_NE(error.detail.find("No such file or directory"), std::string::npos) << error.detail;

  testing::MountedFolder full(folder.path() / "full", "size=16k");
  if (!full.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  EXPECT_FALSE(CopySampleProject(sample, (folder.path() / "full").string(), "Sample", &error));
  EXPECT_EQ(error.kind, SampleCopyError::kCannotWrite);
  EXPECT_NE(error.detail.find("No space left on device"), std::string::npos) << error.detail;
  EXPECT_TRUE(fs::is_empty(folder.path() / "full"));
}

// The shipped sample holds everything the help's tour shows in it, and opens
// on the stored teaching order without a new calculation.
TEST(SampleProjectTest, TheShippedSampleHoldsWhatTheTourShows) {
  const std::string path = std::string(TAVLEN_SOURCE_DIR) + "/data/" + kSampleProjectPath;
  auto decoded = DecodeProjectFile(ReadFile(path));
  ASSERT_TRUE(std::holds_alternative<LoadedProject>(decoded))
      << std::get<ProjectReadError>(decoded).detail;
  const WordAnalysis& r = std::get<LoadedProject>(decoded).record;
  EXPECT_EQ(r.fileNames, std::vector<std::string>{"declaration-lingala.txt"});
  EXPECT_TRUE(r.separateCombDiacritics);
  EXPECT_FALSE(r.affixes.empty());
  EXPECT_FALSE(r.digraphs.empty());
  EXPECT_TRUE(r.words.at("eko\u0301lo").manual);
  EXPECT_TRUE(r.words.at("tekniki").exclude);
  ASSERT_TRUE(r.HasTeachingOrder());
  EXPECT_FALSE(r.teachingOrderChanged);
  EXPECT_EQ(r.teaching->sightWords, (std::vector<std::vector<std::string>>{{"moto", "bato"}}));
  EXPECT_EQ(r.lessonTexts.size(), 3u);
  EXPECT_TRUE(r.lessonTexts.contains(LessonKey(int64_t{1})));
}

}  // namespace
}  // namespace tavlen
