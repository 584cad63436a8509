// Copying the item into another item, and creating items to connect to:
// Copy, CopyBackend, Create, CreateBackend, CreateMime, CreateMimeBackend,
// and the copies between notes that other parts of the library make.
#include "richtext/item/convert/rtitem_copy.h"

#include <memory>
#include <new>

#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/item/connect/rtitem_text.h"
#include "richtext/item/object/item_args.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "script/classes/error_table.h"
#include "script/session/arg_slots.h"
#include "script/session/rsx_base.h"

namespace vorta {

namespace {

// Texts equal ignoring case; an absent text equals only an absent one.
bool SameText(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return AsciiEqualNoCase(a, b);
}

// Ends a copy's second item object. The handles of a shared one are the
// source's and those of a borrowed note the caller's: neither is closed.
struct EndSecondItem {
  bool shared = false;
  void operator()(KeldoRTItem* other) const {
    if (shared) {
      other->noteHandle = 0;
      other->dbHandle = 0;
    }
    other->Destroy(1);
  }
};

// The object ends with the copy, however the copy ends, a failed
// allocation included.
using SecondItem = std::unique_ptr<KeldoRTItem, EndSecondItem>;

// A second item object of the item's session, disconnected.
SecondItem NewItemObject(KeldoRTItem* item) {
  void* memory = RsxNewWithSession(item->context(), sizeof(KeldoRTItem));
  if (memory == nullptr) return nullptr;
  SecondItem other(BuiltInPlace(memory, [&] { return new (memory) KeldoRTItem(item->ItemBase::session, nullptr); }));
  if (other->constructionStatus() != 0) return nullptr;
  return other;
}

SecondItem NewCopyTarget(KeldoRTItem* item) {
  SecondItem target = NewItemObject(item);
  if (target == nullptr) {
    LogMessage("VORTA: Unable to allocate memory to copy item.");
    item->errorToRaise = script_error::kInsufficientMemory;
  }
  return target;
}

// Borrows the caller's note for the target: its database, id and path.
void BorrowNote(KeldoRTItem* target, NoteHandle note) {
  target->state->handlesBorrowed = 1;
  target->noteHandle = note;
  target->dbHandle = NoteGetDb(note);
  target->noteId = NoteGetId(note);
  SetItemText(target->server, "");
  char path[kFullPathMax + 1] = {};
  if (DbPath(target->dbHandle, path, sizeof path) != 0) path[0] = '\0';
  SetItemText(target->filePath, path);
}

// The target already holds the field: with `overwrite` it connects to be
// replaced; without it nothing is copied. True when the copy goes on.
bool TakeExistingField(KeldoRTItem* target, bool overwrite) {
  if (!ItemExists(target->noteHandle, target->fieldName)) return true;
  if (!overwrite) return false;
  target->isConnected = 1;
  (void)LoadFontTable(target);
  return true;
}

// The copy, and what the script learns of a failure.
Status RunCopy(KeldoRTItem* item, KeldoRTItem* target, bool shared) {
  Status status = CurrentItemHooks().scanItemForOleObjects(item, target, shared ? 1 : 0, 0);
  if (status == walk::kNothingMatched) status = 0;
  if (status != 0) {
    item->lastStatus = status;
    if (item->errorToRaise == 0) item->errorToRaise = script_error::kApiError;
  }
  return status;
}

bool Saved(KeldoRTItem* item, NoteHandle note) {
  const Status status = NoteUpdate(note, 1);
  if (status == 0) return true;
  item->lastStatus = status;
  item->errorToRaise = script_error::kApiError;
  return false;
}

// The id text of Copy and Create: a note id, not a universal id.
bool ReadNoteIdText(const char* text, NoteId* noteId) {
  return !NoItemText(text) && ReadIdText(text, noteId, nullptr) == IdTextKind::NoteId;
}

// The Handle argument; 0, with 20024 raised, when it is zero.
NoteHandle HandleArg(KeldoRTItem* item, const RsxMethodCall* call) {
  const auto handle = static_cast<NoteHandle>(ArgInteger(ItemMethodArg(call, 0), 0));
  if (handle == 0) RsxRaiseError(item, script_error::kBadBackendHandle);
  return handle;
}

// Server, FilePath, IdStr and Fieldname in slots 1 to 4; false, with 20012
// and the slots released, when FilePath, IdStr or Fieldname is refused.
struct ByIdArgs {
  const char* server = nullptr;
  const char* path = nullptr;
  const char* field = nullptr;
  NoteId noteId = 0;
};
bool ReadByIdArgs(KeldoRTItem* item, const RsxMethodCall* call, ByIdArgs* out) {
  out->server = FillArgSlot(item, 1, ItemMethodArg(call, 0));
  if (out->server == nullptr) out->server = "";
  out->path = FillArgSlot(item, 2, ItemMethodArg(call, 1));
  const char* idText = FillArgSlot(item, 3, ItemMethodArg(call, 2));
  out->field = FillArgSlot(item, 4, ItemMethodArg(call, 3));
  if (NoItemText(out->path) || !ReadNoteIdText(idText, &out->noteId) || NoItemText(out->field)) {
    item->errorToRaise = script_error::kNotRichText;
    ReleaseArgStrings(item, 1, 4);
    return false;
  }
  return true;
}

}  // namespace

void CopyMethod(KeldoRTItem* item, RsxMethodCall* call) {
  SecondItem target = NewCopyTarget(item);
  if (target == nullptr) return;
  ByIdArgs args;
  if (!ReadByIdArgs(item, call, &args)) return;
  SetItemText(target->server, args.server);
  SetItemText(target->filePath, args.path);
  SetItemText(target->fieldName, args.field);
  ReleaseArgStrings(item, 1, 4);
  const bool overwrite = ArgInteger(ItemMethodArg(call, 4), 0) != 0;
  const NoteId noteId = args.noteId;
  target->noteId = noteId;
  target->state->containerType = kContainerRichText;
  const bool shared = noteId == item->noteId && SameText(target->server, item->server != nullptr ? item->server : "") &&
                      SameText(target->filePath, item->filePath);
  if (shared) {
    target.get_deleter().shared = true;
    target->state->handlesBorrowed = 1;
    target->dbHandle = item->dbHandle;
    target->noteHandle = item->noteHandle;
    target->isConnected = 1;
  } else {
    target->lastStatus = OpenDatabaseAndDesignElement(item->ItemBase::session, target->server, target->filePath,
                                                      noteId, nullptr, nullptr, nullptr, &target->dbHandle,
                                                      &target->noteHandle, 0, item->autoDecrypt, item->decryptState);
    target->isConnected = 0;
    if (target->lastStatus != 0) {
      item->lastStatus = target->lastStatus;
      item->errorToRaise = script_error::kNotRichText;
      return;
    }
  }
  if (TakeExistingField(target.get(), overwrite) && RunCopy(item, target.get(), shared) == 0) {
    target->modified = 1;
    // A note of its own is stored now; the item's own note waits for its Save.
    if (!shared && KeldoRTItem::Commit(target.get()) == 0) Saved(item, target->noteHandle);
  }
}

void CopyBackendMethod(KeldoRTItem* item, RsxMethodCall* call) {
  SecondItem target = NewCopyTarget(item);
  if (target == nullptr) return;
  const NoteHandle handle = HandleArg(item, call);
  if (handle == 0) return;
  BorrowNote(target.get(), handle);
  if (NoItemText(target->filePath)) {
    target.reset();
    RsxRaiseError(item, script_error::kBadBackendHandle);
    return;
  }
  const char* field = FillArgSlot(item, 1, ItemMethodArg(call, 1));
  if (NoItemText(field)) {
    ReleaseArgString(item, 1);
    item->errorToRaise = script_error::kNotRichText;
    return;
  }
  SetItemText(target->fieldName, field);
  ReleaseArgString(item, 1);
  const bool overwrite = ArgInteger(ItemMethodArg(call, 2), 0) != 0;
  target->state->containerType = kContainerRichText;
  target->isConnected = 0;
  const bool shared = target->dbHandle == item->dbHandle && target->noteHandle == item->noteHandle;
  if (TakeExistingField(target.get(), overwrite) && RunCopy(item, target.get(), shared) == 0) {
    target->modified = 1;
    if (target->autoSave != 0 || (shared && item->autoSave != 0)) Saved(item, handle);
  }
}

namespace {

// A field kept rather than replaced connects only as Connect would take it.
void KeepExistingKind(KeldoRTItem* item) {
  if (item->isConnected != 0 && !TakeExistingItemKind(item)) item->isConnected = 0;
}

}  // namespace

void CreateMethod(KeldoRTItem* item, RsxMethodCall* call) {
  ByIdArgs args;
  if (!ReadByIdArgs(item, call, &args)) return;
  const auto overwrite = static_cast<std::uint16_t>(ArgInteger(ItemMethodArg(call, 4), 0) != 0 ? 1 : 0);
  // A failed open leaves the item disconnected with its status.
  (void)CreateItemAtNoteById(item, args.server, args.path, args.noteId, args.field, overwrite);
  KeepExistingKind(item);
  ReleaseArgStrings(item, 1, 4);
}

void CreateBackendMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const NoteHandle handle = HandleArg(item, call);
  if (handle == 0) return;
  const char* field = FillArgSlot(item, 1, ItemMethodArg(call, 1));
  if (NoItemText(field)) {
    item->errorToRaise = script_error::kNotRichText;
  } else {
    const auto overwrite = static_cast<std::uint16_t>(ArgInteger(ItemMethodArg(call, 2), 0) != 0 ? 1 : 0);
    (void)ConnectOrCreateRichTextItem(item, handle, field, overwrite);
    KeepExistingKind(item);
  }
  ReleaseArgString(item, 1);
}

