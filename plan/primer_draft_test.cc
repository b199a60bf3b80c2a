// SPDX-License-Identifier: GPL-3.0-or-later
// The primer draft read back as a word processor reads it: the ZIP container
// with libzip, the XML with libxml2.
#include "plan/primer_draft.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <cstring>
#include <tuple>

#include "analysis/teaching_order_test_support.h"
#include "analysis/word_analysis.h"
#include "tests/test_support.h"

namespace tavlen {
namespace {

using testing::AddWord;

// The entries of a ZIP archive in `bytes`, by name, in the archive's order.
std::vector<std::pair<std::string, std::string>> Entries(const std::string& bytes) {
  std::vector<std::pair<std::string, std::string>> entries;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  zip_error_fini(&error);
  if (archive == nullptr) {
    if (source != nullptr) zip_source_free(source);
    ADD_FAILURE() << "not a ZIP archive";
    return entries;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, i, 0, &stat);
    std::string data(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, i, 0);
    EXPECT_EQ(zip_fread(file, data.data(), stat.size), static_cast<zip_int64_t>(stat.size));
    zip_fclose(file);
    entries.emplace_back(stat.name, data);
  }
  zip_close(archive);
  return entries;
}

std::string Entry(const std::string& odt, const std::string& name) {
  for (const auto& [entryName, data] : Entries(odt)) {
    if (entryName == name) return data;
  }
  ADD_FAILURE() << "no entry " << name;
  return "";
}

std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return "";
  std::string out(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return out;
}

// The text of a paragraph with its spans written as {style:...}, the
// spaces of <text:s> as "_", tabs as "\t" and line breaks as "|".
void Flatten(xmlNode* node, std::string& out) {
  for (xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE) {
      out += reinterpret_cast<const char*>(child->content);
      continue;
    }
    if (child->type != XML_ELEMENT_NODE) continue;
    const std::string name = reinterpret_cast<const char*>(child->name);
    if (name == "span") {
      std::string style = Attribute(child, "style-name");
      out += "{" + style.substr(0, 1) + ":";
      Flatten(child, out);
      out += "}";
    } else if (name == "s") {
      const std::string count = Attribute(child, "c");
      out += std::string(count.empty() ? 1 : std::stoul(count), '_');
    } else if (name == "tab") {
      out += "\t";
    } else if (name == "line-break") {
      out += "|";
    }
  }
}

struct Paragraph {
  std::string style;
  std::string text;
};

// The paragraphs and headings of the body of content.xml, in order.
std::vector<Paragraph> Body(const std::string& contentXml) {
  std::vector<Paragraph> out;
  xmlDoc* doc = xmlReadMemory(contentXml.data(), static_cast<int>(contentXml.size()), "content.xml",
                              nullptr, XML_PARSE_NONET);
  if (doc == nullptr) {
    ADD_FAILURE() << "content.xml is not well formed";
    return out;
  }
  std::vector<xmlNode*> stack = {xmlDocGetRootElement(doc)};
  while (!stack.empty()) {
    xmlNode* node = stack.back();
    stack.pop_back();
    const std::string name = reinterpret_cast<const char*>(node->name);
    if (name == "p" || name == "h") {
      Paragraph p{Attribute(node, "style-name"), ""};
      Flatten(node, p.text);
      out.push_back(p);
      continue;
    }
    std::vector<xmlNode*> children;
    for (xmlNode* c = node->children; c != nullptr; c = c->next) {
      if (c->type == XML_ELEMENT_NODE) children.push_back(c);
    }
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  xmlFreeDoc(doc);
  return out;
}

std::string Render(const WordAnalysis& record, const UiPort& ui,
                   const std::string& font = "Charis SIL 14") {
  std::string odt, error;
  EXPECT_TRUE(
      RenderPrimerDraft(record, {"Lingala primer.tvdata", "2024-05-17", font}, ui, &odt, &error))
      << error;
  return odt;
}

// Lessons a, n, t, sight words "to", o; the example words of n are ana and
// nan, a has none. The text of n marks t untaught and every word new; that
// of o the words that the text of n does not use.
WordAnalysis Project() {
  WordAnalysis record;
  AddWord(record, "ana", 5);
  AddWord(record, "nan", 3);
  AddWord(record, "tan", 2);
  AddWord(record, "not", 1);
  record.CalculateTeachingOrder(true, true);
  record.StoreTeachingOrderBuildExampleWordsLists({"a", "n", "t", "o"});
  record.InsertSightWordsInTeachingOrder(3, {"to"});
  record.lessonTexts.set(std::string("n"), "Ana  tan\n  nan");
  record.lessonTexts.set(std::string("o"), "Ana not to ant");
  return record;
}

TEST(PrimerDraftTest, ThePackageBeginsWithItsMediaTypeStored) {
  testing::FakeUi ui;
  const std::string odt = Render(Project(), ui);
  // The first local file header: signature, the method "stored", the name
  // "mimetype", no extra field, and the media type as its data at byte 38,
  // where programs look for it.
  ASSERT_GT(odt.size(), 38u + std::strlen(kOdtMediaType));
  auto u16 = [&](size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(odt[at])) |
           static_cast<unsigned>(static_cast<unsigned char>(odt[at + 1])) << 8;
  };
  EXPECT_EQ(odt.substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(u16(8), 0u);  // compression method
  EXPECT_EQ(u16(26), 8u);
  EXPECT_EQ(u16(28), 0u);  // extra field length
  EXPECT_EQ(odt.substr(30, 8), "mimetype");
  EXPECT_EQ(odt.substr(38, std::strlen(kOdtMediaType)), kOdtMediaType);

  const auto entries = Entries(odt);
  std::vector<std::string> names;
  for (const auto& [name, data] : entries) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"mimetype", "META-INF/manifest.xml", "content.xml",
                                             "styles.xml", "meta.xml"}));
  const std::string manifest = Entry(odt, "META-INF/manifest.xml");
  for (const char* part :
       {"manifest:full-path=\"/\"",
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"",
        "manifest:full-path=\"content.xml\"", "manifest:full-path=\"styles.xml\"",
        "manifest:full-path=\"meta.xml\""}) {
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
  }
  EXPECT_NE(Entry(odt, "meta.xml").find("<dc:title>Primer draft: Lingala primer</dc:title>"),
            std::string::npos);
}

