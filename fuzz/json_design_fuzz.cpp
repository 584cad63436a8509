// Any JSON and option text through the JSON design entries: placeholders
// filled over a document body, and a view made in a scratch database and
// deleted again, so that each input makes it anew.
#include <cjson/cJSON.h>

#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/script_chunk.h"
#include "json/delimited_text.h"
#include "json/install.h"
#include "json/view_from_json.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "richtext/engine/install/engine.h"

using namespace vorta;

namespace {

DbHandle Database() {
  static const DbHandle db = fuzz::Database("json-design.rzd");
  return db;
}

// "Dear {{Name}} [[Count]] {{a}}" as one run.
constexpr std::uint8_t kBody[] = {0x81, 2, 0x85, 0xFF, 38, 0, 1, 0, 0, 10, 'D', 'e', 'a', 'r', ' ', '{', '{', 'N',
                                  'a',  'm', 'e', '}', '}', ' ', '[', '[', 'C', 'o', 'u', 'n', 't', ']', ']', ' ',
                                  '{',  '{', 'a', '}', '}', ' '};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::ScriptSession();
  InstallOperationEngine();
  InstallJsonServices();
  Database();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size > 64 * 1024) return 0;
  const auto texts = fuzz::Texts(data, size, 2);
  cJSON* root = cJSON_Parse(texts[0].c_str());
  if (root == nullptr) return 0;
  KeldoSession* session = fuzz::ScriptSession().data();
  const NoteHandle note = fuzz::ScratchNote(Database());
  ItemAppend(note, 0, "Body", 4, 1, kBody, sizeof kBody);
  {
    fuzz::ItemChunk target(note, "Everything");
    if (target.chunk() == nullptr) std::abort();
    ReplaceDelimitedTextWithJSON(target.chunk(), root, texts[1].c_str(), 31);
  }
  NoteClose(note);
  // The view goes again, so that the database stays as small as it began
  // and an input leaves nothing behind for the leak check to scan.
  JsonToView(session, Database(), "Fuzz view", root, texts[1].c_str());
  NoteId view = 0;
  if (DesignLookupByClass(Database(), "Fuzz view", note_class::kView, &view) == 0) NoteDelete(Database(), view, 0);
  cJSON_Delete(root);
  return 0;
}
