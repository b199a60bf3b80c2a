// Helpers shared by the tests: temporary folders, file contents, corpus paths.
#ifndef TAVLEN_TESTS_TEST_SUPPORT_H_
#define TAVLEN_TESTS_TEST_SUPPORT_H_

#include <filesystem>
#include <string>

namespace tavlen::testing {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `contents` to `name` inside the folder and returns its full path.
  std::string Write(const std::string& name, const std::string& contents) const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
// A file of the test corpus in testdata/, e.g. CorpusPath("udhr/eng_eng.txt").
std::string CorpusPath(const std::string& relative);

}  // namespace tavlen::testing

#endif  // TAVLEN_TESTS_TEST_SUPPORT_H_
