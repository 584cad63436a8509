/*
 * Compiles a formula, evaluates it against one note and copies the text out of the result's
 * memory, giving an empty string at each step that fails and releasing every handle it obtained on
 * the way.
 */
#include "render/loop/formula_text.h"

#include <cstdint>

#include "foundation/base/le_bytes.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"

namespace vorta {
namespace {

constexpr std::uint16_t kTypeText = 0x0500;
constexpr std::uint16_t kTypeTextList = 0x0501;

}  // namespace

std::string EvaluateFormulaText(std::string_view text, NoteHandle note, std::size_t limit) {
  if (text.empty() || text.size() >= kFormulaMaxText) return {};
  MemHandle compiled = 0;
  std::uint16_t compiledLength = 0;
  if (FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, &compiled, &compiledLength,
                     nullptr) != 0)
    return {};
  ComputeHandle compute = 0;
  const Status started = FormulaStart(MemLock(compiled), compiledLength, &compute);
  // The compiled form is released before the start's status is tested, so success and failure both
  // free it.
  MemUnlock(compiled);
  MemFree(compiled);
  if (started != 0) return {};
  std::string out;
  MemHandle result = 0;
  std::uint32_t length = 0;
  if (FormulaEvaluate(compute, note, &result, &length, nullptr, nullptr, nullptr) == 0) {
    const auto* b = static_cast<const std::uint8_t*>(MemLock(result));
    if (b != nullptr && length >= 2) {
      const std::uint16_t type = GetU16(b, 0);
      if (type == kTypeText) out.assign(reinterpret_cast<const char*>(b) + 2, length - 2);
      if (type == kTypeTextList && length >= 6 && GetU16(b, 2) > 0) {
        const std::uint32_t count = GetU16(b, 2);
        const std::uint32_t first = GetU16(b, 4);
        // The text follows the table of 16-bit lengths: with two entries, the first of 3 bytes, it
        // starts at 4 + 2 * 2 = 8, and the result must hold at least 11 bytes.
        const std::uint32_t at = 4 + 2 * count;
        if (at + first <= length) out.assign(reinterpret_cast<const char*>(b) + at, first);
      }
    }
    if (b != nullptr) MemUnlock(result);
    MemFree(result);
  }
  FormulaEnd(compute);
  if (out.size() > limit) out.resize(limit);
  return out;
}

}  // namespace vorta
