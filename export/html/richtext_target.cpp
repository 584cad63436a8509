// The rich-text target of the document export: the output item of the
// output note, the pass-through marks over it, or with "CreateRTItem=No"
// the rendered text stored as one item of records.
#include <cstring>

#include "export/html/html_export_parts.h"
#include "foundation/base/status.h"
#include "platform/store/core/item.h"
#include "richtext/chunk/html/chunk_html.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/core/signatures.h"
#include "script/session/rsxsess.h"

namespace vorta {

namespace {

constexpr Status kOutputItemExists = lib::kTargetExists;

NoteHandle OutputNote(const KeldoRTItem* item) {
  return item->renderNoteHandle != 0 ? item->renderNoteHandle : item->noteHandle;
}

void PutCharWord(char* at, std::uint32_t value) {
  at[0] = static_cast<char>(value);
  at[1] = static_cast<char>(value >> 8);
}

void PutMarker(char* at, std::uint16_t signature) {
  std::memset(at, 0, 8);
  PutCharWord(at, signature);
  PutCharWord(at + 2, 8);
}

bool CreateRichText(OptionReader& o) { return !(o.Get("CreateRTItem=") && o.Is("No")); }

void ClearExportOutput(KeldoSession* session) {
  if (ChunkSessionState* state = ChunkSessionOf(session); state != nullptr) state->exportOutputChunk = nullptr;
}

}  // namespace

RichTextTarget::~RichTextTarget() {
  if (session != nullptr) ClearExportOutput(session);
  if (item != nullptr) item->Destroy(1);
}

Status CheckRichTextTarget(const KeldoRTItem* source, const std::string& name, OptionReader& o) {
  if (ItemExists(OutputNote(source), name) && !(o.Get("Overwrite=") && o.Is("Yes"))) return kOutputItemExists;
  return ChunkSessionOf(source->ItemBase::session) != nullptr ? 0 : lib::kNoMemory;
}

bool RichTextTargetTakesText(const KeldoRTItem* source, OptionReader& o) {
  const ChunkSessionState* state = ChunkSessionOf(source->ItemBase::session);
  return (state != nullptr && state->exportItemName != nullptr) || CreateRichText(o);
}

Status OpenRichTextTarget(KeldoRTItem* source, const std::string& name, OptionReader& o, RichTextTarget& target,
                          ChunkTextCallback* callback) {
  if (const Status s = CheckRichTextTarget(source, name, o); s != 0) return s;
  KeldoSession* session = source->ItemBase::session;
  const NoteHandle note = OutputNote(source);
  ChunkSessionState* state = ChunkSessionOf(session);
  if (state->exportItemName != nullptr) {
    while (ItemDelete(note, name.c_str(), static_cast<std::uint16_t>(name.size())) == 0) {
    }
    *callback = &WriteExportText;
    return 0;
  }
  while (ItemDelete(note, name.c_str(), static_cast<std::uint16_t>(name.size())) == 0) {
  }
  if (source->state != nullptr) source->state->containerType = kContainerRichText;
  if (!CreateRichText(o)) {
    *callback = nullptr;
    return 0;
  }
  void* memory = RsxNewWithSession(source->context(), sizeof(KeldoRTItem));
  if (memory == nullptr) return lib::kNoMemory;
  target.item = new (memory) KeldoRTItem(session, nullptr);
  target.session = session;
  if (target.item->constructionStatus() != 0) return lib::kNoMemory;
  if (const Status s = ConnectOrCreateRichTextItem(target.item, note, name.c_str(), 1); s != 0) return s;
  EnsureDefaultChunk(target.item);
  target.chunk = target.item->defaultChunk;
  if (target.chunk == nullptr) return lib::kNoMemory;
  state->exportOutputChunk = target.chunk;
  *callback = &WriteExportText;
  target.item->modified = 1;
  return 0;
}

namespace {

// "CreateRTItem=No": [SigHtmlBegin] text run [SigHtmlEnd] in the block
// around the text, appended as one rich-text item.
Status StoreTextRecords(KeldoRTItem* source, const std::string& name, OptionReader& o, char* block,
                        std::uint32_t length) {
  if (block == nullptr || source->state == nullptr) return lib::kNoMemory;
  const bool marked = o.Get("PassthruHTML=") && !o.Is("No");
  char* run = block + 8;
  std::memcpy(run, source->state->defaultText, 8);
  PutCharWord(run + 2, length + 8);
  std::uint32_t runLength = length + 8;
  // Records keep even boundaries: an odd run is followed by one zero byte.
  if ((runLength & 1) != 0) run[runLength++] = '\0';
  std::uint32_t total = runLength;
  char* start = run;
  if (marked) {
    PutMarker(block, SigHtmlBegin);
    PutMarker(run + runLength, SigHtmlEnd);
    start = block;
    total += 16;
  }
  return ItemAppend(OutputNote(source), 0, name.c_str(), static_cast<std::uint16_t>(name.size()),
                    item_type::kComposite, start, total);
}

// "PassthruHTML=ALL" marks the whole output, "Text" each non-blank text.
Status MarkPassthru(RichTextTarget& target, OptionReader& o) {
  if (!o.Get("PassthruHTML=")) return 0;
  if (o.Is("ALL")) {
    KeldoRTChunk::SetPropertyNumber(target.chunk, "PassthruHTML", -1);
    return target.chunk->status;
  }
  if (!o.Is("Text")) return 0;
  KeldoRTChunk* text = NewItemChunk(target.item, "NonBlankText 1");
  if (text == nullptr) return 0;
  do {
    KeldoRTChunk::SetPropertyNumber(text, "PassthruHTML", -1);
  } while (KeldoRTChunk::GetNextTarget(text, 1));
  return 0;
}

}  // namespace

Status FinishRichTextTarget(KeldoRTItem* source, const std::string& name, OptionReader& o, RichTextTarget& target,
                            char* block, std::uint32_t length) {
  const ChunkSessionState* state = ChunkSessionOf(source->ItemBase::session);
  if (state != nullptr && state->exportItemName != nullptr) return 0;
  if (!CreateRichText(o)) return StoreTextRecords(source, name, o, block, length);
  if (target.item == nullptr) return 0;
  Status status = MarkPassthru(target, o);
  const Status committed = KeldoRTItem::Commit(target.item);
  if (status == 0) status = committed;
  ClearExportOutput(target.session);
  target.item->Destroy(1);
  target.item = nullptr;
  target.chunk = nullptr;
  return status;
}

}  // namespace vorta
