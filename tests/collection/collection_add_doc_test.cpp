// Adding single documents through the script methods, documents by their
// ids, the documents that "$Links" items name, note-id tables, and the
// reading of "$Links" values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "collection/core/object/coll_add.h"
#include "collection/core/object/links_value.h"
#include "foundation/base/member_ids.h"
#include "platform/store/base/bytes.h"
#include "platform/store/core/db.h"
#include "platform/view/id_table.h"
#include "richtext/records/para/unid_text.h"
#include "script/classes/error_table.h"
#include "tests/collection/collection_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

constexpr std::uint16_t kLinkListType = 0x0007;

class CollectionAddDoc : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    c_ = NewCollection();
    ASSERT_EQ(DbReplicaId(db_, &replica_), 0);
  }
  Made Make(DbHandle db, const char* subject) {
    NoteHandle note = 0;
    EXPECT_EQ(NoteCreate(db, &note), 0);
    ItemSetText(note, "Subject", subject);
    return Saved(note);
  }
  static std::vector<std::uint8_t> LinksValue(const std::vector<EntryIdentity>& links, std::uint16_t claimed) {
    std::vector<std::uint8_t> v(4 + kNoteLinkSize * links.size());
    store::PutU16(v.data(), kLinkListType);
    store::PutU16(v.data() + 2, claimed);
    for (std::size_t i = 0; i < links.size(); ++i) {
      std::uint8_t* p = v.data() + 4 + kNoteLinkSize * i;
      for (int w = 0; w < 2; ++w) store::PutU32(p + 4 * w, links[i].replica.w[w]);
      for (int w = 0; w < 4; ++w) store::PutU32(p + 8 + 4 * w, links[i].view.w[w]);
      for (int w = 0; w < 4; ++w) store::PutU32(p + 24 + 4 * w, links[i].note.w[w]);
    }
    return v;
  }
  // Gives the document a "$Links" item naming `targets` in database `replica`.
  void Link(DbHandle db, const Made& from, const std::vector<Made>& targets, const ReplicaId& replica) {
    std::vector<EntryIdentity> links;
    for (const Made& t : targets) {
      EntryIdentity id;
      id.replica = replica;
      id.note = t.unid;
      links.push_back(id);
    }
    const std::vector<std::uint8_t> v = LinksValue(links, static_cast<std::uint16_t>(links.size()));
    NoteHandle note = 0;
    ASSERT_EQ(NoteOpen(db, from.id, 0, &note), 0);
    ASSERT_EQ(ItemAppend(note, 0, "$Links", 6, kLinkListType, v.data() + 2, static_cast<std::uint32_t>(v.size() - 2)),
              0);
    ASSERT_EQ(NoteUpdate(note, 0), 0);
    NoteClose(note);
  }
  std::string Hex(const Unid& u) {
    char text[kUnidTextSize];
    return FormatUnid(&u, text);
  }

  KeldoCollection* c_ = nullptr;
  ReplicaId replica_;
};

TEST_F(CollectionAddDoc, AddDocSplitsItsIdsAndSkipsEmptyPieces) {
  const Made a = Make(db_, "a");
  const Made b = Make(db_, "b");
  char noteId[16];
  std::snprintf(noteId, sizeof noteId, "NT%08X", b.id);
  const std::string ids = " " + Hex(a.unid) + ",, " + noteId;
  std::vector<RsxValue> args = {Int(0), Text(""), Text("test.rzd"), Text(ids.c_str())};
  RsxMethodCall call = Call(collection_member::kAddDoc, args);
  EXPECT_EQ(c_->ExecuteMethod(&call), 0);
  EXPECT_EQ(args[0].v.integer, -1);
  EXPECT_EQ(c_->count, 2u);
  EXPECT_EQ(rt_.liveTexts(), 0u);
  // Again: both are held, the answer is False.
  RsxMethodCall again = Call(collection_member::kAddDoc, args);
  c_->ExecuteMethod(&again);
  EXPECT_EQ(args[0].v.integer, 0);
  EXPECT_EQ(c_->count, 2u);
}

