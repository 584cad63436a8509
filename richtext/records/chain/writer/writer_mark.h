// A mark in a writer's output, so that an element whose records fail part
// way can take back what it appended: the caller sees the element either
// whole or not at all.
#pragma once

#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

struct WriterMark {
  const RecordWriter* writer = nullptr;
  RecordNode* last = nullptr;  // the output's last record when marked (null: none yet)
  std::uint16_t lastSignature = 0;
};

// The writer's output as it stands.
WriterMark MarkWriter(const RecordWriter* writer);
// Unlinks and frees every record appended after the mark. Records the
// writer hands to an import context are not held by it and stay.
void RollBackWriter(RecordWriter* writer, const WriterMark& mark);

}  // namespace vorta
