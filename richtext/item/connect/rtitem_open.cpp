// Opening the note an item works on, by database and note id or universal id.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/data/database.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/item/connect/rtitem_text.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "richtext/records/scan/item_reset.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// Hexadecimal as a script's id reads: blanks and "0x" skipped, then only
// digits; 0xFFFFFFFF when they do not fit. False for any other character
// (a sign included): "4QQ" or "-FFFFFFFC" names no note.
bool ReadHex(const char* text, std::size_t length, std::uint32_t* out) {
  std::size_t i = 0;
  while (i < length && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i + 1 < length && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
  std::uint64_t value = 0;
  for (; i < length; ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    value = std::min<std::uint64_t>(value * 16 + static_cast<std::uint64_t>(digit), 0xFFFFFFFFu + 1ull);
  }
  *out = value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
  return true;
}

bool Recordable(const char* text) {
  return text != nullptr && text[0] != '\0' && std::strlen(text) <= kItemTextLimit;
}

// False when the server name is too long to record: such a name is
// refused rather than taken for the local machine, so nothing is opened.
bool RecordTexts(KeldoRTItem* item, const char* server, const char* path, const char* fieldName) {
  const bool serverTaken = server == nullptr || std::strlen(server) <= kItemTextLimit;
  SetItemText(item->server, serverTaken && server != nullptr ? server : "");
  if (!serverTaken) item->errorToRaise = script_error::kNotRichText;
  if (Recordable(path)) SetItemText(item->filePath, path);
  else item->errorToRaise = script_error::kNotRichText;
  if (Recordable(fieldName)) SetItemText(item->fieldName, fieldName);
  else item->errorToRaise = script_error::kNotRichText;
  return serverTaken;
}

void ClearTexts(KeldoRTItem* item) {
  FreeItemText(item->server);
  FreeItemText(item->filePath);
  FreeItemText(item->fieldName);
}

Status Result(const KeldoRTItem* item) {
  if (item->lastStatus != 0) return item->lastStatus;
  return item->errorToRaise != 0 ? lib::kInvalid : 0;
}

Status OpenById(KeldoRTItem* item) {
  // The handles of an earlier open go first: the item owns only the new ones.
  CloseOwnedHandles(item);
  item->state->containerType = kContainerRichText;
  item->state->handlesBorrowed = 0;
  item->lastStatus = OpenDatabaseAndDesignElement(item->ItemBase::session, item->server, item->filePath,
                                                  item->noteId, nullptr, nullptr, nullptr, &item->dbHandle,
                                                  &item->noteHandle, 0, item->autoDecrypt, item->decryptState);
  item->isConnected = 0;
  return item->lastStatus;
}

Status OpenByUnid(KeldoRTItem* item, const Unid* unid) {
  // The handles of an earlier open go first: the item owns only the new ones.
  CloseOwnedHandles(item);
  item->state->containerType = kContainerRichText;
  item->state->handlesBorrowed = 0;
  item->lastStatus = OpenDatabaseAndNoteByUnid(item->ItemBase::session, item->server, item->filePath, unid,
                                               &item->dbHandle, &item->noteHandle, 0, item->autoDecrypt,
                                               item->decryptState);
  item->isConnected = 0;
  if (item->lastStatus == 0) item->noteId = NoteGetId(item->noteHandle);
  return item->lastStatus;
}

void CloseNoteOnly(KeldoRTItem* item) {
  if (item->noteHandle != 0) NoteClose(item->noteHandle);
  item->noteHandle = 0;
}

// Connect family after the open: the item, made when asked, connects.
Status FinishConnect(KeldoRTItem* item, std::uint16_t create) {
  if (item->fieldName == nullptr) {
    CloseNoteOnly(item);
    return Result(item);
  }
  if (item->lastStatus == 0) {
    bool present = ItemExists(item->noteHandle, item->fieldName);
    if (!present && create != 0) present = CreateBlankRichTextItem(item) == 0;
    if (present) {
      item->isConnected = 1;
      item->lastStatus = LoadFontTable(item);
    }
  }
  return Result(item);
}

Status FinishCreate(KeldoRTItem* item, std::uint16_t replace) {
  if (item->lastStatus != 0) return item->lastStatus;
  if (item->fieldName == nullptr) {
    CloseNoteOnly(item);
    return Result(item);
  }
  if (replace != 0 || !ItemExists(item->noteHandle, item->fieldName)) (void)CreateBlankRichTextItem(item);
  if (ItemExists(item->noteHandle, item->fieldName)) {
    item->isConnected = 1;
    (void)LoadFontTable(item);
  }
  return Result(item);
}

}  // namespace

