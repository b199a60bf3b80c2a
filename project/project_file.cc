#include "project/project_file.h"

#include <algorithm>
#include <functional>
#include <unordered_set>
#include <utility>

#include "analysis/file_reading.h"
#include "analysis/ui_port.h"
#include "base/unicode.h"
#include "project/pickle_reader.h"
#include "project/pickle_writer.h"
#include "project/safe_write.h"

namespace tavlen {
namespace {

using pickle::Document;
using pickle::Kind;
using pickle::NodeId;

// ---------------------------------------------------------------- writing

class RecordEncoder {
 public:
  explicit RecordEncoder(pickle::Writer& w) : w_(w) {}

  bool ok() const { return bad_field_.empty(); }
  const std::string& bad_field() const { return bad_field_; }

  void Str(std::string_view s) {
    if (!unicode::IsValidUtf8(s) && bad_field_.empty()) bad_field_ = field_;
    w_.String(s);
  }
  void StrList(const std::vector<std::string>& list) {
    w_.List(list, [this](const std::string& s) { Str(s); });
  }
  void Key(const LessonKey& key) {
    if (const auto* s = std::get_if<std::string>(&key)) {
      Str(*s);
    } else {
      w_.Int(std::get<int64_t>(key));
    }
  }
  template <class V, class F>
  void StrMap(const OrderedMap<std::string, V>& map, F&& value) {
    w_.Dict(map, [&](const auto& entry) {
      Str(entry.first);
      value(entry.second);
    });
  }
  void IntMap(const OrderedMap<std::string, int64_t>& map) {
    StrMap(map, [this](int64_t v) { w_.Int(v); });
  }
  void StrListMap(const OrderedMap<std::string, std::vector<std::string>>& map) {
    StrMap(map, [this](const std::vector<std::string>& v) { StrList(v); });
  }

  void Field(const WordAnalysis& r, const std::string& name);

