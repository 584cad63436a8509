// Pop-up hotspots around a text.
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"
#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/engine/builders/popup_text.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

namespace {
constexpr std::uint16_t kClickPopup = 1;
constexpr std::uint16_t kMouseOverPopup = 22;
constexpr std::uint32_t kPopupFlags = 0x00000004;
constexpr char kDefaultPopupFont[] = "+Highlight";
}  // namespace

Status AddPopupText(const char* matchedText, const char* popupText, const char* options, OperationState* work,
                    std::uint32_t textOnly) {
  if (work == nullptr || matchedText == nullptr) return lib::kMissing;
  const char* popup = popupText != nullptr ? popupText : "";
  const std::size_t popupLength = std::strlen(popup);
  if (kHotspotFixed + popupLength + 2 > kBuilderRecordRoom) return lib::kRefused;
  char value[kOptionValueMax + 1] = {};
  std::uint16_t type = kClickPopup;
  if (GetOption(options, "Hotspot=", value) != 0 && AsciiEqualNoCase(value, "Mouseover")) type = kMouseOverPopup;
  std::uint32_t flags = kPopupFlags;
  value[0] = '\0';
  if (GetOption(options, "Style=", value) != 0) {
    if (AsciiEqualNoCase(value, "Highlight")) flags |= 0x00100008;
    else if (AsciiEqualNoCase(value, "None")) flags |= 0x00000008;
  }

  LogMessage(0, "Adding popup text to %s...", matchedText);
  if (Status s = AppendBeginRecord(SigHotspotBegin, 0, &work->writer); s != 0) return s;
  std::uint8_t record[kBuilderRecordRoom] = {};
  const auto length = static_cast<std::uint32_t>(kHotspotFixed + popupLength + 1);
  PutU16(record, 0, SigHotspotBeginOld);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU16(record, 4, type);
  PutU32(record, 8, flags);
  PutU16(record, 12, static_cast<std::uint16_t>(popupLength + 1));
  std::memcpy(record + kHotspotFixed, popup, popupLength);
  if (Status s = AppendEven(work, record, SigHotspotBeginOld, length); s != 0) return s;
  if (textOnly != 0) return 0;

  const KeldoRTItem* item = BuilderItem(work);
  const char* spec = item != nullptr && item->popUpFont != nullptr && item->popUpFont[0] != '\0' ? item->popUpFont
                                                                                               : kDefaultPopupFont;
  const BuilderFont font = DefaultLeadWithFont(work, spec);
  return AppendTextRun(matchedText, static_cast<std::uint32_t>(std::strlen(matchedText)), font.header,
                       &work->writer);
}

}  // namespace vorta
