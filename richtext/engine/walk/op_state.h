// The state of one operation run over the record chain of one rich-text
// item: the call's arguments, the walk position and nesting, the target
// state, the parsed font and paragraph settings, the scratch buffers of the
// cases and the RecordWriter through which a rewriting run writes its new
// chain.
//
// RunOperationOverItem makes one per call and frees it before it returns;
// every per-record step of the engine and every builder receives it last.
// Nothing in it survives the run. A step that runs another operation from
// inside the walk gives it its own state, or saves and restores
// `recordNumber` and `current` around the call.
//
// The target state that the record layer's dispatcher keeps lives in the
// embedded RecordWalk (`walk`); the accessors below give it the names the
// engine uses (inTarget, recordHandled, stopDispatch, firstClause,
// matchedClause, nextClause) and the nesting counters of the walk
// (hotspotDepth, layerDepth, tableDepth, skipRegion, tableExtPending).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/elements/fonts/fontspec.h"
#include "foundation/base/memory.h"
#include "foundation/base/sortkeys.h"
#include "foundation/base/text_arena.h"
#include "platform/core/ids.h"
#include "foundation/base/status.h"
#include "richtext/engine/walk/chain_edits.h"
#include "richtext/engine/walk/start_tally.h"
#include "richtext/records/scan/chunk_definition.h"
#include "richtext/records/para/pab_definition.h"
#include "richtext/records/para/pab_lookup.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/scan/record_walk.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

struct KeldoSession;
class KeldoRTChunk;
struct ItemBase;
struct SavedWalk;
struct TailWatch;
struct OperationCase;

constexpr std::uint32_t kMaxBeginDepth = 100;
constexpr std::uint32_t kScratchRecordSize = 4096;
constexpr std::uint32_t kCopyNothing = 0xFFFFFFFFu;   // copyFrom: nothing after here is copied
constexpr std::uint32_t kMd5ContextSize = 176;
constexpr std::uint32_t kMaxRenumberedPabs = 1000;

// Paragraph definitions that the hide-formula write gave new ids in this
// run, old id to new id, and the last new id given.
struct RenumberedPabs {
  std::uint16_t from[kMaxRenumberedPabs] = {};
  std::uint16_t to[kMaxRenumberedPabs] = {};
  std::uint32_t count = 0;
  std::uint16_t lastId = 0;
};

// The blocks that single families of operations write in: made cleared at
// their first use in a run (FamilyBlocksOf) and freed with the state, so
// that a run of any other operation neither clears nor carries them.
struct FamilyBlocks {
  // Rebuilt anchor, hotspot, link and attribute records.
  std::uint8_t scratchRecord[kScratchRecordSize] = {};
  RenumberedPabs renumberedPabs;
};

// Which records the property-change operations already met or wrote in
// the current target, per element kind.
struct HandledFlags {
  std::uint32_t graphicAltText = 0;
  std::uint32_t graphicCaption = 0;
  std::uint32_t graphicHtml = 0;
  std::uint32_t graphicBorder = 0;
  std::uint32_t section = 0;
  std::uint32_t layer = 0;
  std::uint32_t layerHtml = 0;
  std::uint32_t horizontalRule = 0;
  std::uint32_t imageMap = 0;
  std::uint32_t hotspotShape = 0;
  std::uint32_t table = 0;
  std::uint32_t urlTargetFrame = 0;
  std::uint32_t urlHtml = 0;
  std::uint32_t other[8] = {};  // further groups of the property writers
  std::uint32_t properties[32] = {};  // per property index of the kind the run describes
};

// Record nodes of the run's own chain by number, with the source tables
// open before each. Sorted placement copies one window of that chain per
// entry; walking to each window from the first record would cost the
// item's size every time. Built at the first such copy.
struct ChainWindowIndex {
  const ParsedItem* records = nullptr;
  // The number of the records before the chain's first (a resumed run's
  // chain begins after the saved walk's), and the tables open there.
  std::uint32_t firstNumber = 0;
  std::uint8_t openBefore = 0;
  std::vector<RecordNode*> nodes;
  std::vector<std::uint8_t> tablesOpen;
};

// A number no other operation state in the process has had.
inline std::uint64_t NextOperationSerial() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

struct OperationState {
  KeldoSession* session = nullptr;
  RecordWriter writer;

  std::uint16_t opCode = 0;
  std::uint32_t arg1 = 0;
  std::uint32_t arg2 = 0;
  std::uint32_t arg3 = 0;
  std::uint32_t arg4 = 0;
  const char* text1 = nullptr;

  std::uint32_t recordNumber = 0;   // 1 for the first record, 0 before the walk
  std::uint32_t handledRecord = 0;  // the record number last handed to the per-record steps
  std::uint32_t processedRecord = 0;  // the record number last processed as a target's
  std::uint32_t tableAttributesSet = 0;  // SetHTMLValue: table attribute records changed or written
  std::uint16_t prevSignature = 0;

