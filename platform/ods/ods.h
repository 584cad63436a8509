// Structure services: stored length, read and write of platform structures
// by type code.
//
// A structure has two forms. The memory form lies at the host's natural
// alignment (little-endian); the stored form, as item values, CD files and
// fixtures hold it, is the same fields packed little-endian without gaps.
// Every type code and its fields are in ods_table.h; LAYOUT.md lists the
// sizes. Reading zero-fills the gaps of the memory form.
//
// OdsRead / OdsWrite move a caller's cursor and trust it to have room, as the
// callers expect. OdsReadBounded / OdsWriteBounded take the rest of the
// buffer as a span instead: a cut input or a short output gives
// kOdsCutShort / kOdsNoRoom and leaves the span and the destination alone.
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/status.h"

namespace vorta {

namespace st {
constexpr Status kOdsUnknownType = kOdsBase + 1;  // no structure of that type code
constexpr Status kOdsCutShort = kOdsBase + 2;     // stored input ends inside a structure
constexpr Status kOdsNoRoom = kOdsBase + 3;       // stored output buffer too small
}  // namespace st

// Type codes that callers name (the full list is ods_table.h).
namespace ods {
constexpr std::uint16_t kWord = 0;
constexpr std::uint16_t kDword = 1;
constexpr std::uint16_t kNumber = 2;
constexpr std::uint16_t kRangeHeader = 14;
constexpr std::uint16_t kReplicaId = 15;
constexpr std::uint16_t kViewTableFormat = 29;
constexpr std::uint16_t kViewColumnFormat = 30;
constexpr std::uint16_t kNoteLink = 33;
constexpr std::uint16_t kViewFormatHeader = 42;
constexpr std::uint16_t kViewTableFormat2 = 43;
constexpr std::uint16_t kFileObject = 58;
constexpr std::uint16_t kCollationHeader = 59;
constexpr std::uint16_t kCollateDescriptor = 60;
constexpr std::uint16_t kLinkByIndex = 72;
constexpr std::uint16_t kInlineLink = 97;
constexpr std::uint16_t kPabDefinition = 110;
constexpr std::uint16_t kPabReference = 111;
constexpr std::uint16_t kTextRun = 113;
constexpr std::uint16_t kDocument = 114;
constexpr std::uint16_t kHeaderFooter = 117;
constexpr std::uint16_t kFontTable = 119;
constexpr std::uint16_t kFontFace = 120;
constexpr std::uint16_t kNamedStyle = 188;
constexpr std::uint16_t kViewColumnFormat2 = 428;
constexpr std::uint16_t kResourceRef = 631;
constexpr std::uint16_t kEvent = 637;
constexpr std::uint16_t kMimePart = 639;
constexpr std::uint16_t kColor = 645;
constexpr std::uint16_t kRfc822Text = 675;
constexpr std::uint16_t kBlobPart = 695;
constexpr std::uint16_t kViewTableFormat3 = 707;
constexpr std::uint16_t kTextPropertiesHeader = 765;
constexpr std::uint16_t kTextPropertyEntry = 833;
constexpr std::uint16_t kFileHeader = 835;
constexpr std::uint16_t kFileSegment = 836;
constexpr std::uint16_t kEventEntry = 847;
}  // namespace ods

// Stored length of one structure; 0 for an unknown type code.
std::uint16_t OdsLength(std::uint16_t type);
// Memory-form size of one structure; 0 for an unknown type code.
std::uint16_t OdsMemSize(std::uint16_t type);

// Read `count` consecutive structures at *stored into `mem` (count memory
// structures back to back) and advance *stored by count x OdsLength(type).
Status OdsRead(const std::uint8_t** stored, std::uint16_t type, void* mem, std::uint16_t count);
// Write `count` structures from `mem` at *stored and advance it the same way.
Status OdsWrite(std::uint16_t type, std::uint8_t** stored, const void* mem, std::uint16_t count);

// The same over the rest of a buffer: on success the span starts after the
// structures; on failure nothing is read or written and the span is kept.
Status OdsReadBounded(std::span<const std::uint8_t>& stored, std::uint16_t type, void* mem,
                      std::uint16_t count);
Status OdsWriteBounded(std::uint16_t type, std::span<std::uint8_t>& stored, const void* mem,
                       std::uint16_t count);

}  // namespace vorta
