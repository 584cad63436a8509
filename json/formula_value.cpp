#include "json/formula_value.h"

#include <cstring>

#include "foundation/base/status.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"

namespace vorta {

namespace {

// Starts and ends one computation of the compiled formula.
class Computation {
 public:
  explicit Computation(MemHandle compiled, std::uint16_t length) {
    const MemLockGuard bytes(compiled);
    status_ = bytes.get() != nullptr ? FormulaStart(bytes.get(), length, &compute_) : lib::kNoMemory;
  }
  ~Computation() {
    if (compute_ != 0) FormulaEnd(compute_);
  }
  Computation(const Computation&) = delete;
  Computation& operator=(const Computation&) = delete;
  Status status() const { return status_; }
  ComputeHandle handle() const { return compute_; }

 private:
  ComputeHandle compute_ = 0;
  Status status_ = 0;
};

}  // namespace

Status EvaluateFormulaToValue(RawFormulaValue* out, NoteHandle note, const char* formula, std::uint16_t length,
                              std::uint16_t* type) {
  if (out == nullptr || note == 0 || formula == nullptr) return lib::kInvalid;
  out->length = 0;
  MemOwner compiled;
  std::uint16_t compiledLength = 0;
  if (const Status s = FormulaCompile(formula, length, nullptr, compiled.out(), &compiledLength, nullptr); s != 0)
    return s;
  const Computation computation(compiled.get(), compiledLength);
  if (computation.status() != 0) return computation.status();
  MemOwner result;
  std::uint32_t resultLength = 0;
  if (const Status s = FormulaEvaluate(computation.handle(), note, result.out(), &resultLength, nullptr, nullptr,
                                       nullptr);
      s != 0)
    return s;
  if (resultLength < 2 || resultLength > kFormulaValueMax + 2) return lib::kValueSize;
  const MemLockGuard bytes(result.get());
  const auto* raw = bytes.as<const std::uint8_t>();
  if (raw == nullptr) return lib::kNoMemory;
  if (type != nullptr) *type = static_cast<std::uint16_t>(raw[0] | (raw[1] << 8));
  std::memcpy(out->value, raw + 2, resultLength - 2);
  out->length = static_cast<std::uint16_t>(resultLength - 2);
  return 0;
}

}  // namespace vorta
