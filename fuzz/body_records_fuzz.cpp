// Stored rich-text records, as a database file may hold them: the input is
// split into item values of the Body (at 0xFF 0xFE 0xFD 0xFC), read by the
// body reader, walked for its text and file data, written back and read
// again. The write-back never stores what the reader then refuses.
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/elements/fonts/font_table.h"
#include "fuzz/fuzz_support.h"
#include "platform/store/core/db.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "richtext/records/chain/writeback/write_back.h"

using namespace vorta;

namespace {

constexpr std::string_view kValueBreak("\xFF\xFE\xFD\xFC", 4);

DbHandle Database() {
  static DbHandle db = [] {
    fuzz::DataDirectory();
    DbHandle d = 0;
    if (DbCreate("records.rzd", "Fuzz") != 0 || DbOpen("records.rzd", &d) != 0) std::abort();
    std::atexit([] { DbCloseAll(); });
    return d;
  }();
  return db;
}

void FreeItemState(KeldoSession* session, ItemStateBlock& state) {
  if (state.outputRecords != nullptr) {
    FreeParsedItem(session, state.outputRecords);
    KeldoFree(session, __LINE__, "fuzz", state.outputRecords);
  }
  for (KeldoBlock* b : state.workBlock)
    if (b != nullptr) KeldoReleaseBlock(session, b);
}

Status ReadBack(ItemBase& item, std::uint32_t lossOut[1]) {
  ParsedItem* parsed = CreateParsedItem(&item, 0, 0, nullptr, 0, 1, 0, nullptr);
  if (parsed == nullptr) return 1;
  Status s = parsed->readStatus;
  lossOut[0] = parsed->lossStatus;
  FreeParsedItem(item.session, parsed);
  KeldoFree(item.session, __LINE__, "fuzz", parsed);
  return s;
}

}  // namespace

// Set-up before the first input, so that it never counts as a leak of one.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::Session();
  Database();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::InputScope scope;
  if (size < 1 || size > 200000) return 0;
  KeldoSession* session = fuzz::Session();
  NoteHandle note = 0;
  if (NoteCreate(Database(), &note) != 0) return 0;

  // The first byte chooses the item type of every value (mostly rich text).
  const std::uint16_t type = data[0] < 0xF0 ? 1 : static_cast<std::uint16_t>(data[0] - 0xF0);
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  while (true) {
    const std::size_t cut = rest.find(kValueBreak);
    const std::string_view value = rest.substr(0, cut);
    ItemAppend(note, 0, "Body", 4, type, value.data(), static_cast<std::uint32_t>(value.size()));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + kValueBreak.size());
  }

  for (std::uint32_t fileMode = 0; fileMode < 2; ++fileMode) {
    char* buffer = nullptr;
    std::uint32_t length = 0;
    ReadCompositeItemContent(note, "Body", &buffer, &length, 1, fileMode, fileMode, fileMode);
    std::free(buffer);
  }

  auto state = std::make_unique<ItemStateBlock>();
  InitStandardFaces(state->fontTable);
  ItemBase item;
  item.session = session;
  item.state = state.get();
  item.noteHandle = note;
  item.fieldName = const_cast<char*>("Body");
  for (std::uint32_t drop = 0; drop < 2; ++drop) {
    ParsedItem* parsed = CreateParsedItem(&item, drop, 0, nullptr, drop, drop, 0, nullptr);
    if (parsed == nullptr) continue;
    if (drop == 0 && parsed->readStatus == 0 && parsed->lossStatus == 0 &&
        WriteRecordChainToItem(parsed, &item) == 0) {
      std::uint32_t loss[1] = {0};
      // What the writer stored the reader takes whole.
      if (ReadBack(item, loss) != 0 || loss[0] != 0) __builtin_trap();
    }
    FreeParsedItem(session, parsed);
    KeldoFree(session, __LINE__, "fuzz", parsed);
  }
  item.fieldName = nullptr;
  FreeItemState(session, *state);
  NoteClose(note);
  return 0;
}
