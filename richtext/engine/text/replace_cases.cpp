// ReplaceText and UserReplaceText: text runs go to the text-run group
// rewrite; the texts and formulas that live in other records (hotspot
// data, resource references, section titles, hide formulas, button labels,
// named elements) are replaced here, as the where-flags in arg3 ask.
//
// A replacement that keeps a piece's length is made in place; one that
// changes it rebuilds the record in a block the frame owns. Formulas are
// searched as text: decompiled, replaced and compiled again.
#include <cstring>
#include <string>

#include "foundation/base/le_bytes.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/text/platform_set.h"
#include "richtext/engine/builders/build_hotspot.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/text/replace_where.h"
#include "richtext/engine/text/textrun_search.h"
#include "richtext/engine/text/text_cases.h"

namespace vorta {

namespace {

constexpr std::uint32_t kHotspotUrl = 0x1000;        // the data is a URL
constexpr std::uint32_t kHotspotRebuiltClear = 0x00010000;
constexpr std::uint16_t kHotspotKindText = 1;
constexpr std::uint16_t kHotspotKindFormula = 3;
constexpr std::uint16_t kHotspotKindLink = 11;
constexpr std::uint16_t kHotspotKindPopup = 22;

// Section bar: flags at 4, title from 12, or 14 after a colour word.
constexpr std::uint32_t kSectionColorWord = 0x04000000;
constexpr std::uint32_t kSectionTitleFormula = 0x00002000;

constexpr std::uint32_t kButtonLabelStart = 16;
constexpr std::uint32_t kNamedElementMaxName = 127;

// The bytes of the record its own length word covers (never more than
// the node holds).
std::uint32_t RecordExtent(const ProcessorFrame& frame) {
  if (frame.length < 4) return frame.length;
  const std::uint32_t word = GetU16(frame.record, 2);
  return word != 0 && word < frame.length ? word : frame.length;
}

// A piece of text in a record and the text that replaces it.
struct Piece {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  std::string text;
  bool usable = false;  // false: the record passes unchanged
};

Status PlainReplacement(const ProcessorFrame& frame, const OperationState* state, Piece& piece) {
  piece.usable = false;
  if (piece.length > 0xFFFF) return 0;
  const Status status = ReplaceTextInRun(reinterpret_cast<const char*>(frame.record + piece.offset),
                                         static_cast<std::uint16_t>(piece.length), MakeReplaceRequest(state),
                                         piece.text);
  piece.usable = status == 0;
  return status;
}

// Decompile, replace, compile. A formula that does not decompile or does
// not compile again leaves the record as it was.
Status FormulaReplacement(const ProcessorFrame& frame, const OperationState* state, Piece& piece) {
  piece.usable = false;
  MemOwner decompiled;
  std::uint16_t textLength = 0;
  if (FormulaDecompile(frame.record + piece.offset, static_cast<std::uint16_t>(piece.length), decompiled.out(),
                       &textLength) != 0)
    return 0;
  std::string text;
  {
    MemLockGuard lock(decompiled.get());
    if (lock.get() == nullptr) return 0;
    text.assign(lock.as<const char>(), textLength);
  }
  std::string replaced;
  const Status status = ReplaceTextInRun(text.data(), textLength, MakeReplaceRequest(state), replaced);
  if (status != 0) return status;
  if (replaced.size() > kFormulaMaxText) return 0;
  MemOwner compiled;
  std::uint16_t compiledLength = 0;
  if (FormulaCompile(replaced.data(), static_cast<std::uint16_t>(replaced.size()), nullptr, compiled.out(),
                     &compiledLength, nullptr) != 0)
    return 0;
  MemLockGuard lock(compiled.get());
  if (lock.get() == nullptr) return 0;
  piece.text.assign(lock.as<const char>(), compiledLength);
  piece.usable = true;
  return 0;
}

// The new piece over the old one when the length stays. The item counts
// as modified only when a byte changed.
void ReplaceInPlace(ProcessorFrame& frame, OperationState* state, const Piece& piece) {
  std::uint8_t* at = frame.record + piece.offset;
  if (piece.length != 0 && std::memcmp(at, piece.text.data(), piece.length) != 0) {
    std::memcpy(at, piece.text.data(), piece.length);
    MarkItemModified(state);
  }
}

// A rebuilt record: the old record's first `prefix` bytes, the new piece,
// then `suffixLength` bytes of the old record from `suffix`. The length
// word holds the padded (even) length or the exact one; the frame always
// gets the even length. Null with *status set when it cannot be built.
std::uint8_t* Rebuild(ProcessorFrame& frame, std::uint32_t prefix, const std::string& piece, std::uint32_t suffix,
                      std::uint32_t suffixLength, bool padLengthWord, Status* status) {
  const std::uint32_t exact = prefix + static_cast<std::uint32_t>(piece.size()) + suffixLength;
  const std::uint32_t even = (exact + 1u) & ~1u;
  if (even > kMaxRebuiltRecord) {
    *status = st::kTooLarge;
    return nullptr;
  }
  // The old record (the node's data) stays readable while the copy is made.
  const std::uint8_t* old = frame.record;
  std::uint8_t* record = AllocateFrameRecord(frame, even);
  if (record == nullptr) {
    *status = lib::kNoMemory;
    return nullptr;
  }
  std::memcpy(record, old, prefix);
  if (!piece.empty()) std::memcpy(record + prefix, piece.data(), piece.size());
  if (suffixLength != 0) std::memcpy(record + prefix + piece.size(), old + suffix, suffixLength);
  PutU16(record, 2, static_cast<std::uint16_t>(padLengthWord ? even : exact));
  frame.length = even;
  *status = 0;
  return record;
}

Status ReplaceInHotspot(ProcessorFrame& frame, OperationState* state, std::uint32_t where) {
  const std::uint32_t extent = RecordExtent(frame);
  if (extent < kHotspotData || (where & (kReplaceInNonText | kReplaceInFormulas | kReplaceInUrls)) == 0) return 0;
  const std::uint16_t kind = GetU16(frame.record, 4);
  const std::uint32_t flags = GetU32(frame.record, 8);
  Piece piece;
  piece.offset = kHotspotData;
  piece.length = GetU16(frame.record, 12);
  if (piece.length > extent - kHotspotData) piece.length = extent - kHotspotData;

  const bool formula = (flags & kHotspotFormula) != 0;
  Status status = 0;
  if ((where & kReplaceInUrls) != 0 && !formula && kind == kHotspotKindLink && (flags & kHotspotUrl) != 0) {
    status = PlainReplacement(frame, state, piece);
  } else if ((where & kReplaceInNonText) != 0 && !formula && (flags & kHotspotUrl) == 0 &&
             (kind == kHotspotKindText || kind == kHotspotKindLink || kind == kHotspotKindPopup)) {
    status = PlainReplacement(frame, state, piece);
  } else if ((where & kReplaceInFormulas) != 0 && (kind == kHotspotKindFormula || formula)) {
    status = FormulaReplacement(frame, state, piece);
  } else {
    return 0;
  }
  if (status != 0 || !piece.usable) return status;
  if (piece.text.size() == piece.length) {
    ReplaceInPlace(frame, state, piece);
    return 0;
  }
  std::uint8_t* record = Rebuild(frame, kHotspotData, piece.text, 0, 0, true, &status);
  if (record == nullptr) return status;
  PutU32(record, 8, GetU32(record, 8) & ~kHotspotRebuiltClear);
  PutU16(record, 12, static_cast<std::uint16_t>(piece.text.size()));
  MarkItemModified(state);
  return 0;
}

bool IsReplaceableReference(std::uint16_t sig) {
  return sig == SigLinkAction || sig == SigResourceRef3 || sig == SigResourceRef4 || sig == SigResourceRef1;
}

Status ReplaceInReference(ProcessorFrame& frame, OperationState* state, std::uint32_t where) {
  const std::uint32_t extent = RecordExtent(frame);
  if (extent < kResourceReferenceFixed || (where & (kReplaceInNonText | kReplaceInUrls)) == 0) return 0;
  if (GetU16(frame.record, 8) != kResourceTypeUrl) return 0;
  Piece piece;
  piece.offset = kResourceReferenceFixed + GetU16(frame.record, 14) + GetU16(frame.record, 16);
  piece.length = GetU16(frame.record, 12);
  if (piece.offset > extent || piece.length > extent - piece.offset) return 0;  // a broken record stays

  // A compiled name is replaced as a formula whatever the flags ask.
  const bool formula = (GetU32(frame.record, 4) & kResourceFlagFormula) != 0;
  Status status = formula ? FormulaReplacement(frame, state, piece) : PlainReplacement(frame, state, piece);
  if (status != 0 || !piece.usable) return status;
  if (piece.text.size() == piece.length) {
    ReplaceInPlace(frame, state, piece);
    return 0;
  }
  const std::uint32_t after = piece.offset + piece.length;
  std::uint8_t* record = Rebuild(frame, piece.offset, piece.text, after, extent - after, true, &status);
  if (record == nullptr) return status;
  PutU16(record, 12, static_cast<std::uint16_t>(piece.text.size()));
  MarkItemModified(state);
  return 0;
}

Status ReplaceInSectionTitle(ProcessorFrame& frame, OperationState* state, std::uint32_t where) {
  const std::uint32_t extent = RecordExtent(frame);
  if ((where & (kReplaceInNonText | kReplaceInFormulas)) == 0 || extent < 8) return 0;
  const std::uint32_t flags = GetU32(frame.record, 4);
  Piece piece;
  piece.offset = (flags & kSectionColorWord) != 0 ? 14 : 12;
  if (extent <= piece.offset) return 0;
  piece.length = extent - piece.offset;
  const bool formula = (flags & kSectionTitleFormula) != 0;
  Status status = 0;
  if ((where & kReplaceInNonText) != 0 && !formula)
    status = PlainReplacement(frame, state, piece);
  else if ((where & kReplaceInFormulas) != 0 && formula)
    status = FormulaReplacement(frame, state, piece);
  else
    return 0;
  if (status != 0 || !piece.usable) return status;
  if (piece.text.size() == piece.length) {
    ReplaceInPlace(frame, state, piece);
    return 0;
  }
  if (Rebuild(frame, piece.offset, piece.text, 0, 0, true, &status) == nullptr) return status;
  MarkItemModified(state);
  return 0;
}

// Hide formulas and button labels: a fixed part, then the piece to the
// end; the length word of the rebuilt record is not padded.
Status ReplaceToEnd(ProcessorFrame& frame, OperationState* state, std::uint32_t start, bool formula) {
  const std::uint32_t extent = RecordExtent(frame);
  if (extent <= start) return 0;
  Piece piece;
  piece.offset = start;
  piece.length = extent - start;
  Status status = formula ? FormulaReplacement(frame, state, piece) : PlainReplacement(frame, state, piece);
  if (status != 0 || !piece.usable) return status;
  if (piece.text.size() == piece.length) {
    ReplaceInPlace(frame, state, piece);
    return 0;
  }
  if (Rebuild(frame, start, piece.text, 0, 0, false, &status) == nullptr) return status;
  MarkItemModified(state);
  return 0;
}

// The name keeps the record's size: cut to 127 bytes (never inside a
// character) and to the room the record has.
Status ReplaceInNamedElement(ProcessorFrame& frame, OperationState* state) {
  const std::uint32_t extent = RecordExtent(frame);
  if (extent <= kNamedElementName + 1) return 0;
  std::uint32_t room = extent - kNamedElementName - 1;
  if (room > kNamedElementMaxName) room = kNamedElementMaxName;
  char* name = reinterpret_cast<char*>(frame.record + kNamedElementName);
  Piece piece;
  piece.offset = kNamedElementName;
  piece.length = static_cast<std::uint32_t>(strnlen(name, room));
  const Status status = PlainReplacement(frame, state, piece);
  if (status != 0 || !piece.usable) return status;
  std::size_t n = 0;
  while (n < piece.text.size()) {
    const std::size_t c = TextCharLength(std::string_view(piece.text).substr(n));
    if (c == 0 || n + c > room) break;
    n += c;
  }
  if (n == piece.length && std::memcmp(name, piece.text.data(), n) == 0) return 0;
  std::memset(name, 0, (piece.length > n ? piece.length : n) + 1);
  std::memcpy(name, piece.text.data(), n);
  MarkItemModified(state);
  return 0;
}

}  // namespace

// chunk_member::kReplaceText, chunk_member::kUserReplaceText.
Status CaseReplaceText(ProcessorFrame& frame, OperationState* state) {
  const std::uint32_t where = state->arg3;
  const std::uint16_t sig = frame.signature;
  if (IsTextGroupHead(frame.record, sig, frame.length)) {
    if ((where & kReplaceInText) == 0) return 0;
    frame.length = 0;
    return RewriteTextRunGroup(frame, state);
  }
  if (!HasReplaceSearch(state)) return 0;
  if (sig == SigHotspotBegin || sig == SigHotspotBeginOld) return ReplaceInHotspot(frame, state, where);
  if (IsReplaceableReference(sig)) return ReplaceInReference(frame, state, where);
  if (sig == SigSection) return ReplaceInSectionTitle(frame, state, where);
  if (sig == SigPabHideFormula) {
    if ((where & kReplaceInHideFormulas) == 0) return 0;
    return ReplaceToEnd(frame, state, kHideFormulaFixed, true);
  }
  if (sig == SigButton) {
    if ((where & kReplaceInNonText) == 0) return 0;
    return ReplaceToEnd(frame, state, kButtonLabelStart, false);
  }
  if (sig == SigNamedElement && (where & kReplaceInNonText) != 0) return ReplaceInNamedElement(frame, state);
  return 0;
}

}  // namespace vorta
