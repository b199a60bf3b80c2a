// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted dialogs and message boxes for the word-discovery tests.
#ifndef TAVLEN_ANALYSIS_WORD_DISCOVERY_TEST_SUPPORT_H_
#define TAVLEN_ANALYSIS_WORD_DISCOVERY_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "analysis/affixes.h"
#include "analysis/sfm.h"
#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "analysis/word_breaks.h"
#include "tests/test_support.h"

namespace tavlen::testing {

struct ShownMessage {
  std::string title, icon, text;
};

class RecordingUi : public UiPort {
 public:
  void SimpleMessage(const std::string& title, const std::string& icon,
                     const std::string& text) override {
    messages.push_back({title, icon, text});
  }
  bool SimpleYNQuestion(const std::string&, const std::string&, const std::string&) override {
    return true;
  }
  std::string Translate(const std::string& msgid) const override { return prefix + msgid; }
  std::string VernacularFontName() const override { return font; }
  void BeginBusy(const std::string& message) override { busy.push_back("begin " + message); }
  void Progress(double fraction) override {
    progress.push_back(fraction);
    if (progress.size() == failAtProgress) throw std::bad_alloc();
  }
  void EndBusy() override { busy.push_back("end"); }

  std::vector<ShownMessage> messages;
  // "begin <message>" and "end" in the order the work told them, and the
  // shares of it done; the step numbered `failAtProgress` (from 1) runs out
  // of memory.
  std::vector<std::string> busy;
  std::vector<double> progress;
  size_t failAtProgress = 0;
  std::string prefix;  // set to make translation visible
  std::string font = "Ubuntu 14";
};

// The marker dialog: records what it was shown; `answer` (if set) changes its
// states as a user would before it closes.
class ScriptedSfmDialog : public ConfigureSfmDialogPort {
 public:
  struct Shown {
    std::string sample, ignoreList, processList;
    bool remove, ignore;
  };
  void SetRemoveActive(bool active) override { remove = active; }
  void SetIgnoreActive(bool active) override { ignore = active; }
  void Run(const std::string& sample, const std::string& ignoreList,
           const std::string& processList) override {
    shown.push_back({sample, ignoreList, processList, remove, ignore});
    ignoreEntry = ignoreList;
    processEntry = processList;
    if (answer) answer(*this);
  }
  bool RemoveActive() const override { return remove; }
  bool IgnoreActive() const override { return ignore; }
  std::string IgnoreEntryText() const override { return ignoreEntry; }
  std::string ProcessEntryText() const override { return processEntry; }
  bool KeepNotesActive() const override { return keepNotes; }

  bool remove = true;  // the UI definition's initial states
  bool ignore = true;
  bool keepNotes = false;
  std::string ignoreEntry, processEntry;
  std::function<void(ScriptedSfmDialog&)> answer;
  std::vector<Shown> shown;
};

// The word-breaks dialog: `moves` runs on the two row lists as the user's
// double-clicks; the lists are then sorted like the dialog's stores.
class ScriptedWordBreaksDialog : public WordBreaksDialogPort {
 public:
  bool Run(const std::vector<std::string>& breakRows,
           const std::vector<std::string>& formRows) override {
    shownBreak = breakRows;
    shownForm = formRows;
    this->breakRows = breakRows;
    this->formRows = formRows;
    if (moves) moves(this->breakRows, this->formRows);
    std::sort(this->breakRows.begin(), this->breakRows.end());
    std::sort(this->formRows.begin(), this->formRows.end());
    return accept;
  }
  std::vector<std::string> GetWordBreakRows() const override { return breakRows; }
  std::vector<std::string> GetWordFormRows() const override { return formRows; }

  // Moves the row `row` from one list to the other, as a double-click does.
  static void MoveRow(const std::string& row, std::vector<std::string>& from,
                      std::vector<std::string>& to) {
    auto it = std::find(from.begin(), from.end(), row);
    ASSERT_NE(it, from.end()) << row;
    from.erase(it);
    to.push_back(row);
  }

  bool accept = true;
  std::function<void(std::vector<std::string>&, std::vector<std::string>&)> moves;
  std::vector<std::string> shownBreak, shownForm, breakRows, formRows;
};

// The affixes dialog: each run takes the next answer; none left means Cancel.
class ScriptedAffixesDialog : public AffixesDialogPort {
 public:
  struct Answer {
    std::string text;
    bool ok = true;
  };
  explicit ScriptedAffixesDialog(std::deque<Answer> answers) : answers_(std::move(answers)) {}
  void SetAffixes(const std::vector<std::string>& affixes) override {
    text.clear();
    for (const auto& a : affixes) text += (text.empty() ? "" : " ") + a;
    setTexts.push_back(text);
  }
  bool Run() override {
    ++runs;
    visible = true;
    if (answers_.empty()) return false;
    Answer a = answers_.front();
    answers_.pop_front();
    text = a.text;
    return a.ok;
  }
  std::string GetAffixes() override { return text; }
  void Hide() override { visible = false; }

  std::string text;
  std::vector<std::string> setTexts;
  int runs = 0;
  bool visible = false;

 private:
  std::deque<Answer> answers_;
};

// A record with a temporary folder to load texts from.
struct LoadingFixture {
  TempDir dir;
  RecordingUi ui;
  ScriptedSfmDialog sfm;
  WordAnalysis analysis;

  bool Load(const std::string& name, const std::string& contents) {
    return analysis.AddWordsFromFile(dir.Write(name, contents), sfm, ui);
  }
  bool LoadPath(const std::string& path) { return analysis.AddWordsFromFile(path, sfm, ui); }
  std::vector<std::string> Words() const {
    std::vector<std::string> out;
    for (const auto& [word, entry] : analysis.words) out.push_back(word);
    return out;
  }
  int64_t Count(const std::string& word) const {
    const WordEntry* e = analysis.words.find(word);
    return e == nullptr ? 0 : e->count;
  }
};

}  // namespace tavlen::testing

#endif  // TAVLEN_ANALYSIS_WORD_DISCOVERY_TEST_SUPPORT_H_
