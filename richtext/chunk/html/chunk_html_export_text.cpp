// The text-output callback of a document export: each piece of output
// goes to the session's export output chunk, or becomes one more text
// item of the export's item name in the chunk's note.
#include <cstring>

#include "platform/store/core/item.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

namespace {

// The item flags of an output text item.
constexpr std::uint16_t kExportItemFlags = item_flag::kSign;

}  // namespace

Status WriteExportText(KeldoRTChunk* chunk, const char* text, std::uint16_t length) {
  if (chunk == nullptr) return lib::kInvalid;
  const ChunkSessionState* state = ChunkSessionOf(chunk->session());
  if (state == nullptr) return lib::kNoMemory;
  if (state->heldExportText != nullptr) {
    state->heldExportText->emplace_back(text != nullptr ? text : "", text != nullptr ? length : 0);
    return 0;
  }
  if (KeldoRTChunk* out = state->exportOutputChunk; out != nullptr) {
    if (text == nullptr || length == 0) return 0;
    // The output is the export's markup: it goes in as pass-through HTML,
    // each piece closed by a paragraph.
    const Status appended = KeldoRTChunk::AppendPassthruHTML(out, text, length, nullptr);
    return appended != 0 ? appended : KeldoRTChunk::AppendNewLines(out, 0, 1);
  }
  const char* name = state->exportItemName;
  if (name == nullptr || name[0] == '\0') return 0;
  const KeldoRTItem* item = chunk->item;
  if (item == nullptr || item->noteHandle == 0) return lib::kInvalid;
  return ItemAppend(item->noteHandle, kExportItemFlags, name, static_cast<std::uint16_t>(std::strlen(name)),
                    item_type::kText, text != nullptr ? text : "", text != nullptr ? length : 0);
}

}  // namespace vorta
