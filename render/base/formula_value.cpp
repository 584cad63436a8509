// The value of a hotspot formula as text. Hotspot records hold the
// compiled form; a text that is not one is compiled first.
#include <cstring>
#include <vector>

#include "foundation/data/formula_text.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "render/base/formula_text.h"
#include "richtext/records/chain/core/item_state.h"

namespace vorta {

namespace {

// The longest formula taken, so that it and its terminator fit the work text.
constexpr std::size_t kFormulaLimit = 65341;

bool IsCompiledForm(const std::uint8_t* data, std::uint16_t length) {
  ComputeHandle compute = 0;
  if (FormulaStart(data, length, &compute) != 0) return false;
  FormulaEnd(compute);
  return true;
}

NoteHandle FormulaNote(const RenderContext* c) {
  if (c->run.currentNote != 0) return c->run.currentNote;
  return c->run.renderItem != nullptr ? c->run.renderItem->noteHandle : 0;
}

}  // namespace

Status FormulaValueText(RenderContext* c, const char* formula, std::uint16_t length, char* out, std::size_t capacity) {
  if (out == nullptr || capacity == 0) return lib::kInvalid;
  out[0] = '\0';
  if (formula == nullptr || length == 0) return 0;
  const std::size_t taken = length < kFormulaLimit ? length : kFormulaLimit;
  std::vector<std::uint8_t> compiled(kFormulaMaxText + 2u, 0);
  std::memcpy(compiled.data(), formula, taken);
  auto size = static_cast<std::uint16_t>(taken);
  if (!IsCompiledForm(compiled.data(), size)) {
    MemHandle handle = 0;
    std::uint16_t compiledLength = 0;
    if (const Status s = FormulaCompile(formula, size, nullptr, &handle, &compiledLength, nullptr); s != 0) return s;
    const void* bytes = MemLock(handle);
    if (bytes != nullptr && compiledLength <= kFormulaMaxText) std::memcpy(compiled.data(), bytes, compiledLength);
    else compiledLength = 0;
    MemUnlock(handle);
    MemFree(handle);
    size = compiledLength;
  }
  if ((c->formulaFlags & render_formula::kAll) != 0)
    size = PrepareFormulaText(nullptr, c->formulaFlags, 0, compiled.data(), size, kFormulaMaxText);
  const std::string value = ComputedValueText(compiled.data(), size, FormulaNote(c), capacity - 1);
  std::memcpy(out, value.data(), value.size());
  out[value.size()] = '\0';
  return 0;
}

}  // namespace vorta
