#include "json/docs_from_json.h"

#include <cjson/cJSON.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/base/json_text.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "json/first_failure.h"
#include "json/html_item.h"
#include "json/item_from_json.h"
#include "json/json_paths.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/para/unid_text.h"
#include "script/session/json_rpc_hook.h"

namespace vorta {

namespace {

constexpr std::uint16_t kFormNameMax = 131;

bool KindTaken(std::uint16_t kind) { return kind >= 1 && kind <= 4; }

// The parsed text; a text that cannot be read as given (malformed, cut,
// nested too deep, a zero character, a number out of range) is noted for
// the script error, and *status says why.
JsonTree Parse(KeldoSession* session, const char* json, Status* status) {
  JsonRefusal refusal;
  JsonTree tree = ParseJsonText(json != nullptr ? json : "", &refusal);
  *status = tree != nullptr ? 0 : refusal.status;
  if (tree == nullptr) NoteFailure(session, refusal.where, refusal.reason);
  return tree;
}

// The records from `first` on (only the first unless
// `list`), checked before any is written: a value its type refuses ends
// the call with nothing written.
bool AnyRecordRefused(KeldoSession* session, const cJSON* first, bool list) {
  std::uint32_t place = 0;
  for (const cJSON* r = first; r != nullptr; r = list ? r->next : nullptr)
    if (JsonRecordRefused(session, r, list ? ++place : 0)) return true;
  return false;
}

bool IsForm(const char* name) { return AsciiEqualNoCase(name, "@form"); }

// Unnamed members and "@" metadata (other than "@form") are not items.
bool IsWritten(const cJSON* member) {
  return member->string != nullptr && (member->string[0] != '@' || IsForm(member->string));
}

bool HasMembers(const cJSON* node) { return cJSON_IsObject(node) && node->child != nullptr; }

bool AllowNewItems(const char* options) {
  char value[kOptionShortMax + 1] = {};
  return GetOptionYesNo(options != nullptr ? options : "", "AllowNewItems=", value, 1) != 0;
}

// The form name of Form=, empty when absent: in the platform's set, as
// the item stores it (the options come as the script wrote them).
std::string FormOption(const char* options) {
  char value[kFormNameMax + 1] = {};
  if (options == nullptr || GetOptionValue(options, "Form=", value, kFormNameMax) == 0) return {};
  return ToPlatform(value);
}

// The first document: the node the "ChildOf=" path reaches, or its first
// element when it is an array. The documents are it and the nodes after it.
const cJSON* FirstDocument(const cJSON* root, const char* options) {
  const cJSON* node = FollowChildOf(root, options, false);
  return cJSON_IsArray(node) ? node->child : node;
}

// Every member of the object that is an item, wherever "@unid" stands.
Status WriteMembers(KeldoSession* session, NoteHandle note, const cJSON* object, bool allowNewItems,
                    std::uint32_t* changed, std::uint32_t record) {
  FirstFailure result;
  for (const cJSON* m = object->child; m != nullptr; m = m->next) {
    if (IsWritten(m)) result.Keep(UpdateItemFromJSON(session, note, m, allowNewItems, changed, record));
  }
  return result.status;
}

// The "Form" item of Form=, unless the members wrote one.
Status WriteForm(NoteHandle note, const std::string& form) {
  if (form.empty() || ItemExists(note, "Form")) return 0;
  return ItemSetText(note, "Form", form);
}

// The object whose "@unid" names the note; without any "@unid" object the
// root object itself. Null when there is none.
const cJSON* ObjectOfNote(const cJSON* root, NoteHandle note) {
  char unid[kUnidTextSize];
  FormatNoteUnid(note, unid);
  bool anyUnid = false;
  for (const cJSON* n = cJSON_IsArray(root) ? root->child : root; n != nullptr; n = n->next) {
    const cJSON* id = cJSON_IsObject(n) ? cJSON_GetObjectItem(n, "@unid") : nullptr;
    if (!cJSON_IsString(id) || id->valuestring == nullptr) continue;
    anyUnid = true;
    if (AsciiEqualNoCase(id->valuestring, unid)) return n;
  }
  // Members of an object that names another document never reach this note.
  return anyUnid || !cJSON_IsObject(root) ? nullptr : root;
}

}  // namespace

Status UpdateDocumentFromJSON(KeldoSession* session, KeldoRTItem* item, DbHandle db, NoteHandle note,
                              std::uint16_t sourceKind, const char* json, const char* options) {
  if (!KindTaken(sourceKind) || json == nullptr) return lib::kInvalid;
  const bool throughItem = item != nullptr && item->noteHandle != 0;
  if (throughItem) note = item->noteHandle;
  if (note == 0) return lib::kInvalid;
  (void)db;  // the note's own database is the one written
  Status unread = 0;
  const JsonTree tree = Parse(session, json, &unread);
  if (tree == nullptr) return unread;
  const cJSON* object = ObjectOfNote(tree.get(), note);
  if (!HasMembers(object)) return lib::kMissing;
  if (JsonRecordRefused(session, object, 0)) return lib::kInvalid;
  std::uint32_t changed = 0;
  FirstFailure result;
  result.Keep(WriteMembers(session, note, object, AllowNewItems(options), &changed, 0));
  if (changed != 0) result.Keep(throughItem ? UpdateItemNote(item) : NoteUpdate(note, kUpdateForce));
  return result.status;
}

Status UpdateDocsByUnidFromJSON(KeldoSession* session, DbHandle db, std::uint16_t sourceKind, const char* json,
                                const char* options) {
  if (!KindTaken(sourceKind) || json == nullptr || db == 0) return lib::kInvalid;
  Status unread = 0;
  const JsonTree tree = Parse(session, json, &unread);
  if (tree == nullptr) return unread;
  if (AnyRecordRefused(session, FirstDocument(tree.get(), options), true)) return lib::kInvalid;
  const bool allowNewItems = AllowNewItems(options);
  FirstFailure result;
  bool anyRecord = false;
  bool named = false;
  std::uint32_t record = 0, firstUnnamed = 0;
  for (const cJSON* doc = FirstDocument(tree.get(), options); doc != nullptr; doc = doc->next) {
    anyRecord = true;
    ++record;
    const cJSON* id = cJSON_IsObject(doc) ? cJSON_GetObjectItem(doc, "@unid") : nullptr;
    Unid unid;
    if (!cJSON_IsString(id) || ParseUnid(&unid, id->valuestring, false, false, false) == 0) {
      if (firstUnnamed == 0) firstUnnamed = record;
      continue;
    }
    named = true;
    NoteHandle note = 0;
    if (const Status opened = NoteOpenByUnid(db, unid, kOpenKeepMime, &note); opened != 0) {
      NoteFileError(session, std::string("@unid ") + id->valuestring, opened);
      result.Keep(opened);
      continue;
    }
    std::uint32_t changed = 0;
    result.Keep(WriteMembers(session, note, doc, allowNewItems, &changed, record));
    if (changed != 0) result.Keep(NoteUpdate(note, kUpdateForce));
    NoteClose(note);
  }
  // An empty list asks for nothing; records that name no document are
  // refused, the first of them named.
  if (anyRecord && !named) {
    char path[1024] = {};
    DbPath(db, path, sizeof path);
    NoteFailure(session, path,
                "record " + std::to_string(firstUnnamed) +
                    " names no document: \"@unid\" must be the 32 hexadecimal digits of a universal id");
    result.Keep(lib::kMissing);
  }
  return result.status;
}

Status AddDocsFromJSON(KeldoSession* session, DbHandle db, std::uint16_t sourceKind, const char* json,
                       const char* options, std::uint32_t* count) {
  if (count != nullptr) *count = 0;
  if (!KindTaken(sourceKind) || json == nullptr || db == 0) return lib::kInvalid;
  Status unread = 0;
  const JsonTree tree = Parse(session, json, &unread);
  if (tree == nullptr) return unread;
  if (AnyRecordRefused(session, FirstDocument(tree.get(), options), true)) return lib::kInvalid;
  const std::string form = FormOption(options);
  FirstFailure result;
  std::uint32_t saved = 0, record = 0;
  // The first record that could not be added is the call's failure, named
  // by its place in the list, with the database and the reason.
  auto notAdded = [&](Status s) {
    result.Keep(s);
    char path[1024] = {};
    DbPath(db, path, sizeof path);
    NoteFailure(session, path, "record " + std::to_string(record) + " not added: " + std::string(StatusTextView(s)));
  };
  for (const cJSON* doc = FirstDocument(tree.get(), options); doc != nullptr; doc = doc->next) {
    ++record;
    if (!HasMembers(doc)) continue;
    NoteHandle note = 0;
    if (const Status made = NoteCreate(db, &note); made != 0) {
      notAdded(made);
      continue;
    }
    // Each document is saved for what its own members wrote.
    std::uint32_t changed = 0;
    result.Keep(WriteMembers(session, note, doc, true, &changed, record));
    if (changed != 0) {
      result.Keep(WriteForm(note, form));
      const Status updated = NoteUpdate(note, kUpdateForce);
      if (updated == 0) ++saved;
      else notAdded(updated);
    }
    NoteClose(note);
  }
  if (count != nullptr) *count = saved;
  if (saved == 0) result.Keep(lib::kMissing);
  return result.status;
}

namespace {

bool IsRichTextMember(const cJSON* member) {
  const cJSON* type = cJSON_IsObject(member) ? cJSON_GetObjectItem(member, "type") : nullptr;
  return cJSON_IsString(type) && type->valuestring != nullptr &&
         (AsciiEqualNoCase(type->valuestring, "html") || AsciiEqualNoCase(type->valuestring, "richtext"));
}

// A script as one request or a batch, on its own: a request object is
// copied out of its member list, so that the members beside it are not
// taken for a batch.
void RunScript(KeldoSession* session, DbHandle db, NoteHandle note, const JsonRichTextItem& richText,
               const cJSON* script) {
  if (script == nullptr || script->child == nullptr) return;
  JsonTree copy(nullptr, cJSON_Delete);
  const cJSON* request = script;
  if (!cJSON_IsArray(script)) {
    copy.reset(cJSON_Duplicate(script, 1));
    if (copy == nullptr) return;
    request = copy.get();
  }
  char* reply = ProcessJsonRpcRequest(session, db, note, nullptr, richText.item(), richText.chunk(), nullptr, request);
  if (reply != nullptr) KeldoFree(session, __LINE__, "keldojson", reply);
}

Status WriteRichTextMember(KeldoSession* session, DbHandle db, NoteHandle note, const cJSON* member,
                           std::uint32_t* changed) {
  JsonRichTextItem richText(session, note, JsonItemName(session, member->string).c_str());
  if (richText.status() != 0) return richText.status();
  FirstFailure result;
  if (const cJSON* content = cJSON_GetObjectItem(member, "content"); cJSON_IsString(content))
    result.Keep(richText.Import(content->valuestring));
  RunScript(session, db, note, richText, cJSON_GetObjectItem(member, "script"));
  result.Keep(richText.Commit());
  *changed = 1;
  return result.status;
}

}  // namespace

Status CreateDocumentFromJSON(KeldoSession* session, DbHandle db, std::uint16_t sourceKind, const char* json,
                              const char* options, Unid* unid) {
  if (!KindTaken(sourceKind) || json == nullptr || db == 0) return lib::kInvalid;
  Status unread = 0;
  const JsonTree tree = Parse(session, json, &unread);
  if (tree == nullptr) return unread;
  const std::string form = FormOption(options);
  const cJSON* doc = FirstDocument(tree.get(), options);
  if (!HasMembers(doc)) return lib::kMissing;
  if (AnyRecordRefused(session, doc, false)) return lib::kInvalid;
  NoteHandle note = 0;
  if (const Status made = NoteCreate(db, &note); made != 0) return made;
  std::uint32_t changed = 0;
  FirstFailure result;
  for (const cJSON* m = doc->child; m != nullptr; m = m->next) {
    if (!IsWritten(m)) continue;
    if (m->string[0] != '@' && IsRichTextMember(m))
      result.Keep(WriteRichTextMember(session, db, note, m, &changed));
    else
      result.Keep(UpdateItemFromJSON(session, note, m, true, &changed));
  }
  if (changed != 0) {
    result.Keep(WriteForm(note, form));
    const Status saved = NoteUpdate(note, kUpdateForce);
    result.Keep(saved);
    OriginatorId originator;
    if (saved == 0 && unid != nullptr && NoteGetHeader(note, NoteMember::Originator, &originator) == 0)
      *unid = originator.unid;
  }
  NoteClose(note);
  return result.status;
}

}  // namespace vorta
