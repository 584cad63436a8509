// FindDependencies and CopyWithDependencies: what a design element depends
// on (its XPage source, the database's theme and the theme's style sheets),
// listed or copied with the element into another database.
#include "richtext/item/design/design_dependencies.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/status.h"
#include "foundation/data/database.h"
#include "foundation/data/design_lookup.h"
#include "platform/store/core/db.h"
#include "platform/store/lookup/design.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "script/session/arg_slots.h"
#include "richtext/item/object/item_args.h"
#include "richtext/item/object/item_hooks.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/item/design/session_services.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::size_t kFindMessageSize = 128;
constexpr std::size_t kCopyMessageSize = 256;
constexpr std::size_t kDependencyThemeMax = 64;
constexpr std::size_t kTitleMax = 63;

// Shows a message cut to `size` - 1 characters; with `log` also logs it
// with the status.
void Say(std::size_t size, bool show, bool log, Status status, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
void Say(std::size_t size, bool show, bool log, Status status, const char* format, ...) {
  char text[kCopyMessageSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, size < sizeof text ? size : sizeof text, format, args);
  va_end(args);
  if (show) LogMessage(text);
  if (log) LogMessage(status, "%s", text);
}

void Trace(const char* format, const char* value = nullptr) {
  char text[kCopyMessageSize];
  std::snprintf(text, sizeof text, format, value != nullptr ? value : "");
  LogMessage(text);
  LogMessage(0, "%s", text);
}

// The XPage source of the element; empty when it has none.
std::string XspSource(NoteHandle note) {
  char* text = nullptr;
  std::uint32_t length = 0;
  std::string out;
  if (ReadCompositeItemContent(note, "$FileData", &text, &length, 0, 1, 1, 0) == 0 && text != nullptr) {
    out.assign(text, length);
  }
  std::free(text);
  return out;
}

using StyleSheetAction = std::function<void(const std::string& name)>;

// Walks the theme of `db` (its icon note open as `icon`, closed here) and
// runs the action for each style sheet it names.
void WalkTheme(KeldoSession* session, DbHandle db, NoteHandle icon, std::size_t messageSize,
               const StyleSheetAction& action) {
  char theme[kDependencyThemeMax + 1] = {};
  ItemGetTextJoined(icon, "$DBTheme", theme, sizeof theme, ',');
  NoteClose(icon);
  std::string name = theme;
  NoteId themeId = 0;
  if (FindThemeNote(session, db, name.c_str(), &themeId) != 0) {
    Say(messageSize, true, false, 0, "Theme(1) for database ='%s' exists", name.c_str());
  } else if (name.find('.') != std::string::npos) {
    Say(messageSize, true, false, 0, "Theme for database ='%s' does not exist", name.c_str());
    return;
  } else if (FindThemeNote(session, db, (name + ".theme").c_str(), &themeId) != 0) {
    name += ".theme";
    Say(messageSize, true, false, 0, "Theme(2) for database ='%s' exists", name.c_str());
  } else {
    Say(messageSize, true, false, 0, "Theme for database ='%.*s' does not exist", static_cast<int>(name.size()),
        name.c_str());
    return;
  }
  NoteHandle themeNote = 0;
  if (NoteOpen(db, themeId, 0, &themeNote) != 0) {
    Say(messageSize, true, false, 0, "Unable to determine CSS files");
    return;
  }
  const std::uint16_t count = ItemEntryCount(themeNote, "$CSSFILES");
  for (std::uint16_t i = 0; i < count; ++i) {
    char sheet[kDependencyThemeMax + 1] = {};
    ItemGetEntry(themeNote, "$CSSFILES", i, sheet, sizeof sheet);
    action(sheet);
  }
  NoteClose(themeNote);
}

// Opens the icon note of `db` and walks its theme; the lookup's status.
Status WithTheme(KeldoSession* session, DbHandle db, std::size_t messageSize, const StyleSheetAction& action) {
  NoteId iconId = 0;
  const Status status = DbSpecialNote(db, kSpecialIconNote, &iconId);
  if (status != 0) return status;
  NoteHandle icon = 0;
  if (NoteOpen(db, iconId, 0, &icon) == 0) WalkTheme(session, db, icon, messageSize, action);
  return 0;
}

// The design kinds an existing copy is looked for by, most particular first.
struct CopyKind {
  std::uint16_t noteClass;
  const char* pattern;
};
constexpr CopyKind kCopyKinds[] = {
    {note_class::kForm, "+i"},    {note_class::kForm, "*gK"},   {note_class::kForm, "*g;"},
    {note_class::kForm, "(+g=-/*"}, {note_class::kForm, "(+-*#"}, {note_class::kForm, "(+-*W"},
    {note_class::kForm, "+U"},    {1024, "*"},                  {note_class::kForm, "-U-W"},
};

// The element's copy in the destination: looked up by its name under the
// first kind whose pattern the element's own flags match.
bool FindExistingCopy(NoteHandle element, DbHandle destination, const std::string& name, NoteId* found) {
  char flags[64] = {};
  ItemGetText(element, "$Flags", flags, sizeof flags);
  const std::uint16_t noteClass = NoteGetClass(element) & 0x7FFF;
  for (const CopyKind& kind : kCopyKinds) {
    if (kind.noteClass != noteClass || !DesignFlagsMatch(kind.pattern, flags)) continue;
    return DesignLookup(destination, name, kind.noteClass, kind.pattern, found) == st::kOk;
  }
  return false;
}

bool OverwriteAllowed(const char* options) {
  char value[kOptionShortMax + 1] = {};
  return GetOptionValue(options, "Overwrite=", value, kOptionShortMax) != 0 && AsciiEqualNoCase(value, "Yes");
}

// Copies a style sheet the theme names: a missing one always, an existing
// one only with overwrite.
void CopyStyleSheet(KeldoSession* session, DbHandle source, DbHandle destination, bool overwrite,
                    const std::string& name, Status* status) {
  NoteId sourceId = 0;
  if (FindStyleSheetNote(session, source, name.c_str(), &sourceId) == 0) {
    Say(kCopyMessageSize, true, false, 0, "%s stylesheet does not exist", name.c_str());
    return;
  }
  NoteId existing = 0;
  const bool exists = FindStyleSheetNote(session, destination, name.c_str(), &existing) != 0;
  const char* message = nullptr;
  if (exists && !overwrite) {
    message = "Style sheet '%s' exists - not overwritten.";
  } else if (exists && (*status = NoteDelete(destination, existing, 1)) != 0) {
    message = "Attempt to overwrite style sheet '%s' - deletion failed.";
  } else {
    NoteId copied = 0;
    *status = NoteCopyToDb(source, sourceId, destination, &copied);
    if (exists) {
      message = *status == 0 ? "Successfully overwrote style sheet '%s'." : "Attempt to overwrite style sheet '%s' - copy failed.";
    } else {
      message = *status == 0 ? "Copied style sheet '%s'." : "Attempt to copy style sheet '%s' failed.";
    }
  }
  Say(kCopyMessageSize, true, true, *status, message, name.c_str());
}

// A back end's status stays with the item and the script learns of it.
void ReportBackendStatus(KeldoRTItem* item, Status status) {
  item->lastStatus = status;
  if (status != 0) item->errorToRaise = script_error::kApiError;
}

}  // namespace

