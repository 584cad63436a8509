/*
 * Answers name lookups from the directory database and packs the matches into one self-contained
 * memory block. NamesLookup turns the view name into a mask of entry kinds, FindEntries loads the
 * documents that fit mask and name, and the requested item values are copied out match by match.
 * NamesMatchCount and NamesGetText later read that block alone, with no database open. The
 * remaining functions convert names between their written forms through Convert, or take the
 * current user from the settings.
 */
#include "platform/store/names/names.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/settings.h"
#include "platform/store/base/bytes.h"
#include "platform/store/base/names_convert.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item_text.h"
#include "platform/store/core/note.h"
#include "platform/store/core/note_store.h"
#include "platform/store/core/store_internal.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// Single bits, so a view can accept several kinds in one mask: kPerson | kGroup is 3.
enum Kind : unsigned { kPerson = 1, kGroup = 2, kServer = 4 };

struct ViewKind {
  std::string_view name;
  unsigned kinds;
};

constexpr ViewKind kViews[] = {
    {"$Users", kPerson | kGroup},  {"($Users)", kPerson | kGroup}, {"$People", kPerson},
    {"($People)", kPerson},        {"$Groups", kGroup},            {"($Groups)", kGroup},
    {"($ServersLookup)", kServer}, {"$Servers", kServer},          {"($Servers)", kServer},
};

// Returns a view into the same characters, so the source string must outlive the result.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The whole Form text is compared, so a form with any further text is of no kind and gives 0,
// which no view mask accepts.
unsigned KindOf(store::NoteRecord& note) {
  std::string form = NoteItemText(note, "Form", ';');
  if (AsciiEqualNoCase(form, "Person")) return kPerson;
  if (AsciiEqualNoCase(form, "Group")) return kGroup;
  if (AsciiEqualNoCase(form, "Server")) return kServer;
  return 0;
}

// A missing item gives an empty list, so callers can loop over the result without a check.
std::vector<std::string> Entries(store::NoteRecord& note, std::string_view item) {
  std::vector<std::string> out;
  long i = FindItem(note, item);
  if (i >= 0) store::ValueEntries(ValueBytes(note.items[static_cast<std::size_t>(i)]), &out);
  return out;
}

// Only the stored key is converted; `want` is compared as given, apart from trimming. A stored
// "CN=Ann Lee/O=Acme" is thus found by that text, by "Ann Lee/Acme" and by the common name "Ann
// Lee". Every entry of a multi-value item is tried.
bool EntryMatchesName(store::NoteRecord& note, unsigned kind, const std::string& want) {
  std::vector<std::string_view> nameItems;
  if (kind == kPerson) nameItems = {"FullName", "ShortName", "InternetAddress"};
  if (kind == kGroup) nameItems = {"ListName", "InternetAddress"};
  if (kind == kServer) nameItems = {"ServerName"};
  for (std::string_view item : nameItems) {
    for (const std::string& e : Entries(note, item)) {
      std::string_view key = TrimBlanks(e);
      // A blank entry is no key; without this an empty `want` would match it.
      if (key.empty()) continue;
      if (AsciiEqualNoCase(key, want) || AsciiEqualNoCase(store::AbbreviateNameText(key), want) ||
          AsciiEqualNoCase(store::CanonicalNameText(key), want))
        return true;
      // Addresses and short names are not hierarchical names, so their common-name part does not
      // count as a key.
      if (item != "InternetAddress" && item != "ShortName" && AsciiEqualNoCase(store::CommonNameText(key), want))
        return true;
    }
  }
  return false;
}

