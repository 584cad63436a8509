// SetHeader and SetFooter: the one-line "$Header" and "$Footer" items of
// the connected note.
#include "richtext/item/properties/rtitem_header.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/base/status.h"
#include "foundation/elements/fonts/fontspec.h"
#include "platform/ods/ods.h"
#include "platform/store/core/item.h"
#include "richtext/item/object/item_args.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/writeback/item_replace.h"
#include "script/classes/error_table.h"
#include "script/session/arg_slots.h"

namespace vorta {

namespace {

// Builds one header or footer record in memory and puts it in place of the note's existing item.
// The script method checks its texts, fills in defaults, turns face and font text into a packed
// font id and passes all of it to the writer. The writer checks the size, lays out the fields at
// fixed offsets and swaps the items through a begin, append and commit sequence. Its status ends
// up in the item's lastStatus.
constexpr std::uint16_t kHeaderSignature = 0xFF8E;
constexpr std::uint8_t kHeaderPitchFamily = 0x20;
// Offsets from the start of the record. The face follows the single byte at 4, and the four-byte
// font id at 40 ends exactly where the text length begins.
constexpr std::size_t kFaceOffset = 5;
constexpr std::size_t kFontIdOffset = 40;
constexpr std::size_t kTextLengthOffset = 44;
// Applied to font and face separately, so the joined text parsed later has at most 30 + 1 + 30 =
// 61 characters.
constexpr std::size_t kFontTextMax = 30;
constexpr char kDefaultFont[] = "Plain Black";
constexpr char kDefaultFace[] = "Default Sans Serif";

const char* OrDefault(const char* text, const char* fallback) {
  return text != nullptr && *text != '\0' ? text : fallback;
}

}  // namespace

Status WriteHeaderOrFooter(KeldoRTItem* item, std::uint16_t selector, const char* text, std::uint32_t fontId,
                           const char* face) {
  if (item == nullptr || item->noteHandle == 0 || text == nullptr) return lib::kMissing;
  // Every selector other than kHeaderSelector writes the footer.
  const char* name = selector == kHeaderSelector ? "$Header" : "$Footer";
  const std::size_t fixed = OdsLength(ods::kHeaderFooter);
  const std::size_t textLength = std::strlen(text);
  const std::size_t recordLength = fixed + textLength + 1;
  // The record's 16-bit length must hold the text.
  if (recordLength > 0xFFFF) return lib::kInvalid;
  // The item value is rounded up to an even size, so 51 becomes 52 and 52 stays. The length stored
  // inside the record remains the unrounded one.
  const std::size_t valueLength = (recordLength + 1) & ~std::size_t{1};
  KeldoSession* session = item->ItemBase::session;
  KeldoMemory block(session, KeldoAllocate(session, __LINE__, "rtitemi", static_cast<std::uint32_t>(valueLength), 1));
  auto* record = block.as<std::uint8_t>();
  if (record == nullptr) return lib::kNoMemory;
  PutU16(record, 0, kHeaderSignature);
  PutU16(record, 2, static_cast<std::uint16_t>(recordLength));
  PutU8(record, 4, kHeaderPitchFamily);
  if (face != nullptr) std::strncpy(reinterpret_cast<char*>(record + kFaceOffset), face, kFontFaceNameSize - 1);
  PutU32(record, kFontIdOffset, fontId);
  PutU16(record, kTextLengthOffset, static_cast<std::uint16_t>(textLength + 1));
  std::memcpy(record + fixed, text, textLength);
  // The old item goes only once the new one is in.
  ItemReplacement replacement;
  Status status = replacement.Begin(item->noteHandle, name);
  if (status == 0) status = replacement.Append(item_type::kComposite, record, static_cast<std::uint32_t>(valueLength));
  if (status == 0) return replacement.Commit();
  // Reached when Begin or Append failed; the status returned is that first failure.
  replacement.Rollback();
  return status;
}

void HeaderFooterMethod(KeldoRTItem* item, RsxMethodCall* call, std::uint16_t selector) {
  const char* text = FillArgSlot(item, 1, ItemMethodArg(call, 0));
  // Only slot 1 is filled at this point, so it alone is released before leaving.
  if (text == nullptr || *text == '\0') {
    ReleaseArgString(item, 1);
    item->lastStatus = lib::kMissing;
    item->errorToRaise = script_error::kApiError;
    return;
  }
  const char* font = OrDefault(FillArgSlot(item, 2, ItemMethodArg(call, 1)), kDefaultFont);
  const char* face = OrDefault(FillArgSlot(item, 3, ItemMethodArg(call, 2)), kDefaultFace);
  if (std::strlen(font) > kFontTextMax || std::strlen(face) > kFontTextMax) {
    item->errorToRaise = script_error::kArgumentInvalid;
  } else {
    const std::string spec = std::string(face) + " " + font;
    FontSpecPair specs{};
    FontSpecMaskPair masks{};
    ParseFontSpec(spec.c_str(), nullptr, item->state != nullptr ? &item->state->fontTable : nullptr, specs, masks);
    const ParsedFontSpec& parsed = specs[0];
    // Packs one byte each from the low end: face, attributes, color, point size. Face 1,
    // attributes 1, color 2 and size 10 give 0x0A020101. The size is widened to unsigned before it
    // is shifted into the top byte.
    const std::uint32_t fontId = parsed.face | (parsed.attributes << 8) | (parsed.color << 16) |
                                 (static_cast<std::uint32_t>(parsed.pointSize) << 24);
    item->lastStatus = WriteHeaderOrFooter(item, selector, text, fontId, face);
    // Only a text too long for the record becomes a script error here; other write failures show
    // in lastStatus alone.
    if (item->lastStatus == lib::kInvalid) item->errorToRaise = script_error::kArgumentInvalid;
    item->modified = 1;
  }
  ReleaseArgStrings(item, 1, 3);
}

}  // namespace vorta
