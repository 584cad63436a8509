/*
 * Converts structures between their packed stored form and their aligned memory form, driven by
 * tables built at compile time from the field lists. A type code goes through kIndex to a layout
 * in kLayouts, whose byte runs ToMemory and ToStored copy in opposite directions. The four read
 * and write functions share Prepare for argument checks and the stored extent, then copy, then
 * advance the caller's cursor or span. The bounded pair adds a length test between the checks and
 * the copy. Static assertions stop the build when the type table breaks a rule the lookup or
 * conversion depends on.
 */
#include "platform/ods/ods.h"

#include <array>
#include <bit>
#include <cstring>

#include "platform/ods/ods_layout.h"
#include "platform/ods/ods_table.h"

namespace vorta {
namespace {

// The memory form is the host's little-endian layout, so converting a field
// is moving its bytes.
static_assert(std::endian::native == std::endian::little);

constexpr std::size_t kTypeCount = std::size(kOdsTypeDefs);

constexpr std::uint16_t MaxCode() {
  std::uint16_t m = 0;
  for (const auto& t : kOdsTypeDefs) m = t.code > m ? t.code : m;
  return m;
}
// Sizes the direct lookup table, so a larger type code in the type table makes kIndex grow with
// it.
constexpr std::uint16_t kMaxCode = MaxCode();

constexpr std::array<OdsLayout, kTypeCount> BuildLayouts() {
  std::array<OdsLayout, kTypeCount> out{};
  for (std::size_t i = 0; i < kTypeCount; ++i) out[i] = ComputeOdsLayout(kOdsTypeDefs[i].fields);
  return out;
}
constexpr auto kLayouts = BuildLayouts();

constexpr bool AllValid() {
  for (const auto& l : kLayouts)
    if (!l.valid) return false;
  return true;
}
static_assert(AllValid(), "a field list in ods_table.h does not parse");

// Comparing neighbours with >= rejects duplicates as well as wrong order; a repeated code would
// otherwise overwrite the earlier entry in the index.
constexpr bool SortedUnique() {
  for (std::size_t i = 1; i < kTypeCount; ++i)
    if (kOdsTypeDefs[i - 1].code >= kOdsTypeDefs[i].code) return false;
  return true;
}
static_assert(SortedUnique(), "ods_table.h must be sorted by code, each code once");

// Type code -> index + 1 (0 = unknown).
constexpr std::array<std::uint8_t, kMaxCode + 1> BuildIndex() {
  std::array<std::uint8_t, kMaxCode + 1> idx{};
  for (std::size_t i = 0; i < kTypeCount; ++i)
    idx[kOdsTypeDefs[i].code] = static_cast<std::uint8_t>(i + 1);
  return idx;
}
// Entries hold index + 1 in a single byte, so the count has to stay within that range.
static_assert(kTypeCount < 255);
constexpr auto kIndex = BuildIndex();

const OdsLayout* FindLayout(std::uint16_t type) {
  // The range test must come first, because kIndex ends at kMaxCode.
  if (type > kMaxCode || kIndex[type] == 0) return nullptr;
  return &kLayouts[kIndex[type] - 1];
}

// A layout whose memory form is its stored form, byte for byte (no
// padding, fields in stored order): copied whole.
bool Verbatim(const OdsLayout& l) {
  // One run alone is not enough: the fields "d b" form a single run of 5 bytes, but the memory
  // form is rounded up to 8, so an array of them cannot be copied whole.
  return l.runCount == 1 && l.memSize == l.storedSize && l.runs[0].length == l.memSize &&
         l.runs[0].memOffset == 0 && l.runs[0].storedOffset == 0;
}

void ToMemory(const OdsLayout& l, const std::uint8_t* stored, std::uint8_t* mem,
              std::uint16_t count) {
  if (Verbatim(l)) {
    std::memcpy(mem, stored, std::size_t{l.memSize} * count);
    return;
  }
  for (std::uint16_t n = 0; n < count; ++n) {
    // Clearing first gives padding a fixed value, since the runs below write field bytes only.
    std::memset(mem, 0, l.memSize);
    for (std::uint8_t r = 0; r < l.runCount; ++r) {
      const OdsRun& run = l.runs[r];
      // For the fields "b d" the runs are 1 byte at 0 in both forms, then 4 bytes at memory offset
      // 4 and stored offset 1; the structure takes 8 bytes in memory and 5 stored.
      std::memcpy(mem + run.memOffset, stored + run.storedOffset, run.length);
    }
    stored += l.storedSize;
    mem += l.memSize;
  }
}

void ToStored(const OdsLayout& l, const std::uint8_t* mem, std::uint8_t* stored,
              std::uint16_t count) {
  if (Verbatim(l)) {
    std::memcpy(stored, mem, std::size_t{l.memSize} * count);
    return;
  }
  for (std::uint16_t n = 0; n < count; ++n) {
    // No clearing is needed in this direction: the runs together cover every stored byte, and
    // memory padding lies outside them.
    for (std::uint8_t r = 0; r < l.runCount; ++r) {
      const OdsRun& run = l.runs[r];
      std::memcpy(stored + run.storedOffset, mem + run.memOffset, run.length);
    }
    stored += l.storedSize;
    mem += l.memSize;
  }
}

// Common checks; on success *layout is set and *bytes is the stored extent.
Status Prepare(std::uint16_t type, bool haveCursor, const void* mem, std::uint16_t count,
               const OdsLayout** layout, std::size_t* bytes) {
  const OdsLayout* l = FindLayout(type);
  if (l == nullptr) return st::kOdsUnknownType;
  // Null pointers are accepted when count is 0, but an unknown type is reported even then.
  if (count > 0 && (!haveCursor || mem == nullptr)) return st::kBadArgument;
  *layout = l;
  *bytes = static_cast<std::size_t>(l->storedSize) * count;
  return st::kOk;
}

constexpr std::array kOdsTexts = {
    StatusTextEntry{st::kOdsUnknownType, "Unknown structure type"},
    StatusTextEntry{st::kOdsCutShort, "Stored structure is cut short"},
    StatusTextEntry{st::kOdsNoRoom, "No room for the stored structure"},
};

const struct OdsTextsInit {
  OdsTextsInit() { RegisterStatusTexts(kOdsTexts); }
} kOdsTextsInit;

}  // namespace

std::uint16_t OdsLength(std::uint16_t type) {
  const OdsLayout* l = FindLayout(type);
  return l ? l->storedSize : 0;
}

std::uint16_t OdsMemSize(std::uint16_t type) {
  const OdsLayout* l = FindLayout(type);
  return l ? l->memSize : 0;
}

Status OdsRead(const std::uint8_t** stored, std::uint16_t type, void* mem, std::uint16_t count) {
  const OdsLayout* l = nullptr;
  std::size_t bytes = 0;
  const Status s = Prepare(type, stored != nullptr && *stored != nullptr, mem, count, &l, &bytes);
  // Leaving on a zero count matters here, as the cursor may be null and is dereferenced below.
  if (s != st::kOk || count == 0) return s;
  ToMemory(*l, *stored, static_cast<std::uint8_t*>(mem), count);
  *stored += bytes;
  return st::kOk;
}

Status OdsWrite(std::uint16_t type, std::uint8_t** stored, const void* mem, std::uint16_t count) {
  const OdsLayout* l = nullptr;
  std::size_t bytes = 0;
  const Status s = Prepare(type, stored != nullptr && *stored != nullptr, mem, count, &l, &bytes);
  if (s != st::kOk || count == 0) return s;
  ToStored(*l, static_cast<const std::uint8_t*>(mem), *stored, count);
  *stored += bytes;
  return st::kOk;
}

Status OdsReadBounded(std::span<const std::uint8_t>& stored, std::uint16_t type, void* mem,
                      std::uint16_t count) {
  const OdsLayout* l = nullptr;
  std::size_t bytes = 0;
  // A span has no cursor to be null, so true is passed; the size test below covers an empty span.
  const Status s = Prepare(type, true, mem, count, &l, &bytes);
  if (s != st::kOk || count == 0) return s;
  // The whole batch must fit: three structures of 5 stored bytes need 15, and with 14 left not
  // even the first two are read.
  if (stored.size() < bytes) return st::kOdsCutShort;
  ToMemory(*l, stored.data(), static_cast<std::uint8_t*>(mem), count);
  stored = stored.subspan(bytes);
  return st::kOk;
}

Status OdsWriteBounded(std::uint16_t type, std::span<std::uint8_t>& stored, const void* mem,
                       std::uint16_t count) {
  const OdsLayout* l = nullptr;
  std::size_t bytes = 0;
  const Status s = Prepare(type, true, mem, count, &l, &bytes);
  if (s != st::kOk || count == 0) return s;
  // Tested against the full batch before copying, so the output never holds a partial one.
  if (stored.size() < bytes) return st::kOdsNoRoom;
  ToStored(*l, static_cast<const std::uint8_t*>(mem), stored.data(), count);
  // The span is the caller's own, so successive calls write one structure after another.
  stored = stored.subspan(bytes);
  return st::kOk;
}

}  // namespace vorta
