// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/project_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>
#include <new>
#include <span>
#include <system_error>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "analysis/file_reading.h"
#include "analysis/record_fields.h"
#include "analysis/ui_port.h"
#include "base/bounded_read.h"
#include "base/message_text.h"
#include "base/unicode.h"
#include "project/pickle_reader.h"
#include "project/pickle_writer.h"
#include "project/safe_write.h"
#include "project/write_failure.h"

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
  void GraphemeListMap(const OrderedMap<std::string, GraphemeList>& map) {
    StrMap(map, [this](const GraphemeList& v) {
      w_.List(v, [this](std::string_view grapheme) { Str(grapheme); });
    });
  }

  // One field's value, by its type.
  void Put(bool v) { w_.Bool(v); }
  void Put(const std::string& v) { Str(v); }
  void Put(const std::vector<std::string>& v) { StrList(v); }
  void Put(const std::vector<std::vector<std::string>>& v) {
    w_.List(v, [this](const std::vector<std::string>& list) { StrList(list); });
  }
  void Put(const OrderedMap<std::string, int64_t>& v) { IntMap(v); }
  void Put(const OrderedMap<std::string, std::string>& v) {
    StrMap(v, [this](const std::string& text) { Str(text); });
  }
  void Put(const OrderedMap<std::string, std::vector<std::string>>& v) { StrListMap(v); }
  void Put(const OrderedMap<std::string, GraphemeList>& v) { GraphemeListMap(v); }
  void Put(const OrderedMap<LessonKey, std::string>& v) {
    w_.Dict(v, [this](const auto& entry) {
      Key(entry.first);
      Str(entry.second);
    });
  }
  void Put(const std::vector<Lesson>& v) {
    w_.List(v, [this](const Lesson& lesson) { Key(lesson); });
  }
  void Put(const std::optional<LessonKey>&) { w_.None(); }
  void Put(const OrderedMap<std::string, WordEntry>& v) {
    StrMap(v, [this](const WordEntry& e) {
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
  if (name == "selectedGrapheme") {
    // The open project keeps its selection; the file never holds one.
    w_.None();
    return;
  }
  if (name == "dataChanged") {
    w_.Bool(false);
    return;
  }
  if (name == kSfmOnlyLinesField) {
    Str(*r.sfmOnlyLines);
    return;
  }
  bool written = false;
  ForEachRecordField([&](const char* field, auto member) {
    if (!written && name == field) {
      Put(r.*member);
      written = true;
    }
  });
  ForEachTeachingOrderField([&](const char* field, auto member) {
    if (!written && name == field) {
      Put((*r.teaching).*member);
      written = true;
    }
  });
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
    if (name == kSfmOnlyLinesField) return r.sfmOnlyLines.has_value();
    if (IsTeachingField(name)) return r.teaching.has_value();
    return false;
  };
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const auto& name : r.fieldOrder) {
    if (present(name) && seen.insert(name).second) out.push_back(name);
  }
  std::vector<std::string> all = WordAnalysis::ConstructorFieldNames();
  all.push_back(kSfmOnlyLinesField);
  for (const auto& name : WordAnalysis::TeachingOrderFieldNames()) all.push_back(name);
  for (const auto& name : all) {
    if (present(name) && seen.insert(name).second) out.push_back(name);
  }
  return out;
}

// ---------------------------------------------------------------- reading

