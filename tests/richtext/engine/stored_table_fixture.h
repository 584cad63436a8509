// A stored item built from memory-form records (converted to their stored
// form on the way in), operations run over it through the chunk's runner,
// and its records read back as the record layer reads them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "richtext/engine/walk/op_run.h"
#include "tests/richtext/engine/stored_body_fixture.h"

namespace vorta::testing {

// Memory-form records of tables.
inline Bytes TableBegin(std::uint8_t signature = 163, std::uint16_t flags = 0) {
  Bytes b = Byte(signature, 14);
  PutU16(b.data(), 12, flags);
  return b;
}
inline Bytes TableCell(std::uint8_t row, std::uint8_t column, std::uint16_t left = 0, std::uint16_t right = 1440,
                       std::uint8_t signature = 164) {
  Bytes b = Byte(signature, 18);
  b[2] = row;
  b[3] = column;
  PutU16(b.data(), 4, left);
  PutU16(b.data(), 6, right);
  b[14] = 1;
  b[15] = 1;
  return b;
}
inline Bytes TableEnd(std::uint8_t signature = 165) {
  return Byte(signature, 8);
}
// A table of rows x columns, each cell holding the text of its row and
// column ("r0c1"), or the given texts row by row.
inline std::vector<Bytes> SimpleTable(std::uint8_t rows, std::uint8_t columns,
                                      const std::vector<std::string>& texts = {}) {
  std::vector<Bytes> out{TableBegin()};
  for (std::uint8_t r = 0; r < rows; ++r)
    for (std::uint8_t c = 0; c < columns; ++c) {
      out.push_back(TableCell(r, c, static_cast<std::uint16_t>(1440 * c), static_cast<std::uint16_t>(1440 * (c + 1))));
      const std::size_t i = static_cast<std::size_t>(r) * columns + c;
      out.push_back(MemRun(i < texts.size() ? texts[i] : "r" + std::to_string(r) + "c" + std::to_string(c)));
    }
  out.push_back(TableEnd());
  return out;
}

class StoredTableTest : public StoredBodyTest {
 protected:
  // The records of the item; a test class sets them before SetUp.
  virtual std::vector<Bytes> Records() = 0;

  void FillNote(NoteHandle note) override { StoreBody(note, Records()); }
  Status Run(std::uint16_t op, std::uint32_t arg1 = 0, std::uint32_t arg2 = 0, std::uint32_t arg3 = 0,
             std::uint32_t arg4 = 0, const char* text1 = nullptr, const char* text2 = nullptr,
             const char* definition = "Everything") {
    KeldoRTChunk* chunk = Chunk(definition);
    // The element kind of the innermost clause, as defining a chunk sets it.
    for (const ElementSpecClause* c = chunk->side->compiledDefinition; c != nullptr; c = c->next)
      chunk->targetType = static_cast<std::uint16_t>(c->kind);
    if (clearConversion_) ClearConversionBytes(session_.get());
    return RunOperationOverItem(chunk, note_, op, arg1, arg2, arg3, arg4, text1, text2, nullptr, nullptr);
  }
  // Off: the conversion buffer goes into the run as the test left it.
  bool clearConversion_ = true;
};

}  // namespace vorta::testing
