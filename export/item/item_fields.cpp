#include "export/item/item_fields.h"

#include <cstring>
#include <string>

#include "foundation/base/copy_cut.h"
#include "foundation/base/status.h"
#include "foundation/elements/names/default_form.h"
#include "platform/store/core/item.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

bool Listed(std::uint16_t type, bool richTextOnly) {
  return type == item_type::kComposite || (!richTextOnly && type == item_type::kMimePart);
}

}  // namespace

Status GetFormName(KeldoRTItem* item, char* name, std::uint32_t* defaultUsed) {
  if (defaultUsed != nullptr) *defaultUsed = 0;
  if (item == nullptr || item->isConnected == 0) return lib::kNotConnected;
  if (name == nullptr) return script_error::kArgumentInvalid;
  char form[kFormItemLimit + 1] = {};
  if (defaultUsed != nullptr && ItemGetText(item->noteHandle, "Form", form, sizeof form) == 0) *defaultUsed = 1;
  return GetNoteFormName(item->ItemBase::session, item->dbHandle, item->noteHandle, name, kDefaultFormNameSize);
}

Status GetNoteFormName(KeldoSession*, DbHandle db, NoteHandle note, char* out, std::size_t capacity) {
  if (out == nullptr || capacity == 0) return script_error::kArgumentInvalid;
  char form[kFormItemLimit + 1] = {};
  if (ItemGetText(note, "Form", form, sizeof form) > 0) {
    CopyCut(out, capacity, form);
    return 0;
  }
  char fallback[kDefaultFormNameSize] = {};
  const Status status = GetDefaultFormName(db, fallback);
  CopyCut(out, capacity, status == 0 ? fallback : "");
  return status;
}

Status ListRichTextFieldNames(KeldoSession*, NoteHandle note, std::uint32_t richTextOnly, std::uint32_t skipDollar,
                              char* out, std::size_t capacity) {
  if (out == nullptr || capacity == 0) return script_error::kArgumentInvalid;
  out[0] = '\0';
  std::size_t used = 0;
  std::string last;
  BlockId item;
  std::uint16_t type = 0;
  Status status = ItemInfo(note, nullptr, 0, &item, &type, nullptr, nullptr);
  while (status == 0) {
    char name[kFieldNameLimit + 1] = {};
    std::uint16_t nameLength = 0;
    if (ItemQuery(note, item, name, sizeof name, &nameLength, nullptr, &type, nullptr, nullptr) == 0 &&
        Listed(type, richTextOnly != 0) && name[0] != '\0' && name != last && (skipDollar == 0 || name[0] != '$')) {
      if (used > kFieldListLimit) break;
      const std::size_t length = std::strlen(name);
      const std::size_t separator = used == 0 ? 0 : 1;
      if (used + separator + length >= capacity) break;
      if (separator != 0) out[used++] = ',';
      std::memcpy(out + used, name, length + 1);
      used += length;
      last = name;
    }
    status = ItemInfoNext(note, item, nullptr, 0, &item, &type, nullptr, nullptr);
  }
  return 0;
}

}  // namespace vorta
