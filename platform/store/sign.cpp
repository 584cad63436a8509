/*
 * Makes signature blocks and checks them against data. Both directions use Mac, which hashes the
 * domain text, the block's head and the data under the configured key, so a block verifies only
 * with the same key, name and bytes. SignData writes version, name length, name and hash in that
 * order, and VerifyDataSignature takes them apart by the same offsets.
 */
#include "platform/store/sign.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/settings.h"
#include "platform/store/bytes.h"
#include "platform/store/names.h"
#include "platform/store/sha256.h"
#include "platform/store/store_status.h"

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
  // A fixed prefix without its NUL; signing and verifying must feed the same pieces in the same
  // order.
  h.Update(kDomain, sizeof kDomain - 1);
  h.Update(head, headLength);
  if (length > 0) h.Update(data, length);
  *out = h.Final();
  return st::kOk;
}

// Goes through all bytes with no early exit, so the time taken does not tell where the first
// difference lies; memcmp would not promise that.
bool SameSignatureBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  std::uint8_t diff = 0;
  for (std::size_t i = 0; i < n; ++i) diff |= static_cast<std::uint8_t>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

Status SignData(const void* data, std::uint32_t length, MemHandle* signature) {
  if (signature == nullptr || (data == nullptr && length > 0)) return st::kBadArgument;
  *signature = 0;
  char signer[kMaxSigner];
  if (Status s = NamesUserName(signer, sizeof signer); s != st::kOk) return s;
  const std::size_t nameLength = std::strlen(signer);
  // Three bytes of version and name length, the name without a NUL, then the hash.
  std::vector<std::uint8_t> block(3 + nameLength + kSignatureMacSize);
  block[0] = kSignatureVersion;
  store::PutU16(block.data() + 1, static_cast<std::uint16_t>(nameLength));
  std::memcpy(block.data() + 3, signer, nameLength);
  store::Digest mac;
  if (Status s = Mac(block.data(), 3 + nameLength, data, length, &mac); s != st::kOk) return s;
  std::memcpy(block.data() + 3 + nameLength, mac.data(), kSignatureMacSize);
  return MemFromBytes(block.data(), static_cast<std::uint32_t>(block.size()), signature);
}

Status VerifyDataSignature(const void* data, std::uint32_t length, const void* signature,
                           std::uint32_t signatureLength, char* signer, std::size_t signerCap) {
  if (signature == nullptr || (data == nullptr && length > 0)) return st::kBadArgument;
  const auto* block = static_cast<const std::uint8_t*>(signature);
  // The smallest block, with an empty name, has 35 bytes; checking this first keeps the reads of
  // version and length in range.
  if (signatureLength < 3 + kSignatureMacSize || block[0] != kSignatureVersion) return st::kSignatureMalformed;
  const std::size_t nameLength = store::GetU16(block + 1);
  // The size must match exactly, so neither a cut block nor extra bytes at the end pass.
  if (signatureLength != 3 + nameLength + kSignatureMacSize) return st::kSignatureMalformed;
  store::Digest mac;
  if (Status s = Mac(block, 3 + nameLength, data, length, &mac); s != st::kOk) return s;
  if (!SameSignatureBytes(mac.data(), block + 3 + nameLength, kSignatureMacSize)) return st::kSignatureMismatch;
  // The signer is written only after the hash matched, and comes from the block, not from the
  // current user. A long name is cut to fit with its NUL.
  if (signer != nullptr && signerCap > 0) {
    const std::size_t n = std::min(nameLength, signerCap - 1);
    std::memcpy(signer, block + 3, n);
    signer[n] = '\0';
  }
  return st::kOk;
}

}  // namespace vorta
