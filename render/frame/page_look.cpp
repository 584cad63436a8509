#include "render/frame/page_look.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/elements/palette_table.h"
#include "platform/ods/ods.h"
#include "platform/store/item.h"
#include "platform/store/note.h"
#include "render/text/char_html.h"
#include "richtext/records/chain/item_state.h"
#include "richtext/records/chain/record_chain.h"
#include "richtext/records/chain/signatures.h"

namespace vorta {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// The paper colour as a value; false when the note names none.
bool ReadPaperColor(NoteHandle note, std::uint32_t* rgb) {
  BlockId value;
  std::uint32_t length = 0;
  if (note == 0) return false;
  if (ItemInfo(note, "$PaperColorEx", 13, nullptr, nullptr, &value, &length) == 0) {
    const auto* data = static_cast<const std::uint8_t*>(ValueLock(value));
    if (data == nullptr || length < 2) {
      if (data != nullptr) ValueUnlock(value);
      return false;
    }
    std::vector<std::uint8_t> host(OdsMemSize(ods::kColor) + 8);
    std::span<const std::uint8_t> stored(data + 2, length - 2);
    const Status s = OdsReadBounded(stored, ods::kColor, host.data(), 1);
    ValueUnlock(value);
    if (s != 0) return false;
    *rgb = host[4] | (host[5] << 8) | (host[6] << 16);
    return true;
  }
  std::uint16_t type = 0;
  if (ItemInfo(note, "$PaperColor", 11, nullptr, &type, &value, &length) != 0) return false;
  std::uint16_t index = 1;
  if (const auto* data = static_cast<const std::uint8_t*>(ValueLock(value))) {
    if (type == item_type::kNumber && length >= 10) {
      const double number = GetF64(data, 2);
      if (number >= 0 && number < 65536) index = static_cast<std::uint16_t>(number);
    } else if (length >= 4) {
      index = GetU16(data, 2);
    }
    ValueUnlock(value);
  }
  if (index == 1 || index >= kPaletteSize) return false;
  *rgb = kColorPalette[index];
  return true;
}

bool HasItem(NoteHandle note, const char* name) {
  return ItemInfo(note, name, static_cast<std::uint16_t>(std::strlen(name)), nullptr, nullptr, nullptr, nullptr) == 0;
}

}  // namespace

void GetPaperColor(NoteHandle note, char* out) {
  if (out == nullptr) return;
  std::uint32_t rgb = kWhite;
  ReadPaperColor(note, &rgb);
  std::snprintf(out, kPaperColorTextSize, "#%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

std::uint32_t GetPaperColorRgb(NoteHandle note) {
  std::uint32_t rgb = kWhite;
  ReadPaperColor(note, &rgb);
  return rgb;
}

std::uint32_t GetDocumentBackground(KeldoSession* session, NoteHandle note, NoteId formId, RenderContext*, char* out,
                                    std::size_t capacity) {
  if (session == nullptr || note == 0 || out == nullptr || capacity == 0) return 0;
  out[0] = '\0';
  bool found = false;
  for (const char* name : {"$BackgroundBody", "$BackgroundR5", "$Background"}) found = found || HasItem(note, name);
  if (!found) {
    if (formId == 0) return 0;
    NoteHandle form = 0;
    if (NoteOpen(NoteGetDb(note), formId, 0, &form) != 0) return 0;
    found = HasItem(form, "$BackgroundR5") || HasItem(form, "$Background");
    NoteClose(form);
    if (!found) return 0;
  }
  // The picture of a background item is read through the chunk's encoded
  // value, which is not built yet: no background image is written.
  return 0;
}

std::uint32_t HasForeignScriptText(const ItemBase* item, bool stopAtFirst) {
  if (item == nullptr || item->defaultChunk == nullptr || item->state == nullptr || item->state->records == nullptr)
    return 0;
  constexpr int kRunLimit = 50;
  constexpr std::uint32_t kPositionLimit = 200;
  std::uint32_t characters = 0, records = 0;
  int runs = 0;
  for (const RecordNode* r = item->state->records->firstRecord; r != nullptr && runs < kRunLimit; r = r->next) {
    if (!IsTextRunSignature(r->signature) || r->length <= 8 || r->data == nullptr) continue;
    ++runs;
    bool counted = false;
    for (std::uint32_t at = 8; at < r->length && at < kPositionLimit;) {
      const std::string_view rest(reinterpret_cast<const char*>(r->data) + at, r->length - at);
      const std::uint32_t n = PlatformCharLength(rest);
      const auto lead = static_cast<std::uint8_t>(rest[0]);
      if (n >= 2 && lead >= 4 && lead != 0x14) {
        if (stopAtFirst) return 1;
        counted = true;
        if (++characters > 100) return 1;
      }
      at += n >= 2 ? n : 1;
    }
    if (counted && ++records > 4) return 1;
  }
  return 0;
}

}  // namespace vorta
