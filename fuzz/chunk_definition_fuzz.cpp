// Chunk definitions: parsed, printed back, and the print parsed again to
// the same print.
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/scan/definition_text.h"

using namespace vorta;

// Set-up before the first input, so that it never counts as a leak of one.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  KeldoSession* session = fuzz::Session();
  const auto texts = fuzz::Texts(data, size, 2);
  std::uint32_t single = 0;
  DefinitionFault fault = DefinitionFault::None;
  ElementSpecClause* parent = ParseElementSpec(session, nullptr, texts[1].c_str(), nullptr, nullptr);
  ElementSpecClause* list = ParseElementSpec(session, LastClause(parent), texts[0].c_str(), &single, &fault);
  if (list != nullptr) {
    static char first[kMaxDefinitionLength * 4];
    static char second[kMaxDefinitionLength * 4];
    if (ChunkDefinitionText(session, list, first, sizeof first) == 0 && std::strlen(first) <= kMaxDefinitionLength) {
      ElementSpecClause* again = ParseElementSpec(session, LastClause(parent), first, nullptr, nullptr);
      if (again == nullptr) __builtin_trap();  // a printed definition always parses
      if (ChunkDefinitionText(session, again, second, sizeof second) != 0 || std::strcmp(first, second) != 0)
        __builtin_trap();
      FreeElementSpecList(session, again);
    }
    for (const ElementSpecClause* c = list; c != nullptr; c = c->next)
      for (std::uint32_t n : {0u, 1u, 2u, 1000u}) OrdinalInRanges(*c, n);
  }
  FreeElementSpecList(session, list);
  FreeElementSpecList(session, parent);
  return 0;
}
