// Connecting an item to a note item: the script methods Connect and
// ConnectBackend, and the connect services by note handle.
#include <cstdio>
#include <cstring>

#include "foundation/data/database.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/connect/rtitem_text.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/hooks/chunk_hooks.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/session/arg_slots.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// Shows a formatted text to the user (through the session's message
// buffer) and writes it to the platform log.
void ShowAndLog(KeldoRTItem* item, const char* text) {
  KeldoSession* session = item->ItemBase::session;
  // Without a session the text goes to the platform log alone. `text` must not be the session's
  // OptionText itself, as it is formatted into that buffer.
  if (session != nullptr) {
    std::snprintf(session->OptionText, sizeof session->OptionText, "%s", text);
    LogMessage(session->OptionText);
  }
  LogMessage(0, "%s", text);
}

// "$Body..." is a design body; "$ImageData" the image data of one.
void SetItemKind(KeldoRTItem* item, const char* name) {
  // Case is ignored; the first name must match whole, the second only as a prefix. "$body_2" gives
  // designItem 1 and imageDataItem 0, "$ImageData" gives 1 and 1, and "Body" gives 0 and 0.
  const bool imageData = AsciiEqualNoCase(name, "$ImageData");
  const bool body = std::strlen(name) >= 5 && AsciiStartsWithNoCase(name, "$Body");
  item->state->designItem = (imageData || body) ? 1 : 0;
  item->state->imageDataItem = imageData ? 1 : 0;
}

// A borrowed note: the caller keeps the handle and its database.
void RecordBorrowedNote(KeldoRTItem* item, NoteHandle note) {
  item->noteHandle = note;
  item->state->handlesBorrowed = 1;
  item->dbHandle = NoteGetDb(note);
  item->noteId = NoteGetId(note);
  SetItemText(item->server, "");
  KeldoSession* session = item->ItemBase::session;
  char path[kFullPathMax + 1] = {};
  // With a session the path is built in its OptionText, so a message still held there is
  // overwritten.
  char* buffer = session != nullptr ? session->OptionText : path;
  const std::size_t capacity = session != nullptr ? sizeof session->OptionText : sizeof path;
  buffer[0] = '\0';
  // A failed lookup counts as no path: the buffer is emptied, and filePath is then set from null
  // rather than from whatever was written.
  if (DbPath(item->dbHandle, buffer, capacity) != 0) buffer[0] = '\0';
  SetItemText(item->filePath, buffer[0] != '\0' ? buffer : nullptr);
}

// False means the caller must stop before it looks up the field. A null, empty or overlong name
// also frees the old field name, so that the item does not go on naming the field of an earlier
// connection.
bool RecordServiceName(KeldoRTItem* item, const char* name) {
  if (name == nullptr || name[0] == '\0' || std::strlen(name) > kItemTextLimit) {
    FreeItemText(item->fieldName);
    item->errorToRaise = script_error::kNotRichText;
    return false;
  }
  return SetItemText(item->fieldName, name);
}

// Step 6 of the service connects: the result, and the default chunk.
Status FinishService(KeldoRTItem* item) {
  // The outcome is read from the item: a status in lastStatus goes out as it is, and a script
  // error without one becomes kInvalid. A 0 from here does not mean connected: a field that was
  // not found and not made leaves isConnected at 0 with neither of the two set, and
  // EnsureDefaultChunk then does nothing.
  if (item->lastStatus != 0) return item->lastStatus;
  if (item->errorToRaise != 0) return lib::kInvalid;
  // A reset leaves the old default chunk cut loose: it serves the new
  // connection rather than a second one being made beside it.
  EnsureDefaultChunk(item);
  return 0;
}

// Callers have already found or made the field. The flag does not wait for the font table, so a
// failed load leaves the item connected.
void ConnectFound(KeldoRTItem* item) {
  item->isConnected = 1;
  (void)LoadFontTable(item);
}

// A MIME field counts as connected here too, with containerType telling the two forms apart. For
// another type isConnected keeps the 0 the caller gave it.
void ConnectExisting(KeldoRTItem* item) {
  if (TakeExistingItemKind(item)) ConnectFound(item);
}

