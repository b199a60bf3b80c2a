// SPDX-License-Identifier: GPL-3.0-or-later
// The draft is written as four XML documents (content, styles, meta data
// and the manifest) with libxml2's writer and packed with libzip.
//
// Every paragraph style has a direction: the vernacular ones that of the
// project's script, the others left to right. A paragraph whose own first
// strong letter runs the other way gets an automatic style that only turns
// its direction, so that the writer still restyles it through its named
// style. Marked text is written as nested spans of the three character
// styles, "New word" outermost, then "Untaught letter", then "Lesson
// letter", so that a letter can carry all three.
#include "plan/primer_draft.h"

#include <pango/pango.h>

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/teaching_order.h"
#include "analysis/ui_port.h"
#include "analysis/word_analysis.h"
#include "base/message_text.h"
#include "base/unicode.h"
#include "plan/odf_package.h"
#include "plan/pango_handles.h"
#include "plan/primer_plan.h"
#include "plan/xml_writer.h"
#include "project/safe_write.h"
#include "project/word_list_export.h"

namespace tavlen {
namespace {

using plan::XmlWriter;
using unicode::TextDirection;

constexpr std::pair<const char*, const char*> kNamespaces[] = {
    {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"xmlns:svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
    {"xmlns:meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
    {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
};
constexpr const char* kOdfVersion = "1.2";
// The font face that stands for the vernacular font in every style.
constexpr const char* kVernacularFace = "Vernacular";

// The character styles of the marks, outermost first.
enum class Mark { kNewWord, kUntaught, kLessonLetter };
constexpr size_t kMarkCount = 3;
constexpr const char* kMarkStyles[kMarkCount] = {"New_20_word", "Untaught_20_letter",
                                                 "Lesson_20_letter"};

// The paragraph styles.
enum class Para {
  kTitle,
  kSubtitle,
  kDate,
  kLetter,
  kSightWordsHeading,
  kSightWords,
  kExampleWords,
  kLessonText
};
constexpr size_t kParaCount = 8;

struct ParaStyle {
  const char* name;  // the style's name in the document
  bool vernacular;   // set in the vernacular font, without a language
  const char* size;
  bool centred;    // else aligned at the start of the line
  bool pageBreak;  // begins a lesson's page; a heading of the outline
  const char* marginTop;
  const char* marginBottom;
  const char* lineHeight;  // "" for the font's own
  bool bold;
};
constexpr ParaStyle kParaStyles[kParaCount] = {
    {"Title", false, "28pt", true, false, "8cm", "0.5cm", "", true},
    {"Subtitle", false, "18pt", true, false, "0cm", "0.5cm", "", false},
    {"Date", false, "12pt", true, false, "1cm", "0cm", "", false},
    {"Letter", true, "96pt", true, true, "1cm", "0.6cm", "", false},
    {"Sight_20_words_20_heading", false, "36pt", true, true, "1cm", "0.6cm", "", true},
    {"Sight_20_words", true, "28pt", true, false, "0cm", "0.8cm", "", false},
    {"Example_20_words", true, "18pt", false, false, "0cm", "0.8cm", "", false},
    {"Lesson_20_text", true, "18pt", false, false, "0cm", "0.2cm", "150%", false},
};

const ParaStyle& StyleOf(Para para) { return kParaStyles[static_cast<size_t>(para)]; }

// The highlighter yellow of the printed plan: the editor's light yellow
// would vanish on paper.
constexpr const char* kNewWordBackground = "#fff380";
constexpr const char* kUntaughtColour = "#ff0000";

// The direction and alignment of a paragraph of `style` that runs in
// `direction`. The alignment is written as "left" or "right", never as
// "start" or "end": LibreOffice takes "start" for the left also in a
// right-to-left paragraph.
void DirectionProperties(XmlWriter& xml, const ParaStyle& style, TextDirection direction) {
  const bool rightToLeft = direction == TextDirection::kRightToLeft;
  xml.Attribute("fo:text-align", style.centred ? "center" : rightToLeft ? "right" : "left");
  xml.Attribute("style:writing-mode", rightToLeft ? "rl-tb" : "lr-tb");
}

// The automatic style that turns paragraph style `para` to the direction
// opposite its own.
std::string TurnedStyleName(Para para) {
  return std::string("Turned_") + std::to_string(static_cast<size_t>(para));
}

// A byte range of a text with the mark it carries.
struct MarkedRange {
  size_t start = 0;
  size_t end = 0;
  Mark mark = Mark::kNewWord;
};

// What every part of the document needs to know.
struct Draft {
  const WordAnalysis& record;
  const UiPort& ui;
  bool composed = false;  // vernacular text in NFC
  TextDirection vernacularDirection = TextDirection::kLeftToRight;
  std::string fontFamily;  // "" when the project names none

  std::string Vernacular(std::string_view text) const {
    return composed ? unicode::ToNFC(text) : std::string(text);
  }
  TextDirection BaseDirection(Para para) const {
    return StyleOf(para).vernacular ? vernacularDirection : TextDirection::kLeftToRight;
  }
};

void StartDocument(XmlWriter& xml, const char* root) {
  xml.Start(root);
  for (const auto& [name, uri] : kNamespaces) xml.Attribute(name, uri);
  xml.Attribute("office:version", kOdfVersion);
}

void FontFaces(XmlWriter& xml, const Draft& d) {
  xml.Start("office:font-face-decls");
  if (!d.fontFamily.empty()) {
    // A family name with spaces is quoted, as in CSS.
    xml.Empty("style:font-face",
              {{"style:name", kVernacularFace}, {"svg:font-family", "'" + d.fontFamily + "'"}});
  }
  xml.End();
}

// fo:font-size and its twins for Asian and complex scripts: a word
// processor keeps one setting for each kind of script.
void TextProperties(XmlWriter& xml, const ParaStyle& style, const Draft& d) {
  xml.Start("style:text-properties");
  for (const char* attribute :
       {"fo:font-size", "style:font-size-asian", "style:font-size-complex"}) {
    xml.Attribute(attribute, style.size);
  }
  if (style.bold) {
    for (const char* attribute :
         {"fo:font-weight", "style:font-weight-asian", "style:font-weight-complex"}) {
      xml.Attribute(attribute, "bold");
    }
  }
  if (style.vernacular) {
    if (!d.fontFamily.empty()) {
      for (const char* attribute :
           {"style:font-name", "style:font-name-asian", "style:font-name-complex"}) {
        xml.Attribute(attribute, kVernacularFace);
      }
    }
    // No language: a spelling checker of some other language would mark
    // every word.
    xml.Attribute("fo:language", "zxx");
    xml.Attribute("fo:country", "none");
    xml.Attribute("style:language-asian", "zxx");
    xml.Attribute("style:country-asian", "none");
    xml.Attribute("style:language-complex", "zxx");
    xml.Attribute("style:country-complex", "none");
  }
  xml.End();
}

void ParagraphStyle(XmlWriter& xml, Para para, const std::string& displayName, const Draft& d) {
  const ParaStyle& style = StyleOf(para);
  xml.Start("style:style");
  xml.Attribute("style:name", style.name);
  xml.Attribute("style:display-name", displayName);
  xml.Attribute("style:family", "paragraph");
  if (style.pageBreak) xml.Attribute("style:default-outline-level", "1");
  xml.Start("style:paragraph-properties");
  DirectionProperties(xml, style, d.BaseDirection(para));
  xml.Attribute("fo:margin-top", style.marginTop);
  xml.Attribute("fo:margin-bottom", style.marginBottom);
  if (*style.lineHeight != '\0') xml.Attribute("fo:line-height", style.lineHeight);
  if (style.pageBreak) xml.Attribute("fo:break-before", "page");
  xml.End();
  TextProperties(xml, style, d);
  xml.End();
}

void CharacterStyle(XmlWriter& xml, Mark mark, const std::string& displayName) {
  xml.Start("style:style");
  xml.Attribute("style:name", kMarkStyles[static_cast<size_t>(mark)]);
  xml.Attribute("style:display-name", displayName);
  xml.Attribute("style:family", "text");
  xml.Start("style:text-properties");
  switch (mark) {
    case Mark::kNewWord:
      xml.Attribute("fo:background-color", kNewWordBackground);
      break;
    case Mark::kUntaught:
      xml.Attribute("fo:color", kUntaughtColour);
      break;
    case Mark::kLessonLetter:
      for (const char* attribute :
           {"fo:font-weight", "style:font-weight-asian", "style:font-weight-complex"}) {
        xml.Attribute(attribute, "bold");
      }
      break;
  }
  xml.End();
  xml.End();
}

std::optional<std::string> StylesXml(const Draft& d) {
  const UiPort& ui = d.ui;
  XmlWriter xml;
  StartDocument(xml, "office:document-styles");
  FontFaces(xml, d);
  xml.Start("office:styles");
  // The names the writer sees in the word processor's list of styles.
  const std::array<std::string, kParaCount> paraNames = {
      ui.Translate("Title"),
      ui.Translate("Subtitle"),
      ui.Translate("Date"),
      ui.Translate("Letter"),
      ui.Translate("Sight words heading"),
      ui.Translate("Sight words"),
      ui.Translate("Example words"),
      ui.Translate("Lesson text"),
  };
  for (size_t i = 0; i < kParaCount; ++i) {
    ParagraphStyle(xml, static_cast<Para>(i), paraNames[i], d);
  }
  CharacterStyle(xml, Mark::kNewWord, ui.Translate("New word"));
  CharacterStyle(xml, Mark::kUntaught, ui.Translate("Untaught letter"));
  CharacterStyle(xml, Mark::kLessonLetter, ui.Translate("Lesson letter"));
  xml.End();
  // A4 with margins of 2 cm.
  xml.Start("office:automatic-styles");
  xml.Start("style:page-layout");
  xml.Attribute("style:name", "Page");
  xml.Empty("style:page-layout-properties", {{"fo:page-width", "21cm"},
                                             {"fo:page-height", "29.7cm"},
                                             {"style:print-orientation", "portrait"},
                                             {"fo:margin-top", "2cm"},
                                             {"fo:margin-bottom", "2cm"},
                                             {"fo:margin-left", "2cm"},
                                             {"fo:margin-right", "2cm"}});
  xml.End();
  xml.End();
  xml.Start("office:master-styles");
  xml.Empty("style:master-page", {{"style:name", "Standard"}, {"style:page-layout-name", "Page"}});
  xml.End();
  return xml.Finish();
}

// A paragraph (or heading) of the body. Writes text so that the word
// processor shows every space: a run of spaces collapses to one in
// OpenDocument, and spaces at the start of a paragraph vanish, unless they
// are written as <text:s>.
class Paragraph {
 public:
  Paragraph(XmlWriter& xml, const Draft& d, Para para, std::string_view text) : xml_(xml) {
    const bool heading = StyleOf(para).pageBreak;
    xml_.Start(heading ? "text:h" : "text:p");
    const TextDirection own = unicode::FirstStrongDirection(text);
    const bool turned = own != TextDirection::kNeutral && own != d.BaseDirection(para);
    xml_.Attribute("text:style-name", turned ? TurnedStyleName(para) : StyleOf(para).name);
    if (heading) xml_.Attribute("text:outline-level", "1");
  }
  ~Paragraph() {
    while (open_ > 0) CloseSpan();
    xml_.End();
  }
  Paragraph(const Paragraph&) = delete;
  Paragraph& operator=(const Paragraph&) = delete;

  void OpenSpan(Mark mark) {
    xml_.Start("text:span");
    xml_.Attribute("text:style-name", kMarkStyles[static_cast<size_t>(mark)]);
    ++open_;
  }
  void CloseSpan() {
    xml_.End();
    --open_;
  }

  void Text(std::string_view text) {
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
        afterText_ = true;
        continue;
      }
      xml_.Text(text.substr(from, i - from));
      if (c == ' ') {
        size_t end = i;
        while (end < text.size() && text[end] == ' ') ++end;
        size_t spaces = end - i;
        if (afterText_) {
          xml_.Text(" ");
          --spaces;
        }
        if (spaces > 0) {
          xml_.Start("text:s");
          if (spaces > 1) xml_.Attribute("text:c", std::to_string(spaces));
          xml_.End();
        }
        i = end - 1;
      } else if (c == '\t') {
        xml_.Empty("text:tab");
      } else {
        xml_.Empty("text:line-break");
      }
      afterText_ = false;
      from = i + 1;
    }
    xml_.Text(text.substr(from));
  }

 private:
  XmlWriter& xml_;
  int open_ = 0;
  bool afterText_ = false;  // the last character written is not white space
};

// Writes `text` with the marks of `ranges` (byte ranges of `text`; those of
// one mark sorted and apart) as nested spans, outermost mark first.
void WriteMarked(Paragraph& p, const Draft& d, std::string_view text,
                 const std::vector<MarkedRange>& ranges) {
  std::vector<size_t> cuts = {0, text.size()};
  std::array<std::vector<MarkedRange>, kMarkCount> byMark;
  for (const MarkedRange& r : ranges) {
    const size_t start = std::min(r.start, text.size());
    const size_t end = std::min(r.end, text.size());
    if (start >= end) continue;
    cuts.push_back(start);
    cuts.push_back(end);
    byMark[static_cast<size_t>(r.mark)].push_back({start, end, r.mark});
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::array<size_t, kMarkCount> next{};
  std::vector<Mark> open;
  for (size_t c = 0; c + 1 < cuts.size(); ++c) {
    const size_t at = cuts[c];
    std::vector<Mark> wanted;
    for (size_t m = 0; m < kMarkCount; ++m) {
      const std::vector<MarkedRange>& list = byMark[m];
      while (next[m] < list.size() && list[next[m]].end <= at) ++next[m];
      if (next[m] < list.size() && list[next[m]].start <= at)
        wanted.push_back(static_cast<Mark>(m));
    }
    size_t keep = 0;
    while (keep < open.size() && keep < wanted.size() && open[keep] == wanted[keep]) ++keep;
    while (open.size() > keep) {
      p.CloseSpan();
      open.pop_back();
    }
    for (size_t i = keep; i < wanted.size(); ++i) {
      p.OpenSpan(wanted[i]);
      open.push_back(wanted[i]);
    }
    p.Text(d.Vernacular(text.substr(at, cuts[c + 1] - at)));
  }
  while (!open.empty()) {
    p.CloseSpan();
    open.pop_back();
  }
}

// The first example words of a letter lesson, two spaces apart, with the
// lesson's letter marked wherever the word has it as a letter.
void ExampleWords(XmlWriter& xml, const Draft& d, const std::string& grapheme) {
  const TeachingOrderFields& t = *d.record.teaching;
  const auto* examples = t.graphemeExampleWords.find(grapheme);
  if (examples == nullptr || examples->empty()) return;
  std::string text;
  std::vector<MarkedRange> marks;
  for (size_t i = 0; i < examples->size() && i < kDraftExampleWords; ++i) {
    if (i > 0) text += "  ";
    const std::string& word = (*examples)[i];
    const auto* graphemes = t.wordsAsGraphemes.find(word);
    if (graphemes == nullptr) {
      text += word;
      continue;
    }
    for (std::string_view g : *graphemes) {
      const size_t start = text.size();
      text += g;
      if (g == grapheme) marks.push_back({start, text.size(), Mark::kLessonLetter});
    }
  }
  Paragraph p(xml, d, Para::kExampleWords, text);
  WriteMarked(p, d, text, marks);
}

// The lesson's text, a paragraph per line, marked.
void LessonText(XmlWriter& xml, const Draft& d, const MarkedLessonText& lesson) {
  // Line breaks at the end would only leave empty paragraphs.
  const std::string_view text =
      std::string_view(lesson.text).substr(0, lesson.text.find_last_not_of('\n') + 1);
  // The ranges of each mark are sorted and apart, so each line takes its
  // ranges from where the line before stopped.
  const std::vector<TextRange>* ranges[kMarkCount] = {&lesson.newWord, &lesson.untaught,
                                                      &lesson.filter};
  std::array<std::vector<ByteRange>, kMarkCount> bytes;
  for (size_t m = 0; m < kMarkCount; ++m) bytes[m] = ToByteRanges(lesson.text, *ranges[m]);
  std::array<size_t, kMarkCount> next{};
  size_t lineStart = 0;
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    std::vector<MarkedRange> lineMarks;
    for (size_t m = 0; m < kMarkCount; ++m) {
      const std::vector<ByteRange>& list = bytes[m];
      while (next[m] < list.size() && list[next[m]].end <= lineStart) ++next[m];
      for (size_t i = next[m]; i < list.size() && list[i].start < lineEnd; ++i) {
        lineMarks.push_back({std::max(list[i].start, lineStart) - lineStart,
                             std::min(list[i].end, lineEnd) - lineStart, static_cast<Mark>(m)});
      }
    }
    Paragraph p(xml, d, Para::kLessonText, line);
    WriteMarked(p, d, line, lineMarks);
    lineStart = lineEnd + 1;
  }
}

std::string JoinedWords(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) out += "  ";
    out += word;
  }
  return out;
}

// `text` with each byte that is not part of valid UTF-8 replaced by U+FFFD
// (a file name may hold any bytes).
std::string ValidUtf8(std::string text) {
  size_t bad = 0;
  while (!unicode::IsValidUtf8(text, &bad)) text.replace(bad, 1, "\uFFFD");
  return text;
}

// The title: the project's name without the extension of project files.
std::string TitleOf(const PrimerDraftHeader& header) {
  std::string name = ValidUtf8(header.projectName);
  constexpr std::string_view kExtension = ".tvdata";
  if (name.size() > kExtension.size() && name.ends_with(kExtension)) {
    name.resize(name.size() - kExtension.size());
  }
  return name;
}

void TurnedStyles(XmlWriter& xml, const Draft& d) {
  for (size_t i = 0; i < kParaCount; ++i) {
    const Para para = static_cast<Para>(i);
    const TextDirection turned = d.BaseDirection(para) == TextDirection::kRightToLeft
                                     ? TextDirection::kLeftToRight
                                     : TextDirection::kRightToLeft;
    xml.Start("style:style");
    xml.Attribute("style:name", TurnedStyleName(para));
    xml.Attribute("style:family", "paragraph");
    xml.Attribute("style:parent-style-name", StyleOf(para).name);
    xml.Start("style:paragraph-properties");
    DirectionProperties(xml, StyleOf(para), turned);
    xml.End();
    xml.End();
  }
}

std::optional<std::string> ContentXml(const Draft& d, const PrimerDraftHeader& header) {
  const UiPort& ui = d.ui;
  const TeachingOrderFields& t = *d.record.teaching;
  XmlWriter xml;
  StartDocument(xml, "office:document-content");
  FontFaces(xml, d);
  xml.Start("office:automatic-styles");
  TurnedStyles(xml, d);
  xml.End();
  xml.Start("office:body");
  xml.Start("office:text");

  const std::string draftName = ui.Translate("Primer draft");
  const std::string title = TitleOf(header);
  if (title.empty()) {
    Paragraph(xml, d, Para::kTitle, draftName).Text(draftName);
  } else {
    Paragraph(xml, d, Para::kTitle, title).Text(title);
    Paragraph(xml, d, Para::kSubtitle, draftName).Text(draftName);
  }
  Paragraph(xml, d, Para::kDate, header.date).Text(header.date);

  std::vector<MarkedLessonText> texts = MarkedLessonTexts(d.record);
  size_t nextText = 0;
  for (size_t i = 0; i < t.teachingOrder.size(); ++i) {
    if (const auto* grapheme = std::get_if<std::string>(&t.teachingOrder[i])) {
      const std::string letter = d.Vernacular(DisplayLetter(*grapheme));
      Paragraph(xml, d, Para::kLetter, letter).Text(letter);
      ExampleWords(xml, d, *grapheme);
    } else {
      const std::string heading = ui.Translate("Sight words");
      Paragraph(xml, d, Para::kSightWordsHeading, heading).Text(heading);
      const int64_t n = std::get<int64_t>(t.teachingOrder[i]);
      if (n >= 1 && static_cast<size_t>(n) <= t.sightWords.size() && !t.sightWords[n - 1].empty()) {
        const std::string words = d.Vernacular(JoinedWords(t.sightWords[n - 1]));
        Paragraph(xml, d, Para::kSightWords, words).Text(words);
      }
    }
    if (nextText < texts.size() && texts[nextText].lesson == i)
      LessonText(xml, d, texts[nextText++]);
  }
  xml.End();
  xml.End();
  return xml.Finish();
}

std::optional<std::string> MetaXml(const PrimerDraftHeader& header, const UiPort& ui) {
  XmlWriter xml;
  StartDocument(xml, "office:document-meta");
  xml.Start("office:meta");
  xml.Start("meta:generator");
  xml.Text(std::string("Tavlen/") + TAVLEN_VERSION);
  xml.End();
  const std::string title = TitleOf(header);
  xml.Start("dc:title");
  xml.Text(title.empty() ? ui.Translate("Primer draft")
                         : FillBraces(ui.Translate("Primer draft: {}"), {title}));
  xml.End();
  xml.End();
  return xml.Finish();
}

// The family of a font description such as "Charis SIL Bold 14".
std::string FamilyOf(const std::string& fontName) {
  plan::FontHandle font(pango_font_description_from_string(fontName.c_str()));
  const char* family = pango_font_description_get_family(font.get());
  return family != nullptr ? ValidUtf8(family) : "";
}

// The direction of the project's script: that of the first word (in the
// order met) that has a strong letter, or of the first such letter of the
// teaching order.
TextDirection VernacularDirection(const WordAnalysis& record) {
  for (const auto& [word, entry] : record.words) {
    const TextDirection direction = unicode::FirstStrongDirection(word);
    if (direction != TextDirection::kNeutral) return direction;
  }
  for (const Lesson& lesson : record.teaching->teachingOrder) {
    if (const auto* grapheme = std::get_if<std::string>(&lesson)) {
      const TextDirection direction = unicode::FirstStrongDirection(*grapheme);
      if (direction != TextDirection::kNeutral) return direction;
    }
  }
  return TextDirection::kLeftToRight;
}

}  // namespace

