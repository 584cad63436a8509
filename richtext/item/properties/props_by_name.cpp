// Thirty item properties by name, as plain numbers and texts.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/logging.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/options.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "richtext/item/design/formula_items.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/properties/item_props.h"

namespace vorta {

namespace {

enum class Kind : std::uint8_t { Text, Number };

// One row of the by-name table.
struct Descriptor {
  const char* name;
  Kind kind;
  std::uint32_t id;
  // Tested before the handler flags, so a read-only row is refused with its own message whatever
  // the other flags say.
  bool readOnly;
  // A number stored as 0 or 1; SetNumberPropertyByName reduces the given value before it stores
  // it.
  bool boolean;
  bool optionFlag;  // the option-string mode takes the row
  bool handler;     // the getters and setters take the row
};

// A new row needs its id served by ItemFlagField, ItemFontSpecField, WebFormulaItemName or one of
// the switches below. Otherwise the name is found but reads as 0 or empty text, and setting it
// changes nothing.
constexpr Descriptor kDescriptors[] = {
    {"ActionHotspotFont", Kind::Text, item_member::kActionHotspotFont, false, false, false, true},
    {"AutoDecrypt", Kind::Number, item_member::kAutoDecrypt, false, true, false, true},
    {"AutoMergeText", Kind::Number, item_member::kAutoMergeText, false, true, false, true},
    {"AutoSave", Kind::Number, item_member::kAutoSave, false, true, false, true},
    {"CacheLinkMatching", Kind::Number, item_member::kCacheLinkMatching, false, true, false, true},
    {"CacheRecords", Kind::Number, item_member::kCacheRecords, false, true, false, true},
    {"ClientPreference", Kind::Text, item_member::kClientPreference, false, false, false, true},
    {"ContainerType", Kind::Text, item_member::kContainerType, true, false, false, true},
    {"DefaultTableWidth", Kind::Number, item_member::kDefaultTableWidth, false, false, false, true},
    {"FilePath", Kind::Text, item_member::kFilePath, true, false, false, true},
    {"ForceToWindow", Kind::Number, item_member::kForceToWindow, false, true, false, true},
    {"Handle", Kind::Number, item_member::kHandle, true, false, false, true},
    {"HighlightFont", Kind::Text, item_member::kHighlightFont, false, false, false, true},
    {"HTMLHeadContent", Kind::Text, item_member::kHTMLHeadContent, false, false, false, true},
    {"HyperlinkFont", Kind::Text, item_member::kHyperlinkFont, false, false, false, true},
    {"ImportExportFile", Kind::Text, item_member::kImportExportFile, false, false, false, true},
    {"ImportNativeImages", Kind::Number, item_member::kImportNativeImages, false, true, false, true},
    {"IsConnected", Kind::Number, item_member::kIsConnected, true, true, false, true},
    {"Modified", Kind::Number, item_member::kModified, false, true, false, true},
    {"NoteID", Kind::Text, item_member::kNoteID, true, false, false, true},
    {"PermanentPen", Kind::Number, item_member::kPermanentPen, false, true, false, true},
    {"PermanentPenFont", Kind::Text, item_member::kPermanentPenFont, false, false, false, true},
    {"PopUpFont", Kind::Text, item_member::kPopupFont, false, false, false, true},
    {"Server", Kind::Text, item_member::kServer, true, false, false, true},
    {"FieldName", Kind::Text, item_member::kFieldName, true, false, false, true},
    {"SuppressMessages", Kind::Number, item_member::kSuppressMessages, false, true, false, true},
    {"URLFont", Kind::Text, item_member::kURLFont, false, false, false, true},
    {"WebQueryOpen", Kind::Text, item_member::kWebQueryOpen, false, false, false, true},
    {"WebQuerySave", Kind::Text, item_member::kWebQuerySave, false, false, false, true},
    {"WindowTitle", Kind::Text, item_member::kWindowTitle, false, false, false, true},
};

// Names are compared whole, ignoring letter case, and the first match wins. The row lies in the
// constant table, so the pointer stays valid; null means a null or unknown name.
const Descriptor* FindRow(const char* name) {
  if (name == nullptr) return nullptr;
  for (const Descriptor& row : kDescriptors) {
    if (AsciiEqualNoCase(row.name, name)) return &row;
  }
  return nullptr;
}

// Shows why a row cannot be set; false when it can.
bool RefusedToSet(KeldoRTItem* item, const Descriptor& row) {
  const char* format = nullptr;
  if (row.readOnly) {
    format = "%s: Unable to set read-only property '%s'";
  } else if (!row.handler && !row.optionFlag) {
    format = "%s: No handler enabled to set property '%s'";
  }
  if (format == nullptr) return false;
  // `item` is used without a test here, so callers must rule out null first, as both setters do.
  KeldoSession* session = item->ItemBase::session;
  char text[256];
  std::snprintf(text, sizeof text, format, session != nullptr ? session->productName : "", row.name);
  LogMessage(text);
  return true;
}

// Tries the kinds of storage in turn: font-spec field, formula item, client preference. The first
// that knows the id takes the text and ends the call with 1; an id none of them knows, such as a
// number property's, gives 0.
std::uint32_t SetTextRow(KeldoRTItem* item, const Descriptor& row, const char* text, std::uint16_t length) {
  if (RefusedToSet(item, row)) return 0;
  const char* fallback = nullptr;
  // ReplaceFontSpec may free the current text, so its answer must go straight back into the same
  // field; keeping the old pointer would leave the item with freed memory.
  if (const char** field = ItemFontSpecField(item, row.id, &fallback)) {
    *field = ReplaceFontSpec(text, length, *field, fallback);
    return 1;
  }
  if (const char* formula = WebFormulaItemName(row.id)) {
    WriteFormulaItem(item, formula, text, length);
    return 1;
  }
  if (row.id == item_member::kClientPreference) {
    // The view is bounded by `length`, so the text needs no NUL here. "WEB" gives 0; any other
    // text, an empty one included, gives 1.
    SetClientPreference(item, AsciiEqualNoCase(std::string_view(text, length), "Web") ? 0 : 1);
    return 1;
  }
  return 0;
}

}  // namespace

double GetNumberPropertyByName(KeldoRTItem* item, const char* name) {
  const Descriptor* row = FindRow(name);
  if (item == nullptr || row == nullptr || row->kind != Kind::Number) return 0;
  if (const std::uint16_t* field = ItemFlagField(item, row->id)) return *field;
  switch (row->id) {
    case item_member::kHandle:
      // The cast makes the number signed: a handle with bit 31 set reads as a negative value.
      return static_cast<std::int32_t>(item->noteHandle);
    case item_member::kDefaultTableWidth:
      // Dividing as double keeps the fraction: 8640 twips read as 6 inches, 2160 as 1.5.
      return static_cast<double>(item->defaultTableWidth) / kTwipsPerInch;
    default: return 0;
  }
}

std::uint32_t SetNumberPropertyByName(KeldoRTItem* item, const char* name, double value) {
  const Descriptor* row = FindRow(name);
  // The order matters: RefusedToSet needs both the item and the row, so the null tests must stop
  // the call first.
  if (item == nullptr || row == nullptr || RefusedToSet(item, *row)) return 0;
  if (row->boolean) {
    // The fraction is dropped before the test, so 0.5 stores 0, while 1.9 and -1 both store 1.
    if (std::uint16_t* field = ItemFlagField(item, row->id)) *field = std::trunc(value) != 0 ? 1 : 0;
  } else if (row->id == item_member::kDefaultTableWidth) {
    item->defaultTableWidth = TableWidthTwips(value);
  }
  return 0;
}

std::uint16_t GetTextPropertyByName(KeldoRTItem* item, const char* name, char* out, std::uint16_t size) {
  if (out == nullptr || size == 0) return 0;
  // Emptied before the lookups, so a caller who ignores the returned 0 still finds a valid empty
  // string.
  out[0] = '\0';
  const Descriptor* row = FindRow(name);
  if (item == nullptr || row == nullptr) return 0;
  KeldoSession* session = item->ItemBase::session;
  std::string text;
  const char* fallback = nullptr;
  if (const char** field = ItemFontSpecField(item, row->id, &fallback)) {
    // A font-spec field can be null after ReplaceFontSpec failed to allocate its copy; it then
    // reads as empty text.
    if (*field != nullptr) text = *field;
  } else if (const char* formula = WebFormulaItemName(row->id)) {
    if (item->isConnected != 0 && session != nullptr && session->state != nullptr) {
      char* buffer = session->state->textBuffer;
      // The session's text buffer is scratch space here: its earlier content is overwritten, and
      // the result is copied into `text` at once.
      text.assign(buffer, ReadFormulaItemText(item, formula, buffer, sizeof session->state->textBuffer));
    }
  } else {
    switch (row->id) {
      case item_member::kFieldName:
        if (item->fieldName != nullptr) text = item->fieldName;
        break;
      case item_member::kFilePath:
        if (item->filePath != nullptr) text = item->filePath;
        break;
      case item_member::kServer:
        if (item->server != nullptr) text = item->server;
        break;
      case item_member::kNoteID: {
        char hex[16];
        // Lowercase hexadecimal without prefix or leading zeros: id 0x8F6 reads as "8f6".
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(item->noteId));
        text = hex;
        break;
      }
      case item_member::kClientPreference:
        // An item without a state block reads as the client, the same preference the constructor
        // sets.
        text = item->state != nullptr && item->state->clientPreference == 0 ? "Web" : "Raziz";
        break;
      default: break;
    }
  }
  // Kept apart from text.size(), which stops telling the text's length once the string is enlarged
  // for the translation.
  std::uint32_t length = static_cast<std::uint32_t>(text.size());
  const XlateHandle* xlate = SessionTranslation(session);
  if (xlate != nullptr && length != 0) {
    // The translation works in place, so the string first gets room to grow: 10 bytes become 31.
    // `length` changes only when the call succeeds.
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

std::uint32_t SetTextPropertyByName(KeldoRTItem* item, const char* name, const char* text, std::uint16_t length) {
  if (item == nullptr || name == nullptr) return 0;
  // A null text switches the mode and does not mean an empty value. A name without "=" then fails
  // with 0.
  if (text == nullptr) {
    if (std::strchr(name, '=') == nullptr) return 0;
    for (const Descriptor& row : kDescriptors) {
      if (!row.optionFlag) continue;
      const std::string option = std::string(row.name) + "=";
      char value[kOptionValueMax + 1] = {};
      if (GetOptionValue(name, option.c_str(), value, kOptionValueMax) != 0) {
        SetTextRow(item, row, value, static_cast<std::uint16_t>(std::strlen(value)));
      }
    }
    return 1;
  }
  // The bound of 65535 keeps the measured length within 16 bits. Since 0 means "measure", a caller
  // clears a property by passing an empty string, not by passing length 0 with other text.
  if (length == 0) length = static_cast<std::uint16_t>(strnlen(text, 65535));
  const Descriptor* row = FindRow(name);
  // An unknown name fails quietly with 0; a read-only one gets a message through SetTextRow.
  if (row == nullptr) return 0;
  return SetTextRow(item, *row, text, length);
}

}  // namespace vorta
