#include "foundation/data/formula_value.h"

#include <algorithm>
#include <cstdio>

#include "foundation/base/le_bytes.h"
#include "foundation/base/textlist.h"
#include "platform/core/memory.h"
#include "platform/store/core/item.h"
#include "platform/time/timedate.h"

namespace vorta {

namespace {

constexpr std::size_t kTimeTextMax = 80;
constexpr std::size_t kTimeRangeTextMax = 163;

std::string TimeText(const std::uint8_t* p) {
  TimeDate td;
  td.w[0] = GetU32(p, 0);
  td.w[1] = GetU32(p, 4);
  char text[kTimeTextMax + 1] = {};
  if (TimeToText(static_cast<const TimeFormat*>(nullptr), td, text, sizeof text, nullptr) != 0) return {};
  return text;
}

}  // namespace

std::string FormulaResultText(const std::uint8_t* v, std::uint32_t length) {
  if (v == nullptr || length < 2) return {};
  const std::uint16_t type = GetU16(v, 0);
  const std::uint8_t* data = v + 2;
  const std::uint32_t size = length - 2;
  switch (type) {
    case item_type::kText:
      return std::string(reinterpret_cast<const char*>(data), std::min(size, kFormulaTextMax));
    case item_type::kTextList: {
      if (size < 2) return {};
      std::string out(kFormulaTextMax + 1, '\0');
      const std::uint16_t n = JoinTextList(data, out.data(), ";", static_cast<std::uint16_t>(kFormulaTextMax + 1));
      out.resize(std::min<std::uint32_t>(n, kFormulaTextMax));
      return out;
    }
    case item_type::kNumber:
    case item_type::kNumberRange: {
      const std::uint32_t at = type == item_type::kNumber ? 0 : 4;
      if (size < at + 8 || (type == item_type::kNumberRange && GetU16(data, 0) == 0)) return {};
      char text[64];
      std::snprintf(text, sizeof text, "%g", GetF64(data, at));
      return text;
    }
    case item_type::kTime:
      return size >= 8 ? TimeText(data) : std::string();
    case item_type::kTimeRange: {
      if (size < 4) return {};
      const std::uint32_t count = GetU16(data, 0);
      const std::uint32_t ranges = GetU16(data, 2);
      if (size < 4 + 8 * count + 16 * ranges) return {};
      std::string out;
      for (std::uint32_t i = 0; i < count; ++i) {
        if (!out.empty()) out += ';';
        out += TimeText(data + 4 + 8 * i);
      }
      for (std::uint32_t i = 0; i < ranges; ++i) {
        const std::uint8_t* r = data + 4 + 8 * count + 16 * i;
        std::string range = TimeText(r) + " - " + TimeText(r + 8);
        if (range.size() > kTimeRangeTextMax) range.resize(kTimeRangeTextMax);
        if (!out.empty()) out += ';';
        out += range;
      }
      return out;
    }
    default:
      return {};
  }
}

bool EvaluateToText(ComputeHandle compute, NoteHandle note, std::string* text) {
  text->clear();
  if (compute == 0) return false;
  MemHandle result = 0;
  std::uint32_t length = 0;
  if (FormulaEvaluate(compute, note, &result, &length, nullptr, nullptr, nullptr) != 0 || result == 0) return false;
  {
    MemLockGuard lock(result);
    if (lock.get() != nullptr) *text = FormulaResultText(lock.as<const std::uint8_t>(), length);
  }
  MemFree(result);
  return true;
}

}  // namespace vorta