// A field the connect is asked to make: connected, or the script error
// names the field and why the store would not take it.
void CreateAndConnect(KeldoRTItem* item) {
  // The status goes to NoteFileError and not into lastStatus; the script sees kApiError.
  const Status made = CreateBlankRichTextItem(item);
  if (made == 0) {
    ConnectFound(item);
    return;
  }
  NoteFileError(item->ItemBase::session, item->fieldName, made);
  item->errorToRaise = script_error::kApiError;
}

// Null for a parameter the script left out, so trailing ones may be missing. `call` itself must
// not be null.
const RsxValue* ConnectArg(const RsxMethodCall* call, int index) {
  return index < call->count ? &call->args[index] : nullptr;
}

}  // namespace

// Converts the field in whatever note item->noteHandle names at the time. MimeAsRichText points
// that at its copy first, which is what keeps the stored MIME parts as they were. An item not in
// MIME form returns 0 untouched.
Status ConvertConnectedMime(KeldoRTItem* item) {
  if (item == nullptr || item->state == nullptr || item->state->containerType != kContainerMime) return 0;
  const Status status = CurrentItemHooks().convertFromMime(item, item->noteHandle, item->fieldName, "", 0, "", 0);
  // A status of 0 from the hook is not enough: the item must also say rich text, still be
  // connected, and no longer have MIME parts stored under its name.
  if (status == 0 && item->state->containerType == kContainerRichText && item->isConnected != 0 &&
      GetItemType(item->noteHandle, item->fieldName) != kItemTypeMimePart)
    return 0;
  // The hook may have changed the type before it failed, so it is set back to match the field.
  item->state->containerType = kContainerMime;
  // The first nonzero of the hook's status and lastStatus is returned. With both 0, as when the
  // hook reports success but the field is still MIME, kInvalid keeps the failure from looking like
  // a success.
  return status != 0 ? status : item->lastStatus != 0 ? item->lastStatus : lib::kInvalid;
}

// Sets containerType only for MIME. For rich text it stays as it was, so callers set
// kContainerRichText beforehand. A refused type is shown to the user, but neither lastStatus nor
// errorToRaise is set.
bool TakeExistingItemKind(KeldoRTItem* item) {
  const std::uint16_t type = GetItemType(item->noteHandle, item->fieldName);
  if (type == kItemTypeRichText) return true;
  if (type == kItemTypeMimePart) {
    item->state->containerType = kContainerMime;
    return true;
  }
  char text[128];
  std::snprintf(text, sizeof text, "Cannot connect to item of type %ld.  Not rich text or MIME.",
                static_cast<long>(type));
  ShowAndLog(item, text);
  return false;
}

