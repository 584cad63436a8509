#include "richtext/chunk/operation_runner.h"

namespace vorta {

namespace {

OperationRunnerFn gRunner = nullptr;

}  // namespace

void InstallOperationRunner(OperationRunnerFn runner) { gRunner = runner; }

Status RunChunkOperation(KeldoRTChunk* chunk, NoteHandle noteHandle, std::uint16_t opCode, std::uint32_t arg1,
                         std::uint32_t arg2, std::uint32_t arg3, std::uint32_t arg4, const char* text1,
                         const char* text2, ElementSpecClause* extraClauses, void* extra) {
  if (gRunner == nullptr) return lib::kNotBuilt;
  return gRunner(chunk, noteHandle, opCode, arg1, arg2, arg3, arg4, text1, text2, extraClauses, extra);
}

}  // namespace vorta
