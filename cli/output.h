// Writing the outputs of tavlen-cli: to a file, replaced safely, or to
// standard output when the name is "-".
#ifndef TAVLEN_CLI_OUTPUT_H_
#define TAVLEN_CLI_OUTPUT_H_

#include <string>
#include <string_view>

namespace tavlen {
class UiPort;
class WordAnalysis;
}  // namespace tavlen

namespace tavlen::cli {

// Writes `bytes` to `path` ("-": standard output). On failure reports
// "Error. File could not be written." with the reason and returns false.
bool WriteOutput(const std::string& path, std::string_view bytes, UiPort& ui);

// Writes an exported text (NFD) as the program's WriteFile does: NFC or NFD
// by the record's encoding flags, the mixed-encoding reminder when due, a BOM.
bool WriteExportOutput(const std::string& path, std::string_view nfdText,
                       const WordAnalysis& analysis, UiPort& ui);

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_OUTPUT_H_
