// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/word_edit_options.h"

#include <charconv>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "analysis/file_reading.h"
#include "analysis/teaching_order.h"
#include "base/unicode.h"
#include "cli/subcommand.h"
#include "lessons/lesson_texts.h"

namespace tavlen::cli {
namespace {

// The lessons of the teaching order by the names --lesson-text gives them:
// a letter lesson by its letter column (composed or decomposed, "◌" in
// front of a mark optional), a sight-word lesson as "#N". Built once, so
// that thousands of options take time linear in their number.
class LessonIndex {
 public:
  // The constructor dereferences analysis.teaching, which is why ApplyLessonTexts builds it only
  // when there are texts. Each lesson is either a grapheme string or a sight-word number.
  explicit LessonIndex(const WordAnalysis& analysis) {
    const std::vector<Lesson>& lessons = analysis.teaching->teachingOrder;
    for (size_t i = 0; i < lessons.size(); ++i) {
      if (const std::string* grapheme = std::get_if<std::string>(&lessons[i])) {
        // The first row of a letter is the one named.
        letters_.emplace(DisplayLetter(*grapheme), i);
      } else {
        // Sight-word lessons are kept by number only, and Find tests membership in this set.
        sightWords_.insert(std::get<int64_t>(lessons[i]));
      }
    }
  }

  // The key of the lesson that `key` names, std::nullopt when none.
  std::optional<LessonKey> Find(const std::string& key) const {
    // As typed, or decomposed: whichever names the earlier row.
    const std::string decomposed = DisplayLetter(unicode::ToNFD(key));
    // This points into letters_. Of the typed and decomposed forms, the one mapped to the smaller
    // row index wins. For example, if the typed form is row 7 and the decomposed form is row 3,
    // row 3 is named.
    const std::pair<const std::string, size_t>* named = nullptr;
    for (const std::string* letter : {&key, &decomposed}) {
      auto it = letters_.find(*letter);
      if (it != letters_.end() && (named == nullptr || it->second < named->second)) named = &*it;
    }
    // The key is the stored display letter, not the text as typed.
    if (named != nullptr) return LessonKey(named->first);
    if (key.size() > 1 && key[0] == '#') {
      int64_t number = 0;
      const char* end = key.data() + key.size();
      auto [stop, ec] = std::from_chars(key.data() + 1, end, number);
      // from_chars would accept "#-2", so number > 0 refuses it. Trailing text fails the stop
      // check, and the number must belong to an existing sight-word lesson.
      if (ec == std::errc() && stop == end && number > 0 && sightWords_.count(number) != 0) {
        return LessonKey(number);
      }
    }
    return std::nullopt;
  }

 private:
  std::unordered_map<std::string, size_t> letters_;
  std::unordered_set<int64_t> sightWords_;
};

}  // namespace

std::string ParseExcludeOption(const std::string& value, WordEditOptions& options) {
  if (value.empty()) return "--exclude needs a word";
  options.edits.push_back({value, true, ""});
  return {};
}

std::string ParseDivideOption(const std::string& value, WordEditOptions& options) {
  const size_t eq = value.find('=');
  // The split is at the first '=', so a division may contain '='. Only an empty word is refused
  // here; an empty division ("cat=") is left to the word-edit dialog to refuse.
  if (eq == std::string::npos || eq == 0) return "--divide needs WORD=DIVISION";
  options.edits.push_back({value.substr(0, eq), false, value.substr(eq + 1)});
  return {};
}

std::string ParseLessonTextOption(const std::string& value, WordEditOptions& options) {
  const size_t eq = value.find('=');
  // Both the key and the path must be non-empty. The path is everything after the first '='.
  if (eq == std::string::npos || eq == 0 || eq + 1 == value.size()) {
    return "--lesson-text needs KEY=FILE";
  }
  options.lessonTexts.push_back({value.substr(0, eq), value.substr(eq + 1)});
  return {};
}

std::string CheckLessonTextOptions(const WordEditOptions& options, bool writesProject,
                                   bool noTeachingOrder) {
  if (options.lessonTexts.empty()) return {};
  // The project check comes first, so with both problems present only the missing --project is
  // reported.
  if (!writesProject) return "--lesson-text stores texts in the project: give --project FILE";
  if (noTeachingOrder) {
    return "--lesson-text needs the teaching order; leave out --no-teaching-order";
  }
  return {};
}

WordEditAnswer CliWordEditDialog::Run(const std::string&, const std::string& affixForm, bool,
                                      const std::vector<ConcordanceLine>&) {
  // A second call means the record refused the first answer. The default answer then cancels, and
  // refused() reports it.
  if (++runs_ > 1) return WordEditAnswer{};
  if (option_.exclude) return WordEditAnswer{true, true, affixForm};
  return WordEditAnswer{true, false, option_.division};
}

int ApplyWordEdits(const std::vector<WordEditOption>& edits, WordAnalysis& analysis, CliUi& ui,
                   std::string* problem) {
  for (const WordEditOption& edit : edits) {
    // Words are listed lower-cased and decomposed.
    const std::string word = unicode::ToNFD(unicode::ToLower(edit.word));
    // A fresh dialog per edit keeps runs_ counting a single word.
    CliWordEditDialog dialog(edit);
    const WordEditOutcome outcome = EditWord(analysis, word, dialog, ui);
    if (outcome.kind == WordEditOutcome::Kind::kUnknownWord) {
      *problem = std::string(edit.exclude ? "--exclude" : "--divide") + ": \"" + edit.word +
                 "\" is not in the word list";
      return kExitUsage;
    }
    // The dialog has already shown its message through ui, so *problem is left unset. Edits after
    // this one are not applied.
    if (dialog.refused()) return kExitUsage;
  }
  return kExitOk;
}

int ApplyLessonTexts(const std::vector<LessonTextOption>& lessonTexts, WordAnalysis& analysis,
                     CliUi& ui, std::string* problem) {
  int status = kExitOk;
  if (lessonTexts.empty()) return status;
  // The index is built once, only when there are texts, because its constructor needs the teaching
  // order.
  const LessonIndex lessons(analysis);
  for (const LessonTextOption& option : lessonTexts) {
    const std::optional<LessonKey> key = lessons.Find(option.key);
    if (!key) {
      *problem = "--lesson-text: \"" + option.key + "\" is not a lesson of the teaching order";
      // An unknown key stops everything at once. Texts stored before it remain stored.
      return kExitUsage;
    }
    std::string bytes;
    std::optional<std::string> text;
    FileReadFailure failure;
    if (ReadWholeFile(option.path, bytes, &failure)) {
      text = LessonTextFromBytes(bytes);
      // Valid bytes that are not UTF-8 are reported like a read failure, with kind kNotUtf8
      // choosing the message.
      if (!text) failure.kind = FileReadFailure::kNotUtf8;
    }
    if (!text) {
      ui.SimpleMessage(ui.Translate("File error"), "dialog-error",
                       TextReadFailureMessage(option.path, failure, ui));
      std::fprintf(stderr, "tavlen-cli: skipped %s\n", option.path.c_str());
      // A file error does not stop the loop: later texts are still stored, but the result is
      // kExitFailure. A later unknown key returns kExitUsage instead.
      status = kExitFailure;
      continue;
    }
    SetLessonText(analysis, *key, std::move(*text));
  }
  return status;
}

}  // namespace tavlen::cli
