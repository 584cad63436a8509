// A reading position in a view's index with a batch of document UNIDs read
// ahead: the export's walk of a collection in view order, and the reading
// state of a view-range entry.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ids.h"
#include "platform/view/view_index.h"

namespace vorta {

class KeldoCollection;
struct CollectionEntry;
struct KeldoSession;

constexpr std::uint32_t kViewCursorBatch = 30;

struct ViewCursor {
  ViewIndexHandle index = 0;  // 0 when closed
  ViewPosition position = ViewFirstPosition();
  NoteId threadNoteId = 0;    // a view range over one document's thread
  char matchKey[132] = {};    // matched against each row's first column; empty: no matching
  char formName[64] = {};     // a view range: the form its documents are kept to
  std::string viewName;       // a view range: the view as the adding call named it, for its failures
  NoteId viewNoteId = 0;
  std::uint32_t limit = 0;    // export walk: the most documents returned
  // Export walk: the UNIDs in the batch. A view range: the most documents
  // a walk reads (0: all).
  std::uint32_t batchCount = 0;
  // Export walk: the next UNID of the batch. A view range: documents read.
  std::uint32_t batchIndex = 0;
  std::uint32_t returnedCount = 0;
  Unid unidBatch[kViewCursorBatch] = {};
  std::uint16_t signal = 0;
};

// Opens the view's index (found by name, or by `viewUnid` when it is not
// all zeros), positions at the first row or at the first match of `key`,
// and loads the first batch of at most 30 UNIDs. 257 for a missing
// argument, 1028 when the key finds nothing, else the failing call's
// status; a read that fails after the open leaves the index open.
Status OpenViewCursor(KeldoSession* session, ViewCursor* cursor, DbHandle db, const char* viewName,
                      const Unid* viewUnid, const char* key, std::uint32_t maximum);
// The collection's entry for the next document of the view that the
// collection holds, or null when the walk is over. `single` reads keyed
// batches one row at a time.
CollectionEntry* ReadNextViewEntry(KeldoSession* session, ViewCursor* cursor, KeldoCollection* collection,
                                   int single);
// 257 for a null cursor; otherwise closes the index and clears the counters.
Status CloseViewCursor(ViewCursor* cursor);

// Whether a row's summary table (mask 0x2000 layout) has a first value
// matching `key`: a text equal to it (case kept), or a text list whose
// entries joined with ";" hold it.
bool ViewRowMatchesKey(const std::uint8_t* summary, std::uint32_t length, const char* key);

}  // namespace vorta
