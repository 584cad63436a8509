// Signing data blocks: the block names its signer, repeats for the same data
// and differs for other data, another key or another signer; without a key
// or a user nothing is signed.
#include <cstring>
#include <string>

#include "platform/core/memory.h"
#include "platform/core/settings.h"
#include "platform/store/base/store_status.h"
#include "platform/store/names/sign.h"
#include "store_fixture.h"
#include "tests/support/platform_seams.h"

namespace vorta::testing {
namespace {

class SignTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    EnvSetOverride("SignKey", "first key");
    EnvSetOverride("UserName", "CN=Ann Lee/O=Acme");
  }
  // The block of a signature, copied out of its handle.
  std::string Sign(const std::string& data) {
    MemHandle h = 0;
    EXPECT_EQ(SignData(data.data(), static_cast<std::uint32_t>(data.size()), &h), st::kOk);
    std::string block(static_cast<const char*>(MemLock(h)), MemSize(h));
    MemFree(h);
    return block;
  }
};

// The block: version 1, the signer's name with its length, then the hash.
TEST_F(SignTest, ASignatureNamesItsSignerAndRepeats) {
  const std::string data("report.pdf\0Report\0", 18);
  const std::string block = Sign(data);
  const std::string signer = "CN=Ann Lee/O=Acme";
  ASSERT_EQ(block.size(), 3 + signer.size() + kSignatureMacSize);
  EXPECT_EQ(block.substr(0, 3), std::string("\x01\x11\0", 3));  // version 1, a name of 17 bytes
  EXPECT_EQ(block.substr(3, signer.size()), signer);
  EXPECT_EQ(block, Sign(data));  // the same data signs the same way
  EXPECT_EQ(Sign("").size(), block.size());
}

TEST_F(SignTest, OneChangedByteOrAnotherKeyOrSignerSignsOtherwise) {
  const std::string data = "@Command([FileSave])";
  const std::string block = Sign(data);
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::string changed = data;
    changed[i] ^= 1;
    EXPECT_NE(Sign(changed), block) << i;
  }
  EnvSetOverride("SignKey", "second key");
  EXPECT_NE(Sign(data), block);
  EnvSetOverride("SignKey", "first key");
  EnvSetOverride("UserName", "CN=Ann Lea/O=Acme");  // a name of the same length
  EXPECT_NE(Sign(data).substr(3 + 17), block.substr(3 + 17));
}

TEST_F(SignTest, NoKeyOrNoUserSignsNothing) {
  MemHandle h = 7;
  const std::size_t live = MemLiveCount();
  EnvClearOverride("SignKey");
  EXPECT_EQ(SignData("x", 1, &h), st::kNoSignKey);
  EXPECT_EQ(h, 0u);
  EnvSetOverride("SignKey", "");
  EXPECT_EQ(SignData("x", 1, &h), st::kNoSignKey);
  EnvSetOverride("SignKey", "k");
  EnvClearOverride("UserName");
  EXPECT_EQ(SignData("x", 1, &h), st::kNoUserName);
  EXPECT_EQ(MemLiveCount(), live);
}

}  // namespace
}  // namespace vorta::testing