TEST_F(CollectionAddDoc, DocumentIdsThatNameNoDocumentAddNothing) {
  const Made a = Make(db_, "a");
  const std::string unid = Hex(a.unid);
  struct Case {
    std::string id;
    int added;
  };
  const Case cases[] = {
      {std::string(32, 'Z'), 0},  // 32 characters: always a UNID, here no hex
      {"NTxyz", 0},
      {"", 0},
      {"FFFFFF", 0},  // no such note
      {"0123456789ABCDEF0123456789ABCDEF", 0},  // a universal id no document has
      {unid, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    EXPECT_EQ(CollectionAddDocumentById(c_, "", "test.rzd", k.id.c_str()), k.added);
  }
  EXPECT_EQ(CollectionAddDocumentById(c_, "", "missing.rzd", unid.c_str()), 0);
  EXPECT_TRUE(LogContains("Failed to open database missing.rzd on Local"));
}

TEST_F(CollectionAddDoc, AddDocBackendTwiceAndWithAZeroHandle) {
  const Made a = Make(db_, "a");
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(db_, a.id, 0, &note), 0);
  RsxValue handle;
  RsxSetLong(handle, static_cast<std::int32_t>(note));
  std::vector<RsxValue> args = {Int(0), handle};
  RsxMethodCall call = Call(collection_member::kAddDocBackend, args);
  c_->ExecuteMethod(&call);
  EXPECT_EQ(args[0].v.integer, -1);
  c_->ExecuteMethod(&call);
  EXPECT_EQ(args[0].v.integer, 0);  // held already
  EXPECT_EQ(c_->count, 1u);
  NoteClose(note);
  EXPECT_TRUE(rt_.errors.empty());
  std::vector<RsxValue> zero = {Int(0), Int(0)};
  RsxMethodCall none = Call(collection_member::kAddDocBackend, zero);
  c_->ExecuteMethod(&none);
  EXPECT_EQ(zero[0].v.integer, 0);
  ASSERT_EQ(rt_.errors.size(), 1u);
  EXPECT_EQ(rt_.errors[0], script_error::kBadBackendHandle);
  // The engine itself sets both words.
  EXPECT_EQ(CollectionAddDocument(c_, 0), 0);
  EXPECT_EQ(c_->status, script_error::kBadBackendHandle);
}

TEST_F(CollectionAddDoc, LinksInACircleAreFollowedOnce) {
  const Made a = Make(db_, "a");
  const Made b = Make(db_, "b");
  const Made d = Make(db_, "d");
  Link(db_, a, {b}, replica_);
  Link(db_, b, {d, a}, replica_);
  Link(db_, d, {a, b}, replica_);
  ASSERT_EQ(CollectionAddDocumentById(c_, "", "test.rzd", Hex(a.unid).c_str()), 1);
  EXPECT_EQ(CollectionAddLinked(c_, nullptr), 2u);
  ASSERT_EQ(c_->count, 3u);
  CollectionEntry* second = c_->entries.first->next;
  EXPECT_EQ(second->identity.note, b.unid);
  EXPECT_EQ(second->key->linkingEntry, c_->entries.first);
  EXPECT_EQ(second->next->identity.note, d.unid);
  EXPECT_EQ(second->next->key->linkingEntry, second);
  EXPECT_EQ(CollectionAddLinked(c_, nullptr), 0u);
}

TEST_F(CollectionAddDoc, MaxToAddAndMaxDocsBoundTheLinkedDocuments) {
  const Made root = Make(db_, "root");
  std::vector<Made> targets;
  for (int i = 0; i < 10; ++i) targets.push_back(Make(db_, "t"));
  Link(db_, root, targets, replica_);
  ASSERT_EQ(CollectionAddDocumentById(c_, "", "test.rzd", Hex(root.unid).c_str()), 1);
  c_->maxToAdd = 3;
  EXPECT_EQ(CollectionAddLinked(c_, nullptr), 3u);
  KeldoCollection* full = NewCollection();
  ASSERT_EQ(CollectionAddDocumentById(full, "", "test.rzd", Hex(root.unid).c_str()), 1);
  full->maxDocs = 1;
  EXPECT_EQ(CollectionAddLinked(full, nullptr), 0u);
  EXPECT_EQ(CollectionAddLinked(NewCollection(), nullptr), 0u);  // no entries
}