namespace {

// After the note is open: an existing field stays without `overwrite` and
// the item connects to it as it is; otherwise the field is emptied for MIME.
void ConnectMimeField(KeldoRTItem* item, bool overwrite) {
  item->state->containerType = kContainerMime;
  if (ItemExists(item->noteHandle, item->fieldName)) {
    if (!overwrite) {
      if (GetItemType(item->noteHandle, item->fieldName) == kItemTypeRichText) {
        item->state->containerType = kContainerRichText;
        (void)LoadFontTable(item);
      }
      item->isConnected = 1;
      return;
    }
    ItemDelete(item->noteHandle, item->fieldName, static_cast<std::uint16_t>(std::strlen(item->fieldName)));
  }
  item->isConnected = 1;
}

}  // namespace

void CreateMimeMethod(KeldoRTItem* item, RsxMethodCall* call) {
  ByIdArgs args;
  if (!ReadByIdArgs(item, call, &args)) return;
  SetItemText(item->server, args.server);
  SetItemText(item->filePath, args.path);
  SetItemText(item->fieldName, args.field);
  ReleaseArgStrings(item, 1, 4);
  const bool overwrite = ArgInteger(ItemMethodArg(call, 4), 0) != 0;
  item->state->handlesBorrowed = 0;
  if (OpenItemNoteById(item, item->server, item->filePath, args.noteId, item->fieldName) != 0) return;
  ConnectMimeField(item, overwrite);
}