 private:
  pickle::Writer& w_;
  std::string field_;
  std::string bad_field_;
};

void RecordEncoder::Field(const WordAnalysis& r, const std::string& name) {
  field_ = name;
  Str(name);
  if (name == "fileNames") {
    StrList(r.fileNames);
  } else if (name == "fileLines") {
    w_.List(r.fileLines, [this](const std::vector<std::string>& lines) { StrList(lines); });
  } else if (name == "containsNFC") {
    w_.Bool(r.containsNFC);
  } else if (name == "containsNFD") {
    w_.Bool(r.containsNFD);
  } else if (name == "userInformedEncodingError") {
    w_.Bool(r.userInformedEncodingError);
  } else if (name == "chars") {
    IntMap(r.chars);
  } else if (name == "wordBreakChars") {
    StrList(r.wordBreakChars);
  } else if (name == "wordFormChars") {
    StrList(r.wordFormChars);
  } else if (name == "digraphs") {
    StrList(r.digraphs);
  } else if (name == "affixes") {
    StrList(r.affixes);
  } else if (name == "specialWordSplits") {
    StrMap(r.specialWordSplits, [this](const std::string& v) { Str(v); });
  } else if (name == "words") {
    StrMap(r.words, [this](const WordEntry& e) {
      static constexpr int kSlots[] = {0, 1, 2, 3, 4};
      w_.List(kSlots, [&](int slot) {
        switch (slot) {
          case kWordCnt:
            w_.Int(e.count);
            break;
          case kWordManual:
            w_.Bool(e.manual);
            break;
          case kWordExclude:
            w_.Bool(e.exclude);
            break;
          case kWordAffixForm:
            Str(e.affixForm);
            break;
          default:
            Str(e.markupForm);
            break;
        }
      });
    });
  } else if (name == "lessonTexts") {
    w_.Dict(r.lessonTexts, [this](const auto& entry) {
      Key(entry.first);
      Str(entry.second);
    });
  } else if (name == "selectedGrapheme") {
    // The open project keeps its selection; the file never holds one.
    w_.None();
  } else if (name == "separateCombDiacritics") {
    w_.Bool(r.separateCombDiacritics);
  } else if (name == "sfmProcessSFMs") {
    w_.Bool(r.sfmProcessSFMs);
  } else if (name == "sfmIgnoreLines") {
    Str(r.sfmIgnoreLines);
  } else if (name == "sfmProcessLines") {
    Str(r.sfmProcessLines);
  } else if (name == "dataChanged") {
    w_.Bool(false);
  } else if (name == "teachingOrderChanged") {
    w_.Bool(r.teachingOrderChanged);
  } else if (name == "sfmOnlyLines") {
    Str(*r.sfmOnlyLines);
  } else {
    const TeachingOrderFields& t = *r.teaching;
    if (name == "wordsAsGraphemes") {
      StrListMap(t.wordsAsGraphemes);
    } else if (name == "morphemesAsGraphemes") {
      StrListMap(t.morphemesAsGraphemes);
    } else if (name == "analysisWords") {
      IntMap(t.analysisWords);
    } else if (name == "analysisMorphemes") {
      IntMap(t.analysisMorphemes);
    } else if (name == "graphemeUse") {
      IntMap(t.graphemeUse);
    } else if (name == "teachingOrder") {
      w_.List(t.teachingOrder, [this](const Lesson& lesson) { Key(lesson); });
    } else if (name == "sightWords") {
      w_.List(t.sightWords, [this](const std::vector<std::string>& words) { StrList(words); });
    } else {  // graphemeExampleWords
      StrListMap(t.graphemeExampleWords);
    }
  }
}

bool IsTeachingField(const std::string& name) {
  const auto& names = WordAnalysis::TeachingOrderFieldNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsConstructorField(const std::string& name) {
  const auto& names = WordAnalysis::ConstructorFieldNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The fields the record holds, in the order they are written: the record's
// own order, then (defensively) any present field that order lacks.
std::vector<std::string> FieldsToWrite(const WordAnalysis& r) {
  auto present = [&r](const std::string& name) {
    if (IsConstructorField(name)) return true;
    if (name == "sfmOnlyLines") return r.sfmOnlyLines.has_value();
    if (IsTeachingField(name)) return r.teaching.has_value();
    return false;
  };
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const auto& name : r.fieldOrder) {
    if (present(name) && seen.insert(name).second) out.push_back(name);
  }
  std::vector<std::string> all = WordAnalysis::ConstructorFieldNames();
  all.push_back("sfmOnlyLines");
  for (const auto& name : WordAnalysis::TeachingOrderFieldNames()) all.push_back(name);
  for (const auto& name : all) {
    if (present(name) && seen.insert(name).second) out.push_back(name);
  }
  return out;
}

// ---------------------------------------------------------------- reading

// Converts the values of a parsed stream into the record's types, checking
// each kind. A stream can refer to one value many times through its memo, so
// copies are charged against a budget in proportion to the file's size: a
// small crafted file cannot make the program build a huge record.
class Decoder {
 public:
  Decoder(const Document& doc, uint64_t* budget) : d_(doc), budget_(budget) {}

  const std::string& error() const { return error_; }

  bool Fail(std::string what) {
    if (error_.empty()) error_ = std::move(what);
    return false;
  }
  bool Charge(uint64_t n) {
    if (n > *budget_) return Fail("the values refer to each other too often for the file's size");
    *budget_ -= n;
    return true;
  }

  bool Get(NodeId id, std::string* out) {
    if (d_.kind(id) != Kind::kString) return Fail("a text was expected");
    std::string_view s = d_.AsString(id);
    if (!Charge(s.size() + kItemCost)) return false;
    out->assign(s);
    return true;
  }
  bool Get(NodeId id, int64_t* out) {
    if (d_.kind(id) != Kind::kInt) return Fail("an integer was expected");
    *out = d_.AsInt(id);
    return Charge(kItemCost);
  }
  bool Get(NodeId id, bool* out) {
    if (d_.kind(id) != Kind::kBool) return Fail("a boolean was expected");
    *out = d_.AsBool(id);
    return true;
  }
  bool Get(NodeId id, std::variant<std::string, int64_t>* out) {
    if (d_.kind(id) == Kind::kInt) {
      *out = d_.AsInt(id);
      return Charge(kItemCost);
    }
    std::string s;
    if (!Get(id, &s)) return Fail("a text or an integer was expected");
    *out = std::move(s);
    return true;
  }
  bool Get(NodeId id, WordEntry* out) {
    if (d_.kind(id) != Kind::kList) return Fail("a word entry must be a list");
    auto items = d_.Items(id);
    if (items.size() != 5) return Fail("a word entry must have five slots");
    return Get(items[kWordCnt], &out->count) && Get(items[kWordManual], &out->manual) &&
           Get(items[kWordExclude], &out->exclude) && Get(items[kWordAffixForm], &out->affixForm) &&
           Get(items[kWordMarkupForm], &out->markupForm);
  }
  template <class T>
  bool Get(NodeId id, std::vector<T>* out) {
    if (d_.kind(id) != Kind::kList) return Fail("a list was expected");
    auto items = d_.Items(id);
    if (!Charge(items.size() * sizeof(T))) return false;
    out->clear();
    out->resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      if (!Get(items[i], &(*out)[i])) return false;
    }
    return true;
  }
  template <class K, class V>
  bool Get(NodeId id, OrderedMap<K, V>* out) {
    if (d_.kind(id) != Kind::kDict) return Fail("a map was expected");
    auto items = d_.Items(id);
    if (!Charge(items.size() * sizeof(std::pair<K, V>))) return false;
    out->clear();
    out->reserve(items.size() / 2);
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
      K key;
      V value;
      if (!Get(items[i], &key) || !Get(items[i + 1], &value)) return false;
      // A key set twice keeps its first place and takes the later value.
      out->set(key, std::move(value));
    }
    return true;
  }

