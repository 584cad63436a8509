// The database an image resource reference names by replica id: the local
// database that has the id, else the name made from it.
#include <gtest/gtest.h>

#include "platform/store/core/db.h"
#include "render/images/resource_reference.h"
#include "tests/support/temp_store.h"

namespace vorta {
namespace {

TEST(ResourceDatabaseName, FoundByReplicaIdOrMadeFromIt) {
  const std::string dir = test_support::OpenTempStore("resource-name");
  ASSERT_FALSE(dir.empty());
  auto session = test_support::NewSession();
  ASSERT_NE(session, nullptr);
  ASSERT_EQ(DbCreate("images.rzd", "Images"), 0);
  DbHandle db = 0;
  ASSERT_EQ(DbOpen("images.rzd", &db), 0);
  ResourceReference ref;
  ASSERT_EQ(DbReplicaId(db, &ref.replica), 0);
  DbClose(db);
  EXPECT_EQ(ResourceDatabaseName(session.get(), ref), "images.rzd");
  ref.replica = ReplicaId{{0x12345678u, 0x9ABCDEF0u}};
  EXPECT_EQ(ResourceDatabaseName(session.get(), ref), "__9ABCDEF012345678.rzd");
  ref.file = "named.rzd";
  EXPECT_EQ(ResourceDatabaseName(session.get(), ref), "named.rzd");
  SessionTeardown(session.get());
  test_support::CloseTempStore(dir);
}

}  // namespace
}  // namespace vorta
