// Any JSON into documents: each member of the text through the item writer
// into an open scratch note, and the whole text through the import of new
// documents into a scratch database. Inputs up to 64 KB.
#include <cjson/cJSON.h>

#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "fuzz/script_chunk.h"
#include "htmlimport/entries/import_entries.h"
#include "json/docs_from_json.h"
#include "json/install.h"
#include "json/item_from_json.h"
#include "platform/store/core/note.h"
#include "richtext/engine/install/engine.h"

using namespace vorta;

namespace {

constexpr std::size_t kLargestInput = 64 * 1024;

DbHandle Database() {
  static const DbHandle db = fuzz::Database("json-import.rzd");
  return db;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::ScriptSession();
  InstallOperationEngine();
  InstallHtmlImport();
  InstallJsonServices();
  Database();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size > kLargestInput) return 0;
  const auto texts = fuzz::Texts(data, size, 2);
  KeldoSession* session = fuzz::ScriptSession().data();
  cJSON* tree = cJSON_Parse(texts[0].c_str());
  if (tree != nullptr) {
    NoteHandle note = 0;
    if (NoteCreate(Database(), &note) != 0) std::abort();
    std::uint32_t changed = 0;
    const bool allowNew = texts[1].empty() || texts[1][0] != 'N';
    for (const cJSON* m = tree->child; m != nullptr; m = m->next) UpdateItemFromJSON(session, note, m, allowNew, &changed);
    NoteClose(note);
    cJSON_Delete(tree);
  }
  std::uint32_t count = 0;
  AddDocsFromJSON(session, Database(), 3, texts[0].c_str(), texts[1].c_str(), &count);
  return 0;
}