Status FindDependenciesBackend(KeldoRTItem* item, const char* options) {
  if (item == nullptr || item->noteHandle == 0) return lib::kBadTarget;
  KeldoSession* session = item->ItemBase::session;
  Status status = 0;
  const std::string source = XspSource(item->noteHandle);
  if (!source.empty()) {
    status = CurrentItemHooks().importXPageDependencies(session, item->dbHandle, 0, nullptr, nullptr, nullptr,
                                                        source.c_str(), static_cast<std::uint32_t>(source.size()),
                                                        options);
  }
  const Status theme = WithTheme(session, item->dbHandle, kFindMessageSize, [&](const std::string& name) {
    NoteId id = 0;
    const bool exists = FindStyleSheetNote(session, item->dbHandle, name.c_str(), &id) != 0;
    Say(kFindMessageSize, true, false, 0, exists ? "%s stylesheet exists" : "%s stylesheet does not exist",
        name.c_str());
  });
  return status != 0 ? status : theme;
}

Status CopyWithDependencies(KeldoRTItem* item, const char* server, const char* path, const char* elementName,
                            const char* options) {
  Trace("CwD: Entering with '%s'", elementName);
  Trace("CwD: Step 1");
  Trace("CwD: Step 2");
  if (item == nullptr || item->state == nullptr || item->state->designItem == 0 || path == nullptr || *path == '\0') {
    return lib::kInvalid;
  }
  Trace("CwD: Step 3");
  const bool overwrite = OverwriteAllowed(options);
  Trace("CwD: Step 4 - properties=%s", options);
  KeldoSession* session = item->ItemBase::session;
  ReplicaId sourceReplica;
  DbReplicaId(item->dbHandle, &sourceReplica);
  DbHandle destination = 0;
  Status status = OpenDatabaseByName(session, server, path, &destination);
  Trace("CwD: Step 5");
  if (status != 0) {
    Say(kCopyMessageSize, false, true, status, "VORTA: CopyWithDependencies unable to open destination database");
    return status;
  }
  Trace("CwD: Step 6");
  ReplicaId destinationReplica;
  DbId destinationId;
  DbReplicaId(destination, &destinationReplica);
  DbGetId(destination, &destinationId);
  Trace("CwD: Step 7");
  if (std::memcmp(&sourceReplica, &destinationReplica, sizeof sourceReplica) == 0) {
    Say(kCopyMessageSize, false, true, 0,
        "VORTA: CopyWithDependencies source and target databases must not be same or replicas");
    DbClose(destination);
    return lib::kReplicaRefused;
  }
  Trace("CwD: Step 8");
  std::string name = elementName != nullptr ? elementName : "";
  if (name.empty()) {
    char title[kTitleMax + 1] = {};
    ItemGetTextJoined(item->noteHandle, "$TITLE", title, sizeof title, ',');
    name = title;
    name = name.substr(0, name.find(','));
    if (name.empty()) {
      DbClose(destination);
      return 0;
    }
  }
  Trace("CwD: Step 9 formname='%s'", name.c_str());
  NoteId existing = 0;
  const bool found = FindExistingCopy(item->noteHandle, destination, name, &existing);
  Trace("CwD: Step 10 - found=%s", found ? "True" : "False");
  if (found && !overwrite) {
    Trace("CwD: Step 13 - Aborting since no overwrite");
    Say(kCopyMessageSize, false, true, 0, "Design element '%s' was found, but not overwritten.", name.c_str());
    DbClose(destination);
    return 0;
  }
  if (found) {
    Trace("CwD: Step 11 - About to delete existing design element");
    status = NoteDelete(destination, existing, 1);
    if (status != 0) {
      Say(kCopyMessageSize, false, true, status, "Attempt to delete design element '%s' failed.", name.c_str());
      DbClose(destination);
      return status;
    }
    Trace("CwD: Step 12 - Deleted existing design element");
  }
  Trace("CwD: Step 14 - Ready to copy main design element");
  NoteId copied = 0;
  status = NoteCopyToDb(item->dbHandle, item->noteId, destination, &copied);
  Trace("CwD: Step 15 - Ready to retrieve XSP");
  const std::string source = XspSource(item->noteHandle);
  char length[24];
  std::snprintf(length, sizeof length, "%ld", static_cast<long>(source.size()));
  Trace("CwD: Step 16 - Retrieved XSP with total length of %s", length);
  if (!source.empty()) {
    const Status walked = CurrentItemHooks().importXPageDependencies(
        session, item->dbHandle, destination, &sourceReplica, &destinationId, &destinationReplica, source.c_str(),
        static_cast<std::uint32_t>(source.size()), options);
    if (walked != 0) status = walked;
  }
  WithTheme(session, item->dbHandle, kCopyMessageSize, [&](const std::string& sheet) {
    CopyStyleSheet(session, item->dbHandle, destination, overwrite, sheet, &status);
  });
  DbClose(destination);
  return status;
}

void FindDependenciesMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const char* options = FillArgSlot(item, 1, ItemMethodArg(call, 0));
  ReportBackendStatus(item, FindDependenciesBackend(item, options != nullptr ? options : ""));
  ReleaseArgString(item, 1);
}

void CopyWithDependenciesMethod(KeldoRTItem* item, RsxMethodCall* call) {
  const char* server = FillArgSlot(item, 1, ItemMethodArg(call, 0));
  const char* path = FillArgSlot(item, 2, ItemMethodArg(call, 1));
  const char* name = FillArgSlot(item, 3, ItemMethodArg(call, 2));
  const char* options = FillArgSlot(item, 4, ItemMethodArg(call, 3));
  if (path == nullptr || *path == '\0') {
    item->errorToRaise = script_error::kArgumentInvalid;
  } else {
    ReportBackendStatus(item, CopyWithDependencies(item, server, path, name, options != nullptr ? options : ""));
  }
  ReleaseArgStrings(item, 1, 4);
}

}  // namespace vorta
