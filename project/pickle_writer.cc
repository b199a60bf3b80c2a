// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/pickle_writer.h"

#include <cstring>

namespace tavlen::pickle {
namespace {

void PutLE(std::string* out, uint64_t v, size_t n) {
  char buf[8];
  for (size_t i = 0; i < n; ++i) buf[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  out->append(buf, n);
}

}  // namespace

Writer::Writer(std::string* out) : out_(out) {
  // The protocol header stands outside every frame.
  out_->push_back(static_cast<char>(0x80));
  out_->push_back(4);
}

void Writer::CommitFrame() {
  size_t len = out_->size() - frame_start_ - kFrameHeader;
  if (len >= 4) {
    char header[kFrameHeader];
    header[0] = static_cast<char>(0x95);  // FRAME
    for (size_t i = 0; i < 8; ++i)
      header[1 + i] = static_cast<char>((uint64_t{len} >> (8 * i)) & 0xff);
    std::memcpy(out_->data() + frame_start_, header, kFrameHeader);
  } else {
    // Too small to be worth a header: the opcodes move down over it.
    out_->erase(frame_start_, kFrameHeader);
  }
  frame_start_ = kNoFrame;
}

void Writer::None() {
  BeginValue();
  Op('N');
}

void Writer::Bool(bool value) {
  BeginValue();
  Op(value ? 0x88 : 0x89);  // NEWTRUE, NEWFALSE
}

void Writer::Int(int64_t value) {
  BeginValue();
  if (value >= 0 && value <= 0xff) {
    Op('K');  // BININT1
    PutLE(out_, static_cast<uint64_t>(value), 1);
  } else if (value >= 0 && value <= 0xffff) {
    Op('M');  // BININT2
    PutLE(out_, static_cast<uint64_t>(value), 2);
  } else if (value >= INT32_MIN && value <= INT32_MAX) {
    Op('J');  // BININT
    PutLE(out_, static_cast<uint64_t>(value), 4);
  } else {
    // LONG1 with the shortest two's-complement form, as CPython encodes it.
    uint64_t bits = static_cast<uint64_t>(value);
    size_t n = 8;
    while (n > 1) {
      uint8_t top = static_cast<uint8_t>(bits >> (8 * (n - 1)));
      uint8_t next = static_cast<uint8_t>(bits >> (8 * (n - 2)));
      if ((top == 0x00 && !(next & 0x80)) || (top == 0xff && (next & 0x80))) {
        --n;
      } else {
        break;
      }
    }
    Op(0x8a);
    out_->push_back(static_cast<char>(n));
    PutLE(out_, bits, n);
  }
}

void Writer::String(std::string_view value) {
  BeginValue();
  size_t n = value.size();
  if (n >= kFrameTarget) {
    // A large payload goes outside the frames: close the current frame, write
    // the header and payload unframed, and let the next opcode open a frame.
    if (frame_start_ != kNoFrame) CommitFrame();
    if (n <= 0xffffffffu) {
      out_->push_back('X');  // BINUNICODE
      PutLE(out_, n, 4);
    } else {
      out_->push_back(static_cast<char>(0x8d));  // BINUNICODE8
      PutLE(out_, n, 8);
    }
    out_->append(value);
    return;
  }
  if (n < 256) {
    Op(0x8c);  // SHORT_BINUNICODE
    out_->push_back(static_cast<char>(n));
  } else {
    Op('X');
    PutLE(out_, n, 4);
  }
  out_->append(value);
}

void Writer::BeginTuple(size_t n) {
  BeginValue();
  if (n > 3) Op(kMark);
}

void Writer::EndTuple(size_t n) {
  static constexpr uint8_t kSmall[] = {')', 0x85, 0x86, 0x87};  // EMPTY_TUPLE, TUPLE1..3
  Op(n <= 3 ? kSmall[n] : 't');
}

void Writer::BeginRecordObject() {
  BeginValue();
  String("__main__");
  String("WordAnalysis");
  Op(0x93);       // STACK_GLOBAL
  BeginTuple(0);  // no constructor arguments
  EndTuple(0);
  Op(0x81);  // NEWOBJ
}

void Writer::EndRecordObject() {
  Op('b');  // BUILD
}

void Writer::Finish() {
  Op('.');
  if (frame_start_ != kNoFrame) CommitFrame();
}

}  // namespace tavlen::pickle
