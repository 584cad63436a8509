// Writing an item back: commit into the note in memory, the note update,
// and the blank rich-text item.
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/data/database.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/chain/writeback/item_replace.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/chain/writeback/write_back.h"
#include "script/session/arg_slots.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint32_t kBlankItemSize = 96;
// Text per run, well inside what a record may hold.
constexpr std::uint32_t kTextRunLimit = 32000;

// Puts the status's text into the session's message buffer and shows it.
void ShowStatus(KeldoRTItem* item, Status status) {
  KeldoSession* session = item->ItemBase::session;
  if (session == nullptr) {
    LogMessage(status, "Note update failed");
    return;
  }
  StatusText(static_cast<Status>(status & 0x3FFF), session->OptionText, sizeof session->OptionText);
  LogMessage(session->OptionText);
}

}  // namespace

namespace {

Status CommitRecords(KeldoRTItem* item, WriteBackScope scope) {
  if (item == nullptr || item->state == nullptr || item->state->records == nullptr) return 0;
  // The writer appends the new items before it takes the old ones out, and
  // refuses a chain that lost records: on failure the note keeps its field
  // and the cache its records.
  if (WriteBackWaiting(item)) return WriteBackNow(item, scope);
  const Status status = WriteRecordChainToItem(item->state->records, item, scope);
  if (status == 0) MarkRecordsStored(item);
  return status;
}

}  // namespace

Status CommitKeepingRecords(KeldoRTItem* item) { return CommitRecords(item, WriteBackScope::kWholeItem); }

Status CommitAppendedRecords(KeldoRTItem* item) { return CommitRecords(item, WriteBackScope::kChangedTail); }

Status KeldoRTItem::Commit(KeldoRTItem* item) {
  const Status status = CommitKeepingRecords(item);
  if (status != 0 || item == nullptr || item->state == nullptr || item->state->records == nullptr) return status;
  ParsedItem*& records = item->state->records;
  FreeParsedItem(item->ItemBase::session, records);
  KeldoFree(item->ItemBase::session, __LINE__, "rtitem", records);
  records = nullptr;
  return 0;
}

void CommitMethod(KeldoRTItem* item) {
  const Status status = KeldoRTItem::Commit(item);
  if (status != 0) {
    item->lastStatus = status;
    item->errorToRaise = status == lib::kRefused ? script_error::kStructuralIntegrity : script_error::kApiError;
  }
}

Status UpdateItemNote(KeldoRTItem* item) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  const bool waiting = WriteBackWaiting(item);
  if ((item->cacheRecords == 1 && item->state->records != nullptr) || waiting) {
    // A chain kept between runs stays in memory after its write-back.
    const Status committed = waiting ? WriteBackNow(item) : KeldoRTItem::Commit(item);
    // Storing the note now would store the old field as if the changes were in.
    if (committed != 0) {
      ShowStatus(item, committed);
      return committed;
    }
  }
  const Status status = NoteUpdate(item->noteHandle, 1);
  if (status != 0) {
    NoteSaveError(item->ItemBase::session, item->noteHandle, status);
    ShowStatus(item, status);
    return status;
  }
  item->noteId = NoteGetId(item->noteHandle);
  return 0;
}

Status UpdateItemNoteAllowMalformed(KeldoRTItem* item, std::uint32_t allowMalformed) {
  // The writer's switch holds for this update alone: left set, every later
  // write of any item in the process would store malformed tables.
  const RepairModeScope scope(allowMalformed != 0);
  return UpdateItemNote(item);
}

void SaveMethod(KeldoRTItem* item, RsxMethodCall* call) {
  std::uint32_t allowMalformed = 0;
  if (call != nullptr && call->args != nullptr && call->count > 0) {
    const RsxValue* flag = RsxTarget(call->args[0]);
    allowMalformed = flag->type == rsx_type::kInteger && flag->v.integer != 0 ? 1 : 0;
  }
  const Status status = UpdateItemNoteAllowMalformed(item, allowMalformed);
  item->lastStatus = status;
  if (status != 0) {
    item->errorToRaise = status == lib::kRefused ? script_error::kStructuralIntegrity : script_error::kApiError;
  }
}

Status CreateBlankRichTextItem(KeldoRTItem* item) { return CreateRichTextItemWithText(item, nullptr, 0); }

Status CreateRichTextItemWithText(KeldoRTItem* item, const char* text, std::uint32_t length) {
  if (item == nullptr || item->state == nullptr || item->noteHandle == 0 || item->fieldName == nullptr ||
      (text == nullptr && length != 0)) {
    return lib::kInvalid;
  }
  // Runs of at most kTextRunLimit bytes, each padded to an even length.
  std::uint32_t runsSize = 0;
  std::uint32_t left = length;
  do {
    const std::uint32_t n = left < kTextRunLimit ? left : kTextRunLimit;
    runsSize += 8 + n + (n & 1u);
    left -= n;
  } while (left != 0);
  std::vector<std::uint8_t> value(kBlankItemSize - 8 + runsSize, 0);
  std::uint8_t* v = value.data();
  PutU16(v, 0, 1);        // rich text
  PutU16(v, 2, 0xFF82);   // paragraph definition
  PutU16(v, 4, 82);       // fixed part and six margin words
  PutU16(v, 6, 1);        // id
  PutU16(v, 16, 1440);    // left margin
  PutU16(v, 20, 1440);    // first-line left margin
  PutU16(v, 24, 720);     // the tab interval
  PutU16(v, 64, 0x0100);
  PutU16(v, 70, 0x0494);
  PutU16(v, 72, 1440);
  PutU16(v, 76, 1440);
  PutU16(v, 82, 100);
  v[84] = 131;            // paragraph reference
  v[85] = 4;
  PutU16(v, 86, 1);
  // The text in the default font; an empty run when there is none.
  std::size_t at = kBlankItemSize - 8;
  left = length;
  do {
    const std::uint32_t n = left < kTextRunLimit ? left : kTextRunLimit;
    PutU16(v, at, 0xFF85);
    PutU16(v, at + 2, static_cast<std::uint16_t>(8 + n));
    std::memcpy(v + at + 4, item->state->defaultText + 4, 4);
    if (n != 0) std::memcpy(v + at + 8, text + (length - left), n);
    at += 8 + n + (n & 1u);
    left -= n;
  } while (left != 0);
  // Append the new item first, then take the old ones out, so that a
  // failed append leaves the field as it was.
  ItemReplacement replacement;
  Status status = replacement.Begin(item->noteHandle, item->fieldName);
  if (status == 0) status = replacement.Append(1, v + 2, static_cast<std::uint32_t>(value.size() - 2));
  if (status != 0) {
    replacement.Rollback();
    return status;
  }
  return replacement.Commit();
}

}  // namespace vorta
