// RenderNoteBackend (2150) and RenderNote (2149): a document, given by its
// open note or by server, path and note id, rendered through its form (or
// an override form) into the item by the note renderer.
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/data/database.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "platform/text/xlate.h"
#include "richtext/item/convert/rtitem_export.h"
#include "richtext/item/object/export_backends.h"
#include "richtext/item/object/item_args.h"
#include "richtext/item/object/rtitem.h"
#include "script/classes/error_table.h"
#include "script/session/arg_slots.h"

namespace vorta {

namespace {

constexpr std::uint16_t kFormClass = 4;
constexpr char kFormPattern[] = "-U-W";
constexpr std::uint32_t kFormOpenFlags = 0x100;

const char* Text(KeldoRTItem* item, RsxMethodCall* call, int index, int slot) {
  return FillArgSlot(item, slot, ItemMethodArg(call, index));
}

// The override form, found in the document's database, else in the item's.
Status OpenForm(KeldoRTItem* item, DbHandle documentDb, const char* name, NoteHandle* form) {
  NoteId id = 0;
  DbHandle from = documentDb;
  // The script's name, in the platform's set the titles are kept in.
  const std::string title = ToPlatform(name);
  Status status = DesignLookup(documentDb, title, kFormClass, kFormPattern, &id);
  if (status != 0 && item->dbHandle != 0 && item->dbHandle != documentDb) {
    from = item->dbHandle;
    status = DesignLookup(from, title, kFormClass, kFormPattern, &id);
  }
  if (status == 0) status = NoteOpen(from, id, kFormOpenFlags, form);
  return status;
}

// The rendering of an open note, with the form override and the
// properties of the arguments at `formAt` and `formAt + 1`.
void RenderOpenNote(KeldoRTItem* item, RsxMethodCall* call, NoteHandle note, int formAt, int slot) {
  NoteHandle form = 0;
  const char* formName = Text(item, call, formAt, slot);
  if (formName != nullptr && formName[0] != '\0') {
    if (const Status status = OpenForm(item, NoteGetDb(note), formName, &form); status != 0) {
      item->lastStatus = status;
      item->errorToRaise = script_error::kRenderWithFormFailed;
      return;
    }
  }
  const char* properties = Text(item, call, formAt + 1, slot + 1);
  const Status status = CurrentExportBackends().renderNote(item, note, form, properties != nullptr ? properties : "");
  if (status != 0) {
    if (item->lastStatus == 0) item->lastStatus = status;
    item->errorToRaise = script_error::kRenderWithFormFailed;
  }
  if (form != 0) NoteClose(form);
}

// A note id in hexadecimal: at most 16 digits, "N" and the next character
// skipped first, or exactly 18 characters beginning "N".
bool ParseNoteId(const char* text, NoteId* id) {
  if (text == nullptr) return false;
  std::string digits = text;
  if (digits.size() == 18 && digits[0] == 'N') digits = digits.substr(2);
  else if (!digits.empty() && digits[0] == 'N') digits = digits.size() > 2 ? digits.substr(2) : std::string();
  if (digits.empty() || digits.size() > 16) return false;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(digits.c_str(), &end, 16);
  if (end == nullptr || *end != '\0' || value == 0 || value > 0xFFFFFFFFull) return false;
  *id = static_cast<NoteId>(value);
  return true;
}

}  // namespace

void RenderNoteBackendMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const RsxValue* handle = ItemMethodArg(call, 0);
  const auto note = handle != nullptr ? static_cast<NoteHandle>(static_cast<std::uint32_t>(ArgInteger(handle, 0)))
                                      : NoteHandle{0};
  if (note == 0 || NoteGetDb(note) == 0) {
    item->errorToRaise = script_error::kBadBackendHandle;
    return;
  }
  RenderOpenNote(item, call, note, 1, 1);
  ReleaseArgStrings(item, 1, 2);
}

void RenderNoteMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const char* server = Text(item, call, 0, 1);
  const char* path = Text(item, call, 1, 2);
  NoteId id = 0;
  if (path == nullptr || path[0] == '\0' || !ParseNoteId(Text(item, call, 2, 3), &id)) {
    item->errorToRaise = script_error::kArgumentInvalid;
    ReleaseArgStrings(item, 1, 3);
    return;
  }
  DbHandle db = 0;
  NoteHandle note = 0;
  Status status = OpenDatabaseByName(item->ItemBase::session, server, path, &db);
  if (status == 0) status = NoteOpen(db, id, 0, &note);
  if (status != 0) {
    item->lastStatus = status;
    item->errorToRaise = db == 0 ? script_error::kCannotOpenDatabase : script_error::kApiError;
  } else {
    RenderOpenNote(item, call, note, 3, 4);
  }
  if (note != 0) NoteClose(note);
  if (db != 0) DbClose(db);
  ReleaseArgStrings(item, 1, 5);
}

}  // namespace vorta
