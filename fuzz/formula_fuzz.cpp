// The formula compiler, the decompiler and the evaluator: any text is
// compiled; what compiles gives its text back and is evaluated without a
// note and against a note of a few items.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/core/memory.h"
#include "platform/formula/formula.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

using namespace vorta;

namespace {

NoteHandle SampleNote() {
  static NoteHandle note = [] {
    fuzz::DataDirectory();
    DbHandle db = 0;
    NoteHandle n = 0;
    if (DbCreate("formula.rzd", "Fuzz") != 0 || DbOpen("formula.rzd", &db) != 0 || NoteCreate(db, &n) != 0)
      std::abort();
    ItemSetText(n, "Subject", "A subject line");
    ItemSetText(n, "Form", "Memo");
    ItemSetNumber(n, "Count", 42);
    // Closed before the store's tables go at exit, so nothing counts as leaked.
    std::atexit([] {
      NoteClose(SampleNote());
      DbCloseAll();
    });
    return n;
  }();
  return note;
}

void Evaluate(const void* compiled, std::uint16_t length, NoteHandle note) {
  ComputeHandle compute = 0;
  if (FormulaStart(compiled, length, &compute) != 0) return;
  MemHandle result = 0;
  std::uint32_t resultLength = 0;
  bool select = false, remove = false, modified = false;
  if (FormulaEvaluate(compute, note, &result, &resultLength, &select, &remove, &modified) == 0) MemFree(result);
  FormulaEnd(compute);
}

}  // namespace

// Set-up before the first input, so that it never counts as a leak of one.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  SampleNote();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size > kFormulaMaxText) return 0;
  const NoteHandle note = SampleNote();
  const auto text = fuzz::Exact(data, size);
  MemHandle compiled = 0;
  std::uint16_t compiledLength = 0, errorAt = 0;
  if (FormulaCompile(reinterpret_cast<const char*>(text.get()), static_cast<std::uint16_t>(size), nullptr, &compiled,
                     &compiledLength, &errorAt) != 0) {
    if (errorAt > size) __builtin_trap();  // the error lies inside the text
    return 0;
  }
  const void* bytes = MemLock(compiled);
  MemHandle back = 0;
  std::uint16_t backLength = 0;
  if (FormulaDecompile(bytes, compiledLength, &back, &backLength) == 0) {
    // The text comes back exactly as compiled.
    if (backLength != size || std::memcmp(MemLock(back), text.get(), size) != 0) __builtin_trap();
    MemUnlock(back);
    MemFree(back);
  }
  Evaluate(bytes, compiledLength, 0);
  Evaluate(bytes, compiledLength, note);
  MemUnlock(compiled);
  MemFree(compiled);
  return 0;
}