// Script parameters: server, database path, note id text, field name, and a flag to create a
// missing field. The first four go through argument slots 1 to 4, which are released on both ways
// out.
void ConnectMethod(KeldoRTItem* item, RsxMethodCall* call) {
  // No result: the parameters start at element 0.
  const char* server = FillArgSlot(item, 1, ConnectArg(call, 0));
  const char* path = FillArgSlot(item, 2, ConnectArg(call, 1));
  const char* idText = FillArgSlot(item, 3, ConnectArg(call, 2));
  const char* name = FillArgSlot(item, 4, ConnectArg(call, 3));
  NoteId noteId = 0;
  Unid unid;
  IdTextKind kind = IdTextKind::Refused;
  SetItemText(item->server, server != nullptr ? server : "");
  // ReadIdText comes last in the chain, so it runs only when path, id text and name are all
  // present. It also fills noteId or unid, and `kind` tells below which one to use.
  if (path == nullptr || path[0] == '\0' || idText == nullptr || idText[0] == '\0' || name == nullptr ||
      name[0] == '\0' || (kind = ReadIdText(idText, &noteId, &unid)) == IdTextKind::Refused) {
    item->errorToRaise = script_error::kNotRichText;
    ReleaseArgStrings(item, 1, 5);
    return;
  }
  SetItemText(item->filePath, path);
  SetItemText(item->fieldName, name);
  SetItemKind(item, name);
  const bool create = ArgInteger(ConnectArg(call, 4), 0) != 0;
  item->state->containerType = kContainerRichText;
  // The note and database opened below are the item's own, unlike those taken by
  // RecordBorrowedNote, so the borrowed mark of an earlier connection must go.
  item->noteHandle = 0;
  item->state->handlesBorrowed = 0;
  KeldoSession* session = item->ItemBase::session;
  // A note named by unid has its note id read only after a successful open. A plain note id is
  // known beforehand and recorded first, so it stays on the item even if the open fails.
  if (kind == IdTextKind::Unid) {
    item->lastStatus = OpenDatabaseAndNoteByUnid(session, item->server, item->filePath, &unid, &item->dbHandle,
                                                 &item->noteHandle, 0, item->autoDecrypt, item->decryptState);
    if (item->lastStatus == 0) item->noteId = NoteGetId(item->noteHandle);
  } else {
    item->noteId = noteId;
    item->lastStatus = OpenDatabaseAndDesignElement(session, item->server, item->filePath, noteId, nullptr,
                                                    nullptr, nullptr, &item->dbHandle, &item->noteHandle, 0,
                                                    item->autoDecrypt, item->decryptState);
  }
  item->isConnected = 0;
  if (item->lastStatus == 0) {
    // A missing field without the create flag raises no error: the note stays open and isConnected
    // stays 0, which is how the script can tell.
    if (ItemExists(item->noteHandle, item->fieldName)) {
      ConnectExisting(item);
    } else if (create) {
      CreateAndConnect(item);
    }
  } else {
    // The open service has shown why; the script learns that it failed.
    item->errorToRaise = script_error::kCannotOpenDatabase;
  }
  ReleaseArgStrings(item, 1, 5);
}

// Script parameters: note handle, field name, and a flag to create a missing field. The note is
// borrowed, so no server, path or id text is needed.
void ConnectBackendMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const auto handle = static_cast<NoteHandle>(ArgInteger(ConnectArg(call, 0), 0));
  // Tested before the item is touched, so a zero handle leaves the previous connection as it was.
  if (handle == 0) {
    RsxRaiseError(item, script_error::kBadBackendHandle);
    return;
  }
  RecordBorrowedNote(item, handle);
  const char* name = FillArgSlot(item, 1, ConnectArg(call, 1));
  // The new note is already recorded here, so a refused name leaves the item on that note with its
  // old field name.
  if (name == nullptr || name[0] == '\0') {
    ReleaseArgString(item, 1);
    item->errorToRaise = script_error::kNotRichText;
    return;
  }
  SetItemText(item->fieldName, name);
  SetItemKind(item, name);
  // `name` comes from the slot and is not used after this release; later steps read
  // item->fieldName.
  ReleaseArgString(item, 1);
  const bool create = ArgInteger(ConnectArg(call, 2), 0) != 0;
  item->state->containerType = kContainerRichText;
  item->isConnected = 0;
  if (ItemExists(item->noteHandle, item->fieldName)) {
    ConnectExisting(item);
  } else if (create) {
    CreateAndConnect(item);
  }
}