  std::uint16_t entryCount = 0;
  std::uint16_t entryIndex = 0;  // the next sorted entry to place
  SortEntry* entries = nullptr;  // tracked; key texts in sortKeys, tracked, or kEmptySortKey
  TextArena sortKeys;            // the key texts the run collected
  std::uint32_t entryCapacity = 0;  // entries allocated; collecting grows them by half
  std::uint32_t rangeFirst = 0;
  std::uint32_t rangeLast = 0;

  std::uint32_t beginDepth = 0;              // open BEGIN constructs, at most 100
  std::uint16_t beginStack[kMaxBeginDepth] = {};  // construct of each open BEGIN, outermost first
  std::uint32_t rowTableDepth = 0;
  std::uint32_t targetDone = 0;
  std::uint32_t beforeInserted = 0;
  std::uint32_t skipThrough = 0;  // records numbered up to this are dropped by the processor
  const char* text2 = nullptr;
  std::uint32_t copyFrom = 0;     // first input record not yet copied; 0 none; kCopyNothing
  // The last input node the lazy copy passed, and its number, so that the
  // next copy goes on from there instead of from the first record.
  const ParsedItem* copyHintRecords = nullptr;
  RecordNode* copyHintNode = nullptr;
  std::uint32_t copyHintNumber = 0;
  ChainWindowIndex windowIndex;
  std::uint32_t mergeDropLead = 0;

  std::uint8_t paragraphRecord[2] = {};  // byte form: 129, length 2
  std::uint32_t pabPending = 0;
  std::uint32_t pabRefPending = 0;
  std::uint16_t currentParaPabId = 0;
  std::uint16_t hidePabId = 0;
  std::uint32_t hidePabSet = 0;
  std::uint16_t hideOldRefId = 0;
  std::uint16_t highestPabId = 0;
  std::uint16_t changedPabId = 0;
  PabLookup pabLookup;             // foundPab is pabLookup.current
  const char* bodyElementOptions = nullptr;
  std::uint16_t wantedPabId = 0;   // also the id offset of an appended CD file
  std::uint32_t scriptPartsRead = 0;  // script reads: parts joined so far

  std::uint32_t wildcards = 0;
  std::uint32_t impliedProperties = 0;
  std::uint32_t modifies = 0;
  std::uint32_t lastFieldExtFlag = 0;
  DbHandle itemDatabase = 0;
  NoteHandle itemNote = 0;

  FontSpecMaskPair fontExtra{};       // the operation's font, then its match part
  FontSpecMaskPair fieldFontExtra{};
  FontSpecPair fontSpec{};
  FontSpecPair fieldFontSpec{};
  // pabSettings, matchPab, pabSettingsOut, pabCriteria and pabValues as
  // ParseParagraphOptions leaves them (see the accessors).
  ParagraphSettings paragraphSettings;
  HandledFlags handledFlags;
  std::uint16_t minLeftMargin = 0;
  std::uint16_t maxRightMargin = 0;
  std::uint32_t minLeftMarginSeen = 0;  // a stored 0 is a margin like any other

  FamilyBlocks* familyBlocks = nullptr;  // tracked; made by FamilyBlocksOf
  std::uint32_t pictureGroupOpen = 0;
  std::uint32_t attachmentHotspotOpen = 0;  // OnlyAttachments: inside an attachment hotspot
  // Icon refresh and rename: the open attachment hotspot's caption, and
  // whether its new icon took the place of the old picture.
  char attachmentCaption[256] = {};
  std::uint32_t attachmentIconDrawn = 0;
  std::uint32_t consumedMarks = 0;  // input nodes a builder marked consumed in this run
  char wikiOpen[3] = {};
  char wikiClose[3] = {};
  const RecordNode* templateNode = nullptr;
  void* md5Context = nullptr;  // kMd5ContextSize bytes, tracked
  const char* pendingCheckPrefix = nullptr;
  void* matchState = nullptr;  // the session's MatchState
  RecordNode* current = nullptr;
  RecordNode* targetStart = nullptr;
  KeldoRTChunk* chunk = nullptr;
  void* extra = nullptr;

  // Tells this operation from every other: what a case keeps from one of
  // its runs to the next is kept under it.
  std::uint64_t serial = NextOperationSerial();

  // The processor's catalogue row for caseCode (when caseKnown).
  const OperationCase* opCase = nullptr;
  std::uint16_t caseCode = 0;
  std::uint16_t caseKnown = 0;

  // The record layer's walk: clause chain, target state, nesting. Its
  // owner is this state; its processors are the engine's three entries.
  RecordWalk walk;
  // The item and its chain for this run (borrowed from the chunk).
  ItemBase* item = nullptr;
  ParsedItem* records = nullptr;

