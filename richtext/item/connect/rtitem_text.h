// Owned texts of an item (server, filePath, fieldName): malloc'd copies, as
// ResetItem frees them with free().
#pragma once

#include <cstdlib>
#include <cstring>

namespace vorta {

// Replaces the field by a copy of `text` (null clears it); false when no
// memory is left (the field is then cleared).
inline bool SetItemText(char*& field, const char* text) {
  std::free(field);
  field = text != nullptr ? strdup(text) : nullptr;
  return text == nullptr || field != nullptr;
}

inline void FreeItemText(char*& field) {
  std::free(field);
  field = nullptr;
}

}  // namespace vorta

// The plain text of the connected item, and the script method over it.
#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;
struct RsxMethodCall;

// Reads the connected item's text by its kind, with the GetAsText options
// (null: none). *text receives a malloc'd, NUL-ended host-set text and
// *length its bytes, or null and 0 when nothing was read (a MIME item with
// TextPart=No or without a text part, an item of another kind, a failed
// read). The status of a failed read is returned, the MIME reader's too.
Status ReadItemPlainText(KeldoRTItem* item, const char* options, char** text, std::uint32_t* length);

// The checksum text of the connected item's values (FormatItemChecksum):
// `out` holds lengthDigits + 2 x sumDigits + 1 bytes. An item that is not
// connected or has no note open gives the empty text and 0.
Status ItemChecksumText(KeldoRTItem* item, char* out, std::uint16_t lengthDigits, std::uint16_t sumDigits);

// Script method bodies. GetAsText: the text as the result, unset when
// nothing was read (a failed read leaves its status in lastStatus).
// SetAsText: refused with 20020, for an image resource as for any item
// whose text cannot be replaced here.
void GetAsTextMethod(KeldoRTItem* item, RsxMethodCall* call);
void SetAsTextMethod(KeldoRTItem* item, RsxMethodCall* call);

}  // namespace vorta
