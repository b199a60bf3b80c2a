// SPDX-License-Identifier: GPL-3.0-or-later
// A writer of pickle streams of protocol 4, framed exactly as CPython frames
// them: the protocol header, then frames that are closed when they hold 64 KiB
// or more as the next value begins (so a frame never splits an opcode), a
// frame header left out when the frame holds fewer than 4 bytes, and strings
// of 64 KiB or more written outside the frames. Lists and maps
// are filled in batches of at most 1000 items, as CPython does. Nothing is
// shared through the memo: a repeated value is written again, which every
// reader reads back the same.
#ifndef TAVLEN_PROJECT_PICKLE_WRITER_H_
#define TAVLEN_PROJECT_PICKLE_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace tavlen::pickle {

class Writer {
 public:
  // Appends one stream to *out, starting with its protocol header.
  explicit Writer(std::string* out);
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void None();
  void Bool(bool value);
  void Int(int64_t value);
  // REQUIRES: `value` is valid UTF-8.
  void String(std::string_view value);

  // A list of the items of `range`; write(item) writes one value.
  template <class Range, class F>
  void List(const Range& range, F&& write) {
    BeginValue();
    Op(kEmptyList);
    Batched(range, write, kAppends, kAppend);
  }
  // A map of the entries of `range`; write(entry) writes a key, then a value.
  template <class Range, class F>
  void Dict(const Range& range, F&& write) {
    BeginValue();
    Op(kEmptyDict);
    Batched(range, write, kSetItems, kSetItem);
  }
  // A tuple: BeginTuple(n), n values, EndTuple(n).
  void BeginTuple(size_t n);
  void EndTuple(size_t n);

  // The class "__main__"."WordAnalysis" and a new object of it; then the
  // state (a map), then EndRecordObject().
  void BeginRecordObject();
  void EndRecordObject();

  // Writes the stop mark and closes the last frame. No value may follow.
  void Finish();

 private:
  static constexpr uint8_t kMark = '(', kEmptyList = ']', kEmptyDict = '}', kAppend = 'a',
                           kAppends = 'e', kSetItem = 's', kSetItems = 'u';
  static constexpr size_t kBatch = 1000;
  static constexpr size_t kFrameTarget = 64 * 1024;
  static constexpr size_t kFrameHeader = 9;
  static constexpr size_t kNoFrame = static_cast<size_t>(-1);

  template <class Range, class F>
  void Batched(const Range& range, F& write, uint8_t many, uint8_t one) {
    auto it = std::begin(range);
    auto end = std::end(range);
    size_t left = static_cast<size_t>(std::distance(it, end));
    while (left > 0) {
      size_t n = left < kBatch ? left : kBatch;
      if (n > 1) Op(kMark);
      for (size_t i = 0; i < n; ++i, ++it) write(*it);
      Op(n > 1 ? many : one);
      left -= n;
    }
  }

  void Op(uint8_t op) {
    if (frame_start_ == kNoFrame) {
      frame_start_ = out_->size();
      out_->append(kFrameHeader, '\0');
    }
    out_->push_back(static_cast<char>(op));
  }
  void Bytes(const void* data, size_t n) { out_->append(static_cast<const char*>(data), n); }
  // Frames are closed only where a value begins, as CPython's writer does.
  void BeginValue() {
    if (frame_start_ != kNoFrame && out_->size() - frame_start_ - kFrameHeader >= kFrameTarget)
      CommitFrame();
  }
  void CommitFrame();

  std::string* out_;
  size_t frame_start_ = kNoFrame;
};

}  // namespace tavlen::pickle

#endif  // TAVLEN_PROJECT_PICKLE_WRITER_H_
