#include "render/base/formula_text.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/data/formula_text.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/time/timedate.h"
#include "render/base/records.h"

namespace vorta {
namespace {

constexpr std::uint16_t kTypeTime = 0x0400, kTypeTimeList = 0x0401;

// Runs the compiled formula against the note and hands the value (its type
// word first) to `read`.
template <typename Read>
void Compute(const void* compiled, std::uint16_t length, NoteHandle note, Read read) {
  ComputeHandle compute = 0;
  if (compiled == nullptr || FormulaStart(compiled, length, &compute) != 0) return;
  MemHandle result = 0;
  std::uint32_t size = 0;
  if (FormulaEvaluate(compute, note, &result, &size, nullptr, nullptr, nullptr) == 0) {
    const auto* b = static_cast<const std::uint8_t*>(MemLock(result));
    if (b != nullptr && size >= 2) read(b, size);
    if (b != nullptr) MemUnlock(result);
    MemFree(result);
  }
  FormulaEnd(compute);
}

// The entries of a text list value: count, lengths, texts.
template <typename Each>
void TextListEntries(const std::uint8_t* b, std::uint32_t size, Each each) {
  if (size < 4) return;
  const std::uint32_t count = GetU16(b, 2);
  std::uint32_t at = 4 + 2 * count;
  for (std::uint32_t i = 0; i < count && 4 + 2 * i + 2 <= size; ++i) {
    const std::uint32_t n = GetU16(b, 4 + 2 * i);
    if (at + n > size) return;
    each(std::string_view(reinterpret_cast<const char*>(b) + at, n));
    at += n;
  }
}

std::string TimeText(const std::uint8_t* p) {
  TimeDate td;
  td.w[0] = GetU32(p, 0);
  td.w[1] = GetU32(p, 4);
  char text[96] = {};
  const TimeFormat format;
  if (TimeToText(&format, td, text, sizeof text, nullptr) != 0) return {};
  return text;
}

std::string NumberText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}


// Compiles the formula text and hands the compiled form to `use`.
template <typename Use>
void WithCompiled(std::string_view text, Use use) {
  if (text.empty() || text.size() >= kFormulaMaxText) return;
  MemHandle compiled = 0;
  std::uint16_t compiledLength = 0;
  if (FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, &compiled, &compiledLength,
                     nullptr) != 0)
    return;
  use(MemLock(compiled), compiledLength);
  MemUnlock(compiled);
  MemFree(compiled);
}

}  // namespace

std::string FormulaTextValue(std::string_view text, NoteHandle note, std::size_t limit) {
  std::string out;
  WithCompiled(text, [&](const void* compiled, std::uint16_t length) {
    out = ComputedValueText(compiled, length, note, limit);
  });
  return out;
}

std::string EvaluateFormulaText(std::string_view text, NoteHandle note, std::size_t limit) {
  std::string out;
  auto read = [&](const std::uint8_t* b, std::uint32_t size) {
    const std::uint16_t type = GetU16(b, 0);
    if (type == kTypeText) out.assign(reinterpret_cast<const char*>(b) + 2, size - 2);
    if (type == kTypeTextList) {
      bool first = true;
      TextListEntries(b, size, [&](std::string_view entry) {
        if (first) out.assign(entry);
        first = false;
      });
    }
  };
  WithCompiled(text, [&](const void* compiled, std::uint16_t length) { Compute(compiled, length, note, read); });
  if (out.size() > limit) out.resize(limit);
  return out;
}

std::string ComputedValueText(const void* compiled, std::uint16_t length, NoteHandle note, std::size_t limit) {
  std::string out;
  Compute(compiled, length, note, [&](const std::uint8_t* b, std::uint32_t size) {
    auto join = [&](std::string_view piece) {
      if (!out.empty()) out += ';';
      out.append(piece);
    };
    switch (GetU16(b, 0)) {
      case kTypeText: out.assign(reinterpret_cast<const char*>(b) + 2, size - 2); break;
      case kTypeTextList: TextListEntries(b, size, join); break;
      case kTypeNumber:
        if (size >= 10) out = NumberText(GetF64(b, 2));
        break;
      case kTypeNumberList:
        if (size >= 14 && GetU16(b, 2) > 0) out = NumberText(GetF64(b, 6));
        break;
      case kTypeTime:
        if (size >= 10) out = TimeText(b + 2);
        break;
      case kTypeTimeList: {
        if (size < 6) break;
        const std::uint32_t times = GetU16(b, 2), ranges = GetU16(b, 4);
        std::uint32_t at = 6;
        for (std::uint32_t i = 0; i < times && at + 8 <= size; ++i, at += 8) join(TimeText(b + at));
        for (std::uint32_t i = 0; i < ranges && at + 16 <= size; ++i, at += 16)
          join(TimeText(b + at) + " - " + TimeText(b + at + 8));
        break;
      }
      default: break;
    }
  });
  if (out.size() > limit) out.resize(limit);
  return out;
}

std::string StoredFormulaValue(const RenderContext* c, const std::uint8_t* formula, std::uint16_t length,
                               std::size_t limit) {
  std::vector<std::uint8_t> copy(kFormulaMaxText + 2u, 0);
  if (length > kFormulaMaxText) length = kFormulaMaxText;
  std::memcpy(copy.data(), formula, length);
  if ((c->formulaFlags & render_formula::kAll) != 0)
    length = PrepareFormulaText(nullptr, c->formulaFlags, 0, copy.data(), length, kFormulaMaxText);
  return ComputedValueText(copy.data(), length, c->run.currentNote, limit);
}

}  // namespace vorta