  // The saved walk (richtext/engine/walk/op_resume.h): the walk captured for
  // saving; the one the run may save, its tally stepped in place (the walk
  // the run resumed from, or one made when a walk that may be saved starts
  // from the first record) until the capture fills the rest; whether the
  // run resumed one (and how many records it covered), and the records
  // walked and moved after it.
  SavedWalk* capturedWalk = nullptr;
  SavedWalk* savingWalk = nullptr;
  std::uint32_t resumed = 0;
  std::uint32_t resumedPrefix = 0;
  std::uint32_t walkedAfterResume = 0;
  std::uint32_t movedAfterResume = 0;
  // The resumed run's moved nodes, so that a failed run gives them back:
  // the last covered one, and the ones the writer took after it.
  static constexpr std::uint32_t kMovedKept = 64;
  RecordNode* resumedLast = nullptr;
  RecordNode* movedNodes[kMovedKept] = {};
  // The definition a forward search over the covered records ends on, and
  // the definition ids of the chain the resumed run found.
  PabDefinition resumedPab;
  DefinitionIds resumedIds;
  // A run over an ordinal chunk that started from the saved walk
  // (ResumeBeforeOrdinal): 1; the tables open at its start, as a window copy
  // counts them; and, until its first copy of the records it passed, 1: the
  // writer stands for the saved walk's records, but the definition in force
  // is taken as a run that has written nothing takes it (SettleLazyCopy).
  std::uint32_t ordinalResume = 0;
  std::uint8_t resumedTablesOpen = 0;
  std::uint32_t lazyCopyPending = 0;
  // The counts a walk that may be saved keeps (richtext/engine/walk/start_tally.h):
  // savingWalk's, while the run steps them; else null.
  StartTally* tally = nullptr;
  // The writer checkpoints and the tail splice (richtext/engine/walk/op_splice.h).
  TailWatch* tailWatch = nullptr;
  // Edits of the item's own chain ahead of the walk (richtext/engine/walk/chain_edits.h).
  ChainEdits chainEdits;
  // The right edge of the last table cell written at each nesting level
  // (index level, 0 to 10).
  std::uint16_t cellRightAtLevel[11] = {};

  // Names of the walk's fields as the engine uses them.
  std::uint32_t& inTarget() { return walk.targetActive; }
  std::uint32_t& recordHandled() { return walk.recordHandled; }
  std::uint32_t& stopDispatch() { return walk.stopDispatch; }
  ElementSpecClause*& firstClause() { return walk.firstClause; }
  ElementSpecClause*& matchedClause() { return walk.lastSatisfiedClause; }
  ElementSpecClause*& nextClause() { return walk.currentClause; }
  std::int32_t hotspotDepth() const { return walk.hotspotDepth; }
  std::int32_t layerDepth() const { return walk.layerDepth; }
  std::int32_t tableDepth() const { return walk.tableDepth; }
  std::uint16_t skipRegion() const { return walk.spanOpen; }
  std::uint32_t tableExtPending() const { return walk.tableStartPending; }

  PabDefinition& foundPab() { return pabLookup.current; }
  PabDefinition& pabSettings() { return paragraphSettings.Definitions[0]; }
  PabDefinition& matchPab() { return paragraphSettings.Definitions[1]; }
  PabFieldMask& pabSettingsOut() { return paragraphSettings.FieldMasks[0]; }
  PabFieldMask& pabCriteria() { return paragraphSettings.FieldMasks[1]; }
};

// The shared empty key of sort entries without a value (never freed).
extern const char kEmptySortKey[];

// A new state from the session's tracked memory (module "rtproc"), each
// member as its initialiser sets it (the memory is not zero-filled), or
// null (the allocator has logged why).
OperationState* CreateOperationState(KeldoSession* session);
// Frees the MD5 context, the entries' own key texts, the entry list and
// the state. Null does nothing.
void FreeOperationState(OperationState* state);

// The run's family blocks, made cleared at the first call; null when the
// memory cannot be had (the allocator has logged why).
FamilyBlocks* FamilyBlocksOf(OperationState* state);
// Its scratch record (kScratchRecordSize bytes), or null the same way.
std::uint8_t* ScratchRecord(OperationState* state);

// The run's item and its chain, as the cases reach them.
ItemBase* StateItem(const OperationState* state);
// Sets the item's Modified flag (every change to the record stream does).
void MarkItemModified(OperationState* state);

// Sets the script error the chunk raises after the call (no chunk: nothing).
void SetChunkErrorCode(OperationState* state, std::uint16_t errorCode);

// LoadPabDefinition over the state's chain from `current`: fills foundPab
// and raises highestPabId to the id found. Always 0.
Status LoadStatePab(OperationState* state, std::uint16_t id, std::uint16_t flags);

}  // namespace vorta