// Connects as rich text only: a MIME field is converted in `note` itself, where ConnectMethod
// would connect it as MIME, and a field of another type is turned into text. Callers must look at
// isConnected as well as the result, since 0 is also returned for a missing field when `create` is
// 0.
Status ConnectItemToNote(KeldoRTItem* item, NoteHandle note, const char* fieldName, std::uint16_t create) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  RecordBorrowedNote(item, note);
  if (!RecordServiceName(item, fieldName)) return lib::kInvalid;
  item->state->containerType = kContainerRichText;
  item->isConnected = 0;
  if (ItemExists(item->noteHandle, item->fieldName)) {
    std::uint16_t type = GetItemType(item->noteHandle, item->fieldName);
    if (type == kItemTypeRichText) {
      item->isConnected = 1;
    } else if (type == kItemTypeMimePart) {
      const Status converted = CurrentItemHooks().convertFromMime(item, note, item->fieldName, "", 0, "", 0);
      if (converted != 0) {
        // A MIME item that could not be converted is not connected as if it were.
        item->lastStatus = converted;
        return converted;
      }
      // The conversion changes what is stored under the name, so the type is read again and
      // decides whether the item is connected.
      type = GetItemType(item->noteHandle, item->fieldName);
      if (type == kItemTypeRichText) {
        item->isConnected = 1;
      } else {
        OriginatorId origin;
        if (NoteGetHeader(note, NoteMember::Originator, &origin) != 0) origin = OriginatorId();
        // The words of each pair are printed in swapped order: w = {1, 2, 3, 4} gives
        // 00000002000000010000000400000003.
        const std::uint32_t* w = origin.unid.w;
        char text[160];
        std::snprintf(text, sizeof text,
                      "Cannot connect to item of type %ld in note %08lX%08lX%08lX%08lX.  Not rich text!",
                      static_cast<long>(type), static_cast<unsigned long>(w[1]), static_cast<unsigned long>(w[0]),
                      static_cast<unsigned long>(w[3]), static_cast<unsigned long>(w[2]));
        ShowAndLog(item, text);
        return 0;
      }
    } else {
      // The item serves as its own source, which supplies the note recorded above. That function
      // loads the fonts and makes the default chunk itself, so FinishService is not needed after
      // it.
      ConnectItemRichTextOrMime(item, item, item->fieldName);
      return item->lastStatus;
    }
  } else if (create != 0) {
    if (CreateBlankRichTextItem(item) == 0) item->isConnected = 1;
  }
  if (item->isConnected == 1) (void)LoadFontTable(item);
  return FinishService(item);
}

// With `replace` nonzero a blank item takes the place of an existing field; with 0 a blank one is
// made only when the field is missing.
Status ConnectOrCreateRichTextItem(KeldoRTItem* item, NoteHandle note, const char* fieldName,
                                   std::uint16_t replace) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  RecordBorrowedNote(item, note);
  if (!RecordServiceName(item, fieldName)) return lib::kInvalid;
  item->state->containerType = kContainerRichText;
  item->isConnected = 0;
  // The result is not used: whether the field exists afterwards decides the connection.
  if (replace != 0 || !ItemExists(item->noteHandle, item->fieldName)) (void)CreateBlankRichTextItem(item);
  if (ItemExists(item->noteHandle, item->fieldName)) ConnectFound(item);
  return FinishService(item);
}

// Connects only to a field already stored as MIME parts, without converting or creating anything.
// Another type is shown to the user, a missing field is not, and both leave isConnected at 0.
Status ConnectMimeItem(KeldoRTItem* item, NoteHandle note, const char* fieldName) {
  if (item == nullptr || item->state == nullptr) return lib::kInvalid;
  RecordBorrowedNote(item, note);
  if (!RecordServiceName(item, fieldName)) return lib::kInvalid;
  item->state->containerType = kContainerMime;
  item->isConnected = 0;
  if (ItemExists(item->noteHandle, item->fieldName)) {
    const std::uint16_t type = GetItemType(item->noteHandle, item->fieldName);
    if (type == kItemTypeMimePart) {
      item->isConnected = 1;
    } else {
      char text[128];
      std::snprintf(text, sizeof text, "Cannot connect to item of type %ld.  Not MIME!", static_cast<long>(type));
      ShowAndLog(item, text);
    }
  }
  if (item->isConnected == 1) (void)LoadFontTable(item);
  return FinishService(item);
}

// Connects again by the note handle and field name the item already holds, making a blank field if
// it has gone.
void ReconnectItem(KeldoRTItem* item) {
  if (item == nullptr || item->state == nullptr) return;
  // The old default chunk may name records that are gone.
  if (item->defaultChunk != nullptr) {
    KeldoRTChunk* chunk = item->defaultChunk;
    // Cleared before the object is destroyed, so that the item does not point at a chunk that is
    // going away.
    item->defaultChunk = nullptr;
    if (RSXBase* object = ChunkObject(chunk); object != nullptr) object->Destroy(1);
  }
  // The returns below leave the item unconnected and without a default chunk.
  item->isConnected = 0;
  if (item->noteHandle == 0 || item->fieldName == nullptr) return;
  if (!ItemExists(item->noteHandle, item->fieldName) && CreateBlankRichTextItem(item) != 0) return;
  ConnectFound(item);
  // Must follow ConnectFound, as EnsureDefaultChunk does nothing while isConnected is 0. The old
  // chunk was dropped above, so this makes a new one.
  EnsureDefaultChunk(item);
  ReaimDefaultChunk(item);
}