TEST_F(CollectionAddDoc, ACopiedDatabaseKeepsTheUnidsUnderItsOwnReplicaId) {
  const Made a = Make(db_, "a");
  const Made b = Make(db_, "b");
  ASSERT_EQ(DbCreate("copy.rzd", "Copy"), 0);
  DbHandle copy = 0;
  ASSERT_EQ(DbOpen("copy.rzd", &copy), 0);
  NoteId copied = 0;
  ASSERT_EQ(NoteCopyToDb(db_, b.id, copy, &copied), 0);
  ReplicaId copyReplica;
  ASSERT_EQ(DbReplicaId(copy, &copyReplica), 0);
  ASSERT_FALSE(copyReplica == replica_);
  // AddDoc and AddDocBackend count the same UNID once, whatever the database.
  ASSERT_EQ(CollectionAddDocumentById(c_, "", "test.rzd", Hex(b.unid).c_str()), 1);
  EXPECT_EQ(CollectionAddDocumentById(c_, "", "copy.rzd", Hex(b.unid).c_str()), 0);
  NoteHandle note = 0;
  ASSERT_EQ(NoteOpen(copy, copied, 0, &note), 0);
  EXPECT_EQ(CollectionAddDocument(c_, note), 0);
  NoteClose(note);
  // AddLinked adds both when links point at both.
  NoteHandle linker = 0;
  KeldoCollection* c = NewCollection();
  ASSERT_EQ(CollectionAddDocumentById(c, "", "test.rzd", Hex(a.unid).c_str()), 1);
  std::vector<EntryIdentity> links(2);
  links[0].replica = replica_;
  links[0].note = b.unid;
  links[1].replica = copyReplica;
  links[1].note = b.unid;
  const std::vector<std::uint8_t> v = LinksValue(links, 2);
  ASSERT_EQ(NoteOpen(db_, a.id, 0, &linker), 0);
  ASSERT_EQ(ItemAppend(linker, 0, "$Links", 6, kLinkListType, v.data() + 2, static_cast<std::uint32_t>(v.size() - 2)),
            0);
  ASSERT_EQ(NoteUpdate(linker, 0), 0);
  NoteClose(linker);
  DbClose(copy);
  EXPECT_EQ(CollectionAddLinked(c, nullptr), 2u);
  EXPECT_EQ(c->databases.slotCount, 2u);
}

TEST_F(CollectionAddDoc, ANoteIdTableSkipsNotesThatDoNotOpen) {
  const Made a = Make(db_, "a");
  const Made gone = Make(db_, "gone");
  const Made b = Make(db_, "b");
  MemHandle table = 0;
  ASSERT_EQ(IdTableCreate(4, &table), 0);
  for (const Made& m : {a, gone, b}) IdTableInsert(table, m.id);
  ASSERT_EQ(NoteDelete(db_, gone.id, 0), 0);
  EXPECT_EQ(CollectionAddNoteIdTable(c_, db_, table), 2u);
  EXPECT_EQ(c_->entries.last->identity.note, b.unid);
  EXPECT_EQ(CollectionAddNoteIdTable(c_, db_, 0), 0u);
  MemFree(table);
}

TEST(LinksValue, TheCountIsBoundByTheValueLength) {
  std::vector<std::uint8_t> value(4 + 40 * 2 + 17, 0);
  value[2] = 200;  // claims 200 links
  value[4] = 7;    // replica word 0 of the first link
  std::vector<EntryIdentity> links;
  EXPECT_EQ(ReadNoteLinks(value, &links), 2u);
  EXPECT_EQ(links[0].replica.w[0], 7u);
  EXPECT_EQ(ReadNoteLinks(std::span<const std::uint8_t>(value.data(), 3), &links), 0u);
  value[2] = 1;
  EXPECT_EQ(ReadNoteLinks(value, &links), 1u);
}

}  // namespace
}  // namespace vorta::testing
