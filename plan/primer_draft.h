// SPDX-License-Identifier: GPL-3.0-or-later
// The draft of the primer as an OpenDocument text (.odt) that LibreOffice
// and other word processors open and edit: a title page (the project's name
// and the date), then one page per lesson: the lesson's letter, large (for a
// sight-word lesson "Sight words" and its words), its first example words
// with the letter in the character style "Lesson letter", and the lesson's
// text marked as the lesson text editor marks it, with the character styles
// "Untaught letter", "New word" and "Lesson letter". Every look is a named
// style, so that the writer changes it in one place; vernacular text is set
// in the project's font, its paragraphs right to left where the script runs
// so, and it carries no language, so that no spelling checker marks it.
#ifndef TAVLEN_PLAN_PRIMER_DRAFT_H_
#define TAVLEN_PLAN_PRIMER_DRAFT_H_

#include <string>

namespace tavlen {

class UiPort;
class WordAnalysis;

// What the draft says besides the record.
struct PrimerDraftHeader {
  std::string projectName;  // the project file's name; "" for a project never saved
  std::string date;         // the day the draft is made, e.g. "2024-05-17"
  std::string fontName;     // the vernacular font, e.g. "Charis SIL 14"
};

// How many example words a lesson's page shows.
inline constexpr size_t kDraftExampleWords = 20;

// The document's bytes, in `odt`; its texts (the title page, the style
// names, "Sight words") in the interface language of `ui`. Vernacular text
// is written as the text exports write it: composed (NFC) when every text
// was loaded composed, otherwise as the record holds it. False, with `error`
// saying why, when the document cannot be made.
// REQUIRES: record.HasTeachingOrder(); the record's texts are valid UTF-8.
bool RenderPrimerDraft(const WordAnalysis& record, const PrimerDraftHeader& header,
                       const UiPort& ui, std::string* odt, std::string* error);

// Export Primer Draft: makes the draft and writes it to `path` with
// SafeWriteFile (the user has confirmed replacing a file that is there).
// Reports every failure through `ui` and returns false then.
// REQUIRES: as RenderPrimerDraft.
bool WritePrimerDraft(const WordAnalysis& record, const PrimerDraftHeader& header,
                      const std::string& path, UiPort& ui);

// The media type of the draft.
inline constexpr const char* kOdtMediaType = "application/vnd.oasis.opendocument.text";

}  // namespace tavlen

#endif  // TAVLEN_PLAN_PRIMER_DRAFT_H_
