// Thirty item properties by name, as texts.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "richtext/item/formula_items.h"
#include "richtext/item/item_props.h"
#include "richtext/item/rtitem.h"

namespace vorta {

namespace {

// One row of the by-name table.
struct Descriptor {
  const char* name;
  std::uint32_t id;
};

constexpr Descriptor kDescriptors[] = {
    {"ActionHotspotFont", 1824},
    {"AutoDecrypt", 1833},
    {"AutoMergeText", 1801},
    {"AutoSave", 1802},
    {"CacheLinkMatching", 1828},
    {"CacheRecords", 1821},
    {"ClientPreference", 1832},
    {"ContainerType", 1803},
    {"DefaultTableWidth", 1819},
    {"FilePath", 1805},
    {"ForceToWindow", 1820},
    {"Handle", 1808},
    {"HighlightFont", 1809},
    {"HTMLHeadContent", 1834},
    {"HyperlinkFont", 1810},
    {"ImportExportFile", 1823},
    {"ImportNativeImages", 1822},
    {"IsConnected", 1811},
    {"Modified", 1812},
    {"NoteID", 1813},
    {"PermanentPen", 1814},
    {"PermanentPenFont", 1815},
    {"PopUpFont", 1831},
    {"Server", 1816},
    {"FieldName", 1804},
    {"SuppressMessages", 1827},
    {"URLFont", 1818},
    {"WebQueryOpen", 1825},
    {"WebQuerySave", 1826},
    {"WindowTitle", 1829},
};

const Descriptor* FindRow(const char* name) {
  if (name == nullptr) return nullptr;
  for (const Descriptor& row : kDescriptors) {
    if (AsciiEqualNoCase(row.name, name)) return &row;
  }
  return nullptr;
}

}  // namespace

std::uint16_t GetTextPropertyByName(KeldoRTItem* item, const char* name, char* out, std::uint16_t size) {
  if (out == nullptr || size == 0) return 0;
  out[0] = '\0';
  const Descriptor* row = FindRow(name);
  if (item == nullptr || row == nullptr) return 0;
  KeldoSession* session = item->ItemBase::session;
  std::string text;
  const char* fallback = nullptr;
  if (const char** field = ItemFontSpecField(item, row->id, &fallback)) {
    if (*field != nullptr) text = *field;
  } else if (const char* formula = WebFormulaItemName(row->id)) {
    if (item->isConnected != 0 && session != nullptr && session->state != nullptr) {
      char* buffer = session->state->textBuffer;
      text.assign(buffer, ReadFormulaItemText(item, formula, buffer, sizeof session->state->textBuffer));
    }
  } else {
    switch (row->id) {
      case 1804: if (item->fieldName != nullptr) text = item->fieldName; break;
      case 1805: if (item->filePath != nullptr) text = item->filePath; break;
      case 1816: if (item->server != nullptr) text = item->server; break;
      case 1813: {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(item->noteId));
        text = hex;
        break;
      }
      case 1832: text = item->state != nullptr && item->state->clientPreference == 0 ? "Web" : "Raziz"; break;
      default: break;
    }
  }
  std::uint32_t length = static_cast<std::uint32_t>(text.size());
  const XlateHandle* xlate = SessionTranslation(session);
  if (xlate != nullptr && length != 0) {
    text.resize(length * 3 + 1);
    std::uint32_t translated = 0;
    if (XlateHostToPlatform(*xlate, text.data(), length, static_cast<std::uint32_t>(text.size()), &translated) ==
        st::kOk) {
      length = translated;
    }
  }
  // Room for the NUL.
  if (length > size - 1u) length = size - 1u;
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
  return static_cast<std::uint16_t>(length);
}

}  // namespace vorta
