// Views written through the store and the view note writer, and a reader
// of the entries a view read hands out.
#pragma once

#include <string>
#include <vector>

#include "platform/core/memory.h"
#include "platform/store/base/bytes.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/view/view_design.h"
#include "platform/view/view_index.h"
#include "tests/platform/store/store_fixture.h"
#include "tests/support/view_note.h"

namespace vorta::testing {

struct SummaryValue {
  std::uint16_t type = 0;
  std::vector<std::uint8_t> data;
};

// Fields whose bit is not in the read mask keep their zero defaults.
struct ReadEntry {
  NoteId id = 0;
  Unid unid;
  std::uint16_t noteClass = 0;
  std::uint16_t indent = 0;
  std::uint16_t summaryTotal = 0;
  std::vector<SummaryValue> summary;
  // Returns the value's raw bytes whatever its type. An index past the end gives an empty string,
  // so check summary.size() to tell a missing value from an empty one.
  std::string Text(std::size_t i) const {
    return i < summary.size() ? std::string(summary[i].data.begin(), summary[i].data.end()) : std::string();
  }
};

struct ReadResult {
  Status status = 0;
  std::uint32_t returned = 0;
  std::uint16_t signal = 0;
  std::size_t bytes = 0;
  std::vector<ReadEntry> entries;
};

// Parses `count` entries of `mask` out of a read buffer, checking that
// every field lies inside it.
inline bool ParseEntries(const std::uint8_t* p, std::size_t size, std::uint32_t count, std::uint32_t mask,
                         std::vector<ReadEntry>* out) {
  std::size_t at = 0;
  auto need = [&](std::size_t n) { return at + n <= size; };
  for (std::uint32_t i = 0; i < count; ++i) {
    ReadEntry e;
    // Fields have no tags, so they must be read in this fixed order; swapping two blocks would
    // misread what follows.
    if (mask & view_read::kNoteId) {
      if (!need(4)) return false;
      e.id = store::GetU32(p + at);
      at += 4;
    }
    if (mask & view_read::kUnid) {
      if (!need(16)) return false;
      for (int w = 0; w < 4; ++w) e.unid.w[w] = store::GetU32(p + at + 4 * w);
      at += 16;
    }
    if (mask & view_read::kNoteClass) {
      if (!need(2)) return false;
      e.noteClass = store::GetU16(p + at);
      at += 2;
    }
    if (mask & view_read::kIndent) {
      if (!need(2)) return false;
      e.indent = store::GetU16(p + at);
      at += 2;
    }
    if (mask & view_read::kSummary) {
      if (!need(4)) return false;
      // A summary is a total, a value count, that many lengths, then the values. Each length
      // includes the value's two type bytes and the total includes this header: one value with two
      // data bytes has length 4 and total 4 + 2 + 4 = 10.
      const std::size_t start = at;
      e.summaryTotal = store::GetU16(p + at);
      const std::uint16_t n = store::GetU16(p + at + 2);
      if (!need(4 + 2u * n)) return false;
      std::vector<std::uint16_t> lengths;
      for (std::uint16_t k = 0; k < n; ++k) lengths.push_back(store::GetU16(p + at + 4 + 2 * k));
      at += 4 + 2u * n;
      for (std::uint16_t len : lengths) {
        // A length below 2 would put the end of the data range before its start.
        if (len < 2 || !need(len)) return false;
        e.summary.push_back({store::GetU16(p + at), std::vector<std::uint8_t>(p + at + 2, p + at + len)});
        at += len;
      }
      if (at - start != e.summaryTotal) return false;
    }
    out->push_back(std::move(e));
  }
  // Leftover bytes count as an error. With an empty mask nothing is consumed, and a one-byte
  // buffer is accepted too.
  return at == size || (mask == 0 && size == 1);
}

inline ReadResult ReadView(ViewIndexHandle h, ViewPosition* pos, std::uint16_t skipNav, std::uint32_t skipCount,
                           std::uint16_t returnNav, std::uint32_t count, std::uint32_t mask) {
  ReadResult r;
  MemHandle buffer = 0;
  r.status = ViewIndexReadEntries(h, pos, skipNav, skipCount, returnNav, count, mask, &buffer, &r.returned, &r.signal);
  if (buffer != 0) {
    {
      // The inner scope ends the lock before MemFree releases the buffer. The entries are copies,
      // so they outlive it.
      MemLockGuard lock(buffer);
      r.bytes = MemSize(buffer);
      EXPECT_TRUE(ParseEntries(lock.as<const std::uint8_t>(), r.bytes, r.returned, mask, &r.entries));
    }
    MemFree(buffer);
  }
  return r;
}

inline bool IsZero(const Unid& u) { return u.w[0] == 0 && u.w[1] == 0 && u.w[2] == 0 && u.w[3] == 0; }

class ViewFixture : public StoreTest {
 protected:
  struct Made {
    NoteId id = 0;
    Unid unid;
  };

  // A document with text items (a "|" in a value makes a text list) and,
  // for a response, a "$REF" to its parent.
  Made Doc(DbHandle db, const std::vector<std::pair<std::string, std::string>>& items, const Unid* parent = nullptr) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db, &note), 0);
    for (const auto& [name, value] : items) {
      if (value.find('|') == std::string::npos) {
        ItemSetText(note, name, value);
        continue;
      }
      std::size_t from = 0;
      // npos marks the end of the loop, so the piece after the last bar is appended too. Empty
      // pieces are kept: "a||b" gives three entries, the middle one empty.
      do {
        const std::size_t bar = value.find('|', from);
        ItemAppendTextEntry(note, name, value.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        from = bar == std::string::npos ? bar : bar + 1;
      } while (from != std::string::npos);
    }
    // The reference has to be in place before NoteUpdate, or the saved document would lack its
    // parent. The id and unid are read after the update, while the note is still open.
    if (parent != nullptr) SetRef(note, *parent);
    EXPECT_EQ(NoteUpdate(note, 0), 0);
    Made m{NoteGetId(note), {}};
    OriginatorId oid;
    NoteGetHeader(note, NoteMember::Originator, &oid);
    m.unid = oid.unid;
    NoteClose(note);
    return m;
  }

  // Deleting first keeps a repeated call from leaving two "$REF" items. Only the open note
  // changes, so the caller must still update it. The value is two lead bytes and the parent's four
  // words, 18 bytes in all.
  static void SetRef(NoteHandle note, const Unid& parent) {
    std::uint8_t v[2 + 16] = {1, 0};
    for (int w = 0; w < 4; ++w) store::PutU32(v + 2 + 4 * w, parent.w[w]);
    ItemDelete(note, "$REF", 4);
    ASSERT_EQ(ItemAppend(note, item_flag::kSummary, "$REF", 4, item_type::kNoteRefs, v, sizeof v), 0);
  }

  NoteId View(DbHandle db, const char* name, const std::vector<ViewColumnSpec>& columns,
              std::string_view selection = "") {
    ViewNoteSpec spec;
    spec.name = name;
    spec.selection = selection;
    spec.columns = columns;
    NoteId id = 0;
    // A failed write is reported with the view's name, but the test carries on with the returned
    // id.
    EXPECT_EQ(ViewNoteWrite(db, spec, &id), 0) << name;
    return id;
  }

  // The same database is passed for both arguments. The fixture keeps no record of the handle, so
  // the caller has to hold on to it.
  ViewIndexHandle Open(DbHandle db, NoteId view) {
    ViewIndexHandle h = 0;
    EXPECT_EQ(ViewIndexOpen(db, db, view, 0, &h), 0);
    return h;
  }
};

}  // namespace vorta::testing
