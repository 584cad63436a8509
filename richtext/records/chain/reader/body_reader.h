// richtext/records/chain/reader/:
// A note's items read: the body reader that turns every item of a name into
// a record chain (the ParsedItem made and filled), and the content walkers
// that read the stored records of a name without a chain (plain text, file
// data, items copied under another name). The walkers read text runs in the
// writer's layout, so this folder comes after the writer.
//
// The body record reader: every item of one name of an open note into the
// record chain of a ParsedItem, one node per record in memory form.
//
// Rich-text values (type 1) are copied into tracked buffers, one storage
// segment per item, and their records converted into nodes with per-kind
// side blocks. A MIME part of an item kept as MIME is held as a segment
// only. Any other item becomes one text run holding the item's text.
//
// A read that loses records (a corrupt or oversized record, a header over
// the length limit, memory running out, a failed look-up) says so: it logs
// the record, and the ParsedItem's lossStatus keeps the first such status.
#pragma once

#include <cstdint>

#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"

namespace vorta {

constexpr std::uint32_t kMaxTableNesting = 10;  // open tables the reader follows
constexpr std::uint32_t kMaxItemText = 65341;   // text of a non-rich-text item

struct BodyReadContext {
  KeldoSession* session = nullptr;
  ItemBase* item = nullptr;
  std::uint32_t recordCounter = 0;  // every record handed over, dropped ones too
  std::uint32_t dropTextGroups = 0;
  std::uint32_t passThrough = 0;    // not consulted
  std::uint32_t translateText = 0;
  std::uint32_t textExtras = 0;
  ParsedItem* parsed = nullptr;
  RecordNode* current = nullptr;    // the node appended last
  std::uint16_t spareCounter = 0;
  std::uint16_t tableDepth = 0;
  RecordNode* openTables[kMaxTableNesting] = {};
  RecordNode* tableExtensions[kMaxTableNesting] = {};
  RecordNode* pendingExtension = nullptr;
  std::uint16_t debugLevel = 0;     // read once per read
  std::uint16_t copyKinds[2] = {};  // kinds met that read as a copy at every length
};

// Reads every item of the ParsedItem's name of its note. 0 also for a name
// with no item (empty chain); lib::kNoMemory, lib::kRecordCut, or a look-up status otherwise.
Status ScanBodyRecords(ItemBase* item, std::uint32_t dropTextGroups, std::uint32_t passThrough,
                       std::uint32_t textExtras, std::uint32_t translateText, ParsedItem* parsed);

// Converts one stored record at the value cursor into a node (or drops or
// skips it) and moves the cursor past it. 0, lib::kInvalid without a context, lib::kNoMemory.
Status CopyBodyRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                      BodyReadContext* context);

// The translated copy of a text run's text: multi-byte characters as
// decimal character references. Null when the text needs none (or memory
// is short: *failed is set then).
char* TranslateRunText(const char* text, std::uint32_t length, std::uint32_t* outLength, bool* failed,
                       std::uint16_t debugLevel);

}  // namespace vorta
