// The rich-text item as the record layer sees it.
//
// ItemBase holds the fields of a connected item that the record layer and
// the engines read: the session, the connection and the state block. The
// item class (KeldoRTItem) derives from it beside its script base and adds
// its own properties; every record-layer call takes the ItemBase part.
// ItemStateBlock is the item's state block, one per item, owned by the item.
//
// Texts of the item (server, filePath, fieldName) are malloc'd: ResetItem
// frees them with free().
#pragma once

#include <cstdint>

#include "foundation/elements/fonts/font_table.h"
#include "foundation/base/memory.h"
#include "platform/core/ids.h"

namespace vorta {

struct KeldoSession;
class KeldoRTChunk;
struct ElementSpecClause;
struct StyleMapping;
struct ItemAttachment;
struct ParsedItem;
struct RecordNode;

// Container types of a connected item.
constexpr std::uint16_t kContainerRichText = 0;
constexpr std::uint16_t kContainerMime = 3;

// The record conversion scratch blocks.
constexpr int kConversionOutput = 0;  // both conversions write their result here
constexpr int kConversionInput = 1;   // RecordToCanonical copies its record here first

struct ItemStateBlock {
  ElementSpecClause* definedProperties = nullptr;
  std::uint16_t containerType = kContainerRichText;
  std::uint32_t handlesBorrowed = 0;  // the note and database belong to the caller
  KeldoBlock* workBlock[2] = {nullptr, nullptr};
  void* workBuffer[2] = {nullptr, nullptr};
  ParsedItem* records = nullptr;        // the item's records as read (the cache)
  // The note's change stamp when `records` last matched the note's items,
  // and whether `records` holds changes that wait for their write-back
  // (with the status of the last write-back that failed).
  std::uint64_t recordsStamp = 0;
  std::uint32_t writeBackWaiting = 0;
  std::uint16_t writeBackStatus = 0;
  ParsedItem* outputRecords = nullptr;  // the record writer's output
  // [1]: while ConvertFromHTML imports, the item as it was before it was
  // emptied (the import copies the pictures its HTML addresses from it).
  ParsedItem* importRecords[2] = {nullptr, nullptr};
  FontTable fontTable;
  StyleMapping* styleMappings = nullptr;          // list 0
  StyleMapping* rendererStyleMappings = nullptr;  // list 1
  std::uint16_t forceToWindow = 0;
  // Text-run template: signature 0xFF85, length 8, face, attributes, colour, size.
  std::uint8_t defaultText[8] = {0x85, 0xFF, 8, 0, 1, 0, 0, 10};
  std::uint8_t lastTextRun[8] = {};  // header and font id of the last text run an operation met
  std::uint32_t designItem = 0;
  std::uint16_t imageDataItem = 0;     // connected to "$ImageData": the writer drops text layout
  std::uint32_t dropSpans = 0;         // the writer drops records of SigSpan
  std::uint32_t emptyRunAppended = 0;  // the writer appended an empty run inside a text group
  std::uint32_t clientPreference = 1;
  ItemAttachment* attachments = nullptr;
  // The engine's saved walk over `records`, freed by the engine's function.
  void* savedWalk = nullptr;
  void (*freeSavedWalk)(void*) = nullptr;
  // While a run that resumed a saved walk holds the item's records split
  // between `records` and `outputRecords`: 1, and once the output holds
  // them all as they stood, the last of them there (the write-back then
  // writes the output up to it; before, it waits).
  std::uint32_t chainSplit = 0;
  RecordNode* standingLast = nullptr;
  // The engine's writer checkpoints over `records`, freed by its function.
  void* tailCheckpoints = nullptr;
  void (*freeTailCheckpoints)(void*) = nullptr;

  ItemStateBlock() = default;
  ItemStateBlock(const ItemStateBlock&) = delete;
  ItemStateBlock& operator=(const ItemStateBlock&) = delete;
  ~ItemStateBlock() {
    if (savedWalk != nullptr && freeSavedWalk != nullptr) freeSavedWalk(savedWalk);
    if (tailCheckpoints != nullptr && freeTailCheckpoints != nullptr) freeTailCheckpoints(tailCheckpoints);
  }
};

struct ItemBase {
  KeldoSession* session = nullptr;
  KeldoRTChunk* defaultChunk = nullptr;  // "Everything"
  char* server = nullptr;
  char* filePath = nullptr;
  char* fieldName = nullptr;
  DbHandle dbHandle = 0;
  NoteId noteId = 0;
  NoteHandle noteHandle = 0;
  std::uint16_t isConnected = 0;
  std::uint16_t autoMergeText = 0;
  ItemStateBlock* state = nullptr;
};

}  // namespace vorta
