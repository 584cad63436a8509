// The repairs as a script sees them: their answer, and the report of the
// defects they found written into the text item the options name.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/store/core/item.h"
#include "richtext/chunk/changes/chunk_method_bodies.h"
#include "richtext/chunk/changes/defect_report.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/item/object/rtitem.h"

namespace vorta {

namespace {

// Every item of the name is a text item (or there is none): only such an
// item is the report's to replace or remove.
bool OnlyTextItems(NoteHandle note, const char* name, std::uint16_t nameLength, bool* present) {
  *present = false;
  BlockId item;
  std::uint16_t type = 0;
  Status s = ItemInfo(note, name, nameLength, &item, &type, nullptr, nullptr);
  while (s == 0) {
    *present = true;
    if (type != item_type::kText) return false;
    s = ItemInfoNext(note, item, name, nameLength, &item, &type, nullptr, nullptr);
  }
  return true;
}

// The report into the item `name` of the chunk's note; an empty report
// removes the item. A refusal or a failed write stays in the status.
void WriteRepairReport(KeldoRTChunk* chunk, const std::string& name, std::string_view report) {
  const NoteHandle note = chunk->item != nullptr ? chunk->item->noteHandle : 0;
  if (note == 0) return;
  const auto nameLength = static_cast<std::uint16_t>(name.size());
  bool present = false;
  if (!OnlyTextItems(note, name.c_str(), nameLength, &present)) {
    chunk->status = lib::kRefused;
    return;
  }
  Status s = 0;
  if (!report.empty())
    s = ItemSetText(note, name, report);
  else if (present)
    s = ItemDelete(note, name.c_str(), nameLength);
  if (s != 0) chunk->status = s;
}

}  // namespace

std::int16_t RunChunkRepair(KeldoRTChunk* chunk, std::uint16_t memberId, std::uint16_t mode,
                            const char* properties) {
  if (chunk == nullptr) return 0;
  KeldoSession* session = chunk->session();
  chunk->eventRetShort1 = 0;
  ReleaseResultSlot(chunk, 1);
  std::string field;
  if (properties != nullptr && session != nullptr &&
      GetOption(properties, "ErrorLogField=", session->WorkText) != 0)
    field = session->WorkText;
  // The engine adds its entries while the report is open on the chunk.
  std::optional<DefectReport> report;
  if (!field.empty()) report.emplace(chunk);
  std::uint32_t found = 0;
  switch (memberId) {
    case op::kFixup: found = KeldoRTChunk::Fixup(chunk, mode, properties); break;
    case op::kFixupGraphics: found = KeldoRTChunk::FixupGraphics(chunk, mode, properties); break;
    default: found = KeldoRTChunk::VerifyGraphics(chunk, mode); break;
  }
  const std::uint32_t unrepaired = FoundTarget(chunk, 1);
  const bool verify = memberId == op::kVerifyGraphics;
  std::int32_t answer = static_cast<std::int32_t>(found);
  const bool reportFixed = properties != nullptr && session != nullptr &&
                           GetOptionYesNo(properties, "ReportFixed=", session->WorkText, 0) != 0;
  if (!verify && unrepaired != 0 && !reportFixed) answer = -static_cast<std::int32_t>(unrepaired);
  if (!field.empty() && (verify ? found != 0 : unrepaired != 0))
    WriteRepairReport(chunk, field, report->open() ? report->text() : std::string_view());
  return static_cast<std::int16_t>(answer);
}

}  // namespace vorta
