/*
 * Builds a signature block from the current user's name and a keyed hash. SignData first lays out
 * the head, which is version, name length and name, then has Mac hash that head together with the
 * data, and appends the result. The head must be complete before Mac runs, since it is part of
 * what is hashed.
 */
#include "platform/store/names/sign.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/settings.h"
#include "platform/store/base/bytes.h"
#include "platform/store/base/sha256.h"
#include "platform/store/base/store_status.h"
#include "platform/store/names/names.h"

namespace vorta {
namespace {

constexpr char kDomain[] = "vorta-sign";
constexpr std::size_t kMaxSigner = 1024;

// HMAC-SHA-256 under the key of "SignKey" over the domain text, the block's
// head (version, name length, name) and the data.
Status Mac(const std::uint8_t* head, std::size_t headLength, const void* data, std::uint32_t length,
           store::Digest* out) {
  std::string key = EnvString("SignKey");
  if (key.empty()) return st::kNoSignKey;
  store::HmacSha256 h({reinterpret_cast<const std::uint8_t*>(key.data()), key.size()});
  std::fill(key.begin(), key.end(), '\0');
  // The size less one leaves the terminating NUL out of the hash.
  h.Update(kDomain, sizeof kDomain - 1);
  h.Update(head, headLength);
  if (length > 0) h.Update(data, length);
  *out = h.Final();
  return st::kOk;
}

}  // namespace

Status SignData(const void* data, std::uint32_t length, MemHandle* signature) {
  if (signature == nullptr || (data == nullptr && length > 0)) return st::kBadArgument;
  *signature = 0;
  char signer[kMaxSigner];
  if (Status s = NamesUserName(signer, sizeof signer); s != st::kOk) return s;
  const std::size_t nameLength = std::strlen(signer);
  // For the 17-character name "CN=Ann Lee/O=Acme" the block has 3 + 17 + 32 = 52 bytes, with the
  // hash at offset 20.
  std::vector<std::uint8_t> block(3 + nameLength + kSignatureMacSize);
  block[0] = kSignatureVersion;
  // The name fits in kMaxSigner with its NUL, so its length fits 16 bits.
  store::PutU16(block.data() + 1, static_cast<std::uint16_t>(nameLength));
  std::memcpy(block.data() + 3, signer, nameLength);
  store::Digest mac;
  if (Status s = Mac(block.data(), 3 + nameLength, data, length, &mac); s != st::kOk) return s;
  std::memcpy(block.data() + 3 + nameLength, mac.data(), kSignatureMacSize);
  return MemFromBytes(block.data(), static_cast<std::uint32_t>(block.size()), signature);
}

}  // namespace vorta