void KeldoRTItem::CreateMimeBackend(KeldoRTItem* item, RsxMethodCall* call) {
  const NoteHandle handle = HandleArg(item, call);
  if (handle == 0) return;
  const char* field = FillArgSlot(item, 1, ItemMethodArg(call, 1));
  if (NoItemText(field)) {
    item->errorToRaise = script_error::kNotRichText;
    ReleaseArgString(item, 1);
    return;
  }
  BorrowNote(item, handle);
  SetItemText(item->fieldName, field);
  ReleaseArgString(item, 1);
  const bool overwrite = ArgInteger(ItemMethodArg(call, 2), 0) != 0;
  const RsxValue* importArg = ItemMethodArg(call, 3);
  const char* importFile = FillArgSlot(item, 2, importArg);
  item->isConnected = 0;
  if (NoItemText(importFile)) {
    ConnectMimeField(item, overwrite);
  } else if (!overwrite && ItemExists(item->noteHandle, item->fieldName)) {
    // Nothing is imported over a field that is kept.
    ConnectMimeField(item, false);
  } else {
    // The import writes the field anew; the old one stays when it fails.
    const Status imported =
        CurrentItemHooks().createMimeFromMailFile(item->ItemBase::session, item->dbHandle, item->noteHandle, importFile);
    item->state->containerType = kContainerMime;
    if (imported == 0) {
      item->isConnected = 1;
    } else {
      item->lastStatus = imported;
      item->errorToRaise = script_error::kApiError;
      NoteFileError(item->ItemBase::session, importFile, imported);
    }
  }
  ReleaseArgString(item, 2);
}

Status CopyItemToNote(KeldoRTItem* source, NoteHandle note, const char* fieldName, std::uint16_t replace) {
  if (source == nullptr || note == 0 || NoItemText(fieldName)) return lib::kMissing;
  const bool existed = ItemExists(note, fieldName);
  // Without the replace flag an existing item stays as it is.
  if (existed && replace == 0) return 0;
  const SecondItem target = NewItemObject(source);
  if (target == nullptr) return lib::kInvalid;
  Status status = ConnectOrCreateRichTextItem(target.get(), note, fieldName, 0);
  if (status == 0) {
    const bool shared = target->dbHandle == source->dbHandle && target->noteHandle == source->noteHandle;
    status = CurrentItemHooks().scanItemForOleObjects(source, target.get(), shared ? 1 : 0, 0);
    if (status == walk::kNothingMatched) {
      status = 0;
    } else if (status == 0) {
      target->modified = 1;
      if (target->autoSave != 0 || (shared && source->autoSave != 0)) status = NoteUpdate(note, 1);
    }
  }
  return status;
}

Status CopyItemFromOtherNote(KeldoRTItem* item, NoteHandle note, const char* fieldName, std::uint32_t) {
  if (item == nullptr || note == 0 || NoItemText(fieldName)) return lib::kMissing;
  const SecondItem source = NewItemObject(item);
  if (source == nullptr) return lib::kInvalid;
  (void)ConnectItemToNote(source.get(), note, fieldName, 0);
  if (source->isConnected == 0) return lib::kInvalid;
  // One copy replaces the item's field with the source's records.
  const bool shared = source->dbHandle == item->dbHandle && source->noteHandle == item->noteHandle;
  Status status = CurrentItemHooks().scanItemForOleObjects(source.get(), item, shared ? 1 : 0, 0);
  if (status == walk::kNothingMatched) status = 0;
  return status;
}

}  // namespace vorta