// Only the note is taken from `source`, which may be `item` itself. There is no result: callers
// read isConnected and lastStatus.
void ConnectItemRichTextOrMime(KeldoRTItem* item, KeldoRTItem* source, const char* fieldName) {
  if (item == nullptr || item->state == nullptr) return;
  const NoteHandle note = source != nullptr ? source->noteHandle : 0;
  if (note == 0 || fieldName == nullptr) {
    item->isConnected = 0;
    item->lastStatus = lib::kBadTarget;
    return;
  }
  RecordBorrowedNote(item, note);
  // The name may be the item's own text: keep it rather than copy it over itself.
  if (item->fieldName == nullptr || std::strcmp(item->fieldName, fieldName) != 0) {
    SetItemText(item->fieldName, fieldName);
  }
  // Still null means the name could not be stored, and the lookups below need it.
  if (item->fieldName == nullptr) {
    item->lastStatus = lib::kNoMemory;
    return;
  }
  SetItemKind(item, item->fieldName);
  item->state->containerType = kContainerRichText;
  item->isConnected = 0;
  if (ItemExists(note, item->fieldName)) {
    std::uint16_t type = GetItemType(note, item->fieldName);
    if (type == kItemTypeRichText) {
      item->isConnected = 1;
    } else if (type == kItemTypeMimePart) {
      const Status converted = CurrentItemHooks().convertFromMime(item, note, item->fieldName, "", 0, "", 0);
      if (converted != 0) item->lastStatus = converted;
      // Read again even after a failed conversion: the stored type decides the connection, and the
      // message below then names the type the field has now.
      type = GetItemType(note, item->fieldName);
      if (type == kItemTypeRichText) item->isConnected = 1;
    } else {
      // The value becomes one text run of a new rich-text item. The new
      // item replaces the old one only once it is in, and a value too long
      // to be kept whole is left alone rather than cut.
      KeldoSession* session = item->ItemBase::session;
      char local[kItemTextLimit];
      char* buffer = session != nullptr ? session->ConvertText : local;
      const std::size_t capacity = session != nullptr ? sizeof session->ConvertText : sizeof local;
      // Several values become one text with commas between them: "red" and "blue" give "red,blue",
      // length 8.
      const std::uint16_t length =
          ItemGetTextJoined(note, item->fieldName, buffer, static_cast<std::uint16_t>(capacity), ',');
      // A text that fills the buffer cannot be told from one that was cut, so it is refused. With
      // a capacity of 100, length 98 passes (99 < 100) and length 99 does not (100 >= 100).
      const Status made = length > kConvertedTextLimit || length + 1u >= capacity
                              ? static_cast<Status>(st::kTooLarge)
                              : CreateRichTextItemWithText(item, buffer, length);
      if (made == 0) {
        item->isConnected = 1;
      } else {
        item->lastStatus = made;
      }
    }
    // Also reached when the conversion failed or the text was too long, so the user sees this
    // message besides the status kept in lastStatus.
    if (item->isConnected == 0) {
      char text[128];
      std::snprintf(text, sizeof text, "Cannot connect to item of type %ld.  Not rich text",
                    static_cast<long>(type));
      ShowAndLog(item, text);
    }
  }
  // A missing field ends here too, without a message, since this function does not create one.
  if (item->isConnected == 0) return;
  (void)LoadFontTable(item);
  EnsureDefaultChunk(item);
  // EnsureDefaultChunk aims an existing chunk only when it has no item; this call covers one that
  // still has an item from before.
  ReaimDefaultChunk(item);
}

}  // namespace vorta
