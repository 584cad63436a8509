// A stored body of any records rendered as a document through the chunk's
// HTML entry, as a script asks for it, with any option text: the input's
// first byte picks the dialect, then comes the option text up to a NUL,
// then the Body's item values (split at 0xFF 0xFE 0xFD 0xFC). The run gives
// a text or none, and the session's result length says how long it is.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "foundation/base/memory.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/script_chunk.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "render/install.h"
#include "richtext/chunk/object/chunk_ops.h"
#include "richtext/engine/install/engine.h"

using namespace vorta;

namespace {

constexpr std::string_view kValueBreak("\xFF\xFE\xFD\xFC", 4);
constexpr const char* kDialects[] = {"HTML", "XHTML", "XHTML 1.0 Strict", "Plain Text", "Passthrough", ""};

DbHandle Database() {
  static const DbHandle db = fuzz::Database("document.rzd");
  return db;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::ScriptSession();
  InstallOperationEngine();
  InstallRenderer();
  Database();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 2 || size > 200000) return 0;
  const char* dialect = kDialects[data[0] % std::size(kDialects)];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t cut = rest.find('\0');
  const std::string options(rest.substr(0, cut));
  rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);

  const NoteHandle note = fuzz::ScratchNote(Database());
  while (!rest.empty()) {
    const std::size_t end = rest.find(kValueBreak);
    const std::string_view value = rest.substr(0, end);
    ItemAppend(note, 0, "Body", 4, 1, value.data(), static_cast<std::uint32_t>(value.size()));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + kValueBreak.size());
  }
  KeldoSession* session = fuzz::ScriptSession().data();
  {
    fuzz::ItemChunk target(note, "Everything");
    if (target.chunk() != nullptr) {
      char* text = GenerateChunkHTML(target.chunk(), nullptr, dialect, options.c_str(), 0, nullptr, nullptr,
                                     nullptr, nullptr, nullptr);
      if (text != nullptr) KeldoFree(session, __LINE__, "fuzz", text);
    }
  }
  NoteClose(note);
  return 0;
}
