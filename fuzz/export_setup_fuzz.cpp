// Option strings of a data export run: any text goes through the set-up,
// the iteration plan, the loop head and the finish of a run into a buffer
// over a two-document collection, which ends with a terminated text in the
// buffer and gives every block of the run back.
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "collection/core/object/coll.h"
#include "collection/core/object/coll_add.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/engine/export_run.h"
#include "foundation/base/memory.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/script_chunk.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

using namespace vorta;

namespace {

DbHandle Database() {
  static const DbHandle db = fuzz::Database("export_setup.rzd");
  return db;
}

KeldoCollection* Collection() {
  static KeldoCollection* collection = [] {
    RSXRsiSession& session = fuzz::ScriptSession();
    void* memory = RsxNewWithSession(session.context(), sizeof(KeldoCollection));
    if (memory == nullptr) std::abort();
    auto* c = new (memory) KeldoCollection(session.data(), nullptr);
    for (const char* subject : {"first", "second"}) {
      NoteHandle note = 0;
      if (NoteCreate(Database(), &note) != 0) std::abort();
      ItemSetText(note, "Subject", subject);
      ItemSetText(note, "Fmt", "JSON plain");
      if (NoteUpdate(note, 0) != 0 || CollectionAddDocument(c, note) != 1) std::abort();
      NoteClose(note);
    }
    return c;
  }();
  return collection;
}

constexpr std::uint16_t kModes[] = {1, 2, 16, 32};

std::uint32_t BlocksInUse(KeldoSession* session) {
  std::uint32_t blocks = 0, bytes = 0, inUse = 0, bytesInUse = 0;
  KeldoPoolStatistics(session, &blocks, &bytes, &inUse, &bytesInUse);
  return inUse;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  Collection();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size == 0) return 0;
  const std::uint16_t mode = kModes[data[0] % 4];
  const auto texts = fuzz::Texts(data + 1, size - 1, 1);
  KeldoCollection* c = Collection();
  KeldoSession* session = c->session();
  const std::uint32_t before = BlocksInUse(session);
  static std::vector<char> output(kDataExportOutputSize + 1, '\0');
  output[kDataExportOutputSize] = 'x';
  c->status = 0;
  c->errorCode = 0;
  ExportCollectionData(c, {.htmlType = "XHTML", .mode = mode, .options = texts[0].c_str(), .output = output.data()});
  // The text ends inside the buffer, the byte past it is untouched, and
  // nothing of the run stays in the pool.
  if (std::memchr(output.data(), '\0', kDataExportOutputSize) == nullptr || output[kDataExportOutputSize] != 'x')
    std::abort();
  if (BlocksInUse(session) != before || c->exportLog != nullptr) std::abort();
  c->textCallback = nullptr;
  c->textCallbackValue = 0;
  // The session keeps the run's converter for the next run; the input's
  // run ends with the input.
  FreeOutputConverter(session);
  return 0;
}
