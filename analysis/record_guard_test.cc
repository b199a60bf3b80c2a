// SPDX-License-Identifier: GPL-3.0-or-later
// Running out of memory in the middle of an operation on the open record:
// each operation is run again and again with its first, second, third ...
// allocation failing, until it gets through without reaching the failure.
// Every time, the record must end either exactly as it was (the operation
// abandoned, the user told) or exactly as the operation leaves it when
// nothing fails (some failures are absorbed on the way, e.g. by a sort that
// falls back to sorting in place).
#include "analysis/record_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include "analysis/text_loading.h"
#include "analysis/word_discovery_test_support.h"
#include "project/project_file.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

using testing::FailingAllocation;
using testing::RecordingUi;
using testing::ScriptedSfmDialog;
using testing::TempDir;

// Everything the record holds that a project file keeps, plus the two
// fields it does not.
std::string Fingerprint(const WordAnalysis& r) {
  std::string bytes, error;
  EXPECT_TRUE(EncodeProjectFile(r, DisplayOptions{"Ubuntu 14", true, true}, &bytes, &error));
  bytes += r.dataChanged ? 'D' : 'd';
  bytes += r.selectedGrapheme.has_value() ? 'S' : 's';
  return bytes;
}

struct Operation {
  const char* name;
  // Runs the operation; false when it reported that memory ran out.
  std::function<bool(WordAnalysis&, RecordingUi&, ScriptedSfmDialog&)> run;
  const char* message;  // what the user is told then, untranslated
};

TEST(OutOfMemoryTest, EveryFailurePointLeavesTheRecordWholeOrAsItWas) {
  TempDir dir;
  // An open project with texts, affixes and a teaching order.
  WordAnalysis open;
  {
    RecordingUi ui;
    ScriptedSfmDialog sfm;
    ASSERT_TRUE(
        AddText(open, dir.Write("one.txt", "Re-reading the old words, reading on\n"), sfm, ui));
    ASSERT_TRUE(AddText(
        open, dir.Write("one.sfm", "\\id X\n\\h Head\n\\c 1\n\\v 1 alpha beta\n\\v 2 beta\n\\p\n"),
        sfm, ui));
    open.affixes = {"re-", "-ing"};
    open.ProcessAffixes("Ubuntu 14");
    open.CalculateTeachingOrder(true, true);
    open.dataChanged = true;
    // What the user did by hand, which rebuilding from the texts undoes: a
    // word excluded, a letter moved to the word-breaking characters.
    open.words.at("the").exclude = true;
    std::erase(open.wordFormChars, "a");
    open.wordBreakChars.push_back("a");
  }
  const std::string plain =
      dir.Write("two.txt", "The new w\u00F6rds, re-reading: caf\u00E9 gamma \u0915\u093F.\nbeta\n");
  const std::string marker =
      dir.Write("two.sfm", "\\id Y\n\\h Head\n\\c 2\n\\v 1 gamma delta beta\n\\v 2 epsilon\n");

  auto load = [](const std::string& path) {
    return [path](WordAnalysis& r, RecordingUi& ui, ScriptedSfmDialog& sfm) {
      return AddText(r, path, sfm, ui);
    };
  };
  auto guarded = [](std::function<void(WordAnalysis&)> change) {
    return [change](WordAnalysis& r, RecordingUi& ui, ScriptedSfmDialog&) {
      return ChangeOrLeaveAsItWas(r, ui, [&] { change(r); });
    };
  };
  auto throwing = [](std::function<void(WordAnalysis&)> change) {
    return [change](WordAnalysis& r, RecordingUi&, ScriptedSfmDialog&) {
      try {
        change(r);
        return true;
      } catch (const std::bad_alloc&) {
        return false;
      }
    };
  };
  const Operation operations[] = {
      {"add a plain text", load(plain), kTextOutOfMemoryMessage},
      {"add a marker-format text", load(marker), kTextOutOfMemoryMessage},
      {"rebuild the words",
       throwing([](WordAnalysis& r) { r.ReprocessTextsForWords("Ubuntu 14"); }), nullptr},
      {"rebuild the characters", throwing([](WordAnalysis& r) { r.ReprocessTextsForChars(); }),
       nullptr},
      {"calculate the teaching order, guarded",
       guarded([](WordAnalysis& r) { r.CalculateTeachingOrder(false, false); }),
       kOperationOutOfMemoryMessage},
      {"declare affixes, guarded", guarded([](WordAnalysis& r) {
         r.affixes = {"-s", "-ds", "the-"};
         r.ProcessAffixes("Dunvel 12");
       }),
       kOperationOutOfMemoryMessage},
  };

  for (const Operation& op : operations) {
    SCOPED_TRACE(op.name);
    const std::string before = Fingerprint(open);
    std::string after;
    {
      WordAnalysis r = open;
      RecordingUi ui;
      ScriptedSfmDialog sfm;
      ASSERT_TRUE(op.run(r, ui, sfm));
      after = Fingerprint(r);
    }
    ASSERT_NE(after, before);
    int abandoned = 0;
    for (long failing = 0;; ++failing) {
      WordAnalysis r = open;
      RecordingUi ui;
      ScriptedSfmDialog sfm;
      bool done;
      bool fired;
      {
        FailingAllocation failure(failing);
        done = op.run(r, ui, sfm);
        fired = failure.fired();
      }
      // (Compared as a whole: a difference would print two project files.)
      if (!fired) {
        EXPECT_TRUE(done);
        EXPECT_TRUE(Fingerprint(r) == after);
        break;
      }
      if (done) {
        ASSERT_TRUE(Fingerprint(r) == after) << "done in full, failure " << failing;
        continue;
      }
      ++abandoned;
      ASSERT_TRUE(Fingerprint(r) == before) << "left as it was, failure " << failing;
      if (op.message != nullptr) {
        ASSERT_FALSE(ui.messages.empty()) << "allocation " << failing;
        EXPECT_EQ(ui.messages.back().title, "Error");
        EXPECT_EQ(ui.messages.back().text, op.message);
      }
    }
    EXPECT_GT(abandoned, 10) << "the failure points reached the operation";
  }
}

}  // namespace
}  // namespace tavlen
