/*
 * Adds one number to a note's item by rebuilding the whole list in a work buffer, deleting the old
 * item and appending a new one. The existing value is locked only while it is checked and copied,
 * and each way out of that part unlocks it. The result is stored as a number range even when it
 * holds a single number.
 */
#include "foundation/base/numberlist.h"

#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/item.h"

namespace vorta {

namespace {

constexpr std::uint32_t kWorkSize = 65342;
constexpr std::uint32_t kHeaderSize = 4;  // entry count and a second count that stays 0
constexpr std::uint32_t kNumberSize = 8;
// A list of up to 4,087 numbers (32,700 bytes) gets the summary flag; one more makes 32,708 bytes
// and it is stored without.
constexpr std::uint32_t kSummaryBelow = 32703;

}  // namespace

Status AddNumberToNumberList(KeldoSession* session, NoteHandle note, const char* name,
                             double number, std::uint32_t allowDuplicates) {
  if (note == 0) return lib::kNoNote;
  if (name == nullptr) return lib::kNoItem;
  const auto nameLen = static_cast<std::uint16_t>(std::strlen(name));
  BlockId item, value;
  std::uint16_t type = 0;
  std::uint32_t valueLen = 0;
  const bool exists = ItemInfo(note, name, nameLen, &item, &type, &value, &valueLen) == 0;
  // Allocated before the value is locked, so running out of memory leaves nothing to unlock.
  KeldoMemory work(session, KeldoAllocate(session, __LINE__, "numberlist.cpp", kWorkSize, 1));
  auto* buf = work.as<std::uint8_t>();
  if (buf == nullptr) return lib::kNoMemory;

  std::uint32_t count = 0;  // numbers already in buf after the header
  if (exists) {
    if (type != item_type::kNumber && type != item_type::kNumberRange) return st::kWrongType;
    const auto* v = static_cast<const std::uint8_t*>(ValueLock(value));
    if (v == nullptr) return st::kBadValue;
    const std::uint8_t* data = v + 2;
    // A value shorter than its two leading bytes counts as empty instead of wrapping around, and
    // then fails the size checks below.
    const std::uint32_t dataLen = valueLen >= 2 ? valueLen - 2 : 0;
    Status bad = 0;
    if (type == item_type::kNumber) {
      if (dataLen < kNumberSize) bad = st::kBadValue;
      else {
        std::memcpy(buf + kHeaderSize, data, kNumberSize);
        count = 1;
      }
    } else if (dataLen < kHeaderSize) {
      bad = st::kBadValue;
    } else {
      count = GetU16(data, 0);
      // The stored count is checked against the real length before any number is read through it;
      // the 64-bit product cannot wrap.
      if (kHeaderSize + static_cast<std::uint64_t>(count) * kNumberSize > dataLen) bad = st::kBadValue;
      else if (allowDuplicates == 0) {
        for (std::uint32_t i = 0; i < count; ++i) {
          if (GetF64(data, kHeaderSize + kNumberSize * i) == number) {
            ValueUnlock(value);
            return 0;
          }
        }
      }
      // Tested before the copy, which would otherwise overrun the buffer. With 8,166 numbers the
      // new list takes 65,340 bytes and fits; with 8,167 it would take 65,348.
      if (bad == 0 && kHeaderSize + (count + 1) * kNumberSize >= kWorkSize) bad = lib::kListFull;
      if (bad == 0) std::memcpy(buf + kHeaderSize, data + kHeaderSize, count * kNumberSize);
    }
    ValueUnlock(value);
    if (bad != 0) return bad;
    // Replace the old item only once the new list is ready; a failed delete
    // leaves it, rather than adding a second item of the name.
    if (Status s = ItemDelete(note, name, nameLen); s != 0) return s;
  }
  PutU16(buf, 0, static_cast<std::uint16_t>(count + 1));
  PutU16(buf, 2, 0);
  PutF64(buf, kHeaderSize + kNumberSize * count, number);
  // Two numbers give 4 + 16 = 20 bytes.
  const std::uint32_t len = kHeaderSize + kNumberSize * (count + 1);
  return ItemAppend(note, len < kSummaryBelow ? item_flag::kSummary : 0, name, nameLen,
                    item_type::kNumberRange, buf, len);
}

}  // namespace vorta
