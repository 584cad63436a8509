// The database slots: registration up to 14 places, one place per
// database, and reopening by path and by replica id after a close.
#include <gtest/gtest.h>

#include <string>

#include "collection/core/object/coll_slots.h"
#include "platform/store/core/db.h"
#include "tests/collection/collection_fixture.h"

namespace vorta::testing {
namespace {

class CollectionSlots : public CollectionTest {
 protected:
  void SetUp() override {
    CollectionTest::SetUp();
    c_ = NewCollection();
  }
  DbHandle NewDb(const std::string& path) {
    EXPECT_EQ(DbCreate(path, "T"), 0);
    DbHandle db = 0;
    EXPECT_EQ(DbOpen(path, &db), 0);
    opened_.push_back(db);
    return db;
  }
  void TearDown() override {
    for (DbHandle db : opened_) DbClose(db);
    CollectionTest::TearDown();
  }
  static ReplicaId Replica(DbHandle db) {
    ReplicaId id;
    EXPECT_EQ(DbReplicaId(db, &id), 0);
    return id;
  }
  KeldoCollection* c_ = nullptr;
  std::vector<DbHandle> opened_;
};

TEST_F(CollectionSlots, FourteenDatabasesAreRegisteredAndAFifteenthIsRefused) {
  for (int i = 0; i < 14; ++i) {
    const DbHandle db = NewDb("db" + std::to_string(i) + ".rzd");
    ASSERT_EQ(RegisterCollectionDatabase(c_, db), 1) << i;
    EXPECT_EQ(c_->databases.currentSlot, i);
  }
  EXPECT_EQ(c_->databases.slotCount, 14);
  EXPECT_EQ(RegisterCollectionDatabase(c_, NewDb("db14.rzd")), 0);
  EXPECT_EQ(AddCollectionDatabaseSlot(c_, ReplicaId{{1, 2}}), 0);
  EXPECT_EQ(c_->databases.slotCount, 14);
  EXPECT_EQ(c_->databases.slots[3].path, "db3.rzd");
  EXPECT_EQ(c_->databases.slots[3].handle, 0u);  // the add operation decides about handles
}

TEST_F(CollectionSlots, TheSameDatabaseTwiceTakesOnePlace) {
  const DbHandle a = NewDb("a.rzd");
  const DbHandle b = NewDb("b.rzd");
  ASSERT_EQ(RegisterCollectionDatabase(c_, a), 1);
  ASSERT_EQ(RegisterCollectionDatabase(c_, b), 1);
  EXPECT_EQ(c_->databases.currentSlot, 1);
  // Adding a known id keeps the current place; registering makes it current.
  EXPECT_EQ(AddCollectionDatabaseSlot(c_, Replica(a)), 1);
  EXPECT_EQ(c_->databases.currentSlot, 1);
  EXPECT_EQ(RegisterCollectionDatabase(c_, a), 1);
  EXPECT_EQ(c_->databases.currentSlot, 0);
  EXPECT_EQ(c_->databases.slotCount, 2);
  // Unknown ids select nothing; selecting without open opens nothing.
  EXPECT_EQ(CollectionSelectDatabase(c_, ReplicaId{{9, 9}}, 1), 0);
  EXPECT_EQ(c_->databases.currentSlot, 0);
  EXPECT_EQ(CollectionSelectDatabase(c_, Replica(b), 0), 1);
  EXPECT_EQ(c_->databases.currentSlot, 1);
  EXPECT_EQ(CurrentCollectionDatabase(c_), 0u);
}

TEST_F(CollectionSlots, AClosedDatabaseReopensByPathAndByReplicaId) {
  const DbHandle a = NewDb("sub/a.rzd");
  const DbHandle b = NewDb("b.rzd");
  ASSERT_EQ(RegisterCollectionDatabase(c_, a), 1);
  // A place without a path is found again in the data directory.
  ASSERT_EQ(AddCollectionDatabaseSlot(c_, Replica(b)), 1);
  ASSERT_EQ(CollectionSelectDatabase(c_, Replica(a), 1), 1);
  const DbHandle first = CurrentCollectionDatabase(c_);
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(CollectionHoldsDatabase(c_, first));
  CloseCollectionDatabases(c_);
  EXPECT_EQ(c_->databases.slots[0].handle, 0u);
  EXPECT_FALSE(CollectionHoldsDatabase(c_, first));
  EXPECT_EQ(c_->databases.slotCount, 2);

  ASSERT_EQ(CollectionSelectDatabase(c_, Replica(a), 1), 1);
  const DbHandle reopened = CurrentCollectionDatabase(c_);
  ASSERT_NE(reopened, 0u);
  EXPECT_EQ(Replica(reopened), Replica(a));
  ASSERT_EQ(CollectionSelectDatabase(c_, Replica(b), 1), 1);
  const DbHandle found = CurrentCollectionDatabase(c_);
  ASSERT_NE(found, 0u);
  EXPECT_EQ(Replica(found), Replica(b));
  EXPECT_FALSE(c_->databases.slots[1].path.empty());  // the path it was found at is kept

  // The bulk open answers the places it walked, or the status of a place
  // whose database is found nowhere, which ends the walk.
  CloseCollectionDatabases(c_);
  EXPECT_EQ(OpenCollectionDatabases(c_), 2);
  EXPECT_NE(c_->databases.slots[0].handle, 0u);
  EXPECT_NE(c_->databases.slots[1].handle, 0u);
  EXPECT_EQ(OpenCollectionDatabases(c_), 2);  // open already: walked all the same
  ASSERT_EQ(AddCollectionDatabaseSlot(c_, ReplicaId{{7, 7}}), 1);
  CloseCollectionDatabases(c_);
  const Status missing = OpenCollectionDatabases(c_);
  EXPECT_GT(missing, 14);
  EXPECT_NE(c_->databases.slots[1].handle, 0u);
  EXPECT_EQ(c_->databases.slots[2].handle, 0u);
  KeldoCollection* none = NewCollection();
  EXPECT_EQ(OpenCollectionDatabases(none), 0);
}

TEST_F(CollectionSlots, ReopenGivesSecondHandlesAndRestorePutsTheFirstBack) {
  ASSERT_EQ(RegisterCollectionDatabase(c_, NewDb("a.rzd")), 1);
  ASSERT_EQ(CollectionSelectDatabase(c_, c_->databases.slots[0].replicaId, 1), 1);
  const DbHandle first = c_->databases.slots[0].handle;
  ReopenCollectionDatabases(c_);
  const DbHandle second = c_->databases.slots[0].handle;
  EXPECT_NE(second, 0u);
  EXPECT_NE(second, first);
  EXPECT_EQ(c_->databases.slots[0].savedHandle, first);
  RestoreCollectionDatabases(c_);
  EXPECT_EQ(c_->databases.slots[0].handle, first);
  EXPECT_EQ(c_->databases.slots[0].savedHandle, 0u);
}

}  // namespace
}  // namespace vorta::testing