// The memory, roughly, that the values reachable from `root` take once
// decoded, with every reference to a shared value counted as the copy it
// becomes: a text its length plus 32 bytes, a number 16, each item of a list
// or map 8 more. Counted without building anything, so that a file whose
// values would expand beyond the budget is refused before the memory is
// spent. nullopt when the values refer to themselves (no record does).
std::optional<uint64_t> ExpandedSize(const Document& doc, NodeId root) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  auto add = [](uint64_t a, uint64_t b) { return a > kMax - b ? kMax : a + b; };
  enum : uint8_t { kNew, kOpen, kDone };
  std::vector<uint8_t> state(doc.node_count(), kNew);
  std::vector<uint64_t> size(doc.node_count(), 0);
  // The items of a list, tuple or map; an object's one child, its state, is
  // taken apart below.
  auto children = [&doc](NodeId id) -> std::span<const NodeId> {
    const Kind kind = doc.kind(id);
    if (kind == Kind::kList || kind == Kind::kTuple || kind == Kind::kDict) return doc.Items(id);
    return {};
  };
  // Depth-first without recursion: a stream may nest values very deeply.
  struct Frame {
    NodeId id;
    size_t next;
  };
  std::vector<Frame> stack = {{root, 0}};
  state[root] = kOpen;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const NodeId id = frame.id;
    std::span<const NodeId> items = children(id);
    std::optional<NodeId> objectState;
    if (doc.kind(id) == Kind::kObject) objectState = doc.ObjectState(id);
    const size_t count = objectState ? 1 : items.size();
    if (frame.next < count) {
      const NodeId child = objectState ? *objectState : items[frame.next];
      ++frame.next;
      if (state[child] == kOpen) return std::nullopt;
      if (state[child] == kNew) {
        state[child] = kOpen;
        stack.push_back({child, 0});
      }
      continue;
    }
    uint64_t total = 0;
    switch (doc.kind(id)) {
      case Kind::kString:
      case Kind::kBigInt:
        total = 32 + doc.AsString(id).size();
        break;
      case Kind::kInt:
        total = 16;
        break;
      case Kind::kList:
      case Kind::kTuple:
      case Kind::kDict:
        total = 16 + 8 * static_cast<uint64_t>(items.size());
        for (NodeId item : items) total = add(total, size[item]);
        break;
      case Kind::kObject:
        if (objectState) total = size[*objectState];
        break;
      default:
        total = 8;
        break;
    }
    size[id] = total;
    state[id] = kDone;
    stack.pop_back();
  }
  return size[root];
}

// Refuses the values of a stream that expand beyond what is left of the
// budget, or refer to themselves; otherwise takes their size off the budget.
std::optional<ProjectReadError> CheckExpansion(const Document& doc, uint64_t* budget,
                                               const char* what) {
  // Values that each stand in one place (every file Tavlen writes) take at
  // most 24 times their bytes as ExpandedSize counts them (an empty list:
  // one byte, 16 + 8 as an item), well within the budget's 64 times: they
  // are charged that bound without a walk through them.
  constexpr uint64_t kTreeRatio = 24;
  std::optional<uint64_t> expanded =
      doc.shares_values() ? ExpandedSize(doc, doc.root()) : kTreeRatio * doc.byte_count();
  if (!expanded) {
    return ProjectReadError{ProjectReadError::kInvalidData,
                            std::string(what) + " refers to itself"};
  }
  if (*expanded > *budget) {
    return ProjectReadError{ProjectReadError::kExpandsTooMuch,
                            std::string(what) + " expands to about " + std::to_string(*expanded) +
                                " bytes, beyond the " + std::to_string(*budget) +
                                " bytes still allowed"};
  }
  *budget -= *expanded;
  return std::nullopt;
}

// Converts the values of a parsed stream into the record's types, checking
// each kind. CheckExpansion has made sure that the copies it makes of shared
// values stay within the budget.
class Decoder {
 public:
  explicit Decoder(const Document& doc) : d_(doc) {}

  const Document& document() const { return d_; }

  const std::string& error() const { return error_; }

