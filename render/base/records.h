// Bounded reads of the records the renderer walks.
#pragma once

#include <cstdint>
#include <string_view>

#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

// Kinds the renderer tests beyond the shared signature headers.
constexpr std::uint16_t kSigBoxSize = 106;
constexpr std::uint16_t kSigTextPropertyEnd = 110;
constexpr std::uint16_t kSigTextPropertyBegin = 111;
// The face number of the fixed-pitch font in a font id.
constexpr std::uint8_t kFixedPitchFace = 4;
// Value types of an item.
constexpr std::uint16_t kTypeNumber = 0x0300, kTypeNumberList = 0x0301;
constexpr std::uint16_t kTypeText = 0x0500, kTypeTextList = 0x0501;

inline std::uint16_t RecordWord(const RecordNode* r, std::uint32_t offset) {
  if (r == nullptr || r->data == nullptr || offset + 2 > r->length) return 0;
  return static_cast<std::uint16_t>(r->data[offset] | (r->data[offset + 1] << 8));
}
inline std::uint32_t RecordLong(const RecordNode* r, std::uint32_t offset) {
  return static_cast<std::uint32_t>(RecordWord(r, offset)) | (static_cast<std::uint32_t>(RecordWord(r, offset + 2)) << 16);
}
// The construct a BEGIN or END record names.
inline std::uint16_t ConstructOf(const RecordNode* r) { return RecordWord(r, 4); }

// The text of a text run (after its font id); empty for a cut record.
inline std::string_view RunText(const RecordNode* r) {
  if (r == nullptr || r->length < 8 || r->data == nullptr) return {};
  if (r->extra != nullptr) {
    const auto* x = static_cast<const TextRunExtra*>(r->extra);
    if (x->text != nullptr) return {x->text, x->textLength};
  }
  // A run of odd length handed on with its pad byte (as the HTML import
  // hands its records) ends where its own length says: the pad is no text.
  const std::uint32_t own = RecordWord(r, 2);
  const std::uint32_t length = (own & 1u) != 0 && own + 1 == r->length ? own : r->length;
  return {reinterpret_cast<const char*>(r->data) + 8, length - 8};
}
inline const std::uint8_t* RunFont(const RecordNode* r) {
  static constexpr std::uint8_t kNone[4] = {};
  return r != nullptr && r->length >= 8 && r->data != nullptr ? r->data + 4 : kNone;
}
// The font a run is styled with: a font-override record right before the
// run, or before the begin-group record that precedes it, replaces its own.
inline const std::uint8_t* StyleFontOf(const RecordNode* run) {
  const RecordNode* p = run != nullptr ? run->previous : nullptr;
  if (p != nullptr && p->signature == SigBegin) p = p->previous;
  if (p != nullptr && p->signature == SigFontOverride && p->length >= 8 && p->data != nullptr) return p->data + 4;
  return RunFont(run);
}

}  // namespace vorta