TEST(PrimerDraftTest, APagePerLessonWithItsExamplesAndMarkedText) {
  testing::FakeUi ui;
  const std::vector<Paragraph> body = Body(Entry(Render(Project(), ui), "content.xml"));
  // {N: new word, {U: untaught letter, {L: lesson letter; "_" a kept space.
  const std::vector<Paragraph> expected = {
      {"Title", "Lingala primer"},
      {"Subtitle", "Primer draft"},
      {"Date", "2024-05-17"},
      {"Letter", "a"},
      {"Letter", "n"},
      {"Example_20_words", "a{L:n}a _{L:n}a{L:n}"},
      {"Lesson_20_text", "{N:A{L:n}a} _{N:{U:t}a{L:n}}"},
      {"Lesson_20_text", "__{N:{L:n}a{L:n}}"},
      {"Letter", "t"},
      {"Example_20_words", "{L:t}an"},
      {"Sight_20_words_20_heading", "Sight words"},
      {"Sight_20_words", "to"},
      {"Letter", "o"},
      {"Example_20_words", "n{L:o}t"},
      {"Lesson_20_text", "Ana {N:n{L:o}t} {N:t{L:o}} {N:ant}"},
  };
  ASSERT_EQ(body.size(), expected.size());
  for (size_t i = 0; i < body.size(); ++i) {
    EXPECT_EQ(body[i].style, expected[i].style) << i;
    EXPECT_EQ(body[i].text, expected[i].text) << i;
  }
}

TEST(PrimerDraftTest, StylesAreNamedInTheInterfaceLanguageAndSetInTheVernacularFont) {
  testing::FakeUi ui;
  ui.prefix = "fr:";
  const std::string odt = Render(Project(), ui);
  const std::string styles = Entry(odt, "styles.xml");
  for (const char* name : {"Untaught letter", "New word", "Lesson letter", "Letter",
                           "Example words", "Lesson text", "Sight words"}) {
    EXPECT_NE(styles.find(std::string("style:display-name=\"fr:") + name + "\""), std::string::npos)
        << name;
  }
  EXPECT_NE(styles.find("svg:font-family=\"'Charis SIL'\""), std::string::npos);
  EXPECT_NE(styles.find("style:font-name-complex=\"Vernacular\""), std::string::npos);
  const std::vector<Paragraph> body = Body(Entry(odt, "content.xml"));
  EXPECT_EQ(body[1].text, "fr:Primer draft");
  EXPECT_EQ(body[10].style, "Sight_20_words_20_heading");
  EXPECT_EQ(body[10].text, "fr:Sight words");

  // Without a project name the draft is called what it is; without a font
  // the word processor's default serves.
  std::string unnamed, error;
  ASSERT_TRUE(RenderPrimerDraft(Project(), {"", "2024-05-17", ""}, ui, &unnamed, &error));
  EXPECT_EQ(Body(Entry(unnamed, "content.xml"))[0].text, "fr:Primer draft");
  EXPECT_EQ(Entry(unnamed, "styles.xml").find("Vernacular"), std::string::npos);
}

