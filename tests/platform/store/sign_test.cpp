// Signing data blocks: the block verifies, names its signer, and fails for
// other data or another key; without a key or a user nothing is signed.
#include <cstring>
#include <string>

#include "platform/core/memory.h"
#include "platform/core/settings.h"
#include "platform/store/sign.h"
#include "platform/store/store_status.h"
#include "store_fixture.h"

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
  Status Verify(const std::string& data, const std::string& block, char* signer = nullptr, std::size_t cap = 0) {
    return VerifyDataSignature(data.data(), static_cast<std::uint32_t>(data.size()), block.data(),
                               static_cast<std::uint32_t>(block.size()), signer, cap);
  }
};

TEST_F(SignTest, ASignatureVerifiesAndNamesItsSigner) {
  const std::string data("report.pdf\0Report\0", 18);
  const std::string block = Sign(data);
  char signer[64];
  ASSERT_EQ(Verify(data, block, signer, sizeof signer), st::kOk);
  EXPECT_STREQ(signer, "CN=Ann Lee/O=Acme");
  EXPECT_EQ(block, Sign(data));  // the same data signs the same way
  EXPECT_EQ(Verify("", Sign("")), st::kOk);
}

TEST_F(SignTest, OneChangedByteOrAnotherKeyFails) {
  const std::string data = "@Command([FileSave])";
  const std::string block = Sign(data);
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::string changed = data;
    changed[i] ^= 1;
    EXPECT_EQ(Verify(changed, block), st::kSignatureMismatch) << i;
  }
  // A changed signer name or hash byte fails as well.
  for (std::size_t i = 3; i < block.size(); ++i) {
    std::string forged = block;
    forged[i] ^= 0x20;
    EXPECT_EQ(Verify(data, forged), st::kSignatureMismatch) << i;
  }
  EnvSetOverride("SignKey", "second key");
  EXPECT_EQ(Verify(data, block), st::kSignatureMismatch);
}

TEST_F(SignTest, MalformedBlocksAreRefused) {
  const std::string data = "data";
  const std::string block = Sign(data);
  std::string version = block;
  version[0] = 2;
  const std::string cases[] = {"", block.substr(0, 34), block.substr(0, block.size() - 1), block + "x", version};
  for (const std::string& c : cases) EXPECT_EQ(Verify(data, c), st::kSignatureMalformed) << c.size();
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
