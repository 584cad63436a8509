/*
 * Derives its keys by HMAC, each use under a label of its own, and encrypts by XOR with a SHA-256
 * keystream. Item values pass through SealEnvelope and OpenEnvelope, whose subkeys come from the
 * master key and the envelope's nonce. Objects take the 8-byte key of AttachmentKey and a seal
 * record from NewObjectSeal, whose nonce ObjectCipher needs to make the same stream again.
 * Changing a label or a byte layout leaves data already sealed unreadable.
 */
#include "platform/store/core/seal.h"

#include <cstring>
#include <string>

#include "platform/core/settings.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/store_internal.h"

namespace vorta::store {
namespace {

Digest Hmac(std::span<const std::uint8_t> key, std::string_view label,
            std::span<const std::uint8_t> data = {}) {
  HmacSha256 h(key);
  h.Update(label.data(), label.size());
  h.Update(data.data(), data.size());
  return h.Final();
}

// XORs data with SHA-256(subkey || counter) blocks, starting at byte `offset`.
void Stream(const Digest& subkey, std::uint64_t offset, std::span<std::uint8_t> data) {
  // The subkey is hashed once here, and each block continues from a copy of this state.
  Sha256 base;
  base.Update(subkey.data(), subkey.size());
  std::uint64_t block = offset / 32;
  // Only the first block is entered midway: offset 70 starts at block 2, byte 6.
  std::size_t skip = static_cast<std::size_t>(offset % 32);
  std::size_t i = 0;
  while (i < data.size()) {
    Sha256 h = base;
    std::uint8_t counter[8];
    for (int b = 0; b < 8; ++b) counter[b] = static_cast<std::uint8_t>(block >> (8 * b));
    h.Update(counter, 8);
    Digest ks = h.Final();
    for (std::size_t k = skip; k < 32 && i < data.size(); ++k) data[i++] ^= ks[k];
    skip = 0;
    ++block;
  }
}

// Reads all n bytes wherever the first difference lies, so the time taken does not tell how much
// of a tag matched.
bool SameSealBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  std::uint8_t diff = 0;
  for (std::size_t i = 0; i < n; ++i) diff |= static_cast<std::uint8_t>(a[i] ^ b[i]);
  return diff == 0;
}

// The name's length goes in ahead of it, so that name "ab" with cipher "c" and name "a" with
// cipher "bc" hash differently.
Digest Tag(const Digest& master, const std::uint8_t* nonce, std::string_view name,
           std::span<const std::uint8_t> cipher) {
  Digest macKey = Hmac(master, "item-mac", {nonce, 16});
  HmacSha256 h(macKey);
  std::uint8_t len[2] = {static_cast<std::uint8_t>(name.size()),
                         static_cast<std::uint8_t>(name.size() >> 8)};
  h.Update(len, 2);
  h.Update(name.data(), name.size());
  h.Update(cipher.data(), cipher.size());
  return h.Final();
}

}  // namespace

Status SealMasterKey(Digest* out) {
  std::string key = EnvString("SealKey");
  if (key.empty()) return st::kNoSealKey;
  *out = Hmac({reinterpret_cast<const std::uint8_t*>(key.data()), key.size()}, "vorta-seal-master");
  std::fill(key.begin(), key.end(), '\0');
  return st::kOk;
}

std::vector<std::uint8_t> SealEnvelope(const Digest& master, std::string_view name,
                                       std::span<const std::uint8_t> plain) {
  std::vector<std::uint8_t> env(kEnvelopeOverhead + plain.size());
  env[0] = 1;
  RandomBytes(env.data() + 1, 16);
  std::uint8_t* cipher = env.data() + 17;
  if (!plain.empty()) std::memcpy(cipher, plain.data(), plain.size());
  // The fresh nonce gives each envelope its own keystream, which is why every one can start at
  // offset 0.
  Digest encKey = Hmac(master, "item-enc", {env.data() + 1, 16});
  Stream(encKey, 0, {cipher, plain.size()});
  Digest tag = Tag(master, env.data() + 1, name, {cipher, plain.size()});
  // Keeps the first 16 of the digest's 32 bytes; for 5 plain bytes the tag starts at 22 and the
  // envelope is 38 long.
  std::memcpy(cipher + plain.size(), tag.data(), 16);
  return env;
}

Status OpenEnvelope(const Digest& master, std::string_view name,
                    std::span<const std::uint8_t> envelope, std::vector<std::uint8_t>* plain) {
  // The size test also keeps the subtraction below from wrapping; exactly 33 bytes is a valid,
  // empty value.
  if (envelope.size() < kEnvelopeOverhead || envelope[0] != 1) return st::kBadValue;
  const std::uint8_t* nonce = envelope.data() + 1;
  std::size_t n = envelope.size() - kEnvelopeOverhead;
  std::span<const std::uint8_t> cipher(envelope.data() + 17, n);
  Digest tag = Tag(master, nonce, name, cipher);
  // Checked before anything is decrypted, so a wrong key or another item's name leaves plain
  // untouched.
  if (!SameSealBytes(tag.data(), envelope.data() + 17 + n, 16)) return st::kSealBadKey;
  plain->assign(cipher.begin(), cipher.end());
  Digest encKey = Hmac(master, "item-enc", {nonce, 16});
  Stream(encKey, 0, *plain);
  return st::kOk;
}

void AttachmentKey(const Digest& master, std::uint8_t key[8]) {
  Digest d = Hmac(master, "attachment-key");
  std::memcpy(key, d.data(), 8);
}

void NewObjectSeal(const std::uint8_t key[8], std::uint8_t seal[kObjectSealSize]) {
  RandomBytes(seal, 16);
  Digest check = Hmac({key, 8}, "object-check", {seal, 16});
  std::memcpy(seal + 16, check.data(), 8);
}

bool ObjectKeyMatches(const std::uint8_t key[8], const std::uint8_t seal[kObjectSealSize]) {
  Digest check = Hmac({key, 8}, "object-check", {seal, 16});
  return SameSealBytes(check.data(), seal + 16, 8);
}

// XOR undoes itself, so one call serves both directions, and pieces may be done separately if each
// passes its own offset within the object.
void ObjectCipher(const std::uint8_t key[8], const std::uint8_t seal[kObjectSealSize],
                  std::uint64_t offset, std::span<std::uint8_t> data) {
  Digest sub = Hmac({key, 8}, "object-enc", {seal, 16});
  Stream(sub, offset, data);
}

}  // namespace vorta::store
