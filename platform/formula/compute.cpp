// Computations: start, evaluate, end.
#include <memory>
#include <vector>

#include "platform/formula/compiled.h"
#include "platform/formula/eval.h"
#include "platform/formula/formula.h"
#include "platform/store/core/note.h"

namespace vorta {
namespace {

struct Computation {
  FormulaProgram program;
  std::vector<FormulaValue> times;  // the time constants, made at the start
};

// Slot 0 is never used, so a handle of 0 means none.
std::vector<std::unique_ptr<Computation>>& ComputationTable() {
  static std::vector<std::unique_ptr<Computation>> table(1);
  return table;
}

Computation* FindComputation(ComputeHandle h) {
  auto& t = ComputationTable();
  return h != 0 && h < t.size() ? t[h].get() : nullptr;
}

void ClearOutputs(MemHandle* result, std::uint32_t* resultLen, bool* shouldSelect, bool* shouldDelete,
                  bool* modified) {
  if (result != nullptr) *result = 0;
  if (resultLen != nullptr) *resultLen = 0;
  if (shouldSelect != nullptr) *shouldSelect = false;
  if (shouldDelete != nullptr) *shouldDelete = false;
  if (modified != nullptr) *modified = false;
}

}  // namespace

Status FormulaStart(const void* compiled, std::uint16_t length, ComputeHandle* out) {
  if (out == nullptr) return st::kBadArgument;
  *out = 0;
  if (compiled == nullptr) return st::kBadArgument;
  CompiledForm form;
  if (Status s = CompiledParse({static_cast<const std::uint8_t*>(compiled), length}, &form);
      s != st::kOk) {
    return s;
  }
  auto c = std::make_unique<Computation>();
  // Stored forms come from records and items: a text that no longer parses is corrupt.
  if (FormulaParse(form.text, &c->program, nullptr) != st::kOk) return st::kFormulaCorrupt;
  for (const auto& t : c->program.times) c->times.push_back(FormulaTimeConstValue(t));
  auto& table = ComputationTable();
  for (std::size_t k = 1; k < table.size(); ++k) {
    if (table[k] == nullptr) {
      table[k] = std::move(c);
      *out = static_cast<ComputeHandle>(k);
      return st::kOk;
    }
  }
  table.push_back(std::move(c));
  *out = static_cast<ComputeHandle>(table.size() - 1);
  return st::kOk;
}

Status FormulaEvaluateAccess(ComputeHandle compute, FormulaNoteAccess* note, MemHandle* result,
                             std::uint32_t* resultLen, bool* shouldSelect, bool* shouldDelete,
                             bool* modified) {
  ClearOutputs(result, resultLen, shouldSelect, shouldDelete, modified);
  Computation* c = FindComputation(compute);
  if (c == nullptr) return st::kBadHandle;
  FormulaEval ev(c->program, c->times, note);
  FormulaValue value;
  if (Status s = FormulaRun(ev, &value); s != st::kOk) return s;
  if (value.IsError()) return value.error;
  if (result != nullptr) {
    if (Status s = FormulaResultToHandle(value, result, resultLen); s != st::kOk) return s;
  }
  if (shouldSelect != nullptr) *shouldSelect = ev.selected;
  if (modified != nullptr) *modified = ev.modified;
  return st::kOk;
}

Status FormulaEvaluate(ComputeHandle compute, NoteHandle note, MemHandle* result,
                       std::uint32_t* resultLen, bool* shouldSelect, bool* shouldDelete,
                       bool* modified) {
  std::unique_ptr<FormulaNoteAccess> access;
  if (note != 0) {
    std::uint16_t noteClass = 0;
    if (NoteGetHeader(note, NoteMember::Class, &noteClass) != st::kOk) {
      ClearOutputs(result, resultLen, shouldSelect, shouldDelete, modified);
      return st::kBadHandle;
    }
    access = FormulaStoreNote(note);
  }
  return FormulaEvaluateAccess(compute, access.get(), result, resultLen, shouldSelect, shouldDelete,
                               modified);
}

Status FormulaEnd(ComputeHandle compute) {
  if (FindComputation(compute) == nullptr) return st::kBadHandle;
  ComputationTable()[compute].reset();
  return st::kOk;
}

}  // namespace vorta