bool RenderPrimerDraft(const WordAnalysis& record, const PrimerDraftHeader& header,
                       const UiPort& ui, std::string* odt, std::string* error) {
  const Draft d{record, ui, record.containsNFC && !record.containsNFD, VernacularDirection(record),
                FamilyOf(header.fontName)};

  const std::optional<std::string> content = ContentXml(d, header);
  const std::optional<std::string> styles = StylesXml(d);
  const std::optional<std::string> meta = MetaXml(header, ui);
  if (!content || !styles || !meta) {
    *error = "the XML of the document could not be written";
    return false;
  }
  return plan::MakeOdfPackage(kOdtMediaType,
                              {{"content.xml", "text/xml", *content},
                               {"styles.xml", "text/xml", *styles},
                               {"meta.xml", "text/xml", *meta}},
                              odt, error);
}

bool WritePrimerDraft(const WordAnalysis& record, const PrimerDraftHeader& header,
                      const std::string& path, UiPort& ui) {
  try {
    std::string odt;
    std::string error;
    if (!RenderPrimerDraft(record, header, ui, &odt, &error)) {
      ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                       ui.Translate("The primer draft could not be made."));
      ui.LogDetail(error);
      return false;
    }
    WriteError failure;
    if (!SafeWriteFile(path, odt, &failure)) {
      // The cause in the user's words and what to do, as every export says it.
      ReportExportFailure(path, failure, ui);
      return false;
    }
    return true;
  } catch (const std::bad_alloc&) {
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                     ui.Translate(kExportOutOfMemoryMessage));
    return false;
  }
}

}  // namespace tavlen
