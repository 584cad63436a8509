// The operation run: state, preparation, walk, output, commit.
#include "richtext/engine/walk/op_run.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "files/attach/md5.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/options.h"
#include "foundation/elements/colors/colors.h"
#include "platform/core/memory.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/insert/chunk_fields.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/body_insert.h"
#include "richtext/engine/walk/chain_edits.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/walk/engine_seams.h"
#include "richtext/engine/walk/op_processor.h"
#include "richtext/engine/walk/op_resume.h"
#include "richtext/engine/walk/op_splice.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/remove_marks.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/chain/fonts/note_fonts.h"
#include "richtext/records/scan/record_dispatch.h"
#include "richtext/records/chain/writeback/record_session.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/ole_removal.h"
#include "richtext/records/scan/text_search.h"
#include "script/session/match_state.h"

namespace vorta {

namespace {

constexpr char kRunModule[] = "rtproc";
constexpr std::uint16_t kPabFallbackHighest = 50;
constexpr std::uint32_t kEventBlockSize = 65406;
using chunk_member::kConvertBitmaps;

// The item's text-run header template: what new text runs copy.
constexpr std::uint8_t kDefaultRunHeader[8] = {0x85, 0xFF, 8, 0, 1, 0, 0, 10};

struct Run {
  KeldoRTChunk* chunk;
  KeldoRTItem* item;
  KeldoSession* session;
  NoteHandle noteHandle = 0;
  OperationState* state = nullptr;
  std::uint16_t savedSignature = 0;
};

const std::uint8_t* RunHeaderTemplate(OperationState* state) {
  ItemBase* item = StateItem(state);
  return item != nullptr && item->state != nullptr ? item->state->lastTextRun : kDefaultRunHeader;
}

const char* OperationOptions(KeldoSession* session) {
  ChunkSessionState* s = ChunkSessionOf(session);
  return s != nullptr ? s->matchProperties : nullptr;
}

const FontTable* Fonts(KeldoRTItem* item) { return item->state != nullptr ? &item->state->fontTable : nullptr; }

Status ParseFont(Run& r, const char* font, const char* modifier) {
  OperationState* s = r.state;
  return ParseFontSpec(font != nullptr ? font : "", modifier, Fonts(r.item), s->fontSpec, s->fontExtra);
}

void PresetWriter(OperationState* s, KeldoRTItem* item, std::uint16_t opCode) {
  RecordWriter& w = s->writer;
  w.session = s->session;
  w.item = item;
  std::uint8_t* pab = w.currentPab;
  std::memset(pab, 0, kPabMemorySize);
  PutU16(pab, 0, SigPabDefinition);
  PutU16(pab, 2, kPabLengthMargins);
  PutU16(pab, 4, 1);
  PutU16(pab, 14, kDefaultMargin);
  PutU16(pab, 18, kDefaultMargin);
  PutU16(pab, 22, kDefaultTabInterval);
  PutU16(pab, 62, 256);
  PutU16(pab, 68, 1172);
  PutU16(pab, 72, kDefaultMargin);
  PutU16(pab, 76, kDefaultMargin);
  PutU16(pab, 82, 100);
  w.currentPabReference[0] = static_cast<std::uint8_t>(SigPabReference);
  w.currentPabReference[1] = 4;
  PutU16(w.currentPabReference, 2, 1);
  s->pabPending = 1;
  s->pabRefPending = 1;
  // Appending another item's records keeps its tables as they are.
  w.fitOnlyMarkedTables = (opCode == op::kAppendRTChunk || opCode == op::kAppendRTItem) ? 1 : 0;
}

// The item's chain, read when it has none yet (MIME items are not read).
// Without CacheRecords a chain kept from the last run stands for the note's
// items only while nobody else changed them.
ParsedItem* EnsureRecords(KeldoRTItem* item, NoteHandle noteHandle) {
  ItemStateBlock* block = item->state;
  if (block == nullptr) return nullptr;
  if (item->cacheRecords == 0 && KeepChains) {
    WriteBackOthers(item);
    DropStaleRecords(item);
  }
  if (block->records == nullptr && block->containerType != kContainerMime) {
    block->records = CreateParsedItem(item, 0, 0, nullptr, 1, 0, noteHandle, item->fieldName);
    MarkRecordsStored(item);
  }
  return block->records;
}

// A chain whose write-back would fail now: one that was not read whole, or
// holds a record too long for its stored form. Such a run commits at once,
// so that its failure is the run's.
bool WriteBackWouldFail(const ParsedItem* chain, const RecordWriter& writer) {
  return chain->lossStatus != 0 || writer.overlongRecords != 0;
}

void FreeChain(KeldoSession* session, ParsedItem*& chain) {
  if (chain == nullptr) return;
  FreeParsedItem(session, chain);
  KeldoFree(session, __LINE__, kRunModule, chain);
  chain = nullptr;
}

void ClearObsoletedPabs(KeldoSession* session) {
  RecordSessionState* s = RecordSessionOf(session);
  if (s == nullptr) return;
  while (s->pending.count > 0) RemovePendingPabDefinition(s->pending, s->pending.count - 1);
}

// Sorted entry k takes the place of unit k in chain order (the order the
// entries were collected in). A unit that ended at the record after its
// last keeps all of its records after the first in the target; another
// one's last record may have ended it.
struct Place {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
};
Place PlaceOf(const ChunkSortEntry& unit) {
  const std::uint32_t last = unit.endsBefore != 0 ? unit.lastRecord : unit.lastRecord - (unit.lastRecord != 0);
  return Place{unit.firstRecord, last > unit.firstRecord ? last : 0};
}

// Sort: the chunk's collected entries become the state's, ready to place.
Status PrepareSort(Run& r, const char* options) {
  OperationState* s = r.state;
  ChunkSideRecord* side = r.chunk->side;
  const std::uint16_t count = side != nullptr ? side->sortEntryCount : 0;
  bool keyed = false;
  for (std::uint16_t i = 0; i < count; ++i)
    if (side->sortEntries[i].key != nullptr && side->sortEntries[i].key[0] != '\0') keyed = true;
  if (count < 2 || !keyed) return lib::kNothingToSort;

  // Not zeroed: each entry is made whole below.
  auto* entries = static_cast<SortEntry*>(KeldoAllocate(r.session, __LINE__, kRunModule, count * sizeof(SortEntry), 0));
  if (entries == nullptr) return lib::kNoMemory;
  std::vector<Place> places(count);
  for (std::uint16_t i = 0; i < count; ++i) {
    ChunkSortEntry& from = side->sortEntries[i];
    places[i] = PlaceOf(from);
    SortEntry& to = *new (&entries[i]) SortEntry{};
    to.position = from.firstRecord;
    to.end = from.lastRecord;
    to.key = from.key != nullptr ? from.key : kEmptySortKey;
    to.keyLength = static_cast<std::uint16_t>(std::strlen(to.key));
    to.pinned = from.pinned;
    to.endsBefore = from.endsBefore;
    from.key = nullptr;  // the run owns the keys from here on
  }
  KeldoFree(r.session, __LINE__, kRunModule, side->sortEntries);
  side->sortEntries = nullptr;
  side->sortEntryCount = 0;
  TextArenaMove(&side->sortKeys, &s->sortKeys);
  s->entries = entries;
  s->entryCount = count;
  s->entryCapacity = count;

  char* upper = r.session->OptionText;
  std::snprintf(upper, sizeof r.session->OptionText, "%s", options != nullptr ? options : "");
  AsciiUppercaseInPlace(upper);
  SortCollationFlags = (r.chunk->accentSensitive != 0 ? 1u : 0u) | (r.chunk->caseSensitive != 0 ? 2u : 0u);
  const SortComparatorFn compare = SelectSortComparator(upper);
  SortEntriesInOrder(entries, count, compare);
  for (std::uint16_t i = 0; i < count; ++i) {
    entries[i].placeFirst = places[i].first;
    entries[i].placeLast = places[i].last;
  }
  s->entryIndex = 0;
  return 0;
}

// Collection runs hand their entries to the chunk, which keeps them for
// the sorting run.
Status HandEntriesToChunk(Run& r) {
  OperationState* s = r.state;
  ChunkSideRecord* side = r.chunk->side;
  if (side == nullptr || s->entries == nullptr) return 0;
  auto* entries = static_cast<ChunkSortEntry*>(
      KeldoAllocate(r.session, __LINE__, kRunModule, s->entryCount * sizeof(ChunkSortEntry), 0));
  if (entries == nullptr) return lib::kNoMemory;  // the state keeps them and frees them
  for (std::uint16_t i = 0; i < s->entryCount; ++i) {
    SortEntry& from = s->entries[i];
    new (&entries[i]) ChunkSortEntry{};
    entries[i].firstRecord = from.position;
    entries[i].lastRecord = from.end;
    entries[i].order = i;
    entries[i].pinned = from.pinned;
    entries[i].endsBefore = from.endsBefore;
    entries[i].key = from.key != kEmptySortKey ? const_cast<char*>(from.key) : nullptr;
    from.key = nullptr;
  }
  if (side->sortEntries != nullptr) {
    for (std::uint16_t i = 0; i < side->sortEntryCount; ++i)
      TextArenaRelease(r.session, &side->sortKeys, side->sortEntries[i].key);
    KeldoFree(r.session, __LINE__, kRunModule, side->sortEntries);
  }
  TextArenaFree(r.session, &side->sortKeys);
  TextArenaMove(&s->sortKeys, &side->sortKeys);
  side->sortEntries = entries;
  side->sortEntryCount = s->entryCount;
  KeldoFree(r.session, __LINE__, kRunModule, s->entries);
  s->entries = nullptr;
  s->entryCount = 0;
  return 0;
}

// lib::kNoMemory when a block cannot be had (the ones made are freed at
// the run's end).
Status AllocateFieldEventBlocks(Run& r) {
  ChunkSideRecord* side = r.chunk->side;
  if (side == nullptr) return lib::kNoMemory;
  for (int i = 0; i < kFieldRecordCount; ++i) {
    MemHandle handle = 0;
    side->fieldRecordHandles[i] = 0;
    side->fieldRecordBuffers[i] = nullptr;
    if (MemAlloc(0, kEventBlockSize, &handle) != 0) return lib::kNoMemory;
    void* data = MemLock(handle);
    if (data == nullptr) {
      MemFree(handle);
      return lib::kNoMemory;
    }
    std::memset(data, 0, kEventBlockSize);
    side->fieldRecordHandles[i] = handle;
    side->fieldRecordBuffers[i] = data;
  }
  return 0;
}

void FreeFieldEventBlocks(Run& r) { FreeFieldSlots(r.chunk); }

bool HasLinkTarget(const char* target) {
  return target != nullptr && std::strpbrk(target, ":/.") != nullptr;
}

// The objects and attachments that the target's records name go with
// them, when the range query before the removal left its first and last
// record.
Status RemoveObjectsOfTarget(Run& r) {
  const ChunkSessionState* cs = ChunkSessionOf(r.session);
  if (cs == nullptr || cs->foundTarget[0] == 0) return 0;
  OperationState* s = r.state;
  s->rangeFirst = cs->foundTarget[0];
  s->rangeLast = cs->foundTarget[1] >= cs->foundTarget[0] ? cs->foundTarget[1] : cs->foundTarget[0];
  ObjectRemoval removal;
  removal.item = r.item;
  removal.firstRecord = s->rangeFirst;
  removal.lastRecord = s->rangeLast;
  const Status status = RemoveOleObjectsInRange(&removal);
  if (removal.errorToRaise != 0) r.chunk->errorCode = removal.errorToRaise;
  return status;
}

// The operation's font and paragraph settings and its own blocks.
Status PrepareOperation(Run& r) {
  OperationState* s = r.state;
  KeldoRTItem* item = r.item;
  const std::uint16_t code = s->opCode;
  const char* permanent = item->permanentPen != 0 ? item->permanentPenFont : "";
  switch (code) {
    case op::kRenderNote: {
      ChunkSessionState* cs = ChunkSessionOf(r.session);
      return MergeFontTableFromNote(item, cs != nullptr ? cs->sourceNote : 0);
    }
    case op::kTextSet:
    case op::kAppendText:
      return ParseFont(r, s->text2 != nullptr ? s->text2 : permanent, nullptr);
    case op::kReplaceText:
    case kUserReplaceText:
    case op::kSetText:
    case op::kAppendTabs:
    case op::kAppendNewLines:
      return ParseFont(r, permanent, nullptr);
    case op::kComplexText:
      s->fontSpec[0].face = 1;
      s->fontSpec[0].attributes = 0;
      s->fontSpec[0].color = 0;
      s->fontSpec[0].pointSize = 0;
      return 0;
    case op::kLinkMatching:
    case op::kWikiMatching:
    case op::kRegexLink: {
      s->matchState = r.session->state != nullptr ? r.session->state->matchState : nullptr;
      if (s->modifies == 0) return 0;
      const bool linkFont = s->arg1 == op::kLinkMatching || s->arg1 == op::kWikiMatching || s->arg1 == op::kRegexLink;
      const char* font = linkFont ? item->hyperLinkFont : item->highlightFont;
      char* modifier = r.session->WorkText;
      const char* options = OperationOptions(r.session);
      const bool hasModifier =
          options != nullptr && GetOption(options, "MatchFont=", modifier) != 0 && modifier[0] != '\0';
      return ParseFont(r, font, hasModifier ? modifier : nullptr);
    }
    case op::kAppendLink: {
      const char* target = r.chunk->eventRetStrings[0];
      return ParseFont(r, s->text1 != nullptr && HasLinkTarget(target) ? item->urlFont : item->hyperLinkFont, nullptr);
    }
    case op::kHighlightText:
    case op::kHighlight:
      return ParseFont(r, item->highlightFont, nullptr);
    case op::kAppendHotspot:
      return ParseFont(r, item->actionHotspotFont, nullptr);
    case op::kChangeFont:
      return ParseFont(r, s->text1, s->text2);
    case op::kChangeParagraph:
    case op::kAppendParagraph: {
      PabDefinition& settings = s->pabSettings();
      PabDefinition& match = s->matchPab();
      settings.Flags = settings.Flags2 = 0;
      match.Flags = match.Flags2 = 0;
      const Status status = ParseParagraphOptions(r.session, s->text1, s->text2, &s->paragraphSettings);
      if (status != 0 || code == op::kChangeParagraph) return status;
      return ParseFont(r, s->text2, nullptr);
    }
    case op::kAppendLayer: {
      const char* text = s->text2;
      int semicolons = 0;
      for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
        if (*p == ';' && ++semicolons == 4) {
          const Status status = ParseParagraphOptions(r.session, p + 1, nullptr, &s->paragraphSettings);
          if (status != 0) return status;
          return ParseFont(r, text, nullptr);
        }
      }
      return 0;
    }
    case op::kFontInUse:
      // FontInUse without a font text is a missing argument.
      return ParseFontSpec(s->text1, s->text1, Fonts(item), s->fontSpec, s->fontExtra);
    case op::kMakeSection:
      return ParseFont(r, s->text2, nullptr);
    case op::kRemove:
      return RemoveObjectsOfTarget(r);
    case op::kTextDigest:
    case op::kRichTextDigest:
      s->md5Context = KeldoAllocate(r.session, __LINE__, kRunModule, kMd5ContextSize, 1);
      return s->md5Context == nullptr ? lib::kNoMemory : 0;
    case op::kUserModifyField:
      return AllocateFieldEventBlocks(r);
    case op::kUserActOnText:
    case chunk_member::kLinkByData:
      r.chunk->eventRetShort2 = 0;  // the handlers' stop word
      return 0;
    default:
      return 0;
  }
}

// The highest paragraph-definition id of the item, for a CD file
// appended later.
Status HighestPabId(Run& r, NoteHandle noteHandle) {
  OperationState* s = r.state;
  s->records = EnsureRecords(r.item, noteHandle);
  NumberRecords(s->records);
  s->current = s->records != nullptr ? s->records->firstRecord : nullptr;
  LoadStatePab(s, kPabAnyId, kPabSearchForward);
  const std::uint16_t found = s->foundPab().Id;
  if (ChunkSessionState* cs = ChunkSessionOf(r.session)) cs->paragraphIdBase = found != 0 ? found : kPabFallbackHighest;
  return 0;
}

Status Finish(Run& r, Status status) {
  if (r.state->opCode == op::kUserModifyField) FreeFieldEventBlocks(r);
  ClearObsoletedPabs(r.session);
  SettleChainEdits(r.state);
  FreeOperationState(r.state);
  SwapLastRecordSignature(r.savedSignature);
  return status;
}

// The values the item's chain was last written to go with the output when
// every value but the last still holds records the run left as they were
// (the next write-back of appends writes the last one again); else they go.
void CarryStoredValues(OperationState* s, ParsedItem* input, ParsedItem* output) {
  StoredValues* stored = input != nullptr ? input->storedValues : nullptr;
  if (stored == nullptr || output == nullptr) return;
  input->storedValues = nullptr;
  const bool keeps = s->chainEdits.edits.empty() && output->storedValues == nullptr &&
                     (s->resumed != 0 ? ResumedKeepsValues(s, *stored) : SplicedKeepsValues(s, stored));
  if (!keeps) {
    delete stored;
    return;
  }
  output->storedValues = stored;
}

// The output is closed and becomes the item's chain, or
// is dropped and the item keeps its records.
Status CloseAndCommit(Run& r, Status status) {
  OperationState* s = r.state;
  ItemStateBlock* block = r.item->state;
  if (status == 0 && s->writer.lastTextRunState == 0) {
    // The item never ends without a text run.
    status = AppendTextRun("", 0, RunHeaderTemplate(s), &s->writer);
  }
  if (s->opCode == op::kUserModifyField) FreeFieldEventBlocks(r);
  if (status == 0) status = CloseOutputSegment(&s->writer);
  if (status != 0) {
    ReleaseWriterHandles(&s->writer, 0);
    SettleTailSplice(s, false);
    UndoResume(s);
    // The item keeps its chain as it was before the run.
    UndoChainEdits(s);
    JoinSplitChain(r.item);
    if (block != nullptr) FreeChain(r.session, block->outputRecords);
    return status;
  }
  ReleaseWriterHandles(&s->writer, 0);
  if (block == nullptr) return lib::kMissing;
  CarryStoredValues(s, block->records, block->outputRecords);
  SettleTailSplice(s, true);
  SettleChainEdits(s);
  FreeChain(r.session, block->records);
  block->records = block->outputRecords;
  block->outputRecords = nullptr;
  JoinSplitChain(r.item);
  s->records = block->records;
  s->current = nullptr;
  if (r.item->cacheRecords != 0) return 0;
  // The note gets the chain when its stored form is needed.
  if (!KeepChains || WriteBackWouldFail(block->records, s->writer)) return KeldoRTItem::Commit(r.item);
  DeferWriteBack(r.item);
  return 0;
}

// What a run that met a failed allocation leaves: no output, the item's
// records as they were, and no state.
void AbandonRun(Run& r, bool outputOpen) {
  OperationState* s = r.state;
  if (outputOpen) {
    CloseAndCommit(r, lib::kNoMemory);
    FinishSavedWalk(s, lib::kNoMemory);
    FinishTailWatch(s, lib::kNoMemory);
  }
  if (s->consumedMarks != 0) ClearNodeMarks(s->records, kNodeConsumedMark);
  Finish(r, lib::kNoMemory);
}

// The run from its state on; `outputOpen` says whether its output
// segment is open.
Status RunWithState(Run& r, bool* outputOpen);

}  // namespace

