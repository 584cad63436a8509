// Adding the documents of a view, a selection formula or a full-text search.
#include "collection/core/object/coll_add.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "collection/core/base/c_string_checks.h"
#include "collection/core/object/coll.h"
#include "collection/core/object/coll_slots.h"
#include "collection/core/object/view_build.h"
#include "collection/core/object/view_selection.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "platform/formula/formula.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/para/unid_text.h"
#include "script/classes/error_table.h"

namespace vorta {
namespace {

// A decimal value as the limit options read it: leading blanks and a sign,
// then the leading digits; none gives 0. Kept as its 32-bit pattern.
std::uint32_t LeadingNumber(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  std::uint64_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) value = (value * 10 + (*text - '0')) & 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(negative ? 0u - value : value);
}

void ReadMaxToAdd(KeldoCollection* c, const char* options) {
  char value[kOptionValueMax + 1];
  if (GetOption(options, "MaxToAdd=", value) != 0 && value[0] != '\0') SetCollectionMaxToAdd(c, LeadingNumber(value));
}

void ReadSkipInitial(KeldoCollection* c, const char* options) {
  char value[kOptionValueMax + 1];
  if (GetOption(options, "SkipInitial=", value) != 0 && value[0] != '\0') c->skipInitial = LeadingNumber(value);
}

// A database that cannot be opened fails the add, naming it and why.
Status Open(KeldoCollection* c, const char* server, const char* path, DbHandle* db) {
  const Status s = OpenDatabaseByName(c->session(), server != nullptr ? server : "", path, db);
  if (s != 0) {
    c->status = s;
    NoteFileError(c->session(), path, s);
    if (c->errorCode == 0) c->errorCode = script_error::kCannotOpenDatabase;
  }
  return s;
}

// The add failed for `source` (a formula that does not compile, a view
// that is not there): the call says which and why, rather than answering
// a count as if the source had selected nothing. A limit reached, the
// user's interruption and an empty view bound late are no failures (a key
// that matches nothing the build answers as 0).
void FailBuild(KeldoCollection* c, const char* source, const char* options, Status s) {
  if (s == 0 || s == walk::kStop || s == lib::kInvalid) return;
  char yesNo[kOptionShortMax + 1];
  if ((s & 0x3FFF) == st::kNotFound && GetOptionYesNo(options, "LateBinding=", yesNo, 0) != 0) return;
  const std::string_view reason = StatusTextView(s);
  std::string why = reason.empty() ? "status " + std::to_string(s) : std::string(reason);
  if (s >= st::kFormulaBase && s < st::kFormulaCorrupt) why = "the selection formula does not compile: " + why;
  NoteFailure(c->session(), source, why);
  if (c->errorCode == 0) c->errorCode = script_error::kApiError;
}

// What the build reads from: the view, a formula or a query, with its key
// and thread.
struct Selection {
  const char* source = nullptr;
  const char* key = nullptr;
  NoteId thread = 0;
  bool fullText = false;
  bool nothing = false;  // a thread key whose note id is no hexadecimal number
};

Selection ChooseSelection(const char* viewName, const char* key) {
  Selection sel;
  sel.source = viewName;
  if (std::strlen(viewName) > 3 && AsciiStartsWithNoCase(viewName, "FT:")) {
    sel.source = viewName + 3;
    sel.key = key;
    sel.fullText = true;
  } else if (!HasText(key)) {
  } else if (std::strlen(key) > 3 && AsciiStartsWithNoCase(key, "ID:")) {
    sel.key = kThreadKey;
    sel.nothing = !ParseHexNoteId(key + 3, &sel.thread);
  } else {
    sel.key = key;
  }
  return sel;
}

// The view a UNID names in the database, as the source text the build
// reads as a universal id; false when it names no view there.
bool ViewByUnid(DbHandle db, const Unid& unid, char* text) {
  NoteId id = 0;
  if (NoteIdFromUnid(db, unid, &id) != 0) return false;
  NoteHandle note = 0;
  if (NoteOpen(db, id, 0, &note) != 0) return false;
  const bool view = NoteGetClass(note) == note_class::kView;
  NoteClose(note);
  if (view) FormatUnid(&unid, text);
  return view;
}

// The common tail: register, build, and hand the handle over.
std::uint32_t AddFrom(KeldoCollection* c, const char* path, DbHandle db, bool ownHandle, const Selection& sel, const char* options,
                      void (*beforeBuild)(KeldoCollection*, const char*)) {
  // An own handle is closed on every way out, a failed allocation's too,
  // unless the collection's slot takes it.
  struct Owned {
    DbHandle db;
    ~Owned() {
      if (db != 0) DbClose(db);
    }
  } owned{ownHandle ? db : 0};
  if (RegisterCollectionDatabase(c, db) == 0) {
    NoteFailure(c->session(), path, "the collection holds documents of as many databases as it can");
    if (c->errorCode == 0) c->errorCode = script_error::kApiError;
    return 0;
  }
  const std::uint32_t before = c->count;
  if (beforeBuild != nullptr) beforeBuild(c, options);
  if (!sel.nothing)
    FailBuild(c, sel.source, options,
              BuildCollectionFromView(c->session(), c, db, sel.source, sel.key, sel.thread, sel.fullText, options));
  const std::uint32_t added = c->count - before;
  CollectionDatabaseSlot& slot = c->databases.slots[c->databases.currentSlot];
  if (added > 0 && slot.handle == 0) {
    slot.handle = db;
    owned.db = 0;
  }
  return added;
}

void ReadViewLimits(KeldoCollection* c, const char* options) {
  ReadMaxToAdd(c, options);
  ReadSkipInitial(c, options);
}

}  // namespace

