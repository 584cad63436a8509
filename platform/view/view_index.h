// View indexes: the rows a view shows, in display order.
//
// An index is built from the view note when it is opened and again at each
// update: the documents (note class 1) that the view's "$Formula"
// selection selects (none or an empty one: every document), with the
// columns of "$ViewFormat".
//
// Rows. Each categorized column, in column order, is a level of category
// rows: one row per distinct value (case ignored; a text list puts the
// document under each of its entries), ascending or, with the column's
// descending flag, descending. Below the last level sit the main
// documents, ordered by the first sorted column that is no category (its
// value: numbers, then times, then texts with case ignored; "$Collation"
// names the column and its direction when present), then by note id.
// A response (a document whose "$REF" names a selected document) sits
// right below its parent, one indent level deeper, its siblings in the same
// order; a "$REF" chain that loops is cut, and the note where the walk from
// the lowest note id closes the loop becomes a main document. A response
// whose parent is not selected is a main document.
//
// The special note id kDesignCollection opens the design collection: every
// design note, ordered by note id, keyed by its first "$TITLE" entry.
//
// An index holds its own handles to its databases: it stays readable,
// and can be updated, after the handles it was opened with are closed.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/ids.h"
#include "platform/core/memory.h"
#include "platform/core/status.h"

namespace vorta {

using ViewIndexHandle = std::uint16_t;  // 0 = none

constexpr NoteId kDesignCollection = 0xFFFF0020u;
// The read signal while entries remain after those returned.
constexpr std::uint16_t kSignalMore = 0x20;

// Opens the index of the view note `viewNote` of `viewDb` over the
// documents of `dataDb` (the same database for a local view).
Status ViewIndexOpen(DbHandle viewDb, DbHandle dataDb, NoteId viewNote, std::uint32_t flags,
                     ViewIndexHandle* out);
// Builds the index again from the view note and the documents as they are
// now. On the design collection it never fails.
Status ViewIndexUpdate(ViewIndexHandle index);
Status ViewIndexClose(ViewIndexHandle index);

// Number of rows, categories included.
std::uint32_t ViewIndexCount(ViewIndexHandle index);

// A position: the row at tumbler path tumbler[0..level] (each 1-based
// among its siblings; level 0 is the top). The level bounds are given
// back as 0 and not read. Stored as 132 bytes in this order.
struct ViewPosition {
  std::uint16_t level = 0;
  std::uint8_t minLevel = 0;
  std::uint8_t maxLevel = 0;
  std::uint32_t tumbler[32] = {};
};
static_assert(sizeof(ViewPosition) == 132);
// The first row: level 0, tumbler 0 = 1.
ViewPosition ViewFirstPosition();

// Navigation values of a read.
namespace view_nav {
constexpr std::uint16_t kCurrent = 0;      // skip: stay; return: rows on in display order
constexpr std::uint16_t kNext = 1;         // rows on in display order, categories included
constexpr std::uint16_t kDescendants = 17; // rows below the start row only
}  // namespace view_nav

// Read-mask bits, in the order their fields follow one another in an entry.
namespace view_read {
constexpr std::uint32_t kNoteId = 0x0001;    // u32; bit 31 set on category rows
constexpr std::uint32_t kUnid = 0x0002;      // 16 bytes; all zero on category rows
constexpr std::uint32_t kNoteClass = 0x0004; // u16; 0 on category rows
constexpr std::uint32_t kIndent = 0x0080;    // u16 response depth; 0 for main documents and categories
constexpr std::uint32_t kSummary = 0x2000;   // the summary table below
constexpr std::uint32_t kKnown = kNoteId | kUnid | kNoteClass | kIndent | kSummary;
}  // namespace view_read
constexpr NoteId kCategoryRow = 0x80000000u;

// Reads entries. The start row is the row *position names. First the skip:
// kCurrent stays, kNext moves `skipCount` rows on in display order,
// kDescendants moves `skipCount` rows on but not past the start row's
// subtree. Then up to `returnCount` rows are returned from there on in
// display order; with kDescendants only rows below the start row (never
// the start row itself). *position is left on the last row returned (kept
// when none is), *returned gets their number and *signal kSignalMore while
// rows remain in the same navigation. A read of at most 64 KiB of entries
// (always at least one) stops early and signals more.
//
// The entries lie one after another in *buffer (a memory handle that the
// caller locks, unlocks and frees; 0 when nothing is returned), each with
// the fields of `mask` in bit order, little-endian. The summary table:
// u16 total length of the table, u16 count, count x u16 value length, then
// the values, each a u16 data type and its data: one per column of the
// view (text 0x0500, text list 0x0501, number 0x0300, time 0x0400), the
// column's formula result, else its item's value; a category row has its
// text in its column and empty texts elsewhere.
//
// A skip past the end returns no entry and status 0. An empty index reads
// nothing from the first position. A position naming no row, or with a
// level or tumbler out of range, gives st::kViewBadPosition; an unknown
// navigation or mask bit st::kBadArgument.
Status ViewIndexReadEntries(ViewIndexHandle index, ViewPosition* position, std::uint16_t skipNavigation,
                            std::uint32_t skipCount, std::uint16_t returnNavigation, std::uint32_t returnCount,
                            std::uint32_t mask, MemHandle* buffer, std::uint32_t* returned, std::uint16_t* signal);

// Find by name: the first main document row (no category, no response)
// whose first sorted column equals `key`, compared without regard to case,
// and the number of such rows. The index is ordered without regard to
// case, so the flags take no other meaning:
//   0x0002  compare without regard to case (what every find does);
//   0       the same.
// Other bits are logged and ignored. kNotFound when no row matches, or the
// view has no sorted column.
constexpr std::uint32_t kFindCaseless = 0x0002;
Status ViewIndexFindByName(ViewIndexHandle index, std::string_view key, std::uint32_t flags,
                           ViewPosition* position, std::uint32_t* matches);
// The flat read: up to `capacity` rows from display row *position (1 is
// the first) on, their document note ids into `ids` (category rows are
// passed over); *position moves past the rows read, *returned gets the
// number of ids and *signal kSignalMore when rows remain. kNotFound (1028)
// when *position is past the last row.
Status ViewIndexRead(ViewIndexHandle index, std::uint32_t* position, std::uint32_t capacity, NoteId* ids,
                     std::uint32_t* returned, std::uint16_t* signal);
// Find by name with the display row number (1 is the first) of the match.
Status ViewIndexFindByKey(ViewIndexHandle index, std::string_view key, std::uint32_t flags,
                          std::uint32_t* position, std::uint32_t* matches);

}  // namespace vorta
