// The body of another chunk, item, design element or rendered document at
// the current point of a run: the source the operation names, its paragraph
// and font context, and every source record handed to InsertBodyRecord.
#include "richtext/engine/walk/body_insert.h"

#include <cstring>

#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/data/database.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/store/lookup/design.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/insert/chunk_fields.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/engine_catalogues.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_records.h"
#include "richtext/engine/walk/sort_placement.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/record_convert.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/para/pab_definition.h"
#include "script/session/design_create.h"

namespace vorta {

namespace {

constexpr char kBodyModule[] = "rtbody";
constexpr std::uint16_t kFormNameMax = 131;
constexpr std::uint16_t kNoteClassDefaultForm = 0x8004;
constexpr std::uint16_t kSectionKind = 4;  // the chunk kind whose text keeps its style after the body

// Where the records come from.
struct BodySource {
  DbHandle database = 0;
  NoteHandle note = 0;
  const char* item = nullptr;
  NoteHandle designNote = 0;  // opened here, closed here
  char name[kFormNameMax + 1] = {};
};

bool IsBodyOperation(std::uint16_t code) {
  switch (code) {
    case op::kAppendRTChunk:
    case op::kAppendRTItem:
    case op::kLinkMatching:
    case op::kAppendRow:
    case op::kSort:
    case op::kAppendResource:
    case op::kAppendFormBody:
    case op::kAppendPageBody:
    case op::kAppendSubformBody:
    case op::kAppendRenderedNote:
      return true;
    default:
      return false;
  }
}

bool OpensParagraph(std::uint16_t code) {
  return code == op::kAppendRTChunk || code == op::kAppendRTItem || code == op::kAppendSubformBody ||
         code == op::kAppendFormBody || code == op::kAppendPageBody || code == op::kAppendResource;
}

// The design-flag pattern of a design element kind.
const char* PatternOf(const char* kind) {
  const DesignKindInfo* info = FindDesignKind(kind);
  return info != nullptr ? info->pattern : nullptr;
}

// The operation's saved definition, when it has one; else the default.
void UseSavedOrDefaultPab(OperationState* state, bool saved) {
  if (saved && state->foundPab().Id != 0) {
    PabToBytes(state->foundPab(), state->writer.currentPab);
    return;
  }
  UseDefaultPab(state);
}

// The source's faces in the target's "$Fonts", as a change of the item's own.
Status MergeFonts(OperationState* state, NoteHandle source) {
  if (source == 0 || source == state->itemNote) return 0;
  ItemBase* item = StateItem(state);
  return ChangeNoteItems(item, state->itemNote, [&] { return MergeFontTableFromNote(item, source); });
}

Status OpenDesign(OperationState* state, DbHandle db, const char* name, const char* pattern, NoteId id,
                  BodySource& source) {
  source.database = db;
  return OpenDesignElement(state->session, db, id, name, pattern, nullptr, &source.designNote, 0, 0, nullptr);
}

// The form of a rendered document: the session's name text, the
// document's "Form" item, else the database's default form.
Status OpenDocumentForm(OperationState* state, const ChunkSessionState& handOver, BodySource& source) {
  char* name = source.name;
  if (handOver.sourceItemName != nullptr && handOver.sourceItemName[0] != '\0') {
    std::strncpy(name, handOver.sourceItemName, kFormNameMax);
  } else if (handOver.sourceNote != 0) {
    ItemGetText(handOver.sourceNote, "Form", name, kFormNameMax + 1);
  }
  if (name[0] != '\0') return OpenDesign(state, handOver.sourceDatabase, name, PatternOf("Form"), 0, source);
  NoteId form = 0;
  const Status found = DesignLookup(handOver.sourceDatabase, "", kNoteClassDefaultForm, nullptr, &form);
  if (found != 0) return found;
  return OpenDesign(state, handOver.sourceDatabase, nullptr, nullptr, form, source);
}

// The item an AppendRTItem or a matching call names in the session's
// hand-over.
const char* HandedItemName(const OperationState* state, const ChunkSessionState& handOver) {
  const char* text = state->text1 != nullptr ? state->text1 : "";
  if (state->opCode == op::kLinkMatching) return text;
  if (handOver.sourceItemName != nullptr && handOver.sourceItemName[0] != '\0') return handOver.sourceItemName;
  return text[0] != '\0' ? text : "Body";
}

// Chooses the source and prepares the window, the offset and the current
// paragraph definition; the status of opening the source.
Status ChooseSource(KeldoRTChunk* chunk, OperationState* state, std::uint16_t highest, BodyInsertion& insertion,
                    BodySource& source) {
  ChunkSessionState* handOver = ChunkSessionOf(state->session);
  if (handOver == nullptr) return lib::kNoMemory;
  const std::uint16_t offset = highest != 0 ? static_cast<std::uint16_t>(highest + 1) : 0;
  const char* text = state->text1 != nullptr ? state->text1 : "";
  switch (state->opCode) {
    case op::kAppendRTChunk: {
      const auto* from = static_cast<const KeldoRTChunk*>(state->extra);
      const KeldoRTItem* item = from != nullptr ? from->item : nullptr;
      if (item == nullptr) return lib::kMissing;
      source.database = item->dbHandle;
      source.note = item->noteHandle;
      source.item = item->fieldName;
      if (Status s = MergeFonts(state, source.note); s != 0) return s;
      insertion.windowFirst = handOver->foundTarget[0];
      insertion.windowLast = handOver->foundTarget[1];
      insertion.offset = offset;
      UseSavedOrDefaultPab(state, state->arg2 != 0);
      return 0;
    }
    case op::kAppendRow:
    case op::kSort: {
      const KeldoRTItem* item = chunk->item;
      if (item == nullptr) return lib::kMissing;
      source.database = item->dbHandle;
      source.note = item->noteHandle;
      source.item = item->fieldName;
      insertion.windowFirst = state->rangeFirst;
      insertion.windowLast = state->rangeLast;
      insertion.paragraphUnits = state->opCode == op::kSort && SortsParagraphs(state);
      chunk->status = 0;
      return 0;
    }
    case op::kAppendRTItem:
    case op::kLinkMatching: {
      source.database = handOver->sourceDatabase;
      source.note = handOver->sourceNote;
      if (source.note == 0) return lib::kBadTarget;
      source.item = HandedItemName(state, *handOver);
      if (Status s = MergeFonts(state, source.note); s != 0) return s;
      insertion.offset = offset;
      UseSavedOrDefaultPab(state, state->opCode == op::kAppendRTItem && state->arg2 != 0);
      return 0;
    }
    default:
      break;
  }
  // Design elements of the chunk's database, and a document's form.
  Status status = 0;
  switch (state->opCode) {
    case op::kAppendResource:
      status = OpenDesign(state, state->itemDatabase, text, PatternOf("Image Resource"), 0, source);
      source.item = "$ImageData";
      break;
    case op::kAppendFormBody:
      status = OpenDesign(state, state->itemDatabase, text, PatternOf("Form"), 0, source);
      source.item = "$Body";
      break;
    case op::kAppendPageBody:
      status = OpenDesign(state, state->itemDatabase, text, PatternOf("Page"), 0, source);
      source.item = "$Body";
      break;
    case op::kAppendSubformBody:
      status = OpenDesign(state, state->itemDatabase, text, PatternOf("Subform"), 0, source);
      source.item = "$Body";
      break;
    default:  // AppendRenderedNote
      status = OpenDocumentForm(state, *handOver, source);
      source.item = "$Body";
      break;
  }
  chunk->status = status;
  source.note = source.designNote;
  if (status == 0) status = MergeFonts(state, source.note);
  insertion.offset = offset;
  UseDefaultPab(state);
  return status;
}

inline bool SameItem(const OperationState* state, DbHandle database, NoteHandle note, const char* item) {
  const ItemBase* target = state->item;
  if (target == nullptr || item == nullptr || target->fieldName == nullptr) return false;
  return database == target->dbHandle && note == state->itemNote &&
         (item == target->fieldName || AsciiEqualNoCase(item, target->fieldName));
}
bool SameItem(const OperationState* state, const BodySource& source) {
  return SameItem(state, source.database, source.note, source.item);
}

// The first record that the window lets through, from where the copy starts.
const RecordNode* FirstInWindow(const RecordNode* start, const BodyInsertion& insertion) {
  std::uint32_t number = insertion.number;
  for (const RecordNode* n = start; n != nullptr; n = n->next)
    if (++number >= insertion.windowFirst) return n;
  return nullptr;
}

Status CopyRecords(const ParsedItem* chain, BodyInsertion& insertion) {
  OperationState* state = insertion.state;
  insertion.source = chain;
  RecordNode* const start = FirstToCopy(chain, insertion);
  const RecordNode* dropped = nullptr;
  if (insertion.paragraphUnits) {
    if (Status s = BeginParagraphUnit(state, start, insertion.number, insertion.windowLast, &dropped); s != 0)
      return s;
  }
  if (OpensParagraph(state->opCode)) {
    const RecordNode* first = FirstInWindow(start, insertion);
    if (first != nullptr && first->signature != SigParagraph &&
        (first->signature == SigPabDefinition || first->signature == SigPabReference ||
         first->signature == SigTextRun)) {
      if (Status s = WriteParagraphStart(state); s != 0) return s;
    }
  }
  for (RecordNode* node = start; node != nullptr; node = node->next) {
    ++insertion.number;
    if (insertion.windowFirst != 0 && insertion.number > insertion.windowLast) break;
    insertion.current = node;
    const std::uint16_t signature = node->signature;
    if (insertion.paragraphUnits && (node == dropped || signature == SigPabDefinition)) continue;
    if (IsTableBeginSignature(signature) && insertion.tableDepth < kMaxCopiedTableDepth) ++insertion.tableDepth;
    const Status status = InsertBodyRecord(node->data, signature, node->length, insertion);
    if (status != 0 && status != walk::kEnd && status != walk::kDone) return status;
    if (IsTableEndSignature(signature) && insertion.tableDepth > 0) --insertion.tableDepth;
  }
  return 0;
}

void ClearFaceRemap(KeldoSession* session) {
  if (RecordSessionState* records = RecordSessionOf(session); records != nullptr) records->faceRemap.count = 0;
}

// What follows every insertion: a section's text keeps its style after the
// body, and nothing of the insertion stays open.
Status FinishInsertion(KeldoRTChunk* chunk, OperationState* state, NoteHandle designNote, Status status) {
  if (status == 0 && chunk->targetType == kSectionKind) {
    status = WriteCurrentPab(state);
    if (status == 0) status = WritePabReference(state);
  }
  FreeFieldSlots(chunk);
  if (designNote != 0) NoteClose(designNote);
  ClearFaceRemap(state->session);
  return status;
}

// A sort's window of the run's own chain: what the general insertion does
// for it, without choosing and opening the source.
Status InsertOwnWindow(KeldoRTChunk* chunk, OperationState* state) {
  chunk->status = 0;
  const bool paragraphUnits = SortsParagraphs(state);
  Status status = 0;
  if (CopySortedWindow(state, paragraphUnits, &status)) return FinishInsertion(chunk, state, 0, status);
  BodyInsertion insertion;
  insertion.state = state;
  insertion.chunk = chunk;
  insertion.sourceDatabase = chunk->item->dbHandle;
  insertion.sourceNote = chunk->item->noteHandle;
  insertion.windowFirst = state->rangeFirst;
  insertion.windowLast = state->rangeLast;
  insertion.paragraphUnits = paragraphUnits;
  return FinishInsertion(chunk, state, 0, CopyRecords(state->records, insertion));
}

}  // namespace

bool BodyFromOwnRecords(const OperationState* state) {
  const ChunkSessionState* handOver = ChunkSessionOf(state->session);
  if (state->opCode != op::kAppendRTItem || handOver == nullptr) return false;
  BodySource source;
  source.database = handOver->sourceDatabase;
  source.note = handOver->sourceNote;
  source.item = HandedItemName(state, *handOver);
  return SameItem(state, source);
}

bool IsCopyingOperation(const OperationState* state) {
  switch (state->opCode) {
    case op::kAppendRTChunk:
    case op::kAppendFormBody:
    case op::kAppendPageBody:
    case op::kAppendSubformBody:
    case op::kAppendRenderedNote:
    case op::kAppendResource:
    case op::kAppendRTItem:
    case op::kLinkMatching:
      return true;
    case op::kAppendRow:
      return state->arg3 != 0;
    default:
      return false;
  }
}

namespace {

// The general insertion: the source the operation names, read unless it is
// the run's own item.
Status InsertFromSource(KeldoRTChunk* chunk, OperationState* state, std::uint32_t highest) {
  BodyInsertion insertion;
  insertion.state = state;
  insertion.chunk = chunk;
  BodySource source;
  Status status = ChooseSource(chunk, state, static_cast<std::uint16_t>(highest), insertion, source);
  if (state->opCode == op::kAppendRow && state->arg3 == 0) insertion.rebuildRow = true;
  insertion.sourceDatabase = source.database;
  insertion.sourceNote = source.note;
  if (status == 0) {
    if (SameItem(state, source) && state->records != nullptr) {
      status = CopyRecords(state->records, insertion);
    } else {
      ParsedItem* chain = CreateParsedItem(StateItem(state), 0, 0, nullptr, 1, 0, source.note, source.item);
      if (chain == nullptr) {
        status = source.note == 0 || source.item == nullptr ? lib::kBadTarget : lib::kNoMemory;
      } else {
        // A source read that lost records inserts nothing of it.
        if (chain->lossStatus != 0 && chain->lossStatus != lib::kNoItem) status = chain->lossStatus;
        else status = CopyRecords(chain, insertion);
        FreeParsedItem(state->session, chain);
        KeldoFree(state->session, __LINE__, kBodyModule, chain);
      }
    }
  }
  return FinishInsertion(chunk, state, source.designNote, status);
}

}  // namespace

Status InsertBodyFromNote(KeldoRTChunk* chunk, OperationState* state, std::uint32_t highest) {
  if (chunk == nullptr || state == nullptr) return lib::kMissing;
  const KeldoRTItem* own = chunk->item;
  if (state->opCode == op::kSort && own != nullptr && state->records != nullptr &&
      SameItem(state, own->dbHandle, own->noteHandle, own->fieldName))
    return InsertOwnWindow(chunk, state);
  if (!IsBodyOperation(state->opCode)) return 0;
  return InsertFromSource(chunk, state, highest);
}

}  // namespace vorta