Status RunWalk(OperationState* state) {
  Status status = WalkRecords(state);
  if (status == walk::kEnd) status = 0;
  if (status == 0) status = CopyTailRecords(state);
  if (status == 0) EndWatchedWalk(state);
  if (status == 0 && state->inTarget() != 0) {
    CaptureWalk(state);
    status = FinishRecordWalk(&state->walk, RunHeaderTemplate(state), SigTextRun, 8);
  }
  return status;
}

void SetChunkErrorCode(OperationState* state, std::uint16_t errorCode) {
  if (state != nullptr && state->chunk != nullptr) state->chunk->errorCode = errorCode;
}

// The key database a matching call handed over in the session, unless the
// run already has one.
static const LinkMatchDatabase* HandedLinkMatch(KeldoSession* session, LinkMatchDatabase* out) {
  const ChunkSessionState* cs = ChunkSessionOf(session);
  if (BuilderLinkMatch() != nullptr || cs == nullptr || cs->lookupDatabase == 0) return BuilderLinkMatch();
  out->db = cs->lookupDatabase;
  std::memcpy(out->replica, cs->lookupReplica, sizeof out->replica);
  std::memcpy(out->view, cs->lookupView, sizeof out->view);
  return out;
}

Status RunOperationOverItem(KeldoRTChunk* chunk, NoteHandle noteHandle, std::uint16_t opCode, std::uint32_t arg1,
                            std::uint32_t arg2, std::uint32_t arg3, std::uint32_t arg4, const char* text1,
                            const char* text2, ElementSpecClause* extraClauses, void* extra) {
  if (chunk == nullptr) return lib::kMissing;
  LinkMatchDatabase handed;
  LinkMatchScope matchScope(HandedLinkMatch(chunk->session(), &handed));
  chunk->errorCode = 0;
  KeldoRTItem* item = chunk->item;
  if (item == nullptr || item->state == nullptr) return lib::kMissing;
  Run r{chunk, item, item->ItemBase::session, noteHandle};
  // Colour words read as the item's own setting names them, whichever item
  // set the names last.
  SetUseClientColorNames(item->state->clientPreference);

  // The chunk's clauses, then the extra ones, in matching order; font
  // clauses get their parsed specification.
  ElementSpecClause* first =
      BuildExecutionChain(chunk->side != nullptr ? chunk->side->compiledDefinition : nullptr, extraClauses,
                          Fonts(item));

  r.state = CreateOperationState(r.session);
  if (r.state == nullptr) return lib::kNoMemory;
  r.savedSignature = SwapLastRecordSignature(0);
  // A failed allocation anywhere in the run drops its output, so that the
  // item keeps its records, and frees the state before it goes on.
  bool outputOpen = false;
  try {
    OperationState* s = r.state;
    s->chunk = chunk;
    s->item = item;
    s->itemNote = noteHandle != 0 ? noteHandle : item->noteHandle;
    s->itemDatabase = item->dbHandle;
    s->wildcards = chunk->textWildcards;
    s->impliedProperties = chunk->setImpliedProperties;
    AttachEngineWalk(s);
    s->walk.singleElement = chunk->side != nullptr ? chunk->side->singleTarget : 0;
    BeginRecordWalk(&s->walk, first);
    s->opCode = opCode;
    s->arg1 = arg1;
    s->arg2 = arg2;
    s->arg3 = arg3;
    s->arg4 = arg4;
    s->text1 = text1;
    s->text2 = text2;
    s->extra = extra;
    return RunWithState(r, &outputOpen);
  } catch (const std::bad_alloc&) {
    AbandonRun(r, outputOpen);
    throw;
  }
}

