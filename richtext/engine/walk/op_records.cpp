// Font ids of records, CD file records, database option flags.
#include "richtext/engine/walk/op_records.h"

#include <cstdlib>
#include <cstring>

#include "foundation/base/entry_guard.h"
#include "foundation/base/le_bytes.h"
#include "platform/ods/cd_file.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "richtext/records/para/pab_definition.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint8_t kFaceIdLimit = 200;   // remapped ids from here on are not used

// Every record that holds a paragraph-definition id is at most this long.
constexpr std::uint32_t kPabRecordCopy = 128;

void AddToWord(std::uint8_t* record, std::uint32_t length, std::uint32_t offset, std::uint16_t value) {
  if (offset + 2 <= length) PutU16(record, offset, static_cast<std::uint16_t>(GetU16(record, offset) + value));
}

bool HoldsPabIds(std::uint16_t signature) {
  return signature == SigPabDefinition || signature == SigPabHideFormula || signature == SigPabReference ||
         signature == SigPabFormulaRef || signature == SigStyleName;
}

std::uint16_t IconNoteText(DbHandle database, const char* itemName, char* out, std::uint16_t size) {
  NoteId id = 0;
  if (database == 0 || DbSpecialNote(database, kSpecialIconNote, &id) != 0) return 0;
  NoteHandle note = 0;
  if (NoteOpen(database, id, 0, &note) != 0) return 0;
  const std::uint16_t length = ItemGetText(note, itemName, out, size);
  NoteClose(note);
  return length;
}

}  // namespace

std::uint8_t RemappedFace(const FaceRemapTable& remap, std::uint8_t face) {
  for (std::uint16_t i = 0; i < remap.count && i < 255; ++i)
    if (remap.source[i] == face && remap.target[i] < kFaceIdLimit) return remap.target[i];
  return 0;
}

std::uint32_t RecordFontIdOffset(std::uint16_t signature) {
  switch (signature) {
    case SigTextRun:
    case SigAltTextRun:
    case SigKeywordField:
    case SigTextFontEx:
      return 4;
    case SigSection:
    case SigCaption:
    case SigEmbeddedElement:
      return 8;
    case SigButton:
    case 186:
    case 184:
      return 12;
    case SigControlFrame:
      return 16;
    case SigField:
      return 20;
    case 0xFF8E:
      return 40;
    case SigStyleName:
    case SigTableTabStyle:
      return 48;
    default:
      return 0;
  }
}

std::uint32_t GetRecordFontId(std::uint16_t signature, const std::uint8_t* record, std::uint32_t length) {
  const std::uint32_t offset = RecordFontIdOffset(signature);
  if (record == nullptr || offset == 0 || offset + 4 > length) return 0;
  return GetU32(record, offset);
}

void SetRecordFontId(std::uint16_t signature, std::uint8_t* record, std::uint32_t length, std::uint32_t fontId) {
  const std::uint32_t offset = RecordFontIdOffset(signature);
  if (record == nullptr || offset == 0) return;
  if (signature == SigStyleName || signature == SigTableTabStyle) {
    // These hold the face and size in one word of their own.
    if (offset + 2 <= length) PutU16(record, offset, static_cast<std::uint16_t>(fontId));
    return;
  }
  if (offset + 4 <= length) PutU32(record, offset, fontId);
}

void OffsetPabIds(std::uint16_t signature, std::uint8_t* record, std::uint32_t length, std::uint16_t offset) {
  if (record == nullptr || offset == 0) return;
  switch (signature) {
    case SigPabDefinition:
    case SigPabHideFormula:
      AddToWord(record, length, 4, offset);
      break;
    case SigPabReference:
      AddToWord(record, length, 2, offset);
      break;
    case SigPabFormulaRef:
      AddToWord(record, length, 2, offset);
      AddToWord(record, length, 4, offset);
      break;
    case SigStyleName:
      AddToWord(record, length, 8, offset);
      break;
    default:
      break;
  }
}