// Every directory document of the kinds that matches the name.
Status FindEntries(unsigned kinds, std::string_view name,
                   std::vector<std::unique_ptr<store::NoteRecord>>* found) {
  DbHandle db = 0;
  Status s = DbOpen(EnvString("NamesFile", "names.rzd"), &db);
  if (s != st::kOk) return s;
  // Closes the database on every return below, including the error ones.
  struct Close {
    DbHandle h;
    ~Close() { DbClose(h); }
  } close{db};
  store::DbRecord* rec = store::FindDb(db, &s);
  if (rec == nullptr) return s;
  std::vector<NoteId> ids;
  {
    // The ids are collected in full and the statement ends with this block before any note is
    // loaded. The order by id also fixes the order of the matches in the result.
    store::Stmt q(rec->conn, "SELECT id FROM notes WHERE class = ? ORDER BY id");
    if (!q.ok()) return q.status();
    q.Int(1, note_class::kDocument);
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) ids.push_back(static_cast<NoteId>(q.ColInt(0)));
    if (rc != SQLITE_DONE) return q.status();
  }
  const std::string want(TrimBlanks(name));
  for (NoteId id : ids) {
    auto note = std::make_unique<store::NoteRecord>();
    // A document that does not load is skipped and the lookup goes on with the others; its items
    // are still released, since loading may have stopped partway.
    if (store::LoadNote(*rec, id, nullptr, note.get()) != st::kOk) {
      store::FreeItems(*note);
      continue;
    }
    unsigned kind = KindOf(*note);
    if ((kind & kinds) != 0 && EntryMatchesName(*note, kind, want))
      found->push_back(std::move(note));
    else
      store::FreeItems(*note);
  }
  return st::kOk;
}

// The items are released through FreeItems before the records go, as FindEntries does for the
// documents it rejects.
void FreeFound(std::vector<std::unique_ptr<store::NoteRecord>>& found) {
  for (auto& n : found) store::FreeItems(*n);
  found.clear();
}

// The value of item `item` of match `match` in a result, or empty.
std::span<const std::uint8_t> ResultValue(const std::uint8_t* p, std::size_t size,
                                          std::uint16_t match, std::string_view item, bool* valid) {
  *valid = false;
  // The fixed head is version, match count and item count, two bytes each, hence 6. `valid` turns
  // true only once the item names have been walked within bounds, which lets the caller tell a
  // malformed block from an absent value.
  if (size < 6 || store::GetU16(p) != 1) return {};
  std::size_t matches = store::GetU16(p + 2), items = store::GetU16(p + 4);
  std::size_t at = 6;
  long wanted = -1;
  for (std::size_t i = 0; i < items; ++i) {
    if (at + 2 > size) return {};
    std::size_t n = store::GetU16(p + at);
    if (at + 2 + n > size) return {};
    // With a name requested twice the first column is used.
    if (wanted < 0 && AsciiEqualNoCase(std::string_view(reinterpret_cast<const char*>(p + at + 2), n), item))
      wanted = static_cast<long>(i);
    at += 2 + n;
  }
  *valid = true;
  if (match >= matches || wanted < 0) return {};
  // Values differ in length, so the one wanted is reached only by stepping over those before it.
  // With 2 items per match, item 0 of match 1 is the third value.
  for (std::size_t m = 0; m < matches; ++m) {
    for (std::size_t i = 0; i < items; ++i) {
      if (at + 4 > size) return {};
      std::size_t n = store::GetU32(p + at);
      if (at + 4 + n > size) return {};
      if (m == match && i == static_cast<std::size_t>(wanted)) return {p + at + 4, n};
      at += 4 + n;
    }
  }
  return {};
}

Status Convert(const char* name, std::string (*fn)(std::string_view), char* out, std::size_t cap,
               std::uint16_t* len) {
  if (name == nullptr) return st::kBadArgument;
  std::string r = fn(name);
  // The length is reported in 16 bits, so a longer result is refused rather than cut.
  if (r.size() > 0xFFFF) return st::kBadName;
  Status s = store::CopyOut(r, out, cap);
  // The length leaves out the NUL, and is 0 when the copy failed.
  if (len != nullptr) *len = s == st::kOk ? static_cast<std::uint16_t>(r.size()) : 0;
  return s;
}

}  // namespace

