// Small helpers of the store: random bytes, time-date steps, stored ids,
// file identities.
#include <sys/stat.h>

#include <cstdio>
#include <random>

#include "platform/store/base/bytes.h"
#include "platform/store/core/store_internal.h"

namespace vorta::store {

// Each draw gives 32 bits, spent as up to four bytes, lowest first; for n = 6 the second draw
// yields two bytes and its rest is dropped.
void RandomBytes(void* out, std::size_t n) {
  static std::random_device device;
  auto* p = static_cast<std::uint8_t*>(out);
  while (n > 0) {
    std::uint32_t r = device();
    for (int i = 0; i < 4 && n > 0; ++i, --n) *p++ = static_cast<std::uint8_t>(r >> (8 * i));
  }
}

TimeDate NextHundredth(const TimeDate& td) {
  constexpr std::uint32_t kPerDay = 8640000;
  TimeDate r = td;
  // Without this reset the increment would wrap to 0, which CompareTime ranks equal to a date
  // alone, so the result would not be later.
  if (r.w[0] == 0xFFFFFFFFu) r.w[0] = 0;  // a date alone: start at its midnight
  if (++r.w[0] >= kPerDay) {
    r.w[0] = 0;
    // The day is the low 24 bits; the top byte is carried over unchanged. Hundredth 8639999
    // becomes 0 of the next day.
    std::uint32_t day = (r.w[1] & 0x00FFFFFFu) + 1;
    r.w[1] = (r.w[1] & 0xFF000000u) | (day & 0x00FFFFFFu);
  }
  return r;
}

// Orders by day, then by hundredth, a date alone counting as midnight. The top byte of w[1] takes
// no part, so times that differ only there compare equal.
int CompareTime(const TimeDate& a, const TimeDate& b) {
  std::uint32_t da = a.w[1] & 0x00FFFFFFu, db = b.w[1] & 0x00FFFFFFu;
  if (da != db) return da < db ? -1 : 1;
  std::uint32_t ta = a.w[0] == 0xFFFFFFFFu ? 0 : a.w[0], tb = b.w[0] == 0xFFFFFFFFu ? 0 : b.w[0];
  if (ta != tb) return ta < tb ? -1 : 1;
  return 0;
}

void PutTimeDate(std::uint8_t* p, const TimeDate& td) {
  PutU32(p, td.w[0]);
  PutU32(p + 4, td.w[1]);
}

TimeDate GetTimeDate(const std::uint8_t* p) {
  TimeDate td;
  td.w[0] = GetU32(p);
  td.w[1] = GetU32(p + 4);
  return td;
}

void PutUnid(std::uint8_t* p, const Unid& u) {
  for (int i = 0; i < 4; ++i) PutU32(p + 4 * i, u.w[i]);
}

Unid GetUnid(const std::uint8_t* p) {
  Unid u;
  for (int i = 0; i < 4; ++i) u.w[i] = GetU32(p + 4 * i);
  return u;
}

void FileIdentity(const std::string& path, std::uint64_t* device, std::uint64_t* inode) {
  struct stat info {};
  const bool found = ::stat(path.c_str(), &info) == 0;
  *device = found ? static_cast<std::uint64_t>(info.st_dev) : 0;
  *inode = found ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

std::string UnidText(const Unid& u) {
  char buf[33];
  // 32 digits and the NUL fill buf exactly.
  std::snprintf(buf, sizeof buf, "%08X%08X%08X%08X", u.w[1], u.w[0], u.w[3], u.w[2]);
  return buf;
}

}  // namespace vorta::store
