// Stored item values of a data export's fields: any value of the nine
// item types goes through the field conversion and the writer of each
// format (CSV with two separators, JSON, XML with and without CDATA and
// list elements) into a buffer, which must end with a terminated text
// inside it; nothing is read past the value.
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "collection/core/object/coll.h"
#include "collection/core/object/coll_add.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/dataexport/engine/export_run.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/script_chunk.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"

using namespace vorta;

namespace {

DbHandle Database() {
  static const DbHandle db = fuzz::Database("export_values.rzd");
  return db;
}

struct Fixture {
  KeldoCollection* collection = nullptr;
  NoteId id = 0;
};

Fixture& Shared() {
  static Fixture f = [] {
    Fixture made;
    RSXRsiSession& session = fuzz::ScriptSession();
    void* memory = RsxNewWithSession(session.context(), sizeof(KeldoCollection));
    if (memory == nullptr) std::abort();
    made.collection = new (memory) KeldoCollection(session.data(), nullptr);
    NoteHandle note = 0;
    if (NoteCreate(Database(), &note) != 0) std::abort();
    ItemSetText(note, "V", "x");
    if (NoteUpdate(note, 0) != 0 || CollectionAddDocument(made.collection, note) != 1) std::abort();
    made.id = NoteGetId(note);
    NoteClose(note);
    return made;
  }();
  return f;
}

constexpr std::uint16_t kTypes[] = {item_type::kText,   item_type::kTextList, item_type::kNoteRefs,
                                    item_type::kNumber, item_type::kNumberRange, item_type::kTime,
                                    item_type::kTimeRange, item_type::kComposite, item_type::kMimePart};

struct Run {
  std::uint16_t mode;
  const char* options;
};
constexpr Run kRuns[] = {{1, "Charset=UTF-8"},          {1, "Charset=UTF-8 Separator=^"},
                         {2, "MongoDB=Yes"},            {2, "Zuzudu=Yes Single=No"},
                         {16, ""},                      {16, "SeparateListEntries=No UseCDATA=No"},
                         {1, "RepeatBy=Item RepeatItems=2 Charset=UTF-8"}};
constexpr const char* kLists[] = {"V,W", "V{B},W{N}", "V{I},W{C}", "V{N0;10},W{T}", "V=g/a,W=g/b"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  Shared();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 3 || size > 16384) return 0;
  Fixture& f = Shared();
  const std::uint16_t type = kTypes[data[0] % 9];
  const Run& run = kRuns[data[1] % (sizeof kRuns / sizeof kRuns[0])];
  const char* list = kLists[data[2] % (sizeof kLists / sizeof kLists[0])];
  NoteHandle note = 0;
  if (NoteOpen(Database(), f.id, 0, &note) != 0) std::abort();
  ItemDelete(note, "V", 1);
  ItemDelete(note, "W", 1);
  // The value is given on its own heap block, so reading past it shows.
  std::vector<std::uint8_t> value(data + 3, data + size);
  ItemAppend(note, item_flag::kSummary, "V", 1, type, value.data(), static_cast<std::uint32_t>(value.size()));
  ItemAppend(note, data[2] & 0x80 ? 0 : item_flag::kSummary, "W", 1, kTypes[(data[0] >> 4) % 9], value.data(),
             static_cast<std::uint32_t>(value.size()));
  if (NoteUpdate(note, 0) != 0) std::abort();
  NoteClose(note);
  static std::vector<char> output(kDataExportOutputSize + 1, '\0');
  output[kDataExportOutputSize] = 'x';
  KeldoCollection* c = f.collection;
  c->status = 0;
  c->errorCode = 0;
  ExportCollectionData(c, {.htmlType = "XHTML", .itemList = list, .mode = run.mode, .options = run.options,
      .output = output.data()});
  if (std::memchr(output.data(), '\0', kDataExportOutputSize) == nullptr || output[kDataExportOutputSize] != 'x')
    std::abort();
  // The session keeps the run's converter for the next run; the input's
  // run ends with the input.
  FreeOutputConverter(fuzz::ScriptSession().data());
  return 0;
}
