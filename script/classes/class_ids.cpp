#include "script/classes/class_ids.h"

#include <array>

namespace vorta {
namespace {

constexpr RsxClassId ClassId(std::uint32_t n) {
  return RsxClassId{kClassWordBase + n, 0xAF83, 0x11D0, {0xAE, 0x26, 0x00, 0x60, 0x97, 0x11, 0x93, 0x84}};
}

constexpr std::array<RsxClassId, 6> kClassIds = {
    RsxClassId{}, ClassId(1), ClassId(2), ClassId(3), ClassId(4), ClassId(5),
};

bool IsClassNumber(std::uint32_t n) { return n >= RSXGetFirstClassId() && n <= RSXGetLastClassId(); }

}  // namespace

std::span<const RsxClassId> ClassIdTable() { return kClassIds; }

const RsxClassId* GetClassDescriptor(std::uint32_t n) { return IsClassNumber(n) ? &kClassIds[n] : nullptr; }

std::uint32_t GetClassVersion(std::uint32_t n) { return IsClassNumber(n) ? kClassVersion : kOtherClassVersion; }

std::uint16_t ClassNumberOfWord(std::uint32_t word) {
  const std::uint32_t n = word - kClassWordBase;  // wraps for words below the base
  return IsClassNumber(n) ? static_cast<std::uint16_t>(n) : 0;
}

}  // namespace vorta
