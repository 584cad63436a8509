// Element-kind scans over stored records.
#include "richtext/records/scan/element_scans.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "foundation/base/status.h"
#include "platform/store/core/item.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "richtext/records/scan/scan_signatures.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// Fields of a stored record, 0 where the record is too short.
struct Stored {
  // Points at the record's own header, so the offsets used below count from there. The bytes are
  // borrowed from the value being walked.
  const std::uint8_t* p;
  std::uint32_t length;
  std::uint8_t U8(std::size_t at) const { return at < length ? p[at] : 0; }
  std::uint16_t U16(std::size_t at) const {
    return at + 2 <= length ? static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8)) : 0;
  }
  std::uint32_t U32(std::size_t at) const {
    return at + 4 <= length ? static_cast<std::uint32_t>(U16(at)) | (static_cast<std::uint32_t>(U16(at + 2)) << 16) : 0;
  }
};

// Stored hotspot begin: type word at 4, flags at 6.
constexpr std::size_t kStoredHotspotType = 4;
constexpr std::size_t kStoredHotspotFlags = 6;
constexpr std::uint32_t kComputedTextFlag = 0x40000;

bool IsStoredHotspotBegin(std::uint16_t s) {
  return s == SigHotspotBegin || s == SigHotspotBeginOld || s == SigHotspotBegin3;
}

// Context that ContainsElementKinds hands to TestRecordKind through the walk. The pointers are
// borrowed, and nameOut may be null when no label is wanted.
struct KindScan {
  const char* kinds = nullptr;
  char* nameOut = nullptr;
  std::size_t nameCapacity = 0;
  std::uint32_t found = 0;
};

// A wildcard overrides the digits beside it: "*" takes every kind and "+" takes 4 and 3, so "+7"
// does not select 7.
bool Selected(const KindScan& scan, char digit) {
  const std::string_view kinds(scan.kinds);
  if (kinds.find('*') != std::string_view::npos) return true;
  if (kinds.find('+') != std::string_view::npos) return digit == '4' || digit == '3';
  return kinds.find(digit) != std::string_view::npos;
}

// Answers the first selected kind the record belongs to, or null. The label is a string literal
// that nobody frees. Type 1 hotspots split on the computed text flag: set makes "Computed Text"
// under 8, clear makes "Popup" under 7.
const char* KindLabel(const KindScan& scan, const Stored& r, std::uint16_t s) {
  if (s == SigOleObject && Selected(scan, '4')) return "OLE object";
  if (s == SigLayoutRegion && Selected(scan, '9')) return "Layout region";
  if (s == SigTableExtension && Selected(scan, '2') && r.U8(18) != 0) return "Tabbed or Animated table";
  if (!IsStoredHotspotBegin(s)) return nullptr;
  const std::uint16_t type = r.U16(kStoredHotspotType);
  const std::uint32_t flags = r.U32(kStoredHotspotFlags);
  if (Selected(scan, '3') && type == 3) return "Button";
  if (Selected(scan, '3') && type == 2) return "Action Hotspot";
  if (Selected(scan, '6') && (type == 7 || type == 12 || type == 13)) return "Section";
  if (Selected(scan, '7') && ((type == 1 && (flags & kComputedTextFlag) == 0) || type == 22)) return "Popup";
  if (Selected(scan, '8') && type == 1 && (flags & kComputedTextFlag) != 0) return "Computed Text";
  return nullptr;
}

Status TestRecordKind(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* context) {
  auto& scan = *static_cast<KindScan*>(context);
  const char* label = KindLabel(scan, Stored{record, length}, signature);
  if (label == nullptr) return 0;
  if (scan.nameOut != nullptr && scan.nameCapacity != 0) {
    // One byte is kept for the terminator, so a capacity of 4 turns "Button" into "But".
    const std::size_t n = std::min(std::strlen(label), scan.nameCapacity - 1);
    std::memcpy(scan.nameOut, label, n);
    scan.nameOut[n] = '\0';
  }
  scan.found = 1;
  return walk::kStop;
}

struct FeatureScan {
  const char* filter = nullptr;
  RenderingFeatureCounts counts{};
  // These two marks tell which kind of group the walk is in. BEGIN sets them and END clears them,
  // so a border record can tell what it frames.
  bool imageGroup = false;
  bool tableGroup = false;

  // Position i of the filter governs slot i, and "N" switches it off. Slots past the end of the
  // filter are allowed: "YN" blocks slot 1 and leaves 2 and later on. The loop looks for the
  // terminator on the way so that a short filter is not read past its end.
  bool Allowed(std::size_t index) const {
    if (filter == nullptr) return true;
    for (std::size_t i = 0; i <= index; ++i) {
      if (filter[i] == '\0') return true;
      if (i == index) return filter[i] != 'N';
    }
    return true;
  }
  void Raise(std::size_t index) {
    if (Allowed(index)) ++counts[index];
  }
};