 private:
  static constexpr uint64_t kItemCost = 16;
  const Document& d_;
  uint64_t* budget_;
  std::string error_;
};

ProjectReadError InvalidData(std::string detail) {
  return ProjectReadError{ProjectReadError::kInvalidData, std::move(detail)};
}

std::optional<ProjectReadError> ParseStream(std::string_view bytes, size_t* pos, Document* doc) {
  size_t end = 0;
  if (auto e = pickle::Parse(bytes, *pos, doc, &end)) {
    return ProjectReadError{
        e->unsupported ? ProjectReadError::kInvalidData : ProjectReadError::kReadError, e->text};
  }
  *pos = end;
  return std::nullopt;
}

std::optional<ProjectReadError> DecodeRecord(const Document& doc, uint64_t* budget,
                                             WordAnalysis* r) {
  NodeId root = doc.root();
  if (doc.kind(root) != Kind::kObject) return InvalidData("the second value is not a record");
  std::optional<NodeId> state = doc.ObjectState(root);
  if (!state || doc.kind(*state) != Kind::kDict) return InvalidData("the record has no state map");

  Decoder dec(doc, budget);
  auto items = doc.Items(*state);
  std::vector<std::string> order;
  bool hasTeachingOrder = false;
  TeachingOrderFields teaching;
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    if (doc.kind(items[i]) != Kind::kString) return InvalidData("a field name is not a text");
    std::string name(doc.AsString(items[i]));
    NodeId v = items[i + 1];
    bool ok = true;
    if (name == "fileNames")
      ok = dec.Get(v, &r->fileNames);
    else if (name == "fileLines")
      ok = dec.Get(v, &r->fileLines);
    else if (name == "containsNFC")
      ok = dec.Get(v, &r->containsNFC);
    else if (name == "containsNFD")
      ok = dec.Get(v, &r->containsNFD);
    else if (name == "userInformedEncodingError")
      ok = dec.Get(v, &r->userInformedEncodingError);
    else if (name == "chars")
      ok = dec.Get(v, &r->chars);
    else if (name == "wordBreakChars")
      ok = dec.Get(v, &r->wordBreakChars);
    else if (name == "wordFormChars")
      ok = dec.Get(v, &r->wordFormChars);
    else if (name == "digraphs")
      ok = dec.Get(v, &r->digraphs);
    else if (name == "affixes")
      ok = dec.Get(v, &r->affixes);
    else if (name == "specialWordSplits")
      ok = dec.Get(v, &r->specialWordSplits);
    else if (name == "words")
      ok = dec.Get(v, &r->words);
    else if (name == "lessonTexts")
      ok = dec.Get(v, &r->lessonTexts);
    else if (name == "selectedGrapheme") {
      // Any stored selection is accepted and dropped: a loaded project starts
      // with no lesson selected.
      Kind k = doc.kind(v);
      if (k != Kind::kNone && k != Kind::kString && k != Kind::kInt) {
        return InvalidData("selectedGrapheme is of another kind");
      }
    } else if (name == "separateCombDiacritics")
      ok = dec.Get(v, &r->separateCombDiacritics);
    else if (name == "sfmProcessSFMs")
      ok = dec.Get(v, &r->sfmProcessSFMs);
    else if (name == "sfmIgnoreLines")
      ok = dec.Get(v, &r->sfmIgnoreLines);
    else if (name == "sfmProcessLines")
      ok = dec.Get(v, &r->sfmProcessLines);
    else if (name == "dataChanged")
      ok = dec.Get(v, &r->dataChanged);
    else if (name == "teachingOrderChanged")
      ok = dec.Get(v, &r->teachingOrderChanged);
    else if (name == "sfmOnlyLines") {
      std::string value;
      ok = dec.Get(v, &value);
      r->sfmOnlyLines = std::move(value);
    } else if (name == "wordsAsGraphemes")
      ok = dec.Get(v, &teaching.wordsAsGraphemes);
    else if (name == "morphemesAsGraphemes")
      ok = dec.Get(v, &teaching.morphemesAsGraphemes);
    else if (name == "analysisWords")
      ok = dec.Get(v, &teaching.analysisWords);
    else if (name == "analysisMorphemes")
      ok = dec.Get(v, &teaching.analysisMorphemes);
    else if (name == "graphemeUse")
      ok = dec.Get(v, &teaching.graphemeUse);
    else if (name == "teachingOrder") {
      ok = dec.Get(v, &teaching.teachingOrder);
      hasTeachingOrder = true;
    } else if (name == "sightWords")
      ok = dec.Get(v, &teaching.sightWords);
    else if (name == "graphemeExampleWords")
      ok = dec.Get(v, &teaching.graphemeExampleWords);
    else
      continue;  // a field this program does not know; see the note below
    if (!ok) return InvalidData(name + ": " + dec.error());
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
  }