bool ParseHexNoteId(const char* text, NoteId* id) {
  if (text[0] == 'N' && text[1] != '\0') text += 2;
  const std::size_t n = std::strlen(text);
  if (n == 0 || n > 8) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  *id = static_cast<NoteId>(std::strtoul(text, nullptr, 16));
  return true;
}

std::uint32_t CollectionAddByViewName(KeldoCollection* c, const char* server, const char* path, const char* viewName,
                                      const char* key, const char* options) {
  return CollectionAddByView(c, server, path, viewName, nullptr, key, options);
}

std::uint32_t CollectionAddByView(KeldoCollection* c, const char* server, const char* path, const char* viewName,
                                  const Unid* viewUnid, const char* key, const char* options) {
  if (c == nullptr || !HasText(path) || !HasText(viewName)) return 0;
  Unid unid;
  bool haveUnid = viewUnid != nullptr;
  if (haveUnid) {
    unid = *viewUnid;
  } else {
    char value[kOptionValueMax + 1];
    haveUnid = GetOption(options, "ViewUNID=", value) != 0 && ParseUnid(&unid, value, false, false, false) != 0;
  }
  DbHandle db = 0;
  if (Open(c, server, path, &db) != 0) return 0;
  Selection sel = ChooseSelection(viewName, key);
  char unidText[kUnidTextSize];
  if (haveUnid && !sel.fullText && ViewByUnid(db, unid, unidText)) sel.source = unidText;
  return AddFrom(c, path, db, true, sel, options, &ReadViewLimits);
}

std::uint32_t CollectionAddByFormula(KeldoCollection* c, const char* server, const char* path, const char* formula,
                                     const char* options) {
  if (c == nullptr || !HasText(path)) return 0;
  ReadMaxToAdd(c, options);
  DbHandle db = 0;
  if (Open(c, server, path, &db) != 0) return 0;
  Selection sel;
  sel.source = HasText(formula) ? formula : "SELECT @All";
  return AddFrom(c, path, db, true, sel, options, nullptr);
}

std::uint32_t CollectionAddByFTSearch(KeldoCollection* c, const char* server, const char* path, const char* query,
                                      const char* options) {
  if (c == nullptr || !HasText(path) || !HasText(query)) return 0;
  ReadMaxToAdd(c, options);
  DbHandle db = 0;
  if (Open(c, server, path, &db) != 0) return 0;
  Selection sel;
  sel.source = query;
  sel.fullText = true;
  return AddFrom(c, path, db, true, sel, options, nullptr);
}

std::uint32_t CollectionAddByFormulaInDatabase(KeldoCollection* c, DbHandle db, const char* formula,
                                               const char* options) {
  if (c == nullptr || db == 0) return 0;
  ReadMaxToAdd(c, options);
  Selection sel;
  sel.source = HasText(formula) ? formula : "SELECT @All";
  return AddFrom(c, "the caller's database", db, false, sel, options, nullptr);
}

}  // namespace vorta
