// SPDX-License-Identifier: GPL-3.0-or-later
// Records and scripted dialogs for the teaching-order tests.
#ifndef TAVLEN_ANALYSIS_TEACHING_ORDER_TEST_SUPPORT_H_
#define TAVLEN_ANALYSIS_TEACHING_ORDER_TEST_SUPPORT_H_

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "analysis/sight_words.h"
#include "analysis/teaching_order.h"
#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"

namespace tavlen::testing {

// Adds `word` to `words` as the loading code would leave it: `affixForm`
// defaults to the word itself.
inline void AddWord(WordAnalysis& a, const std::string& word, int64_t count,
                    const std::string& affixForm = "", bool exclude = false) {
  WordEntry e = WordEntry::FirstFound(word);
  e.count = count;
  e.exclude = exclude;
  if (!affixForm.empty()) e.affixForm = affixForm;
  a.words.set(word, e);
}

struct Message {
  std::string title, icon, text;
};

class FakeUi : public UiPort {
 public:
  void SimpleMessage(const std::string& title, const std::string& icon,
                     const std::string& text) override {
    messages.push_back({title, icon, text});
    events.push_back("message " + title);
  }
  bool SimpleYNQuestion(const std::string&, const std::string&, const std::string&) override {
    return true;
  }
  std::string Translate(const std::string& msgid) const override {
    return prefix.empty() ? msgid : prefix + msgid;
  }
  std::string VernacularFontName() const override { return "Sans 12"; }
  void BeginBusy(const std::string& message) override { events.push_back("begin " + message); }
  void Progress(double) override { events.push_back("step"); }
  void EndBusy() override { events.push_back("end"); }

  std::vector<Message> messages;
  // "message <title>", "begin <busy message>", "step" and "end", in order.
  std::vector<std::string> events;
  std::string prefix;  // makes translation visible when set
};

// One scripted answer of a text dialog: the text the user leaves in it and
// whether OK was pressed. A run with no answers left counts as Cancel.
struct DialogAnswer {
  std::string text;
  bool ok = true;
};

// The answers of a scripted text dialog, one per run.
class ScriptedAnswers {
 public:
  explicit ScriptedAnswers(std::deque<DialogAnswer> answers) : answers_(std::move(answers)) {}
  bool Run() {
    ++runs;
    if (answers_.empty()) return false;
    current_ = answers_.front();
    answers_.pop_front();
    return current_.ok;
  }
  const std::string& Text() const { return current_.text; }

  std::vector<std::vector<std::string>> shown;
  int runs = 0;
  int hides = 0;

 private:
  std::deque<DialogAnswer> answers_;
  DialogAnswer current_;
};

class FakeDigraphsDialog : public DigraphsDialogPort, public ScriptedAnswers {
 public:
  explicit FakeDigraphsDialog(std::deque<DialogAnswer> answers)
      : ScriptedAnswers(std::move(answers)) {}
  void SetDigraphs(const std::vector<std::string>& d) override { shown.push_back(d); }
  bool Run() override { return ScriptedAnswers::Run(); }
  std::string GetDigraphs() override { return Text(); }
  void Hide() override { ++hides; }
};

class FakeSightWordsDialog : public SightWordsDialogPort, public ScriptedAnswers {
 public:
  explicit FakeSightWordsDialog(std::deque<DialogAnswer> answers)
      : ScriptedAnswers(std::move(answers)) {}
  void SetSightWords(const std::vector<std::string>& w) override { shown.push_back(w); }
  bool Run() override { return ScriptedAnswers::Run(); }
  std::string GetSightWords() override { return Text(); }
  void Hide() override { ++hides; }
};

class FakeConcordanceDialog : public ConcordanceDialogPort {
 public:
  void Run(const std::string& letter, const std::vector<ConcordanceLine>& lines) override {
    runs.push_back({letter, ConcordanceText(lines)});
  }
  std::vector<std::pair<std::string, std::string>> runs;
};

}  // namespace tavlen::testing

#endif  // TAVLEN_ANALYSIS_TEACHING_ORDER_TEST_SUPPORT_H_
