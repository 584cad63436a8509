#include "htmlimport/xpage/xpage_copy.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/options.h"
#include "foundation/base/status.h"
#include "foundation/data/design_lookup.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/xpage/design_pattern.h"
#include "htmlparse/tree/html_node.h"
#include "platform/core/log.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/para/image_resource_size.h"

namespace vorta {

XPageNoteCalls gXPageNoteCalls;

namespace {

constexpr std::size_t kNameSize = 256;     // a name with its suffix
constexpr std::size_t kMessageSize = 132;  // a copy message
constexpr std::uint16_t kXpageDeleteFlags = 1;

enum class Kind { Script, Bundle, Form, View, Image, Control };

struct KindText {
  const char* element;   // exact; the custom controls go by prefix
  const char* name;      // in the messages, mid-sentence
  const char* capital;   // at a sentence's start
  const char* found;
  const char* missing;
  bool notInSourceMessage;
};
constexpr KindText kKinds[] = {
    {"xp:script", "JS Script Library", "JS Script Library", " exists", " does not exist in this database", false},
    {"xp:bundle", "file resource", "File resource", " exists", " does not exist in this database", true},
    {"xp:zuzuduDocument", "form", "Form", " form exists", " form does not exist in this database", true},
    {"xp:zuzuduView", "view", "View", " view exists", " view does not exist in this database", true},
    {"xp:image", "image resource", "Image resource", " image resource exists",
     " image resource does not exist in this database", true},
    {"xc:", "Custom Control", "Custom Control", " exists", " does not exist in this database", false},
};

Status CopyNote(DbHandle source, NoteId id, DbHandle target, NoteId* newId) {
  return gXPageNoteCalls.copy != nullptr ? gXPageNoteCalls.copy(source, id, target, newId) : NoteCopyToDb(source, id, target, newId);
}

Status DeleteNote(DbHandle db, NoteId id) {
  return gXPageNoteCalls.remove != nullptr ? gXPageNoteCalls.remove(db, id, kXpageDeleteFlags) : NoteDelete(db, id, kXpageDeleteFlags);
}

struct CopyWalk {
  ImportHtmlContext* context = nullptr;
  Status lastCall = 0;
  std::string exclude;  // the Exclude= value, comma-separated
};

bool KindOf(const char* element, Kind* kind) {
  for (std::size_t k = 0; k + 1 < std::size(kKinds); ++k) {
    if (std::strcmp(element, kKinds[k].element) == 0) {
      *kind = static_cast<Kind>(k);
      return true;
    }
  }
  if (std::strncmp(element, "xc:", 3) == 0) {
    *kind = Kind::Control;
    return true;
  }
  return false;
}

const KindText& TextOf(Kind kind) { return kKinds[static_cast<std::size_t>(kind)]; }

// The value after a leading slash, or nothing.
bool AfterSlash(const char* value, std::string* out) {
  if (value == nullptr || value[0] != '/') return false;
  *out = value + 1;
  return true;
}

std::string NameOf(ImportHtmlContext* context, HtmlNode* node, Kind kind, bool* clientSide) {
  std::string name;
  *clientSide = false;
  if (kind == Kind::Control) return std::string(node->element + 3) + ".xsp";
  for (HtmlAttrValue* a = node->attributes; a != nullptr; a = a->next) {
    context->attributeCursor = a;
    if (a->name == nullptr) continue;
    const std::string_view attr = a->name;
    switch (kind) {
      case Kind::Script:
        if (attr == "src") (void)AfterSlash(a->value, &name);
        if (attr == "clientSide") *clientSide = a->value != nullptr && std::strcmp(a->value, "true") == 0;
        break;
      case Kind::Bundle:
        if (attr == "src") (void)AfterSlash(a->value, &name);
        break;
      case Kind::Form:
        if (attr == "formName" && a->value != nullptr) name = a->value;
        break;
      case Kind::View:
        if (attr == "viewName" && a->value != nullptr) name = a->value;
        break;
      case Kind::Image:
        if (attr == "url") (void)AfterSlash(a->value, &name);
        break;
      case Kind::Control: break;
    }
  }
  if (kind == Kind::Script && name.size() > 4 && AsciiEqualNoCase(std::string_view(name).substr(name.size() - 4), ".jss"))
    name.resize(name.size() - 4);
  return name;
}

std::uint32_t Find(ImportHtmlContext* context, DbHandle db, Kind kind, const std::string& name, bool clientSide,
                   NoteId* id) {
  KeldoSession* s = context->session;
  const char* n = name.c_str();
  switch (kind) {
    case Kind::Script: return FindScriptLibraryNote(s, db, n, id, clientSide ? 1 : 0);
    case Kind::Bundle: return FindFileResourceNote(s, db, n, id);
    case Kind::Form: return FindFormNote(s, db, n, id);
    case Kind::View: return FindViewNote(s, db, n, id);
    case Kind::Image: {
      // The lookup cuts the name in place and restores it.
      char buffer[kNameSize] = {};
      std::strncpy(buffer, n, kNameSize - 1);
      return GetImageResourceSize(s, db, buffer, id, nullptr, nullptr);
    }
    case Kind::Control: return FindXspDesignNote(s, db, n, id);
  }
  return 0;
}

void Log(CopyWalk*, Status status, const char* format, const char* kind, const std::string& name) {
  char message[kMessageSize];
  std::snprintf(message, sizeof message, format, kind, name.c_str());
  LogMessage(status, "%s", message);
}

void NoteFailure(CopyWalk* w, Status status) {
  w->lastCall = status;
  if (status != 0 && w->context->lastStatus == 0) w->context->lastStatus = static_cast<std::uint16_t>(status);
}

bool Excluded(const CopyWalk* w, std::string_view name) {
  std::string_view list = w->exclude;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (!item.empty() && AsciiEqualNoCase(item, name)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// The source's copy goes in first; the target's own element is deleted
// only once that copy stands, and the copy goes again when it cannot be.
void Replace(CopyWalk* w, const KindText& t, const std::string& name, NoteId sourceId, NoteId targetId) {
  ImportHtmlContext* context = w->context;
  NoteId newId = 0;
  const Status copied = CopyNote(context->sourceDb, sourceId, context->targetDb, &newId);
  NoteFailure(w, copied);
  if (copied != 0) {
    Log(w, w->lastCall, "Attempt to overwrite %s '%s' - copy failed.", t.name, name);
    return;
  }
  if (targetId != 0 && targetId != newId) {
    const Status deleted = DeleteNote(context->targetDb, targetId);
    NoteFailure(w, deleted);
    if (deleted != 0) {
      (void)DeleteNote(context->targetDb, newId);
      Log(w, w->lastCall, "Attempt to overwrite %s '%s' - deletion failed.", t.name, name);
      return;
    }
  }
  Log(w, w->lastCall, "Successfully overwrote %s '%s'.", t.name, name);
}

void CopyOne(CopyWalk* w, const KindText& t, Kind kind, const std::string& name, bool clientSide, NoteId sourceId) {
  ImportHtmlContext* context = w->context;
  if (Excluded(w, name)) {
    Log(w, 0, "%s '%s' excluded - not copied.", t.capital, name);
    return;
  }
  NoteId targetId = 0;
  const bool inTarget = Find(context, context->targetDb, kind, name, clientSide, &targetId) != 0;
  if (inTarget && context->overwrite == 0) {
    Log(w, w->lastCall, "%s '%s' exists - not overwritten.", t.capital, name);
    return;
  }
  Replace(w, t, name, sourceId, inTarget ? targetId : 0);
}

void ReportGotoPage(CopyWalk* w, HtmlNode* node) {
  ImportHtmlContext* context = w->context;
  std::string target;
  for (HtmlAttrValue* a = node->attributes; a != nullptr; a = a->next) {
    if (a->name != nullptr && std::strcmp(a->name, "gotoPage") == 0 && AfterSlash(a->value, &target)) break;
    target.clear();
  }
  if (target.empty()) return;
  if (target.size() > kNameSize - 50) target.resize(kNameSize - 50);
  const char* suffix = " does not exist in this database  (via gotoPage)";
  if (FindXspDesignNote(context->session, context->sourceDb, target.c_str(), nullptr) != 0)
    suffix = " exists (cc via gotoPage)";
  else if (FindDesignNoteByPattern(context->session, context->sourceDb, target.c_str(), nullptr) != 0)
    suffix = " exists (xpage via gotoPage)";
  HostMessage((target + suffix).c_str());
}

void HandleDependency(CopyWalk* w, HtmlNode* node, Kind kind) {
  ImportHtmlContext* context = w->context;
  const KindText& t = TextOf(kind);
  bool clientSide = false;
  std::string name = NameOf(context, node, kind, &clientSide);
  const std::size_t suffix = std::strlen(t.missing);
  if (name.size() + suffix > kNameSize - 1) name.resize(kNameSize - 1 - suffix);
  NoteId sourceId = 0;
  const bool found = Find(context, context->sourceDb, kind, name, clientSide, &sourceId) != 0;
  if (context->targetDb == 0) {
    HostMessage((name + (found ? t.found : t.missing)).c_str());
  } else if (!found) {
    if (t.notInSourceMessage) Log(w, lib::kMissing, "Dependency %s '%s' not found in source db", t.name, name);
  } else {
    CopyOne(w, t, kind, name, clientSide, sourceId);
  }
  if (kind == Kind::Control) ReportGotoPage(w, node);
}

void WalkNodes(CopyWalk* w, HtmlNode* node, std::uint16_t level) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    Kind kind;
    if ((n->type == NodeStartTag || n->type == NodeStartEndTag) && n->element != nullptr && KindOf(n->element, &kind))
      HandleDependency(w, n, kind);
    if (n->content != nullptr) WalkNodes(w, n->content, static_cast<std::uint16_t>(level + 1));
  }
}

}  // namespace

void CopyXPageDependencies(ImportHtmlContext* context, HtmlNode* node, std::uint16_t level) {
  if (context == nullptr) return;
  CopyWalk w;
  w.context = context;
  char value[kOptionValueMax + 1] = {};
  if (context->exclude != nullptr && GetOption(context->exclude, "Exclude=", value) != 0) w.exclude = value;
  WalkNodes(&w, node, level);
}

}  // namespace vorta