  if (r->fileLines.size() != r->fileNames.size()) {
    return InvalidData("fileNames and fileLines differ in length");
  }
  if (hasTeachingOrder) {
    // A sight-word lesson stands for an entry of sightWords; one that points
    // nowhere would break every later use of the teaching order.
    for (const Lesson& lesson : teaching.teachingOrder) {
      if (const auto* n = std::get_if<int64_t>(&lesson)) {
        if (*n < 1 || static_cast<uint64_t>(*n) > teaching.sightWords.size()) {
          return InvalidData("a sight-word lesson refers to no sight words");
        }
      }
    }
    r->teaching = std::move(teaching);
  }

  // The file's field order, then the fields it lacked with their new-record
  // values, as if the record had received them after loading.
  std::vector<std::string> fieldOrder;
  for (const auto& name : order) {
    if (IsTeachingField(name) && !hasTeachingOrder) continue;
    fieldOrder.push_back(name);
  }
  auto append_missing = [&fieldOrder](const std::vector<std::string>& names) {
    for (const auto& name : names) {
      if (std::find(fieldOrder.begin(), fieldOrder.end(), name) == fieldOrder.end()) {
        fieldOrder.push_back(name);
      }
    }
  };
  append_missing(WordAnalysis::ConstructorFieldNames());
  if (hasTeachingOrder) append_missing(WordAnalysis::TeachingOrderFieldNames());
  r->fieldOrder = std::move(fieldOrder);
  r->selectedGrapheme.reset();
  return std::nullopt;
}

// The message of a project that cannot be opened: the file named, then the
// reason in a user's words.
std::string OpenFailureMessage(const std::string& path, const std::string& reason,
                               const UiPort& ui) {
  std::string text = ui.Translate("The project could not be opened:") + "\n";
  if (!path.empty()) text += ShowableText(path) + "\n";
  return text + "\n" + reason;
}

// Decodes and brings up to date as Load does; `path` names the file in
// messages ("" for bytes without a file).
std::optional<LoadedProject> ReadProject(std::string_view bytes, const std::string& path,
                                         UiPort& ui) {
  auto decoded = DecodeProjectFile(bytes);
  if (auto* error = std::get_if<ProjectReadError>(&decoded)) {
    ui.LogWarning("Cannot open the project " + ShowableText(path) + ": " + error->detail);
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                     OpenFailureMessage(path, ProjectReadErrorText(*error, ui), ui));
    return std::nullopt;
  }
  LoadedProject loaded = std::move(std::get<LoadedProject>(decoded));
  WordAnalysis& r = loaded.record;
  r.dataChanged = false;
  r.selectedGrapheme.reset();
  if (loaded.dataVersion == 1) {
    r.containsNFC = false;
    r.containsNFD = false;
    r.userInformedEncodingError = false;
    for (auto& lines : r.fileLines) {
      r.CheckEncoding(lines, ui);
      for (auto& line : lines) line = unicode::ToNFD(line);
    }
    r.dataChanged = true;
  } else if (r.containsNFC && r.containsNFD) {
    ui.SimpleMessage(
        ui.Translate("Encoding error"), "dialog-warning",
        ui.Translate(
            "Warning: This is a reminder that your input data has inconsistent encoding,\n"
            "with some characters composed and some decomposed. Ask a consultant to help you\n"
            "make your data more consistent. Any outputs from Tavlen (word list, teaching order)\n"
            "will be output in decomposed format."));
  }
  return loaded;
}

}  // namespace

