// The two substitutions of the data export over outside text: "$$" item
// placeholders and chunk references of formulas. The first byte picks the
// output kind and the escape-newlines switch, the second the capacity; the
// rest is the text. Results stay below their capacity and end at their
// length; the buffer is never written past its end.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "collection/dataexport/items/export_chunk_refs.h"
#include "collection/dataexport/items/export_item_text.h"
#include "collection/dataexport/items/export_items.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/script_chunk.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/engine/install/engine.h"

using namespace vorta;

namespace {

constexpr std::uint16_t kModes[] = {export_mode::kCsv, export_mode::kJson, export_mode::kXml, export_mode::kHtml,
                                    export_mode::kPlainText};

// A note with items that placeholders name, and a "Body" whose text holds
// quotes and backslashes for the chunk references.
NoteHandle Note() {
  static const NoteHandle note = [] {
    const DbHandle db = fuzz::Database("substitution.rzd");
    NoteHandle n = 0;
    if (NoteCreate(db, &n) != 0) std::abort();
    ItemSetText(n, "Subject", "say \"hi\" \\ / \t\n end");
    ItemSetText(n, "$$Raw", "<b>raw</b>");
    ItemSetNumber(n, "Amount", 12.5);
    ItemAppendTextEntry(n, "List", "a");
    ItemAppendTextEntry(n, "List", "b\"c");
    const std::uint8_t run[] = {0x85, 0xFF, 16, 0, 1, 0, 0, 10, 'a', '"', 'b', '\\', 'c', '$', '$', 'x'};
    ItemAppend(n, 0, "Body", 4, 1, run, sizeof run);
    return n;
  }();
  return note;
}

void Check(const std::vector<char>& buffer, std::uint32_t length, std::uint32_t capacity, std::size_t before) {
  if (before < capacity && length >= capacity) std::abort();
  if (buffer[buffer.size() - 1] != '\x5A') std::abort();  // the guard byte past the buffer
  if (std::strlen(buffer.data()) != length) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::ScriptSession();
  InstallOperationEngine();
  Note();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 2 || size > 70000) return 0;
  const std::uint16_t mode = kModes[data[0] % std::size(kModes)];
  const bool escapeNewlines = (data[0] & 0x80) != 0;
  const std::uint32_t capacity = data[1] < 200 ? 16u + data[1] * 8u : kExportLengthMax;
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  text = text.substr(0, text.find('\0'));
  KeldoSession* session = fuzz::ScriptSession().data();
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<char> buffer(capacity + 2, '\0');
    buffer[buffer.size() - 1] = '\x5A';
    const std::size_t copied = std::min<std::size_t>(text.size(), capacity);
    std::memcpy(buffer.data(), text.data(), copied);
    std::uint32_t n = 0;
    if (pass == 0) {
      n = ExpandFormatBodyPlaceholders(session, Note(), buffer.data(), capacity, mode, escapeNewlines);
    } else {
      fuzz::ItemChunk target(Note(), "Everything");
      n = SubstituteChunkReferences(session, target.chunk(), Note(), buffer.data(), capacity, mode, escapeNewlines);
    }
    Check(buffer, n, capacity, copied);
  }
  return 0;
}