Status NamesLookup(const char* /*server*/, std::string_view view, std::string_view name,
                   std::span<const std::string_view> items, MemHandle* result) {
  if (result == nullptr) return st::kBadArgument;
  *result = 0;
  unsigned kinds = 0;
  for (const ViewKind& v : kViews)
    if (AsciiEqualNoCase(v.name, view)) kinds = v.kinds;
  if (kinds == 0) return st::kNoDirectoryView;
  // The item count is stored as a u16.
  if (items.size() > 0xFFFF) return st::kBadArgument;
  std::vector<std::unique_ptr<store::NoteRecord>> found;
  if (Status s = FindEntries(kinds, name, &found); s != st::kOk) {
    FreeFound(found);
    return s;
  }
  store::ByteWriter w;
  w.U16(1);
  // The count is capped at the same 0xFFFF as the value loop below, so head and values agree.
  w.U16(static_cast<std::uint16_t>(std::min<std::size_t>(found.size(), 0xFFFF)));
  w.U16(static_cast<std::uint16_t>(items.size()));
  for (std::string_view item : items) {
    // Length and text are cut at the same limit, so a reader's step to the next name stays right.
    w.U16(static_cast<std::uint16_t>(std::min<std::size_t>(item.size(), store::kMaxNameLen)));
    w.Text(item.substr(0, store::kMaxNameLen));
  }
  for (std::size_t m = 0; m < found.size() && m < 0xFFFF; ++m) {
    for (std::string_view item : items) {
      long i = store::FindItem(*found[m], item);
      // A missing item still gets a length of 0, because readers find values by counting
      // positions.
      auto v = i < 0 ? std::span<std::uint8_t>() : store::ValueBytes(found[m]->items[static_cast<std::size_t>(i)]);
      w.U32(static_cast<std::uint32_t>(v.size()));
      w.Bytes(v.data(), v.size());
    }
  }
  // The value spans point into these records, so they are freed only after the writer is done with
  // them.
  FreeFound(found);
  if (w.size() > kMaxItemValue) return st::kTooLarge;
  return MemFromBytes(w.data().data(), static_cast<std::uint32_t>(w.size()), result);
}

std::uint16_t NamesMatchCount(MemHandle result) {
  // The size is checked first so that the count at bytes 2 and 3 lies inside the block.
  if (!MemValid(result) || MemSize(result) < 6) return 0;
  MemLockGuard lock(result);
  return store::GetU16(lock.as<std::uint8_t>() + 2);
}

Status NamesGetText(MemHandle result, std::uint16_t match, std::string_view item,
                    std::uint16_t index, char* buf, std::size_t cap, std::size_t* len) {
  // Outputs are cleared before any check, so a failure leaves an empty string and length 0.
  if (len != nullptr) *len = 0;
  if (buf != nullptr && cap > 0) buf[0] = '\0';
  if (!MemValid(result)) return st::kBadHandle;
  MemLockGuard lock(result);
  bool valid = false;
  auto value = ResultValue(lock.as<std::uint8_t>(), MemSize(result), match, item, &valid);
  if (!valid) return st::kBadValue;
  std::vector<std::string> entries;
  if (value.empty() || !store::ValueEntries(value, &entries) || index >= entries.size())
    return st::kItemNotFound;
  const std::string& e = entries[index];
  // The length is that of the copied text, not of the full entry: "Ann Lee" with a cap of 4 gives
  // "Ann" and 3. With no buffer it stays 0.
  if (buf != nullptr && cap > 0) {
    std::size_t n = std::min(e.size(), cap - 1);
    std::memcpy(buf, e.data(), n);
    buf[n] = '\0';
    if (len != nullptr) *len = n;
  }
  return st::kOk;
}

Status NamesAbbreviate(const char* name, char* out, std::size_t cap, std::uint16_t* len) {
  return Convert(name, &store::AbbreviateNameText, out, cap, len);
}

Status NamesCanonicalize(const char* name, char* out, std::size_t cap, std::uint16_t* len) {
  return Convert(name, &store::CanonicalNameText, out, cap, len);
}

Status NamesUserName(char* out, std::size_t cap) {
  std::string user = EnvString("UserName");
  // A setting of blanks only counts as no user name.
  if (TrimBlanks(user).empty()) return st::kNoUserName;
  return store::CopyOut(store::CanonicalNameText(TrimBlanks(user)), out, cap);
}

}  // namespace vorta