IdTextKind ReadIdText(const char* text, NoteId* noteId, Unid* unid) {
  if (text == nullptr) return IdTextKind::Refused;
  const std::size_t length = std::strlen(text);
  if (length == 32) {
    // Groups in text order: w1, w0, w3, w2.
    static constexpr int kWord[4] = {1, 0, 3, 2};
    Unid id;
    for (int g = 0; g < 4; ++g)
      if (!ReadHex(text + g * 8, 8, &id.w[kWord[g]])) return IdTextKind::Refused;
    if (unid != nullptr) *unid = id;
    return IdTextKind::Unid;
  }
  if (length > 16 && !(length == 18 && text[0] == 'N')) return IdTextKind::Refused;
  // "NT" prefix: the second character is skipped whatever it is.
  const std::size_t skip = text[0] == 'N' ? (length >= 2 ? 2 : length) : 0;
  NoteId id = 0;
  if (!ReadHex(text + skip, length - skip, &id)) return IdTextKind::Refused;
  if (noteId != nullptr) *noteId = id;
  return IdTextKind::NoteId;
}

Status ConnectToNoteById(KeldoRTItem* item, const char* server, const char* path, NoteId noteId,
                         const char* fieldName, std::uint16_t create) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  if (!RecordTexts(item, server, path, fieldName)) return Result(item);
  item->noteId = noteId;
  OpenById(item);
  return FinishConnect(item, create);
}

Status ConnectToNoteByUnid(KeldoRTItem* item, const char* server, const char* path, const Unid* unid,
                           const char* fieldName, std::uint16_t create) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  if (!RecordTexts(item, server, path, fieldName)) return Result(item);
  if (item->filePath == nullptr) {
    item->errorToRaise = script_error::kNotRichText;
    return lib::kInvalid;
  }
  if (unid == nullptr) {
    ClearTexts(item);
    return lib::kMissing;
  }
  OpenByUnid(item, unid);
  return FinishConnect(item, create);
}

Status ConnectToNoteByIdText(KeldoRTItem* item, const char* server, const char* path, const char* idText,
                             const char* fieldName, std::uint16_t create) {
  NoteId noteId = 0;
  Unid unid;
  switch (ReadIdText(idText, &noteId, &unid)) {
    case IdTextKind::NoteId: return ConnectToNoteById(item, server, path, noteId, fieldName, create);
    case IdTextKind::Unid: return ConnectToNoteByUnid(item, server, path, &unid, fieldName, create);
    case IdTextKind::Refused: break;
  }
  return lib::kNoItem;
}

Status CreateItemAtNoteById(KeldoRTItem* item, const char* server, const char* path, NoteId noteId,
                            const char* fieldName, std::uint16_t replace) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  if (!RecordTexts(item, server, path, fieldName)) return Result(item);
  item->noteId = noteId;
  OpenById(item);
  return FinishCreate(item, replace);
}

Status CreateItemAtNoteByUnid(KeldoRTItem* item, const char* server, const char* path, const Unid* unid,
                              const char* fieldName, std::uint16_t replace) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  if (!RecordTexts(item, server, path, fieldName)) return Result(item);
  if (unid == nullptr) {
    ClearTexts(item);
    return lib::kMissing;
  }
  OpenByUnid(item, unid);
  return FinishCreate(item, replace);
}

Status CreateItemAtNoteByIdText(KeldoRTItem* item, const char* server, const char* path,
                                const char* idText, const char* fieldName, std::uint16_t replace) {
  NoteId noteId = 0;
  Unid unid;
  switch (ReadIdText(idText, &noteId, &unid)) {
    case IdTextKind::NoteId: return CreateItemAtNoteById(item, server, path, noteId, fieldName, replace);
    case IdTextKind::Unid: return CreateItemAtNoteByUnid(item, server, path, &unid, fieldName, replace);
    case IdTextKind::Refused: break;
  }
  return lib::kNoItem;
}

Status OpenItemNoteById(KeldoRTItem* item, const char*, const char* path, NoteId noteId,
                        const char* fieldName) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  if (path == nullptr || path[0] == '\0') return script_error::kNotRichText;
  item->noteId = noteId;
  if (fieldName == nullptr || fieldName[0] == '\0') return script_error::kNotRichText;
  OpenById(item);
  return Result(item);
}

Status OpenItemNoteByUnid(KeldoRTItem* item, const char*, const char* path, const Unid* unid,
                          const char* fieldName) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  if (path == nullptr || path[0] == '\0') return script_error::kNotRichText;
  if (unid == nullptr) {
    ClearTexts(item);
    return lib::kMissing;
  }
  if (fieldName == nullptr || fieldName[0] == '\0') return script_error::kNotRichText;
  OpenByUnid(item, unid);
  return Result(item);
}

Status OpenItemNoteByIdText(KeldoRTItem* item, const char* server, const char* path, const char* idText,
                            const char* fieldName) {
  NoteId noteId = 0;
  Unid unid;
  switch (ReadIdText(idText, &noteId, &unid)) {
    case IdTextKind::NoteId: return OpenItemNoteById(item, server, path, noteId, fieldName);
    case IdTextKind::Unid: return OpenItemNoteByUnid(item, server, path, &unid, fieldName);
    case IdTextKind::Refused: break;
  }
  return lib::kNoItem;
}

}  // namespace vorta