TEST(PrimerDraftTest, RightToLeftScriptsAndTheFormOfTheText) {
  WordAnalysis record;
  AddWord(record, "\u0628\u0627\u0628", 3);  // باب
  AddWord(record, "\u0628\u0627", 1);
  record.CalculateTeachingOrder(true, true);
  // A Latin line in the Arabic text turns its paragraph left to right; a
  // control character, which XML cannot hold, is left out.
  record.lessonTexts.set(std::string("\u0628"), "\u0628\u0627\u0628\nabc\x01 d");
  testing::FakeUi ui;
  const std::string odt = Render(record, ui);
  const std::string styles = Entry(odt, "styles.xml");
  const size_t lessonText = styles.find("style:name=\"Lesson_20_text\"");
  ASSERT_NE(lessonText, std::string::npos);
  const std::string lessonStyle =
      styles.substr(lessonText, styles.find("</style:style>", lessonText) - lessonText);
  EXPECT_NE(lessonStyle.find("style:writing-mode=\"rl-tb\""), std::string::npos);
  EXPECT_NE(lessonStyle.find("fo:text-align=\"right\""), std::string::npos);
  // The interface's texts stay left to right.
  const size_t title = styles.find("style:name=\"Title\"");
  EXPECT_NE(styles.find("style:writing-mode=\"lr-tb\"", title), std::string::npos);

  const std::vector<Paragraph> body = Body(Entry(odt, "content.xml"));
  std::vector<std::string> lessonTexts;
  for (const Paragraph& p : body) {
    if (p.style.starts_with("Lesson_20_text") || p.style.starts_with("Turned_")) {
      lessonTexts.push_back(p.style + " " + p.text);
    }
  }
  const std::string content = Entry(odt, "content.xml");
  EXPECT_EQ(lessonTexts.size(), 2u);
  EXPECT_EQ(lessonTexts[0].substr(0, 15), "Lesson_20_text ");
  EXPECT_TRUE(lessonTexts[1].starts_with("Turned_")) << lessonTexts[1];
  EXPECT_NE(lessonTexts[1].find("{N:{U:abc}} {N:{U:d}}"), std::string::npos) << lessonTexts[1];
  EXPECT_EQ(content.find('\x01'), std::string::npos);

  // Composed input is written composed, as the text exports write it; other
  // input as the record holds it.
  WordAnalysis accents;
  AddWord(accents, "ne\u0301", 2);
  accents.CalculateTeachingOrder(true, true);
  for (const auto& [nfc, nfd, word] :
       {std::tuple{true, false, "n\u00E9"}, std::tuple{true, true, "ne\u0301"},
        std::tuple{false, true, "ne\u0301"}}) {
    accents.containsNFC = nfc;
    accents.containsNFD = nfd;
    const std::vector<Paragraph> letters = Body(Entry(Render(accents, ui), "content.xml"));
    const Paragraph& examples = letters.back();
    EXPECT_EQ(examples.style, "Example_20_words");
    std::string plain;
    for (char c : examples.text) {
      if (c != '{' && c != '}' && c != ':' && c != 'L') plain += c;
    }
    EXPECT_EQ(plain, word) << nfc << nfd;
  }
}

TEST(PrimerDraftTest, WritePrimerDraftReportsWhatCannotBeWritten) {
  testing::TempDir dir;
  testing::FakeUi ui;
  const std::string path = (dir.path() / "primer.odt").string();
  ASSERT_TRUE(WritePrimerDraft(Project(), {"p", "2024-05-17", "Sans"}, path, ui));
  EXPECT_EQ(testing::ReadFile(path).substr(30, 8), "mimetype");
  EXPECT_TRUE(ui.messages.empty());

  const std::string inMissingFolder = (dir.path() / "no" / "primer.odt").string();
  EXPECT_FALSE(WritePrimerDraft(Project(), {"p", "2024-05-17", "Sans"}, inMissingFolder, ui));
  ASSERT_EQ(ui.messages.size(), 1u);
  // The cause and the advice follow, as after the other exports.
  EXPECT_EQ(ui.messages[0].text.rfind("Error. File could not be written.\n\n", 0), 0u)
      << ui.messages[0].text;
  EXPECT_GT(ui.messages[0].text.size(),
            std::string("Error. File could not be written.\n\n").size());
}

}  // namespace
}  // namespace tavlen