// Border widths that all agree and are at most 1, under style 0 or 1.
bool PlainBorder(const Stored& r) {
  const std::uint16_t style = r.U16(8);
  const std::uint16_t w[4] = {r.U16(10), r.U16(12), r.U16(14), r.U16(16)};
  return (style == 0 || style == 1) && w[0] == w[1] && w[1] == w[2] && w[2] == w[3] && w[0] <= 1;
}
std::uint32_t WidthSum(const Stored& r, std::size_t first) {
  return static_cast<std::uint32_t>(r.U16(first)) + r.U16(first + 2) + r.U16(first + 4) + r.U16(first + 6);
}

// One record may raise several slots, and the answer is 0 throughout, so this handler does not
// stop the walk.
Status CountRecordFeatures(const std::uint8_t* record, std::uint16_t s, std::uint32_t length, void* context) {
  auto& scan = *static_cast<FeatureScan*>(context);
  const Stored r{record, length};
  if (s == SigDoclink || s == SigDoclink2) scan.Raise(0);
  if (IsResourceRefSignature(s)) {
    if (r.U16(8) == 2) scan.Raise(0);
    if (r.U16(8) == 3) scan.Raise(11);
  }
  if (s == SigTableCell) {
    const std::uint8_t flags = r.U8(11);
    std::uint16_t w[4];
    // Four widths in one of two packings: 4 bits each in the word at 12 when flag 0x02 is set,
    // otherwise 2 bits each in the byte at 10. A narrow byte of 0x56 gives 2, 1, 1 and 1, which is
    // uneven and raises slot 1.
    if ((flags & 0x02) != 0) {
      const std::uint16_t wide = r.U16(12);
      for (int i = 0; i < 4; ++i) w[i] = static_cast<std::uint16_t>((wide >> (4 * i)) & 0xF);
    } else {
      const std::uint8_t narrow = r.U8(10);
      for (int i = 0; i < 4; ++i) w[i] = static_cast<std::uint16_t>((narrow >> (2 * i)) & 0x3);
    }
    if (!(w[0] == w[1] && w[1] == w[2] && w[2] == w[3])) scan.Raise(1);
    if ((flags & 0x10) != 0) scan.Raise(23);
  }
  if (s == SigTableExtension) {
    const std::uint8_t display = r.U8(18);
    if (display == 4 || (display == 5 && (r.U32(4) & 0x80) != 0)) scan.Raise(2);
    if (display == 8) scan.Raise(22);
    if (r.U16(20) > 0) scan.Raise(24);
  }
  if (s == SigHorizontalRule) scan.Raise(3);
  if (s == SigLayoutRegion) scan.Raise(5);
  if (IsStoredHotspotBegin(s)) {
    const std::uint16_t type = r.U16(kStoredHotspotType);
    const bool computed = (r.U32(kStoredHotspotFlags) & kComputedTextFlag) != 0;
    if (type == 3) scan.Raise(6);
    if (type == 2) scan.Raise(7);
    if ((type == 1 && !computed) || type == 22) scan.Raise(12);
    if (type == 1 && computed) scan.Raise(16);
    if (type == 28 || type == 35) scan.Raise(18);
  }
  if (s == SigBorder) {
    const bool sums = WidthSum(r, 26) != 0 || WidthSum(r, 34) != 0;
    // In an image group one border can raise both slots; in a table group either condition raises
    // slot 10 once, and outside both nothing is counted.
    if (scan.imageGroup) {
      if (sums) scan.Raise(8);
      if (!PlainBorder(r)) scan.Raise(9);
    } else if (scan.tableGroup) {
      if (!(PlainBorder(r) && !sums)) scan.Raise(10);
    }
  }
  if (IsColorSignature(s)) {
    const std::uint16_t flags = r.U16(2);
    if ((flags & 0xF000) != 0) scan.Raise(13);
    if ((flags & 0x0010) != 0) scan.Raise(23);
  }
  if (s == SigSectionBar) {
    const std::uint32_t flags = r.U32(4);
    // Bits 28 to 30 hold the style, so flags of 0x20000000 give 2 and raise slot 14.
    const std::uint32_t style = (flags >> 28) & 0x7;
    if ((flags & 0x2000) == 0 && (style == 1 || style == 2)) scan.Raise(14);
    else scan.Raise(15);
  }
  if (s == SigFancyMarker && r.U16(4) == 128) scan.Raise(15);
  if (s == SigPabDefinition) {
    const std::uint16_t flags = r.U16(62);
    const std::uint16_t flags2 = r.U16(68);
    if ((flags2 & 0x0002) != 0) scan.Raise(17);
    if ((flags & 0x8000) != 0 || (flags2 & 0x0001) != 0) scan.Raise(19);
    if ((flags & 0x0800) != 0) scan.Raise(20);
  }
  if (s == SigKeywordField) scan.Raise(18);
  if (s == SigStorageLink) scan.Raise(21);
  if (s == SigBegin) {
    // A BEGIN for another record clears both marks, so a border in such a nested group is not
    // taken for the image's or the table's.
    const std::uint16_t begun = r.U16(4);
    if (begun == SigPicture) scan.imageGroup = true;
    else if (begun == SigTableExtension) scan.tableGroup = true;
    else scan.imageGroup = scan.tableGroup = false;
  }
  if (s == SigEnd) scan.imageGroup = scan.tableGroup = false;
  return 0;
}

