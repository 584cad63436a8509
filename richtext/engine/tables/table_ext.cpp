// The table extension group: display kind, name, colours, fixed-width
// columns, tab style, border, border image and the table's HTML attributes,
// between the table's paragraph definition and its table begin.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/option_value.h"
#include "foundation/base/options.h"
#include "foundation/elements/properties/record_fields.h"
#include "foundation/elements/properties/record_signatures.h"
#include "foundation/base/text.h"
#include "platform/core/log.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/tables/table_builder.h"
#include "richtext/engine/tables/table_builder_parts.h"
#include "richtext/records/chain/core/item_state.h"

namespace vorta {

namespace {

constexpr std::size_t kExtensionCleared = 148;
constexpr std::size_t kFixedColumns = 12;     // u32: bit i for column i below 32
constexpr std::size_t kRowCountAt = 8;
constexpr std::size_t kColumnCountAt = 9;
constexpr std::uint16_t kBorderStyleImage = 10;
constexpr std::uint16_t SigBorderImage = SigResourceRef2;  // 0xFF5B

std::uint32_t HexWordAt(const std::string& text, std::size_t from) {
  const std::string part = text.substr(from, 8);
  return static_cast<std::uint32_t>(std::strtoul(part.c_str(), nullptr, 16));
}

Status AppendBorderImage(KeldoSession* session, RecordWriter* writer, const char* options) {
  std::string server, path, name, replica;
  ReadWholeOption(options, "BorderServer=", server);
  ReadWholeOption(options, "BorderFilePath=", path);
  ReadWholeOption(options, "BorderImage=", name);
  const std::size_t s = server.size(), p = path.size(), n = name.size();
  std::size_t length = kResourceReferenceFixed + 8 + s + p + n;
  length += length & 1;
  if (length > kMaxAppendRecord || n > 0xFFFF || s > 0xFFFF || p > 0xFFFF) {
    LogMessage(0, "VORTA: Border image reference of %zu bytes is too long. Operation failed!", length);
    return lib::kRefused;
  }
  TrackedBlock block(session, static_cast<std::uint32_t>(length));
  std::uint8_t* record = block.data();
  if (record == nullptr) return lib::kNoMemory;
  std::memset(record, 0, length);
  PutU16(record, 0, SigBorderImage);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU32(record, 4, p != 0 ? 0x0C : 0);
  PutU16(record, 8, kResourceTypeNamedElement);
  PutU16(record, 10, kResourceClassImage);
  PutU16(record, 12, static_cast<std::uint16_t>(n));
  PutU16(record, 14, static_cast<std::uint16_t>(s));
  PutU16(record, 16, static_cast<std::uint16_t>(p));
  std::size_t at = kResourceReferenceFixed;
  std::memcpy(record + at, server.data(), s);
  at += s;
  std::memcpy(record + at, path.data(), p);
  at += p;
  if (ReadWholeOption(options, "BorderReplica=", replica) && replica.size() == 16) {
    PutU32(record, at, HexWordAt(replica, 8));
    PutU32(record, at + 4, HexWordAt(replica, 0));
  }
  at += 8;
  std::memcpy(record + at, name.data(), n);
  return AppendRecord(record, SigBorderImage, static_cast<std::uint32_t>(length), writer);
}

Status AppendBorderRecords(KeldoSession* session, RecordWriter* writer, const char* options) {
  std::uint8_t record[border::kSize] = {};
  PutU16(record, 0, SigBorder);
  PutU16(record, 2, border::kSize);
  PutU16(record, border::kShadowWidth, 12);
  for (std::size_t side : {border::kThicknessTop, border::kThicknessLeft, border::kThicknessBottom,
                           border::kThicknessRight})
    PutU16(record, side, 1);
  ParseBorderOptions(session, SigBorder, record, options, 1);
  if (Status s = AppendRecord(record, SigBorder, border::kSize, writer); s != 0) return s;
  OptionReader opt(session, options);
  if (GetU16(record, border::kStyle) == kBorderStyleImage && opt.Get("BorderImage="))
    return AppendBorderImage(session, writer, options);
  return 0;
}

}  // namespace

Status WriteTableExtensionGroup(std::uint16_t columnCount, std::uint16_t rowCount, OperationState* state,
                                std::uint16_t* leftMargin, std::uint8_t* scratch, std::size_t scratchSize) {
  if (state == nullptr || leftMargin == nullptr || scratch == nullptr || scratchSize < kTableScratchSize)
    return lib::kMissing;
  const char* options = state->text1 != nullptr && state->text1[0] != '\0' ? state->text1 : nullptr;
  if (options == nullptr) return 0;
  KeldoSession* session = state->session;
  RecordWriter* writer = &state->writer;
  ItemBase* item = state->item != nullptr ? state->item : writer->item;
  OptionReader opt(session, options);

  const bool border = opt.Get("BorderColor=") || opt.Get("BorderStyle=") || opt.Get("BorderEffects=") ||
                      StrFindNoCase(options, "BorderThickness") != nullptr;
  const bool tabs = opt.Get("TabIndent=") || opt.Get("TabFont=") || opt.Get("TabsEqual=");
  const bool open = border || StrFindNoCase(options, "TableHTML") != nullptr || opt.Get("TableName=") || tabs;
  if (open) {
    if (Status s = AppendBeginRecord(SigTableExtension, kGroupVersion, writer); s != 0) return s;
  }

  // The extension record, in the scratch block.
  std::memset(scratch, 0, kExtensionCleared);
  PutU16(scratch, 0, SigTableExtension);
  PutU16(scratch, table_ext::kLength, table_ext::kFixedSize);
  scratch[kRowCountAt] = static_cast<std::uint8_t>(rowCount);
  scratch[kColumnCountAt] = static_cast<std::uint8_t>(columnCount);
  const ChunkSessionState* chunkSession = ChunkSessionOf(session);
  if (chunkSession != nullptr) {
    std::uint32_t fixed = 0;
    // The record defines a mark word for the first 32 columns only.
    for (std::uint16_t i = 0; i < columnCount && i < 32; ++i) {
      if (chunkSession->tableLayout.fixedWidth[i] != 0) fixed |= 1u << i;
    }
    PutU32(scratch, kFixedColumns, fixed);
  }
  std::uint32_t currentRgb = 0;
  TabFontContext tabFont;
  tabFont.fonts = item != nullptr && item->state != nullptr ? &item->state->fontTable : nullptr;
  tabFont.specs = &state->fontSpec;
  tabFont.masks = &state->fontExtra;
  tabFont.currentRgb = &currentRgb;
  const std::span<std::uint8_t> area(scratch, kTableScratchSize);
  ParseTableOptions(session, &tabFont, SigTableExtension, area, options, 1);
  *leftMargin = TableLeftMarginOption(session, options, *leftMargin);
  const std::uint16_t length = GetU16(scratch, table_ext::kLength);
  if (Status s = AppendRecord(scratch, SigTableExtension, length, writer); s != 0) return s;

  if (tabs) {
    std::memset(scratch, 0, tab_data::kSize);
    PutU16(scratch, 0, SigTableTabStyle);
    PutU16(scratch, 2, tab_data::kSize);
    WriteFontId(scratch + tab_data::kFontId, FontId{1, 0, 0, 10});
    PutU16(scratch, tab_data::kFontBlockLength, tab_data::kFontBlockMin);
    // A rejected TabFont= keeps the preset font; the record is written all the same.
    ParseTableOptions(session, &tabFont, SigTableTabStyle, area, options, 1);
    if (Status s = AppendRecord(scratch, SigTableTabStyle, tab_data::kSize, writer); s != 0) return s;
  }

  if (!open) return 0;
  if (border) {
    if (Status s = AppendBorderRecords(session, writer, options); s != 0) return s;
  }
  if (StrFindNoCase(options, "TableHTML") != nullptr || StrFindNoCase(options, "TableName=") != nullptr) {
    if (Status s = AppendHtmlAttributeRecord(session, writer, SigHtmlAttributes, "Table", options, OptionTextSet::kHost); s != 0) return s;
  }
  return AppendEndRecord(SigTableExtension, kGroupVersion, writer);
}

}  // namespace vorta