namespace {

Status RunWithState(Run& r, bool* outputOpen) {
  KeldoRTChunk* chunk = r.chunk;
  KeldoRTItem* item = r.item;
  const NoteHandle noteHandle = r.noteHandle;
  OperationState* s = r.state;
  const std::uint16_t opCode = s->opCode;
  const std::uint32_t arg1 = s->arg1;
  const std::uint32_t arg2 = s->arg2;
  const char* text1 = s->text1;
  const char* text2 = s->text2;
  s->targetDone = 0;
  s->paragraphRecord[0] = static_cast<std::uint8_t>(SigParagraph);
  s->paragraphRecord[1] = 2;
  std::memcpy(item->state->lastTextRun, kDefaultRunHeader, sizeof kDefaultRunHeader);
  ReadWikiDelimiters(OperationOptions(r.session), s->wikiOpen, s->wikiClose);
  PresetWriter(s, item, opCode);

  if (opCode == op::kExamineTarget) {
    DropSavedWalk(item);
    DropTailCheckpoints(item);
    return Finish(r, HighestPabId(r, noteHandle));
  }

  Status status = 0;
  if (opCode == op::kSort) {
    status = PrepareSort(r, text1);
    if (status != 0) return Finish(r, status);
  }
  ClearObsoletedPabs(r.session);
  chunk->eventRetShort1 = 0;
  s->modifies = OperationModifies(opCode, arg1) ? 1 : 0;
  if ((opCode == op::kHighlightText || opCode == op::kReplaceText || opCode == op::kUserActOnText ||
       opCode == kUserReplaceText) &&
      (text2 == nullptr || std::strpbrk(text2, "*?") == nullptr))
    s->wildcards = 0;

  // A conversion without a bitmap to convert would rewrite the item only to
  // copy it, and lose the item positions its pictures were read with.
  if (opCode == kConvertBitmaps && !HoldsConvertibleBitmap(EnsureRecords(item, noteHandle))) return Finish(r, 0);
  status = PrepareOperation(r);
  if (status != 0) return Finish(r, status);
  if (s->modifies != 0) {
    status = BeginOutputSegment(&s->writer);
    if (status != 0) {
      FreeChain(r.session, item->state->outputRecords);
      return Finish(r, status);
    }
    *outputOpen = true;
  }

  s->recordNumber = 0;
  s->records = EnsureRecords(item, noteHandle);
  s->current = s->records != nullptr ? s->records->firstRecord : nullptr;
  s->prevSignature = 0;
  // A run that appends after the whole item goes on from the last one's
  // saved walk; every other run that changes the item walks the chain and
  // drops it. A run that only reads leaves it to the next append.
  // A run over an ordinal chunk whose element lies after the saved walk's
  // records goes on from them too, and leaves them saved.
  if (!ResumeBeforeOrdinal(s) && s->modifies != 0 && !ResumeSavedWalk(s)) DropSavedWalk(item);
  BeginStartTally(s);
  BeginTailWatch(s);
  // Only a run that may splice the tail again leaves the numbers for later.
  if (!TailSpliceArmed(s)) NumberRecords(s->records);
  if (opCode == op::kHideFormulaSet || opCode == op::kChangeParagraph || opCode == op::kAppendParagraph) LoadRunPab(s);
  if (opCode == op::kMergeTextRuns) {
    CleanPassThroughMarkers(s);
    s->current = s->records != nullptr ? s->records->firstRecord : nullptr;
  }

  const bool removal = IsRemovalOperation(opCode);
  if (removal) ClearRemovalMarks(s->records);
  status = RunWalk(s);
  // A walk that began no target found the chunk's target missing (a
  // resumed walk began its target before the part it walks).
  if (status == 0 && s->walk.targetsBegun == 0 && s->resumed == 0) chunk->side->matchedNothing = 1;
  if (s->consumedMarks != 0) ClearNodeMarks(s->records, kNodeConsumedMark);
  if (status == 0 && opCode == op::kMergeCells && s->targetDone == 0) status = lib::kInvalid;
  // A table without an extension record has no place for its attributes.
  if (status == 0 && opCode == op::kSetHTMLValue && arg2 == 1 && s->tableAttributesSet == 0)
    status = lib::kNotSupported;

  if (s->modifies != 0) {
    *outputOpen = false;
    status = CloseAndCommit(r, status);
    FinishSavedWalk(s, status);
    FinishTailWatch(s, status);
  }
  if (removal) ClearRemovalMarks(item->state->records);

  if (opCode == op::kTextDigest || opCode == op::kRichTextDigest) {
    const Status digest = Md5Final(static_cast<Md5Context*>(s->md5Context), r.session->ConvertText);
    if (status == 0) status = digest;
  }
  if (status == 0 && (opCode == op::kCollectSortKeys || opCode == op::kCollectRowSortKeys))
    status = HandEntriesToChunk(r);
  if (!(status != 0 && chunk->status != 0) && s->modifies == 0) chunk->status = walk::kNothingMatched;
  if (s->writer.errorCode != 0) chunk->errorCode = s->writer.errorCode;
  return Finish(r, status);
}

}  // namespace

bool HoldsConvertibleBitmap(const ParsedItem* chain) {
  if (chain == nullptr) return false;
  for (const RecordNode* n = chain->firstRecord; n != nullptr; n = n->next)
    if (n->signature == SigGraphic && (n->previous == nullptr || n->previous->signature != SigStorageLink))
      return true;
  return false;
}

}  // namespace vorta
