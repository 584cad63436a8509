// SHA-256 and HMAC-SHA-256: the hash under the seal cipher.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vorta::store {

using Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  void Update(const void* data, std::size_t len);
  Digest Final();

 private:
  void Block(const std::uint8_t* p);
  std::uint32_t h_[8];
  std::uint8_t buf_[64];
  std::size_t bufLen_ = 0;
  std::uint64_t total_ = 0;
};

// The key is given once, at construction, so each message needs an object of its own.
class HmacSha256 {
 public:
  explicit HmacSha256(std::span<const std::uint8_t> key);
  // Message bytes enter the inner hash alone; HMAC's outer pass hashes the inner digest, so it has
  // to wait for Final.
  void Update(const void* data, std::size_t len) { inner_.Update(data, len); }
  Digest Final();

 private:
  Sha256 inner_;
  std::uint8_t outerPad_[64];
};

}  // namespace vorta::store
