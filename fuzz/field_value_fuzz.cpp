// A field's value as text from stored field records: the field record (its
// lengths and default formula) and the second extension (display settings
// and separator texts) come from the input (a u16 length of the field
// record first); the note has no items. The text must stay inside the
// conversion buffer.
#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/base/le_bytes.h"
#include "fuzz/fuzz_support.h"
#include "richtext/engine/fields/field_value.h"
#include "richtext/records/chain/core/record_chain.h"

using namespace vorta;

namespace {

// A node over the text, its header claiming `signature` and its length.
RecordNode NodeOf(std::vector<std::uint8_t>& bytes, std::uint16_t signature) {
  bytes.resize(std::max<std::size_t>(bytes.size(), 4));
  PutU16(bytes.data(), 0, signature);
  PutU16(bytes.data(), 2, static_cast<std::uint16_t>(std::min<std::size_t>(bytes.size(), 0xFFFF)));
  RecordNode node;
  node.signature = signature;
  node.length = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size(), 0xFFFF));
  node.data = bytes.data();
  return node;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 2) return 0;
  const std::size_t cut = std::min<std::size_t>(GetU16(data, 0), size - 2);
  std::vector<std::uint8_t> field(data + 2, data + 2 + cut);
  std::vector<std::uint8_t> extension2(data + 2 + cut, data + size);
  const RecordNode fieldNode = NodeOf(field, 0xFF8A);
  const RecordNode extensionNode = NodeOf(extension2, 0xFFFE);
  KeldoSession* session = fuzz::Session();
  GetFieldValueText(session, nullptr, 0, &fieldNode, nullptr, &extensionNode, nullptr, 0);
  if (session->resultLength >= kConvertTextSize) __builtin_trap();
  return 0;
}