  bool Fail(std::string what) {
    if (error_.empty()) error_ = std::move(what);
    return false;
  }
  bool Get(NodeId id, std::string* out) {
    if (d_.kind(id) != Kind::kString) return Fail("a text was expected");
    out->assign(d_.AsString(id));
    return true;
  }
  bool Get(NodeId id, int64_t* out) {
    if (d_.kind(id) != Kind::kInt) return Fail("an integer was expected");
    *out = d_.AsInt(id);
    return true;
  }
  bool Get(NodeId id, bool* out) {
    if (d_.kind(id) != Kind::kBool) return Fail("a boolean was expected");
    *out = d_.AsBool(id);
    return true;
  }
  bool Get(NodeId id, std::variant<std::string, int64_t>* out) {
    if (d_.kind(id) == Kind::kInt) {
      *out = d_.AsInt(id);
      return true;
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
  bool Get(NodeId id, GraphemeList* out) {
    if (d_.kind(id) != Kind::kList) return Fail("a list was expected");
    auto items = d_.Items(id);
    for (NodeId item : items) {
      if (d_.kind(item) != Kind::kString) return Fail("a text was expected");
      builder_.Add(d_.AsString(item));
    }
    *out = builder_.Take();
    return true;
  }
  template <class T>
  bool Get(NodeId id, std::vector<T>* out) {
    if (d_.kind(id) != Kind::kList) return Fail("a list was expected");
    auto items = d_.Items(id);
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
  const Document& d_;
  std::string error_;
  GraphemeList::Builder builder_;
};

ProjectReadError InvalidData(std::string detail) {
  return ProjectReadError{ProjectReadError::kInvalidData, std::move(detail)};
}

// No text gives more than 2^53 running words (a petabyte would hold far
// fewer), and every sum of counts the program makes stays exact in a double
// and far from overflowing in 64 bits below that. A file whose counts go
// beyond it, or below zero, is damaged or crafted.
constexpr int64_t kMaxCountSum = int64_t{1} << 53;

// Adds `count` to `*sum`; false when the count is negative or the sum goes
// beyond kMaxCountSum.
bool AddCount(int64_t count, int64_t* sum) {
  if (count < 0 || count > kMaxCountSum - *sum) return false;
  *sum += count;
  return true;
}

// The counts of the words and of the teaching order: none negative, and
// neither the running words nor the running letters (each count times the
// length of its word or affix form, which bounds every sum of letter counts
// the teaching order makes) beyond kMaxCountSum; the stored teaching-order
// counts sum to no more either.
std::optional<std::string> CheckCounts(const WordAnalysis& r, const TeachingOrderFields* t) {
  int64_t words = 0;
  int64_t letters = 0;
  for (const auto& [word, entry] : r.words) {
    const auto length = static_cast<int64_t>(std::max(
        {size_t{1}, unicode::CodePointCount(word), unicode::CodePointCount(entry.affixForm)}));
    if (!AddCount(entry.count, &words)) return "the word counts are out of range";
    if (entry.count > (kMaxCountSum - letters) / length) {
      return "the word counts are out of range";
    }
    letters += entry.count * length;
  }
  if (t == nullptr) return std::nullopt;
  const std::pair<const char*, const OrderedMap<std::string, int64_t>*> maps[] = {
      {"analysisWords", &t->analysisWords},
      {"analysisMorphemes", &t->analysisMorphemes},
      {"graphemeUse", &t->graphemeUse}};
  for (const auto& [name, map] : maps) {
    int64_t sum = 0;
    for (const auto& [key, count] : *map) {
      if (!AddCount(count, &sum)) return std::string(name) + ": the counts are out of range";
    }
  }
  return std::nullopt;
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

// The texts' lines and the word map are by far the largest fields of a
// project; they are decoded on a second thread while the first decodes the
// others. Both threads write only the members of their own fields.
bool DecodedAside(std::string_view name) { return name == "fileLines" || name == "words"; }

// Decodes the field `name` of the record (or of its teaching order) from
// `v`. Says in `known` whether this program knows the field; false with
// the decoder's error when the value is not of the field's kind.
bool DecodeField(Decoder& dec, const std::string& name, NodeId v, WordAnalysis* r,
                 TeachingOrderFields* teaching, bool* known) {
  const Document& doc = dec.document();
  *known = false;
  if (name == "selectedGrapheme") {
    // Any stored selection is accepted and dropped: a loaded project starts
    // with no lesson selected.
    Kind k = doc.kind(v);
    *known = true;
    if (k != Kind::kNone && k != Kind::kString && k != Kind::kInt) {
      return dec.Fail("a text, an integer or nothing was expected");
    }
    return true;
  }
  if (name == kSfmOnlyLinesField) {
    *known = true;
    std::string value;
    const bool ok = dec.Get(v, &value);
    r->sfmOnlyLines = std::move(value);
    return ok;
  }
  bool ok = true;
  ForEachRecordField([&](const char* field, auto member) {
    if constexpr (!std::is_same_v<decltype(r->*member), std::optional<LessonKey>&>) {
      if (!*known && name == field) {
        ok = dec.Get(v, &(r->*member));
        *known = true;
      }
    }
  });
  ForEachTeachingOrderField([&](const char* field, auto member) {
    if (!*known && name == field) {
      ok = dec.Get(v, &(teaching->*member));
      *known = true;
    }
  });
  return ok;
}

// The first field (by its place in the record's map) whose value could not
// be decoded, and why.
struct FieldFailure {
  size_t index = std::numeric_limits<size_t>::max();
  std::string text;
};

std::optional<ProjectReadError> DecodeRecord(const Document& doc, WordAnalysis* r) {
  NodeId root = doc.root();
  if (doc.kind(root) != Kind::kObject) return InvalidData("the second value is not a record");
  std::optional<NodeId> state = doc.ObjectState(root);
  if (!state || doc.kind(*state) != Kind::kDict) return InvalidData("the record has no state map");

  auto items = doc.Items(*state);
  TeachingOrderFields teaching;

  // The large fields, up to the first field name that is no text (where
  // decoding stops), go to the second thread.
  std::vector<size_t> aside;
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    if (doc.kind(items[i]) != Kind::kString) break;
    if (DecodedAside(doc.AsString(items[i]))) aside.push_back(i);
  }
  auto decodeAside = [&doc, &items, &aside, r, &teaching] {
    Decoder dec(doc);
    for (size_t i : aside) {
      bool known = false;
      if (!DecodeField(dec, std::string(doc.AsString(items[i])), items[i + 1], r, &teaching,
                       &known)) {
        return FieldFailure{i, std::string(doc.AsString(items[i])) + ": " + dec.error()};
      }
    }
    return FieldFailure{};
  };
  std::future<FieldFailure> asideDone;
  if (!aside.empty()) {
    try {
      asideDone = std::async(std::launch::async, decodeAside);
    } catch (const std::system_error&) {
      // No second thread: they are decoded here, in their turn.
      aside.clear();
    }
  }
  // Waits for the second thread (whose failed allocation is thrown here)
  // and gives the failure of the earlier field, the second thread's or
  // `failure` at `index`.
  auto firstFailure = [&asideDone](FieldFailure failure) {
    if (asideDone.valid()) {
      FieldFailure other = asideDone.get();
      if (other.index < failure.index) return other;
    }
    return failure;
  };

  Decoder dec(doc);
  std::vector<std::string> order;
  bool hasTeachingOrder = false;
  for (size_t i = 0; i + 1 < items.size(); i += 2) {
    if (doc.kind(items[i]) != Kind::kString) {
      return InvalidData(firstFailure(FieldFailure{i, "a field name is not a text"}).text);
    }
    std::string name(doc.AsString(items[i]));
    bool known = true;
    if (std::find(aside.begin(), aside.end(), i) == aside.end() &&
        !DecodeField(dec, name, items[i + 1], r, &teaching, &known)) {
      return InvalidData(firstFailure(FieldFailure{i, name + ": " + dec.error()}).text);
    }
    if (name == "teachingOrder") hasTeachingOrder = true;
    if (!known) continue;  // a field this program does not know; see the note below
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
  }
  if (FieldFailure failure = firstFailure({}); !failure.text.empty()) {
    return InvalidData(failure.text);
  }

  if (r->fileLines.size() != r->fileNames.size()) {
    return InvalidData("fileNames and fileLines differ in length");
  }
  if (std::optional<std::string> problem =
          CheckCounts(*r, hasTeachingOrder ? &teaching : nullptr)) {
    return InvalidData(std::move(*problem));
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

// Every stream of a project file begins with the protocol header byte; the
// first byte of anything else already decides that it is not one, so a
// device or pipe that never ends is not read any further.
bool NotAProjectStream(std::string_view bytesSoFar) {
  return !bytesSoFar.empty() && static_cast<unsigned char>(bytesSoFar[0]) != 0x80;
}

// Reads the whole file, at most kMaxProjectFileBytes; a system failure keeps
// its error number for the message and is given for the log in the form
// "[Errno 2] No such file or directory: 'name'".
std::optional<ProjectReadError> ReadWholeProject(const std::string& path, LargeString* bytes) {
  BoundedReadOptions options{kMaxProjectFileBytes};
  options.decided = NotAProjectStream;
  std::optional<BoundedReadFailure> failure = ReadBounded(path, options, bytes);
  if (!failure) return std::nullopt;
  if (failure->kind == BoundedReadFailure::kTooLarge) {
    return ProjectReadError{ProjectReadError::kTooLarge,
                            path + " is " + failure->Describe(kMaxProjectFileBytes)};
  }
  return ProjectReadError{ProjectReadError::kReadError,
                          "[Errno " + std::to_string(failure->error) + "] " +
                              std::strerror(failure->error) + ": '" + path + "'",
                          failure->error};
}

// The message of a project that cannot be opened: the file named (when
// there is one), then the reason in a user's words.
std::string OpenFailureMessage(const std::string& path, const std::string& reason,
                               const UiPort& ui) {
  std::string text = ui.Translate("The project could not be opened:") + "\n";
  if (!path.empty()) text += ShowableText(path) + "\n";
  return text + "\n" + reason;
}

// "1 GB", "1.5 GB", "700 MB": a size as the messages state it.
std::string SizeInWords(uint64_t bytes) {
  constexpr uint64_t kMiB = uint64_t{1} << 20, kGiB = uint64_t{1} << 30;
  if (bytes >= kGiB) {
    uint64_t tenths = (bytes * 10 + kGiB / 2) / kGiB;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text + " GB";
  }
  return std::to_string((bytes + kMiB / 2) / kMiB) + " MB";
}

// DecodeProjectFile without catching a failed allocation.
std::variant<LoadedProject, ProjectReadError> DecodeProjectBytes(std::string_view bytes,
                                                                 uint64_t budget) {
  if (bytes.size() > kMaxProjectFileBytes) {
    return ProjectReadError{
        ProjectReadError::kTooLarge,
        "the data is larger than " + std::to_string(kMaxProjectFileBytes) + " bytes"};
  }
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
  if (auto e = CheckExpansion(doc, &budget, "the record")) return *e;
  if (auto e = DecodeRecord(doc, &loaded.record)) return *e;

  if (auto e = ParseStream(bytes, &pos, &doc)) return *e;
  NodeId root = doc.root();
  if (doc.kind(root) != Kind::kTuple || doc.Items(root).size() != 3) {
    return InvalidData("the display options are not a tuple of three");
  }
  if (auto e = CheckExpansion(doc, &budget, "the display options")) return *e;
  Decoder dec(doc);
  auto items = doc.Items(root);
  if (!dec.Get(items[0], &loaded.options.fontName) ||
      !dec.Get(items[1], &loaded.options.affixesExcluded) ||
      !dec.Get(items[2], &loaded.options.countEachWord)) {
    return InvalidData("display options: " + dec.error());
  }
  return loaded;
}

std::string OutOfMemoryText(const UiPort& ui) {
  return ui.Translate(
      "There is not enough memory to open this project.\n"
      "Close other programs and try again.");
}

}  // namespace

uint64_t ExpansionBudget(uint64_t fileBytes) {
  constexpr uint64_t kFloor = uint64_t{1} << 30;
  return std::max(kFloor, kExpansionRatio * fileBytes);
}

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
  if (bytes.size() > kMaxProjectFileBytes) {
    // Written, such a file could not be opened again.
    if (error != nullptr) {
      *error = "the project is larger than 4 GB, more than a project file Tavlen can open";
    }
    return false;
  }
  *out = std::move(bytes);
  return true;
}

std::variant<LoadedProject, ProjectReadError> DecodeProjectFile(std::string_view bytes) {
  return DecodeProjectFile(bytes, ExpansionBudget(bytes.size()));
}

std::variant<LoadedProject, ProjectReadError> DecodeProjectFile(std::string_view bytes,
                                                                uint64_t expansionBudget) {
  try {
    return DecodeProjectBytes(bytes, expansionBudget);
  } catch (const std::bad_alloc&) {
    return ProjectReadError{ProjectReadError::kOutOfMemory, "out of memory while decoding"};
  }
}

std::string ProjectReadErrorText(const ProjectReadError& error, uint64_t fileBytes,
                                 const UiPort& ui) {
  switch (error.kind) {
    case ProjectReadError::kReadError:
      // A file that could not be read says why in the system's terms; a
      // stream the reader could not make sense of is a decoding failure.
      if (error.systemError != 0) {
        return FileReadFailureReason(FailureFromErrno(error.systemError), ui);
      }
      [[fallthrough]];
    case ProjectReadError::kInvalidData:
      // Whether the bytes are no stream of the format, end early or hold
      // other values, the user can only hear that this is no project or a
      // damaged one; the reader's own words go to the log.
      return ui.Translate("This file is not a Tavlen project, or it is damaged.");
    case ProjectReadError::kTooLarge:
      return ui.Translate(kProjectTooLargeMessage);
    case ProjectReadError::kExpandsTooMuch: {
      // The statement carries the bound this file met.
      return FillBraces(ui.Translate(kProjectExpandsMessage),
                        {SizeInWords(ExpansionBudget(fileBytes))});
    }
    case ProjectReadError::kOutOfMemory:
      return OutOfMemoryText(ui);
  }
  return {};
}

namespace {

// Decodes the bytes of a project file, with the size kept for messages.
ProjectFileRead DecodeRead(std::string_view bytes) {
  ProjectFileRead read;
  read.fileBytes = bytes.size();
  try {
    auto decoded = DecodeProjectBytes(bytes, ExpansionBudget(bytes.size()));
    if (auto* error = std::get_if<ProjectReadError>(&decoded)) {
      read.error = std::move(*error);
    } else {
      read.project.emplace(std::move(std::get<LoadedProject>(decoded)));
    }
  } catch (const std::bad_alloc&) {
    read.project.reset();
    read.error = ProjectReadError{ProjectReadError::kOutOfMemory, "out of memory while loading"};
  }
  return read;
}

}  // namespace

ProjectFileRead ReadProjectFileData(const std::string& path) {
  LargeString bytes;
  std::optional<ProjectReadError> failure;
  try {
    failure = ReadWholeProject(path, &bytes);
  } catch (const std::bad_alloc&) {
    LargeString().swap(bytes);
    failure =
        ProjectReadError{ProjectReadError::kOutOfMemory, "out of memory while reading " + path};
  }
  if (!failure) return DecodeRead(bytes);
  ProjectFileRead read;
  read.fileBytes = bytes.size();
  read.error = std::move(*failure);
  return read;
}

std::optional<LoadedProject> FinishProjectFileRead(ProjectFileRead read, const std::string& path,
                                                   UiPort& ui) {
  auto report = [&](const ProjectReadError& error) {
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                     OpenFailureMessage(path, ProjectReadErrorText(error, read.fileBytes, ui), ui));
    ui.LogDetail("Cannot open the project " + (path.empty() ? "data" : ShowableText(path)) + ": " +
                 error.detail);
    return std::nullopt;
  };
  if (!read.project) return report(read.error);
  try {
    LoadedProject& loaded = *read.project;
    WordAnalysis& r = loaded.record;
    r.dataChanged = false;
    r.selectedGrapheme.reset();
    if (loaded.dataVersion == 1) {
      r.containsNFC = false;
      r.containsNFD = false;
      r.userInformedEncodingError = false;
      for (size_t i = 0; i < r.fileLines.size(); ++i) {
        std::vector<std::string>& lines = r.fileLines[i];
        r.CheckEncoding(lines, i < r.fileNames.size() ? r.fileNames[i] : std::string(), i, ui);
        for (auto& line : lines) line = unicode::ToNFD(line);
      }
      r.dataChanged = true;
    } else if (r.containsNFC && r.containsNFD) {
      ui.SimpleMessage(
          ui.Translate("Encoding error"), "dialog-warning",
          ui.Translate(
              "Warning: This is a reminder that your input data has inconsistent encoding,\n"
              "with some characters composed and some decomposed. Ask a consultant to help you\n"
              "make your data more consistent. Any outputs from Tavlen (word list, teaching "
              "order)\nwill be output in decomposed format."));
    }
    return std::move(read.project);
  } catch (const std::bad_alloc&) {
    return report(ProjectReadError{ProjectReadError::kOutOfMemory, "out of memory while loading"});
  }
}

std::optional<LoadedProject> ReadProjectFile(const std::string& path, UiPort& ui) {
  return FinishProjectFileRead(ReadProjectFileData(path), path, ui);
}

std::optional<LoadedProject> ReadProjectBytes(std::string_view bytes, UiPort& ui) {
  return FinishProjectFileRead(DecodeRead(bytes), "", ui);
}

bool WriteProjectFile(const std::string& path, WordAnalysis& record, const DisplayOptions& options,
                      UiPort& ui, WriteRetry retry) {
  record.dataChanged = false;
  std::string reason;
  bool written = false;
  try {
    std::string bytes;
    WriteError failure;
    if (!EncodeProjectFile(record, options, &bytes, &reason)) {
      // Nothing the user typed can make a record that does not encode.
      ui.LogDetail(reason);
    } else if (SafeWriteFile(path, bytes, &failure)) {
      written = true;
    } else {
      ui.LogDetail(failure.detail);
      reason = std::filesystem::path(path).filename().string() + "\n" +
               WriteFailureText(failure, path, retry, ui);
    }
  } catch (const std::bad_alloc&) {
    reason =
        ui.Translate("there is not enough memory to write the project; the file was not changed");
  }
  if (!written) {
    ui.SimpleMessage(ui.Translate("Error"), "dialog-error",
                     ui.Translate("Error writing project: ") + reason);
    record.dataChanged = true;
  }
  return written;
}

}  // namespace tavlen
