// Reading a view's column design: the view found by name or universal id,
// its "$ViewFormat" read into the column list.
#include "collection/core/design/view_columns.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "collection/core/design/view_format_read.h"
#include "collection/core/object/view_selection.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/data/design_lookup.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "platform/text/ascii_case.h"
#include "richtext/records/para/unid_text.h"

namespace vorta {

namespace {

constexpr std::string_view kUnidPrefix = "ID:";

// A message for the user, built in the session's message buffer.
template <typename... Args>
void UserMessage(KeldoSession* session, const char* format, Args... args) {
  std::snprintf(session->OptionText, sizeof session->OptionText, format, SessionLabel(session), args...);
  LogMessage(session->OptionText);
}

// Answers true on the first lookup that returns 0. The second, with kViewNotePattern, runs only
// after the first, which passes no pattern, has failed.
bool LookupOne(DbHandle db, std::string_view name, NoteId* id) {
  return LookupViewByTitle(db, name, nullptr, id) == 0 || LookupViewByTitle(db, name, kViewNotePattern, id) == 0;
}

// By name; then, at each ";" in turn, the part before it and the part after it.
bool FindByName(DbHandle db, std::string_view name, NoteId* id) {
  if (LookupOne(db, name, id)) return true;
  // For "a;b;c" the whole text is tried first, then "a", "b;c", "a;b" and "c", so a title that
  // itself holds a semicolon wins over its parts.
  for (std::size_t at = name.find(';'); at != std::string_view::npos; at = name.find(';', at + 1)) {
    if (LookupOne(db, name.substr(0, at), id) || LookupOne(db, name.substr(at + 1), id)) return true;
  }
  return false;
}

bool FindView(KeldoSession* session, DbHandle db, const char* viewName, NoteId* id) {
  const std::string_view name(viewName);
  // The prefix matches in any letter case and settles the kind of lookup: when the universal id
  // fails, the text is not tried again as a view name.
  if (AsciiStartsWithNoCase(name, kUnidPrefix)) {
    const char* unidText = viewName + kUnidPrefix.size();
    Unid unid;
    // ParseUnid answers 0 for text it cannot read. A note id of 0 counts as not found even when
    // the lookup reports success.
    if (ParseUnid(&unid, unidText, false, false, false) == 0 || NoteIdFromUnid(db, unid, id) != 0 || *id == 0) {
      UserMessage(session, "%s: Unable to find specified view universal id '%s' in database.", unidText);
      return false;
    }
    return true;
  }
  if (FindByName(db, name, id)) return true;
  UserMessage(session, "%s: Unable to find specified view '%s' in database.", viewName);
  return false;
}

}  // namespace

ViewColumn* ReadViewColumns(KeldoSession* session, DbHandle db, const char* viewName, const Unid*,
                            ViewFormatInfo* info, std::uint32_t keepTexts, std::uint32_t, const void*,
                            std::uint32_t formulaFlags) {
  if (session == nullptr || db == 0 || viewName == nullptr || viewName[0] == '\0' || info == nullptr) return nullptr;
  DebugLevel = GetDebugLevel(session);
  NoteId id = 0;
  if (!FindView(session, db, viewName, &id)) return nullptr;
  NoteHandle note = 0;
  if (NoteOpen(db, id, 0, &note) != 0) {
    UserMessage(session, "%s: Unable to find specified view note for '%s' in database.", viewName);
    return nullptr;
  }
  BlockId value{};
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  // 11 is the length of "$ViewFormat", so the two must change together.
  const Status found = ItemInfo(note, "$ViewFormat", 11, nullptr, &type, &value, &length);
  if (found != 0 || type != item_type::kViewFormat) {
    UserMessage(session, "%s: Unable to open view format for %s.", viewName);
    // An item that exists with another type leaves `found` at 0, so kBadArgument is logged in its
    // place.
    LogMessage(found != 0 ? found : st::kBadArgument, "%s", session->OptionText);
    NoteClose(note);
    return nullptr;
  }
  // The span given to the reader points into this locked block, so the unlock and NoteClose must
  // come after the read. The list stays valid afterwards because its records hold their own copies
  // of names and texts.
  const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
  ViewFormatReadOptions options{viewName, keepTexts, formulaFlags, DebugLevel > 1};
  ViewColumn* list = nullptr;
  // A value that cannot be locked is reported to the user like a format that cannot be read.
  const Status s =
      bytes != nullptr ? ReadViewFormatValue(session, std::span(bytes, length), options, info, &list) : view_format::kIncompatible;
  if (bytes != nullptr) ValueUnlock(value);
  NoteClose(note);
  if (s == view_format::kIncompatible) UserMessage(session, "%s: View format incompatible.");
  return list;
}

}  // namespace vorta
