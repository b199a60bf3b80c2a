// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: reading a project file from arbitrary bytes, as Open
// does (decoding, the version-1 migration and the reminders). Any input must
// give a record or an error, never a crash, a hang or runaway memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "analysis/ui_port.h"
#include "project/project_file.h"

namespace {

class SilentUi : public tavlen::UiPort {
 public:
  void SimpleMessage(const std::string&, const std::string&, const std::string&) override {}
  bool SimpleYNQuestion(const std::string&, const std::string&, const std::string&) override {
    return true;
  }
  std::string VernacularFontName() const override { return "Ubuntu 14"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // A file may expand to 1 GiB when read, more than the fuzzer's memory limit
  // holds with the sanitizers; beyond 64 MiB only the refusal is run.
  auto probe = tavlen::DecodeProjectFile(bytes, uint64_t{64} << 20);
  if (const auto* error = std::get_if<tavlen::ProjectReadError>(&probe)) {
    if (error->kind == tavlen::ProjectReadError::kExpandsTooMuch) return 0;
  }
  SilentUi ui;
  auto loaded = tavlen::ReadProjectBytes(bytes, ui);
  if (loaded) {
    // Whatever was read must write again and read back the same.
    std::string again, error;
    if (tavlen::EncodeProjectFile(loaded->record, loaded->options, &again, &error)) {
      auto reread = tavlen::DecodeProjectFile(again);
      if (!std::holds_alternative<tavlen::LoadedProject>(reread)) __builtin_trap();
      std::string third;
      const auto& back = std::get<tavlen::LoadedProject>(reread);
      if (!tavlen::EncodeProjectFile(back.record, back.options, &third, &error) || third != again) {
        __builtin_trap();
      }
    } else {
      __builtin_trap();  // text read from a file is always valid UTF-8
    }
  }
  return 0;
}
