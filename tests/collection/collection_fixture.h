// A session with the runtime stand-in, a stored database and collections
// made as the runtime makes them.
#pragma once

#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "collection/core/object/coll.h"
#include "collection/core/object/coll_events.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "tests/richtext/chunk/chunk_fixture.h"
#include "tests/support/view_note.h"

namespace vorta::testing {

// A whole file's bytes (empty when it cannot be read), and a file written
// whole: the export tests read what a run wrote and hand it inputs.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class CollectionTest : public ChunkTest {
 protected:
  void TearDown() override {
    for (KeldoCollection* c : collections_) c->Destroy(1);
    ChunkTest::TearDown();
  }
  // A collection with the hooks the library's start installs, through
  // which the layers below reach its events.
  KeldoCollection* NewCollection(RsxMethodCall* newArguments = nullptr) {
    InstallCollectionHooks();
    void* memory = RsxNewWithSession(rt_.context(), sizeof(KeldoCollection));
    auto* c = new (memory) KeldoCollection(session(), newArguments);
    collections_.push_back(c);
    return c;
  }
  struct Made {
    NoteId id = 0;
    Unid unid;
  };
  // Stores and closes the note; its note id and UNID.
  static Made Saved(NoteHandle note) {
    EXPECT_EQ(NoteUpdate(note, 0), 0);
    Made m{NoteGetId(note), {}};
    OriginatorId oid;
    NoteGetHeader(note, NoteMember::Originator, &oid);
    m.unid = oid.unid;
    NoteClose(note);
    return m;
  }
  // A stored document with text items; its UNID.
  Unid Doc(DbHandle db, const std::vector<std::pair<std::string, std::string>>& items) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db, &note), 0);
    for (const auto& [name, value] : items) ItemSetText(note, name, value);
    EXPECT_EQ(NoteUpdate(note, 0), 0);
    OriginatorId oid;
    NoteGetHeader(note, NoteMember::Originator, &oid);
    NoteClose(note);
    return oid.unid;
  }
  NoteId View(DbHandle db, const char* name, const std::vector<ViewColumnSpec>& columns) {
    ViewNoteSpec spec;
    spec.name = name;
    spec.columns = columns;
    NoteId id = 0;
    EXPECT_EQ(ViewNoteWrite(db, spec, &id), 0) << name;
    return id;
  }
  static Unid U(std::uint32_t n) { return Unid{{n, n + 1, n + 2, n + 3}}; }

  std::vector<KeldoCollection*> collections_;
};

}  // namespace vorta::testing
