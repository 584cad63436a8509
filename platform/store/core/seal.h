// The seal cipher: sealed items and encrypted attachment objects.
//
// Keys come from the setting "SealKey" only; there is no built-in key.
// Item envelope: u8 version 1, 16-byte nonce, ciphertext, 16-byte tag.
// The keystream is SHA-256(subkey || counter), the tag HMAC-SHA-256 over
// the item name and the ciphertext, so a wrong key is told apart from a
// right one. Attachment objects use an 8-byte attachment key (the one that
// NoteDecrypt hands out) with a random nonce per object.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/status.h"
#include "platform/store/base/sha256.h"

namespace vorta::store {

constexpr std::size_t kEnvelopeOverhead = 1 + 16 + 16;
constexpr std::size_t kObjectSealSize = 16 + 8;  // nonce + key check

// The master key derived from "SealKey"; kNoSealKey when it is unset or empty.
Status SealMasterKey(Digest* out);

std::vector<std::uint8_t> SealEnvelope(const Digest& master, std::string_view name,
                                       std::span<const std::uint8_t> plain);
// kSealBadKey when the tag does not match, kBadValue for a malformed envelope.
Status OpenEnvelope(const Digest& master, std::string_view name,
                    std::span<const std::uint8_t> envelope, std::vector<std::uint8_t>* plain);

// The 8-byte key that opens the encrypted attachments.
void AttachmentKey(const Digest& master, std::uint8_t key[8]);
// Seal record of an object: a new nonce and the key check.
void NewObjectSeal(const std::uint8_t key[8], std::uint8_t seal[kObjectSealSize]);
bool ObjectKeyMatches(const std::uint8_t key[8], const std::uint8_t seal[kObjectSealSize]);
// Encrypts or decrypts object bytes in place (the stream starts at `offset`).
void ObjectCipher(const std::uint8_t key[8], const std::uint8_t seal[kObjectSealSize],
                  std::uint64_t offset, std::span<std::uint8_t> data);

}  // namespace vorta::store
