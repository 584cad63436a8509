// Field records: options, kind, edit type and choices from the input, and
// an existing field's records (the input's tail) changed in place. After a
// build that succeeds, the field record's lengths must add up.
#include <algorithm>
#include <cstring>

#include "foundation/base/le_bytes.h"
#include "fuzz/fuzz_support.h"
#include "richtext/chunk/insert/chunk_fields.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/records/field_records.h"

using namespace vorta;

namespace {

constexpr std::size_t kBuffer = 65406;

// Built once on the first call and never freed, so successive inputs share one chunk and whatever
// state it keeps.
KeldoRTChunk* Chunk() {
  static KeldoRTChunk* chunk = new KeldoRTChunk(fuzz::Session(), nullptr);
  return chunk;
}

void CheckField(const std::uint8_t* f) {
  // The total is 40 fixed bytes plus six u16 lengths: with 5 at offset 24 and zeros elsewhere, the
  // word at offset 2 must be 45. Summing in 32 bits keeps a total above 65535 from wrapping into a
  // match.
  std::uint32_t total = 40;
  for (int at : {24, 26, 30, 32, 34, 36}) total += GetU16(f, at);
  if (GetU16(f, 0) != 0xFF8A || GetU16(f, 2) != total) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  Chunk();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  const auto texts = fuzz::Texts(data, size, 5);
  KeldoRTChunk* chunk = Chunk();
  // Must precede any use of the record buffers below; a nonzero status ends the input before they
  // are touched.
  const FieldRecordBlocks blocks(chunk);
  if (blocks.status() != 0) return 0;
  FieldDefinition field;
  field.name = "Field";
  field.options = texts[0].c_str();
  field.type = texts[1].c_str();
  field.editType = texts[2].c_str();
  field.choices = texts[3].c_str();
  // Clamped before narrowing: 70000 bytes give 65535, where a bare cast would give 4464.
  field.choicesLength = static_cast<std::uint16_t>(std::min<std::size_t>(texts[3].size(), 65535));
  field.description = "About";
  const std::uint32_t changes[kFieldChangeCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::string& old = texts[4];
  for (int i = 0; i < kFieldRecordCount; ++i)
    std::memcpy(chunk->side->fieldRecordBuffers[i], old.data(), std::min(old.size(), kBuffer));
  const auto* record = static_cast<const std::uint8_t*>(chunk->side->fieldRecordBuffers[0]);
  if (MakeFieldRecords(0, nullptr, field, changes, chunk) == 0) CheckField(record);
  // The buffers are not refilled between the calls, so this one starts from what the first left
  // there.
  if (MakeFieldRecords(1, nullptr, field, changes, chunk) == 0) CheckField(record);
  return 0;
}
