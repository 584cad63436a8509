// Form lookup with a per-database cache.
#include "collection/core/design/form_lookup.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "collection/core/base/c_string_checks.h"
#include "collection/core/object/coll.h"
#include "foundation/data/design_lookup.h"
#include "foundation/elements/colors/form_background.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/para/unid_text.h"

namespace vorta {
namespace {

constexpr char kWhite[] = "#ffffff";

void SetText(char* out, const char* text) {
  if (out != nullptr) std::snprintf(out, 8, "%s", text);
}

// The form's colour, and its note id when it has a background image.
void ReadForm(NoteHandle form, NoteId id, char* colour, char* formNoteIdOut) {
  if (colour != nullptr) {
    SetText(colour, kWhite);
    GetFormBackgroundColor(form, std::span<char>(colour, 8));
  }
  if (formNoteIdOut != nullptr && (ItemExists(form, "$BackgroundR5") || ItemExists(form, "$Background")))
    std::snprintf(formNoteIdOut, kFormNoteIdTextSize, "%ld", static_cast<long>(id));
}

// Opens the form into the node, or remembers that it cannot be opened.
void OpenInto(FormCacheNode* node, DbHandle db, char* formNoteIdOut) {
  if (NoteOpen(db, node->formNoteId, 0, &node->form) != 0) {
    node->form = 0;
    node->formNoteId = 0;
    return;
  }
  ReadForm(node->form, node->formNoteId, node->colour, formNoteIdOut);
}

std::string ExpandedFormName(const std::string& forced, const char* formName) {
  std::string out;
  for (char ch : forced) {
    if (ch == '*') out += formName;
    else out += ch;
  }
  return out;
}

// A new node: the forced form name decides the name to find, else the
// form name with its suffix; a name that finds nothing falls back to the
// plain form name.
void FillNode(KeldoCollection* c, FormCacheNode* node, DbHandle db, const char* formName, const char* suffix,
              char* formNoteIdOut) {
  const std::string& forced = c->forcedFormName;
  std::string name;
  if (!forced.empty() && forced.find('*') != std::string::npos) {
    name = ExpandedFormName(forced, formName);
  } else if (!forced.empty()) {
    Unid unid;
    if (ParseUnid(&unid, forced.c_str(), false, false, true) != 0) {
      if (NoteOpenByUnid(db, unid, 0, &node->form) != 0) {
        node->form = 0;
        return;
      }
      node->formNoteId = NoteGetId(node->form);
      ReadForm(node->form, node->formNoteId, node->colour, formNoteIdOut);
      return;
    }
    name = forced;
  } else {
    name = std::string(formName) + (suffix != nullptr ? suffix : "");
  }
  KeldoSession* session = c->session();
  if (FindFormNote(session, db, name.c_str(), &node->formNoteId) == 0 &&
      (IsEmptyText(formName) || FindFormNote(session, db, formName, &node->formNoteId) == 0))
    return;
  OpenInto(node, db, formNoteIdOut);
}

}  // namespace

NoteHandle ResolveFormBackgroundColor(KeldoCollection* c, const char* formName, const char* suffix, char* colourOut,
                                      char* formNoteIdOut, DbHandle db) {
  SetText(colourOut, kWhite);
  if (c == nullptr) return 0;
  CollectionDatabases& dbs = c->databases;
  if (dbs.currentSlot >= kSlotPlaces) return 0;
  CollectionDatabaseSlot& slot = dbs.slots[dbs.currentSlot];
  if (slot.handle == 0 && db == 0) return 0;
  if (formName == nullptr) formName = "";
  if (formName[0] == '\0' && c->forcedFormName.empty()) return 0;
  if (db != 0 && formName[0] != '\0') {
    NoteId id = 0;
    if (FindFormNote(c->session(), db, formName, &id) != 0) {
      NoteHandle form = 0;
      if (NoteOpen(db, id, 0, &form) != 0) return 0;
      ReadForm(form, id, colourOut, formNoteIdOut);
      return form;
    }
  }
  if (slot.handle == 0) return 0;
  // A node stands for what was looked up, not only for the document's
  // form name: the cache outlives one export, and an HTML export (Memo-HTML)
  // and then an EPUB export (Memo-EPUB) of the same collection, or another
  // forced form name, must each find their own form.
  const std::string key = std::string(formName) + '\n' + (suffix != nullptr ? suffix : "") + '\n' + c->forcedFormName;
  FormCacheNode** tail = &slot.formCache;
  for (FormCacheNode* node = slot.formCache; node != nullptr; node = node->next) {
    tail = &node->next;
    if (!AsciiEqualNoCase(node->formName, key)) continue;
    if (node->formNoteId != 0 && node->form == 0) OpenInto(node, slot.handle, formNoteIdOut);
    if (colourOut != nullptr) std::memcpy(colourOut, node->colour, sizeof node->colour);
    return node->form;
  }
  auto* node = new FormCacheNode;
  node->formName = key;
  *tail = node;
  FillNode(c, node, slot.handle, formName, suffix, formNoteIdOut);
  if (colourOut != nullptr) std::memcpy(colourOut, node->colour, sizeof node->colour);
  return node->form;
}

bool IsCachedFormNote(const KeldoCollection* c, NoteHandle form) {
  if (c == nullptr || c->databases.currentSlot >= kSlotPlaces) return false;
  for (const FormCacheNode* n = c->databases.slots[c->databases.currentSlot].formCache; n != nullptr; n = n->next)
    if (n->form == form) return true;
  return false;
}

NoteHandle ResolveFormBackgroundColorDefault(KeldoCollection* c, const char* formName, const char* suffix,
                                             char* colourOut, char* formNoteIdOut) {
  return ResolveFormBackgroundColor(c, formName, suffix, colourOut, formNoteIdOut, 0);
}

}  // namespace vorta
