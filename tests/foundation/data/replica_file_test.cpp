// The file name of the local database with a replica id, and the name made
// from the id when there is none.
#include "foundation/data/replica_file.h"

#include "foundation/base/status.h"
#include "platform/store/core/db.h"
#include "tests/foundation/data_store_fixture.h"

namespace vorta {
namespace {

using testing::DataStoreTest;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class ReplicaFileTest : public DataStoreTest {};

TEST_F(ReplicaFileTest, NamesMadeFromTheIdWhenNoDatabaseHasIt) {
  struct Case {
    ReplicaId id;
    const char* name;
  };
  // The second word of the id comes first in the name, and each word is written as eight hex
  // digits with leading zeros, as the all-zero id shows.
  const Case cases[] = {{{{0x12345678u, 0x9ABCDEF0u}}, "__9ABCDEF012345678.rzd"},
                        {{{0, 0}}, "__0000000000000000.rzd"}};
  for (const Case& c : cases) {
    char out[kReplicaFileNameRoom] = {};
    // A failed search still fills the buffer with the made-up name, so only the status tells
    // whether such a database exists.
    EXPECT_NE(FindDatabaseFileByReplicaId(session(), &c.id, out), 0);
    EXPECT_STREQ(out, c.name);
    char made[kReplicaFileNameRoom] = {};
    EXPECT_EQ(MakeTempDatabaseName(session(), &c.id, made), 0);
    EXPECT_STREQ(made, c.name);
  }
  EXPECT_EQ(MakeTempDatabaseName(session(), nullptr, nullptr), lib::kInvalid);
}

TEST_F(ReplicaFileTest, AFoundDatabaseGivesItsPath) {
  NewDb("apps/found.rzd");
  DbHandle db = 0;
  // Opened again just to read the id that the new database was given; the search must then return
  // the path with its directory.
  ASSERT_EQ(DbOpen("apps/found.rzd", &db), 0);
  ReplicaId id;
  ASSERT_EQ(DbReplicaId(db, &id), 0);
  DbClose(db);
  char out[kReplicaFileNameRoom] = {};
  EXPECT_EQ(FindDatabaseFileByReplicaId(session(), &id, out), 0);
  EXPECT_STREQ(out, "apps/found.rzd");
}

TEST_F(ReplicaFileTest, MissingArgumentsWriteNothing) {
  const ReplicaId id{{1, 2}};
  // The marker text shows that a refused call leaves the buffer alone.
  char out[kReplicaFileNameRoom] = "kept";
  EXPECT_EQ(FindDatabaseFileByReplicaId(nullptr, &id, out), lib::kInvalid);
  EXPECT_EQ(FindDatabaseFileByReplicaId(session(), nullptr, out), lib::kInvalid);
  EXPECT_EQ(FindDatabaseFileByReplicaId(session(), &id, nullptr), lib::kInvalid);
  EXPECT_STREQ(out, "kept");
}

}  // namespace
}  // namespace vorta
