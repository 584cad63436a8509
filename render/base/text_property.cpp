#include "render/base/text_property.h"

#include <cstring>
#include <span>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "platform/ods/ods.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "render/base/utilities.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"

namespace vorta {
namespace {

constexpr char kItemName[] = "$TextProperties";
constexpr std::uint16_t kCompositeType = 1;
constexpr std::size_t kIdAt = 4, kNameAt = 8, kNameSize = 32;

}  // namespace

Status FindTextPropertyName(std::span<const std::uint8_t> rest, std::uint32_t id, char* out, std::size_t capacity) {
  std::vector<std::uint8_t> header(OdsMemSize(ods::kTextPropertiesHeader));
  std::vector<std::uint8_t> entry(OdsMemSize(ods::kTextPropertyEntry));
  if (OdsReadBounded(rest, ods::kTextPropertiesHeader, header.data(), 1) != 0) return st::kItemNotFound;
  const std::uint16_t count = GetU16(header.data(), 4);
  // A cut value ends the search: no read goes past it.
  for (std::uint16_t i = 0; i < count && OdsReadBounded(rest, ods::kTextPropertyEntry, entry.data(), 1) == 0; ++i) {
    if (GetU32(entry.data(), kIdAt) != id) continue;
    if (capacity > 0) {
      const char* name = reinterpret_cast<const char*>(entry.data() + kNameAt);
      const std::size_t n = std::min(strnlen(name, kNameSize), capacity - 1);
      std::memcpy(out, name, n);
      out[n] = '\0';
      LowerCaseText(out);
    }
    return 0;
  }
  return st::kItemNotFound;
}

Status LookupTextProperty(RenderContext* c, std::uint32_t id, char* out, std::size_t capacity) {
  const NoteHandle note = c->run.currentNote;
  if (note == 0) return st::kItemNotFound;
  std::uint16_t type = 0;
  BlockId value{};
  std::uint32_t length = 0;
  if (const Status s = ItemInfo(note, kItemName, static_cast<std::uint16_t>(sizeof kItemName - 1), nullptr, &type,
                                &value, &length);
      s != 0)
    return static_cast<Status>(s & 0x3FFF);
  if (type != kCompositeType) return lib::kInvalid;
  const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
  if (bytes == nullptr || length < 2) {
    if (bytes != nullptr) ValueUnlock(value);
    return st::kItemNotFound;
  }
  const Status result = FindTextPropertyName(std::span<const std::uint8_t>(bytes + 2, length - 2), id, out, capacity);
  ValueUnlock(value);
  return result;
}

Status BeginTextProperty(RenderContext* c, std::uint32_t id) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return kRenderNoMemory;
  w->textPropertyActive = 1;
  const bool letter = !w->textPropertyText.empty() && IsAsciiLetter(w->textPropertyText[0]);
  if (id == w->textPropertyId && letter) return 0;
  w->textPropertyId = id;
  char text[64] = {};
  const Status s = LookupTextProperty(c, id, text, sizeof text);
  if (s == 0) {
    w->textPropertyText = text;
    return 0;
  }
  w->textPropertyActive = w->textPropertyId = 0;
  w->textPropertyText.clear();
  w->handlerStatus = s;
  LogMessage(s, "Renderer: text property %u not found", static_cast<unsigned>(id));
  return s == st::kItemNotFound || s == lib::kInvalid ? 0 : s;
}

}  // namespace vorta