bool EncodeProjectFile(const WordAnalysis& record, const DisplayOptions& options, std::string* out,
                       std::string* error) {
  std::string bytes;
  {
    pickle::Writer w(&bytes);
    w.Int(kDataModelVersion);
    w.Finish();
  }
  {
    pickle::Writer w(&bytes);
    RecordEncoder enc(w);
    std::vector<std::string> fields = FieldsToWrite(record);
    w.BeginRecordObject();
    w.Dict(fields, [&](const std::string& name) { enc.Field(record, name); });
    w.EndRecordObject();
    w.Finish();
    if (!enc.ok()) {
      if (error != nullptr)
        *error = "the field " + enc.bad_field() + " holds text that is not valid UTF-8";
      return false;
    }
  }
  {
    pickle::Writer w(&bytes);
    RecordEncoder enc(w);
    w.BeginTuple(3);
    enc.Str(options.fontName);
    w.Bool(options.affixesExcluded);
    w.Bool(options.countEachWord);
    w.EndTuple(3);
    w.Finish();
    if (!enc.ok()) {
      if (error != nullptr) *error = "the font name is not valid UTF-8";
      return false;
    }
  }
  *out = std::move(bytes);
  return true;
}

std::variant<LoadedProject, ProjectReadError> DecodeProjectFile(std::string_view bytes) {
  // Copies made through shared values may not exceed a multiple of the
  // file's size (plus room for a small file).
  uint64_t budget = 32 * static_cast<uint64_t>(bytes.size()) + (uint64_t{1} << 20);
  size_t pos = 0;
  Document doc;
  LoadedProject loaded;

  if (auto e = ParseStream(bytes, &pos, &doc)) return *e;
  if (doc.kind(doc.root()) != Kind::kInt) return InvalidData("the data version is not an integer");
  loaded.dataVersion = doc.AsInt(doc.root());
  if (loaded.dataVersion != 1 && loaded.dataVersion != 2) {
    return InvalidData("unknown data version " + std::to_string(loaded.dataVersion));
  }

  if (auto e = ParseStream(bytes, &pos, &doc)) return *e;
  if (auto e = DecodeRecord(doc, &budget, &loaded.record)) return *e;

  if (auto e = ParseStream(bytes, &pos, &doc)) return *e;
  NodeId root = doc.root();
  if (doc.kind(root) != Kind::kTuple || doc.Items(root).size() != 3) {
    return InvalidData("the display options are not a tuple of three");
  }
  Decoder dec(doc, &budget);
  auto items = doc.Items(root);
  if (!dec.Get(items[0], &loaded.options.fontName) ||
      !dec.Get(items[1], &loaded.options.affixesExcluded) ||
      !dec.Get(items[2], &loaded.options.countEachWord)) {
    return InvalidData("display options: " + dec.error());
  }
  return loaded;
}

std::string ProjectReadErrorText(const ProjectReadError&, const UiPort& ui) {
  // Whether the bytes are no stream of the format, end early or hold other
  // values, the user can only hear that this is no project or a damaged
  // one; the reader's own words go to the log.
  return ui.Translate("This file is not a Tavlen project, or it is damaged.");
}

std::optional<LoadedProject> ReadProjectFile(const std::string& path, UiPort& ui) {
  std::string bytes;
  FileReadFailure failure;
  if (!ReadWholeFile(path, bytes, &failure)) {
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                     OpenFailureMessage(path, FileReadFailureReason(failure, ui), ui));
    return std::nullopt;
  }
  return ReadProject(bytes, path, ui);
}

std::optional<LoadedProject> ReadProjectBytes(std::string_view bytes, UiPort& ui) {
  return ReadProject(bytes, "", ui);
}

bool WriteProjectFile(const std::string& path, WordAnalysis& record, const DisplayOptions& options,
                      UiPort& ui) {
  record.dataChanged = false;
  std::string bytes;
  std::string error;
  if (!EncodeProjectFile(record, options, &bytes, &error) || !SafeWriteFile(path, bytes, &error)) {
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                     ui.Translate("Error writing project: ") + error);
    record.dataChanged = true;
    return false;
  }
  return true;
}

}  // namespace tavlen
