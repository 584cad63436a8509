// The input format of the member-call harness, shared by the harness that
// reads it and the seed writer that turns host scripts into it.
//
// An input is a run of steps. Each step starts with an operation byte:
//   create   class byte (KeldoSession, KeldoRTItem, KeldoRTChunk,
//            KeldoRTComparison, KeldoCollection by the byte modulo 5), args
//   call     object slot byte, member id (two bytes, low first), args
//   get      object slot byte, member id
//   set      object slot byte, member id, one argument
//   document db name text, class byte, item count byte, then per item a
//            name text and an argument; then the design file text
//   save     value slot byte (a document's handle)
// and any other operation byte is a call. A member id the object's class
// lacks counts from the class's first member instead, so any two bytes name
// some member. Args are a count byte and that many arguments; an argument
// is a kind byte (high four bits the kind, low four its variant) and what
// the kind reads. Texts are a two-byte length and the bytes.
//
// Results go round two rings of 16 slots: objects to the object ring,
// every other result (and a document's handle or note id) to the value
// ring, each in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/script_host.h"

namespace vorta::fuzz::members {

constexpr std::size_t kRing = 16;
constexpr std::size_t kMaxSteps = 48;

inline constexpr std::string_view kClassNames[] = {"KeldoSession", "KeldoRTItem", "KeldoRTChunk",
                                                  "KeldoRTComparison", "KeldoCollection"};

enum Op : std::uint8_t { kCreate = 0, kCall = 1, kGet = 2, kSet = 3, kDocument = 4, kSave = 5 };

enum ArgKind : std::uint8_t {
  kByType = 0,   // a value for the parameter's type, the variant choosing which
  kValue = 1,    // the value ring's slot (variant)
  kObject = 2,   // the object ring's slot (variant)
  kText = 3,     // a text that follows
  kLong = 4,     // four bytes, low first
  kDouble = 5,   // eight bytes, as the machine holds a double
  kEmpty = 6,
  kBoolean = 7,  // True with variant 1, else False
};

// Note classes of the document step, by its class byte modulo 4.
inline constexpr std::string_view kNoteClasses[] = {"document", "form", "view", "icon"};

// Writes one piece of a step.
inline void PutByte(std::string* out, std::uint8_t b) { out->push_back(static_cast<char>(b)); }
inline void PutWord(std::string* out, std::uint16_t w) {
  PutByte(out, static_cast<std::uint8_t>(w & 0xFF));
  PutByte(out, static_cast<std::uint8_t>(w >> 8));
}
inline void PutText(std::string* out, std::string_view text) {
  const std::size_t n = text.size() > 0xFFFF ? 0xFFFF : text.size();
  PutWord(out, static_cast<std::uint16_t>(n));
  out->append(text.substr(0, n));
}

// Reads the input front to back; past its end every read gives zeros.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return pos_ >= size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  std::uint16_t Word() {
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  std::uint32_t Long() {
    const std::uint32_t low = Word();
    return low | (static_cast<std::uint32_t>(Word()) << 16);
  }
  std::string Text() {
    const std::size_t n = Word();
    const std::size_t take = n < size_ - (pos_ < size_ ? pos_ : size_) ? n : size_ - (pos_ < size_ ? pos_ : size_);
    std::string text(reinterpret_cast<const char*>(data_) + (pos_ < size_ ? pos_ : size_), take);
    pos_ += take;
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The five classes as the loaded module registered them, in the order of
// kClassNames: each read off an object made by name, as New makes it (the
// objects go again; the classes stay with the run). False when one fails.
inline bool KnownClasses(ScriptHost& host, const ClassInfo* (&classes)[5]) {
  for (std::size_t i = 0; i < 5; ++i) {
    const CallResult made = host.Create(kClassNames[i]);
    classes[i] = made.ok() ? made.value.object().classInfo() : nullptr;
    if (classes[i] == nullptr) return false;
  }
  return true;
}

}  // namespace vorta::fuzz::members