// The records of one stored value (type word first) in order; a step's
// non-zero answer or a damaged header ends it.
Status ForEachStoredRecord(const std::uint8_t* value, std::uint32_t valueLength, RecordHandler step, void* context) {
  if (value == nullptr || valueLength < 2) return 0;
  const std::uint8_t* cursor = value + 2;
  std::uint32_t remaining = valueLength - 2;
  while (remaining >= 2) {
    // The header size is checked before the header is read, so a cut record ends the scan without
    // a read past the value.
    const std::uint32_t header = StoredHeaderSize(cursor);
    if (header > remaining) return lib::kRecordCut;
    std::uint32_t length = 0;
    std::uint16_t signature = 0;
    const Status status = ReadRecordHeader(cursor, &length, &signature);
    if (status != 0) return status;
    // The length covers the header too; a smaller one would let the cursor stand still or land
    // inside the header.
    if (length < header || length > remaining) return lib::kRecordCut;
    if (const Status answer = step(cursor, signature, length, context); answer != 0) return answer;
    // Records start at even offsets, so a length of 7 advances by 8. The last pad byte may be
    // missing, and leaving when advance reaches remaining keeps the unsigned subtraction from
    // wrapping.
    const std::uint32_t advance = length + (length & 1u);
    if (advance >= remaining) break;
    cursor += advance;
    remaining -= advance;
  }
  return 0;
}

}  // namespace

std::uint32_t ContainsElementKinds(ItemBase* item, const char* kinds, char* nameOut, std::size_t nameCapacity,
                                   std::uint16_t* errorToRaise) {
  if (item == nullptr || item->fieldName == nullptr || item->noteHandle == 0 || kinds == nullptr ||
      kinds[0] == '\0')
    return lib::kInvalid;
  KindScan scan;
  scan.kinds = kinds;
  scan.nameOut = nameOut;
  scan.nameCapacity = nameCapacity;
  const Status status = WalkItemRecords(item->noteHandle, item->fieldName, TestRecordKind, &scan);
  // The return value says whether a kind was found; that the item is no rich text is reported
  // through errorToRaise.
  if (status == lib::kInvalid && errorToRaise != nullptr) *errorToRaise = script_error::kItemNotRichText;
  return scan.found;
}

Status CountElements(NoteHandle note, const char* filter, RenderingFeatureCounts& counts) {
  if (note == 0) return lib::kInvalid;
  FeatureScan scan;
  scan.filter = filter;
  // Counting goes on from the caller's values, so several notes can be added up. The sums are
  // written back at the end; a zero note leaves them as they were.
  scan.counts = counts;
  // Slot 4 depends on the note having a $Body item, not on a record, so it is raised here, at most
  // once per call.
  if (scan.Allowed(4) && ItemInfo(note, "$Body", 5, nullptr, nullptr, nullptr, nullptr) == 0) ++scan.counts[4];
  BlockId item;
  BlockId value;
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  Status status = ItemInfo(note, nullptr, 0, &item, &type, &value, &length);
  while (status == 0) {
    if (type == item_type::kComposite) {
      if (const void* locked = ValueLock(value); locked != nullptr) {
        // The status is dropped: a damaged value ends its own scan, what was counted until then
        // stands, and the loop goes on with the next item.
        ForEachStoredRecord(static_cast<const std::uint8_t*>(locked), length, CountRecordFeatures, &scan);
        ValueUnlock(value);
      }
    }
    status = ItemInfoNext(note, item, nullptr, 0, &item, &type, &value, &length);
  }
  counts = scan.counts;
  return 0;
}

}  // namespace vorta
