// collection/dataexport/items/:
// The item definitions of a data export: what to write for each document,
// parsed from a script's item list or from a definition document, with the
// pieces both parsers share; the item names of an all-items export, the
// items present, "$$" placeholders and the rendered text runs; and chunk
// references in export formulas with the truth of a formula's result.
//
// The item definitions of a data export: what to write for each document,
// parsed from a script's item list or from a definition document, and the
// option block of four lists that one export run owns.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/formula/formula.h"

namespace vorta {

struct KeldoSession;

// Output kinds of a data export; several bits may be set.
namespace export_mode {
constexpr std::uint16_t kCsv = 1;
constexpr std::uint16_t kJson = 2;
constexpr std::uint16_t kPlainText = 4;
constexpr std::uint16_t kHtml = 8;
constexpr std::uint16_t kXml = 16;
constexpr std::uint16_t kViewTable = 32;
}  // namespace export_mode

namespace export_flag {
constexpr std::uint32_t kPresent = 0x1;
constexpr std::uint32_t kRichText = 0x2;
constexpr std::uint32_t kHasChunkDefinition = 0x8;
constexpr std::uint32_t kCount = 0x10;
constexpr std::uint32_t kHasProperty = 0x20;
constexpr std::uint32_t kNumericProperty = 0x40;
constexpr std::uint32_t kSpecial = 0x80;
constexpr std::uint32_t kNumber = 0x100;
constexpr std::uint32_t kLength = 0x200;
constexpr std::uint32_t kBoolean = 0x400;
constexpr std::uint32_t kDate = 0x800;
constexpr std::uint32_t kMime = 0x1000;
constexpr std::uint32_t kHtml = 0x2000;
constexpr std::uint32_t kX = 0x4000;
constexpr std::uint32_t kSize = 0x8000;
constexpr std::uint32_t kPlainText = 0x10000;
constexpr std::uint32_t kLiteral = 0x20000;
constexpr std::uint32_t kTime = 0x40000;
constexpr std::uint32_t kCharacterData = 0x100000;
constexpr std::uint32_t kDefined = 0x200000;
constexpr std::uint32_t kChunkFormula = 0x400000;
constexpr std::uint32_t kArray = 0x800000;
constexpr std::uint32_t kObject = 0x1000000;
constexpr std::uint32_t kR = 0x2000000;
constexpr std::uint32_t kI = 0x4000000;
constexpr std::uint32_t kIHash = 0x8000000;
}  // namespace export_flag

constexpr std::uint16_t kExportListMax = 1000;
constexpr std::uint32_t kExportLengthMax = 65341;
constexpr double kExportMinimum = -9999999.1;
constexpr double kExportMaximum = 9999999.1;
constexpr int kExtraProperties = 5;

// One definition. Every text is a NUL-terminated copy from the session's
// tracked allocator; null where the definition has none (an identifier
// equal to the name is not stored).
struct ExportItemDef {
  char* name = nullptr;
  ComputeHandle computation = 0;
  char* identifier = nullptr;
  char* chunkDefinition = nullptr;
  char* property = nullptr;
  char* extraProperties[kExtraProperties] = {};
  char* pattern = nullptr;  // a literal definition's value too
  char* endMarker = nullptr;
  char* startMarker = nullptr;
  char* parent = nullptr;
  std::uint32_t length = 0;
  double minimum = kExportMinimum;
  double maximum = kExportMaximum;
  std::uint32_t flags = 0;
};

// One per export run; counts are the leading entries in use.
struct ExportOptionBlock {
  KeldoSession* session = nullptr;
  std::uint16_t mainCount = 0;
  ExportItemDef main[kExportListMax];
  std::uint16_t parentCount = 0;
  ExportItemDef parent[kExportListMax];
  std::uint16_t responseCount = 0;
  ExportItemDef response[kExportListMax];
  std::uint16_t linkCount = 0;
  ExportItemDef link[kExportListMax];
  std::uint32_t includeSystemItems = 0;
  std::uint32_t richTextItems = 0;
  std::uint16_t mode = 0;
};

// Parses an item list ("Subject, Body[Table 1]{H}=Tables, @Left(Form;3)")
// into `list` (kExportListMax entries) and writes the count only after a
// complete parse. `includeSystem` (may be null) becomes 1 when a plain
// name begins with '$'. 1028 for a missing text, count or list; 263 when
// a copy fails; 257 for an invalid name character or extra property, and
// for a JSON key used twice (the message in the session's WorkText). On a
// failure the entries parsed so far are released, computations ended.
Status ParseExportItemList(KeldoSession* session, std::uint16_t mode, const char* text, std::uint16_t* count,
                           ExportItemDef* list, std::uint32_t* includeSystem);

// Definitions `first` .. below `limit` (and below 1000) of prefix `prefix`
// from the items "<prefix><n>Name", "Type", "Len" and "Formula" of the
// definition note; the list ends at the first missing name. 1028 for a
// bad prefix, count or list; 263 when a copy fails (entries released).
Status ParseExportChunkDefinitions(KeldoSession* session, NoteHandle note, const char* prefix,
                                   std::uint16_t first, std::uint16_t limit, std::uint16_t mode,
                                   std::uint16_t* count, ExportItemDef* list);

// Releases every text and computation of the four lists and trims the
// session's pool; the counts stay. 257 without a block or session.
Status FreeExportOptions(ExportOptionBlock* block);

// One entry's texts and computation, leaving it as a fresh entry.
void ReleaseExportItemDef(KeldoSession* session, ExportItemDef* entry);

}  // namespace vorta
