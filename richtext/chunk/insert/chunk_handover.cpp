// The hand-over helpers of the element and body insertions
// (chunk_elements.h).
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/data/database.h"
#include "platform/os/os_file.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/insert/chunk_elements.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint32_t kSourceOpenFlags = 0x2000000;

}  // namespace

OptionHandOver::OptionHandOver(KeldoSession* session, const char* options) : session_(session) {
  if (options == nullptr || options[0] == '\0') return;
  state_ = ChunkSessionOf(session);
  copy_ = state_ != nullptr ? KeldoStrDup(session, __LINE__, "chunkopt", options, 0) : nullptr;
  if (copy_ == nullptr) {
    ok_ = false;
    state_ = nullptr;
    return;
  }
  state_->matchProperties = copy_;
}

OptionHandOver::~OptionHandOver() {
  if (copy_ == nullptr) return;
  if (state_ != nullptr && state_->matchProperties == copy_) state_->matchProperties = nullptr;
  KeldoFree(session_, __LINE__, "chunkopt", copy_);
}

bool OptionIsYes(KeldoSession* session, const char* options, const char* name) {
  if (session == nullptr || options == nullptr || options[0] == '\0') return false;
  session->WorkText[0] = '\0';
  return GetOption(options, name, session->WorkText) != 0 && AsciiEqualNoCase(session->WorkText, "yes");
}

std::uint32_t AttachmentIconFlag(KeldoSession* session, const char* options) {
  return OptionIsYes(session, options, "HorizIcon=") ? 0 : 1;
}

bool SetSourceItemName(ChunkSessionState* state, const char* name) {
  if (state == nullptr) return false;
  std::free(state->sourceItemName);
  state->sourceItemName = nullptr;
  if (name == nullptr) return true;
  state->sourceItemName = strdup(name);
  return state->sourceItemName != nullptr;
}

void ReleaseResultSlots(KeldoRTChunk* chunk) {
  for (int slot = 1; slot <= kResultSlotCount; ++slot) ReleaseResultSlot(chunk, slot);
}

Status FinishContentCall(KeldoRTChunk* chunk) {
  if (chunk->status == lib::kNotBuilt && chunk->errorCode == 0) chunk->errorCode = script_error::kFeatureNotAvailable;
  return chunk->status;
}

Status FinishElementCall(KeldoRTChunk* chunk) {
  NameRefusedChange(chunk);
  return FinishContentCall(chunk);
}

Status RefuseUnknownKind(KeldoRTChunk* chunk, const char* kind, std::string_view kinds) {
  NoteFailure(chunk->session(), kind != nullptr ? kind : "", "not a kind the method takes (" + std::string(kinds) + ")");
  if (chunk->errorCode == 0) chunk->errorCode = script_error::kArgumentInvalid;
  chunk->status = lib::kMissing;
  return chunk->status;
}

void RefuseMissingTarget(KeldoRTChunk* chunk) {
  NoteFailure(chunk->session(), chunk->definition != nullptr ? chunk->definition : "",
              "the chunk's definition names no target in the body");
  chunk->errorCode = script_error::kMethodInvalidWithTarget;
}

Status RefuseUnbuiltKind(KeldoRTChunk* chunk, const char* kind) {
  NoteFailure(chunk->session(), kind != nullptr ? kind : "", "this kind of source is not read by this library");
  chunk->status = lib::kNotBuilt;
  return FinishContentCall(chunk);
}

void ReportUnreadableSource(KeldoRTChunk* chunk, const char* path) {
  // The file's own reason replaces a general API error, and completes a
  // bare "not found".
  const std::uint16_t code = chunk->errorCode;
  if (chunk->status == 0 || (code != 0 && code != script_error::kApiError && code != script_error::kImportFileNotFound))
    return;
  OsFileInfo info;
  const Status reason = OsGetFileInfo(path != nullptr ? path : "", &info);
  if (reason == 0) return;
  chunk->errorCode = script_error::kImportFileNotFound;
  TakeErrorDetail(chunk->session());  // what the import made of the missing file
  NoteFileError(chunk->session(), path != nullptr ? path : "", reason);
}

Status SourceNoteOpen::Open(const char* server, const char* path, NoteId id) {
  KeldoRTItem* item = chunk_->item;
  KeldoSession* session = chunk_->session();
  ChunkSessionState* state = ChunkSessionOf(session);
  if (item == nullptr || state == nullptr) return lib::kNoItem;
  Status status = 0;
  if (AsciiEqualTextNoCase(path, item->filePath) && AsciiEqualTextNoCase(server, item->server)) {
    db_ = item->dbHandle;
    note_ = item->noteHandle;
    if (id != item->noteId) {
      note_ = 0;
      status = OpenDesignElement(session, db_, id, nullptr, nullptr, nullptr, &note_, kSourceOpenFlags,
                                 item->autoDecrypt, item->decryptState);
      closeNote_ = status == 0;
    }
  } else {
    status = OpenDatabaseAndDesignElement(session, server, path, id, nullptr, nullptr, nullptr, &db_, &note_,
                                          kSourceOpenFlags, item->autoDecrypt, item->decryptState);
    closeDb_ = closeNote_ = status == 0;
  }
  state->sourceDatabase = status == 0 ? db_ : 0;
  state->sourceNote = status == 0 ? note_ : 0;
  return status;
}

SourceNoteOpen::~SourceNoteOpen() {
  ChunkSessionState* state = ChunkSessionOf(chunk_->session());
  if (closeDb_) {
    CloseNoteAndDatabase(db_, note_);
  } else if (closeNote_) {
    NoteClose(note_);
  }
  if ((closeDb_ || closeNote_) && state != nullptr) {
    state->sourceNote = 0;
    if (closeDb_) state->sourceDatabase = 0;
  }
}

}  // namespace vorta
