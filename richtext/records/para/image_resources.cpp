/*
 * Walks the records of an item and lists the image resources they name. CollectImageResourceNames
 * packs its arguments into a Scan and passes it to WalkItemRecords, which hands the records to
 * AddImageResourceName. That callback takes the name from the record, through EvaluateName and
 * ResultText when it is a formula, and appends it unless it is already listed under the tag. Names
 * are built in the session's conversion buffer, so its earlier contents are lost. The caller owns
 * the list and releases it with FreeImageResourceList.
 */
#include "richtext/records/para/image_resources.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/textlist.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "platform/time/timedate.h"
#include "richtext/records/para/cell_spans.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/classes/error_table.h"

namespace vorta {
namespace {

constexpr std::uint16_t kResourceTypeNamed = 3;
constexpr std::uint16_t kResourceClassImage = 19;
constexpr std::uint32_t kNameIsFormula = 0x1;
// Size of the fixed part of a reference record; two variable parts, whose lengths are at 14 and
// 16, come between it and the name.
constexpr std::size_t kNameOffset = 36;

bool IsResourceReference(std::uint16_t sig) { return sig == 0xFFF6 || sig == 0xFF71 || sig == 0xFF78 || sig == 0xFF5A; }

struct Scan {
  ItemBase* item;
  NoteHandle note;
  ImageResourceEntry* list;
  std::uint16_t tag;
  char* text;            // the session's conversion buffer
  std::size_t capacity;
};

void Append(std::string& out, const char* piece) { out += piece; }

// A formula result as text, by its type word.
void ResultText(const std::uint8_t* v, std::uint32_t length, char* out, std::size_t capacity) {
  out[0] = '\0';
  if (length < 2) return;
  const std::uint16_t type = GetU16(v, 0);
  const std::uint8_t* d = v + 2;
  const std::uint32_t n = length - 2;
  char piece[200];
  std::string text;
  switch (type) {
    case item_type::kText:
      text.assign(reinterpret_cast<const char*>(d), n);
      break;
    case item_type::kTextList:
      // The cap keeps the cast to 16 bits from wrapping; a capacity of 65,536 would otherwise
      // become 0.
      JoinTextList(d, out, ";", static_cast<std::uint16_t>(capacity > 65342 ? 65342 : capacity));
      return;
    case item_type::kNumber:
    case item_type::kNumberRange: {
      // A number range begins with 4 bytes of counts, so its first number is at 4. Only that first
      // number is used, and none when the count is 0.
      const std::size_t at = type == item_type::kNumber ? 0 : 4;
      if (n < at + 8 || (type == item_type::kNumberRange && GetU16(d, 0) == 0)) break;
      std::snprintf(piece, sizeof piece, "%g", GetF64(d, at));
      text = piece;
      break;
    }
    case item_type::kTime:
      if (n >= 8) {
        TimeDate td{{GetU32(d, 0), GetU32(d, 4)}};
        if (TimeToText(nullptr, td, piece, 81, nullptr) == 0) text = piece;
      }
      break;
    case item_type::kTimeRange: {
      if (n < 4) break;
      const std::uint16_t count = GetU16(d, 0);
      const std::uint16_t ranges = GetU16(d, 2);
      std::size_t at = 4;
      // Both loops stop at the counts or at the end of the data, whichever comes first. With a
      // count of 2 and 20 bytes, the times are read at 4 and 12, and the ranges would start at 20.
      for (std::uint16_t i = 0; i < count && at + 8 <= n; ++i, at += 8) {
        TimeDate td{{GetU32(d, at), GetU32(d, at + 4)}};
        if (i != 0) text += ';';
        if (TimeToText(nullptr, td, piece, 81, nullptr) == 0) Append(text, piece);
      }
      for (std::uint16_t i = 0; i < ranges && at + 16 <= n; ++i, at += 16) {
        TimeDate a{{GetU32(d, at), GetU32(d, at + 4)}};
        TimeDate b{{GetU32(d, at + 8), GetU32(d, at + 12)}};
        if (!text.empty()) text += ';';
        if (TimeToText(nullptr, a, piece, 81, nullptr) == 0) Append(text, piece);
        text += " - ";
        if (TimeToText(nullptr, b, piece, 81, nullptr) == 0) Append(text, piece);
      }
      break;
    }
    default:
      break;
  }
  const std::size_t copied = text.size() < capacity - 1 ? text.size() : capacity - 1;
  std::memcpy(out, text.data(), copied);
  out[copied] = '\0';
}

// Evaluates a compiled name; the name stays empty when that fails.
Status EvaluateName(Scan& s, const std::uint8_t* compiled, std::uint16_t length) {
  ComputeHandle compute = 0;
  Status status = FormulaStart(compiled, length, &compute);
  if (status != 0) return status;
  MemHandle result = 0;
  std::uint32_t resultLength = 0;
  // A failed evaluation is not returned as an error: the buffer, emptied by AddImageResourceName
  // beforehand, stays empty and the reference is not listed.
  if (FormulaEvaluate(compute, s.note, &result, &resultLength, nullptr, nullptr, nullptr) == 0 && result != 0) {
    if (const auto* v = static_cast<const std::uint8_t*>(MemLock(result))) {
      ResultText(v, resultLength, s.text, s.capacity);
      MemUnlock(result);
    }
    MemFree(result);
  }
  return FormulaEnd(compute);
}

Status AddImageResourceName(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length, void* context) {
  auto& s = *static_cast<Scan*>(context);
  // The length test also covers the reads of the fixed fields below, the last of which ends at
  // byte 18.
  if (!IsResourceReference(signature) || length < kNameOffset) return 0;
  if (GetU16(record, 8) != kResourceTypeNamed || GetU16(record, 10) != kResourceClassImage) return 0;
  const std::uint16_t nameLength = GetU16(record, 12);
  // With lengths 4 and 6 before it, the name starts at 36 + 4 + 6 = 46; a name of 8 bytes then
  // needs a record of at least 54, else the record is passed over.
  const std::size_t at = kNameOffset + GetU16(record, 14) + GetU16(record, 16);
  if (at + nameLength > length) return 0;
  s.text[0] = '\0';
  Status status = 0;
  if (GetU32(record, 4) & kNameIsFormula) {
    status = EvaluateName(s, record + at, nameLength);
  } else {
    const std::size_t n = nameLength < s.capacity - 1 ? nameLength : s.capacity - 1;
    std::memcpy(s.text, record + at, n);
    s.text[n] = '\0';
  }
  // Only the part before the first bar is the name: "logo.gif|x" is listed as "logo.gif", and a
  // name starting with a bar counts as empty.
  if (char* bar = std::strchr(s.text, '|')) *bar = '\0';
  // An empty name would give an empty manifest entry.
  if (s.text[0] == '\0') return status;
  char name[kImageResourceNameSize];
  // Names are cut to 131 characters before they are compared, so two that differ only after that
  // count as the same. strncpy also zero-fills the rest, so the whole array can be copied into the
  // entry.
  std::strncpy(name, s.text, sizeof name - 1);
  name[sizeof name - 1] = '\0';
  // Points at the link to fill: the list head while the list is empty, otherwise the last entry's
  // next. New names thus go to the end and keep the order of the records.
  ImageResourceEntry** tail = &s.list;
  for (ImageResourceEntry* e = s.list; e != nullptr; e = e->next) {
    // Entries whose imageResource is 0 are never taken for duplicates, so other kinds of entry can
    // share the list.
    if (e->imageResource != 0 && e->tag == s.tag && AsciiEqualNoCase(e->name, name)) return status;
    tail = &e->next;
  }
  auto* entry = new (std::nothrow) ImageResourceEntry;
  if (entry == nullptr) return lib::kNoMemory;
  entry->imageResource = 1;
  std::memcpy(entry->name, name, sizeof name);
  entry->tag = s.tag;
  *tail = entry;
  return status;
}

}  // namespace

Status CollectImageResourceNames(ItemBase* item, NoteHandle renderNote, ImageResourceEntry** list,
                                 std::uint16_t tag, std::uint16_t* errorToRaise) {
  if (item == nullptr || item->session == nullptr || item->fieldName == nullptr || list == nullptr)
    return lib::kInvalid;
  Scan s{item, renderNote != 0 ? renderNote : item->noteHandle, *list, tag, item->session->ConvertText,
         sizeof(item->session->ConvertText)};
  // The list is handed back before the status is examined, so names gathered ahead of a failure
  // still reach the caller, who has to free them.
  Status status = WalkItemRecords(item->noteHandle, item->fieldName, AddImageResourceName, &s);
  *list = s.list;
  if (status == lib::kInvalid) {
    if (errorToRaise != nullptr) *errorToRaise = script_error::kItemNotRichText;
    return status;
  }
  // These two statuses only tell how the walk ended, so they count as success.
  if (status == walk::kEnd || (status & kStatusMask) == walk::kDone) status = 0;
  return status;
}

void FreeImageResourceList(ImageResourceEntry* list) {
  while (list != nullptr) {
    ImageResourceEntry* next = list->next;
    delete list;
    list = next;
  }
}

}  // namespace vorta
