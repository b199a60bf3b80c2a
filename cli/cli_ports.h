// SPDX-License-Identifier: GPL-3.0-or-later
// The record's dialogs and message boxes as tavlen-cli answers them: messages
// go to standard error as "TITLE: TEXT", dialogs are answered from the options.
#ifndef TAVLEN_CLI_CLI_PORTS_H_
#define TAVLEN_CLI_CLI_PORTS_H_

#include <string>
#include <vector>

#include "analysis/affixes.h"
#include "analysis/sfm.h"
#include "analysis/ui_port.h"
#include "analysis/word_breaks.h"

namespace tavlen::cli {

class CliUi : public UiPort {
 public:
  explicit CliUi(std::string fontName) : fontName_(std::move(fontName)) {}
  void SimpleMessage(const std::string& title, const std::string& icon,
                     const std::string& text) override;
  // Prints the question like a message and answers yes.
  bool SimpleYNQuestion(const std::string& title, const std::string& icon,
                        const std::string& text) override;
  std::string VernacularFontName() const override { return fontName_; }
  // "tavlen-cli: " + detail on standard error.
  void LogDetail(std::string_view detail) override;
  void set_font_name(std::string name) { fontName_ = std::move(name); }

 private:
  std::string fontName_;
};

// How the marker dialog of every marker-format file is answered.
enum class SfmAnswer {
  kAsShown,  // accepted as the proposal left it
  kKeep,     // keep the markers
  kIgnore,   // remove markers, drop the lines of the ignore list
  kOnly,     // remove markers, keep only the lines of the process-only list
};

// The marker dialog. Like the program's, its radio buttons start with markers
// removed and the ignore list in use, and keep their states between files.
class CliSfmDialog : public ConfigureSfmDialogPort {
 public:
  CliSfmDialog(SfmAnswer answer, std::string list, bool keepNotes = false)
      : answer_(answer), list_(std::move(list)), keepNotes_(keepNotes) {}
  void SetRemoveActive(bool active) override { remove_ = active; }
  void SetIgnoreActive(bool active) override { ignore_ = active; }
  void Run(const std::string& sample, const std::string& ignoreList,
           const std::string& processList) override;
  bool RemoveActive() const override { return remove_; }
  bool IgnoreActive() const override { return ignore_; }
  std::string IgnoreEntryText() const override { return ignoreEntry_; }
  std::string ProcessEntryText() const override { return processEntry_; }
  bool KeepNotesActive() const override { return keepNotes_; }

 private:
  SfmAnswer answer_;
  std::string list_;
  bool keepNotes_;
  bool remove_ = true;
  bool ignore_ = true;
  std::string ignoreEntry_;
  std::string processEntry_;
};

// The word-breaks dialog: moves the given clusters (NFD) to the word-breaking
// or the word-forming list and accepts. A cluster that is in neither list
// cannot be moved: the dialog is then cancelled and error() says why.
class CliWordBreaksDialog : public WordBreaksDialogPort {
 public:
  CliWordBreaksDialog(std::vector<std::string> toBreaking, std::vector<std::string> toForming)
      : toBreaking_(std::move(toBreaking)), toForming_(std::move(toForming)) {}
  bool Run(const std::vector<std::string>& wordBreakRows,
           const std::vector<std::string>& wordFormRows) override;
  std::vector<std::string> GetWordBreakRows() const override { return breakRows_; }
  std::vector<std::string> GetWordFormRows() const override { return formRows_; }
  const std::string& error() const { return error_; }

 private:
  std::vector<std::string> toBreaking_;
  std::vector<std::string> toForming_;
  std::vector<std::string> breakRows_;
  std::vector<std::string> formRows_;
  std::string error_;
};

// The affixes dialog: the given text is typed and accepted once; if the
// record refuses it, the next run is a cancel and refused() is true.
class CliAffixesDialog : public AffixesDialogPort {
 public:
  explicit CliAffixesDialog(std::string typed) : typed_(std::move(typed)) {}
  void SetAffixes(const std::vector<std::string>&) override {}
  bool Run() override;
  std::string GetAffixes() override { return typed_; }
  void Hide() override {}
  bool refused() const { return runs_ > 1; }

 private:
  std::string typed_;
  int runs_ = 0;
};

}  // namespace tavlen::cli

#endif  // TAVLEN_CLI_CLI_PORTS_H_
