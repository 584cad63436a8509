// The import's record chain: while an import runs, every record written
// goes into a chain of nodes held by its context, which the finishing
// driver numbers and writes into the item in one pass.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/status.h"

namespace vorta {

struct ImportHtmlContext;
struct RecordNode;

// The memory of a chain's nodes: each node with its record behind it, in
// blocks that go back whole, so that a page of a million records is not a
// million pairs of heap blocks. The blocks are taken in slabs of about a
// megabyte; while the chain is written into the item, each slab goes back
// once its last node in the chain is written, and the item's records take
// its blocks again instead of memory of their own.
class ChainNodeArena {
 public:
  ChainNodeArena();
  ~ChainNodeArena();
  ChainNodeArena(const ChainNodeArena&) = delete;
  ChainNodeArena& operator=(const ChainNodeArena&) = delete;

  // A node with `bytes` of record room as its data, for the caller to
  // write (it is not cleared); null when memory is short.
  RecordNode* Take(std::uint32_t bytes);
  // The chain from `first` on is about to be written: each slab counts its
  // nodes in it. Every node of the chain came from Take.
  void CountChain(const RecordNode* first);
  // `node`, counted, is written and freed, unlinked from nothing: its slab
  // goes back with its last.
  void Written(RecordNode* node);
  // Gives back every block: no node taken before may be used after.
  void Release();

 private:
  struct Slab;
  std::vector<Slab> slabs_;
};

// A copy of the record after insertPoint (which moves to it), or at the end
// of the chain; an odd record gets one zero pad byte, its node keeps the
// length given. 0, or lib::kNoMemory after logging.
Status AppendImportRecord(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length,
                          ImportHtmlContext* context);
// A text run of the text in the font of `fontTemplate` (an 8-byte text
// header; null: face 1 at basePtSize). It takes the place of an empty text
// run at the insertion point. `colour` is not read.
Status AppendImportText(const char* text, std::uint32_t length, const std::uint8_t* fontTemplate,
                        const void* colour, ImportHtmlContext* context);
// A text run node in the first form (0xFF85) or, with `alternate`, the
// second (0xFFE4), linked nowhere; null after logging when memory is short
// or the text does not fit a run.
RecordNode* MakeTextRecordNode(ImportHtmlContext* context, const char* text, std::uint32_t length,
                               const std::uint8_t* fontTemplate, std::uint32_t alternate);
// BEGIN (221) and END (222) records of length 6.
Status AppendImportBegin(std::uint16_t construct, std::uint16_t version, ImportHtmlContext* context);
Status AppendImportEnd(std::uint16_t construct, std::uint16_t version, ImportHtmlContext* context);
// Frees every node of the chain and clears the chain fields.
void FreeImportChain(ImportHtmlContext* context);

// A test seam (import_seams.h): the chain allocation that many from now
// fails; 0: none.
extern std::uint32_t gChainFailAfter;

}  // namespace vorta
