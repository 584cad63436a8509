// Reading and writing formula items.
#include "richtext/item/design/formula_items.h"

#include <cstdio>
#include <cstring>

#include "foundation/base/logging.h"
#include "platform/core/log.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/core/item.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {
constexpr std::size_t kCompileMessageMax = 1000;
}  // namespace

std::size_t ReadFormulaItemText(const KeldoRTItem* item, const char* name, char* out, std::size_t capacity) {
  if (out == nullptr || capacity == 0) return 0;
  out[0] = '\0';
  if (item == nullptr || item->noteHandle == 0 || name == nullptr) return 0;
  std::uint16_t type = 0;
  BlockId value;
  std::uint32_t length = 0;
  if (ItemInfo(item->noteHandle, name, static_cast<std::uint16_t>(std::strlen(name)), nullptr, &type, &value,
               &length) != st::kOk ||
      type != item_type::kFormula || length <= 2) {
    return 0;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
  if (bytes == nullptr) return 0;
  MemHandle text = 0;
  std::uint16_t textLength = 0;
  const Status status = FormulaDecompile(bytes + 2, static_cast<std::uint16_t>(length - 2), &text, &textLength);
  std::size_t copied = 0;
  if (status == st::kOk) {
    const auto* chars = static_cast<const char*>(MemLock(text));
    if (chars != nullptr) {
      copied = textLength < capacity ? textLength : capacity - 1;
      std::memcpy(out, chars, copied);
      out[copied] = '\0';
      MemUnlock(text);
    }
    MemFree(text);
  }
  ValueUnlock(value);
  return copied;
}

Status WriteFormulaItem(KeldoRTItem* item, const char* name, const char* text, std::uint16_t length) {
  if (item == nullptr || item->noteHandle == 0 || name == nullptr) return lib::kBadTarget;
  const auto nameLength = static_cast<std::uint16_t>(std::strlen(name));
  if (length == 0) {
    const Status removed = ItemDelete(item->noteHandle, name, nameLength);
    return removed == st::kItemNotFound ? st::kOk : removed;
  }
  MemHandle compiled = 0;
  std::uint16_t compiledLength = 0;
  const Status status = FormulaCompile(text, length, nullptr, &compiled, &compiledLength, nullptr);
  if (status != st::kOk) {
    KeldoSession* session = item->ItemBase::session;
    char reason[kCompileMessageMax + 1];
    StatusText(status, reason, sizeof reason);
    char* message = session != nullptr ? session->OptionText : reason;
    const std::size_t size = session != nullptr ? sizeof session->OptionText : sizeof reason;
    if (session != nullptr) {
      std::snprintf(message, size, "%s: %s", session->productName, reason);
    }
    LogMessage(message);
    LogMessage(status, "%s", message);
    item->errorToRaise = script_error::kArgumentInvalid;
    return lib::kInvalid;
  }
  const void* bytes = MemLock(compiled);
  Status written = st::kNoMemory;
  if (bytes != nullptr) {
    const std::uint32_t valueLength = (compiledLength + 1u) & ~1u;
    ItemDelete(item->noteHandle, name, nameLength);
    written = ItemAppend(item->noteHandle, 0, name, nameLength, item_type::kFormula, bytes, valueLength);
    MemUnlock(compiled);
  }
  MemFree(compiled);
  return written;
}

}  // namespace vorta