Status AppendCdFileRecord(const std::uint8_t* stored, std::uint16_t signature, std::uint32_t length,
                          OperationState* state) {
  ItemBase* item = StateItem(state);
  if (signature == SigFontTable) return MergeFontTableRecord(item, stored, signature, length);

  std::uint32_t hostLength = length;
  const std::uint8_t* host = RecordToHost(item, stored, signature, &hostLength);
  if (host == nullptr) return lib::kNoMemory;

  if (IsTextRunSignature(signature) && signature == SigTextRun && hostLength >= 5) {
    RecordSessionState* session = RecordSessionOf(state->session);
    const std::uint8_t face = host[4];
    if (session != nullptr && session->faceRemap.count != 0 && face >= kStandardFaces) {
      const std::uint8_t target = RemappedFace(session->faceRemap, face);
      if (target != 0) {
        KeldoBlock* block = KeldoAllocateSmallBlock(state->session, __LINE__, "rtproc", hostLength, 0);
        if (block == nullptr || block->data == nullptr) {
          if (block != nullptr) KeldoReleaseBlock(state->session, block);
          return lib::kNoMemory;
        }
        auto* copy = static_cast<std::uint8_t*>(block->data);
        std::memcpy(copy, host, hostLength);
        copy[4] = target;
        const Status status = AppendRecord(copy, signature, hostLength, &state->writer);
        KeldoReleaseBlock(state->session, block);
        return status;
      }
    }
    return AppendRecord(host, signature, hostLength, &state->writer);
  }

  if (state->wantedPabId != 0 && HoldsPabIds(signature) && hostLength <= kPabRecordCopy) {
    std::uint8_t copy[kPabRecordCopy];
    std::memcpy(copy, host, hostLength);
    OffsetPabIds(signature, copy, hostLength, state->wantedPabId);
    return AppendRecord(copy, signature, hostLength, &state->writer);
  }
  return AppendRecord(host, signature, hostLength, &state->writer);
}

void UseDefaultPab(OperationState* state) {
  std::uint8_t* pab = state->writer.currentPab;
  std::memset(pab, 0, kPabMemorySize);
  PutU16(pab, 0, SigPabDefinition);
  PutU16(pab, 2, HostRecordSize(StateItem(state), SigPabDefinition, kPabLengthFixed));
  PutU16(pab, 4, 1);
  PutU16(pab, 14, kDefaultMargin);
  PutU16(pab, 18, kDefaultMargin);
  PutU16(pab, 22, kDefaultTabInterval);
}

namespace {

// A record of the file as the store's reading hands it over.
Status AppendStoredCdFileRecord(const std::uint8_t* stored, std::uint16_t signature, std::uint32_t length,
                                void* state) {
  return AppendCdFileRecord(stored, signature, length, static_cast<OperationState*>(state));
}

}  // namespace

Status AppendRecordsFromBuffer(const char* fileName, OperationState* state) {
  if (state == nullptr || fileName == nullptr) return lib::kMissing;
  // Ids above the item's highest (left by internal operation 37) keep the
  // file's definitions apart from the item's.
  const ChunkSessionState* results = ChunkSessionOf(state->session);
  const std::uint16_t highest = results != nullptr ? results->paragraphIdBase : 0;
  state->wantedPabId = static_cast<std::uint16_t>(highest + 125);

  UseDefaultPab(state);

  const Status status = EnumerateCdFileRecords(fileName, PlatformCallback<&AppendStoredCdFileRecord>, state);
  if (status != 0) SetChunkErrorCode(state, script_error::kImportFileNotFound);
  return status;
}

std::uint32_t GetDatabasePost8HtmlFlag(DbHandle database, std::uint32_t fallback) {
  char text[3] = {};
  if (IconNoteText(database, "$AllowPost8HTML", text, sizeof text) == 0) return fallback;
  if (std::strcmp(text, "1") == 0) return 1;
  if (std::strcmp(text, "0") == 0) return 0;
  return fallback;
}

std::int32_t GetDatabaseRestApiValue(DbHandle database, std::int32_t fallback) {
  char text[45] = {};
  if (IconNoteText(database, "$AllowRESTDbAPI", text, sizeof text) == 0) return fallback;
  return static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
}

}  // namespace vorta
