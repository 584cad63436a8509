/*
 * Turns runs holding only a delimiter into marker text, and brackets each region with begin and
 * end records. One forward walk does this, with a flag telling whether the current record lies
 * inside a region; begin and end records already in the chain switch the same flag. For each
 * delimiter the bracket record is allocated first, then the run is rebuilt, and the record is
 * linked last, so a failed step leaves that run and its links as they were.
 */
#include "export/html/delimited_html.h"

#include <cstring>
#include <new>
#include <string_view>

#include "foundation/base/status.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint32_t kRunHeader = 8;
// Eight header bytes and the two delimiter characters: a run of length 10 can match, while "[<b"
// with 11 can't.
constexpr std::uint32_t kDelimiterRunLength = kRunHeader + 2;

void PutWord(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

// A fresh 8-byte SigHtmlBegin or SigHtmlEnd record of the chain.
RecordNode* MarkerNode(ParsedItem* chain, std::uint16_t signature, const RecordNode* beside) {
  RecordNode* node = AllocChainNode(chain, 8);
  if (node == nullptr) return nullptr;
  node->signature = signature;
  node->length = 8;
  node->flags = NodeOwnsData;
  // The marker shares its neighbour's number, which is why the chain is numbered before the walk.
  node->recordNumber = beside->recordNumber;
  std::memset(node->data, 0, 8);
  PutWord(node->data, signature);
  PutWord(node->data + 2, 8);
  return node;
}

// The run's text becomes `first` then `second`, in the run's own font. The
// work area is sized to the marker, so any marker length fits; a run
// longer than a record holds is refused.
bool RebuildRun(ParsedItem* chain, RecordNode* node, std::string_view first, std::string_view second) {
  // With the default start marker this is 8 + 21 + 1 = 30, stored at offset 2 as the bytes 30, 0.
  // Both refusals come before the node is changed.
  const std::size_t length = kRunHeader + first.size() + second.size();
  if (length > kMaxMemoryRecord) return false;
  NoteHeapNodeMemory();
  auto* data = new (std::nothrow) std::uint8_t[length];
  if (data == nullptr) return false;
  // The old header carries over the signature and font; only its length word is then replaced.
  std::memcpy(data, node->data, kRunHeader);
  PutWord(data + 2, static_cast<std::uint32_t>(length));
  std::memcpy(data + kRunHeader, first.data(), first.size());
  std::memcpy(data + kRunHeader + first.size(), second.data(), second.size());
  // The side block points into the old data; a new one points into the new.
  const bool hadExtra = node->extra != nullptr;
  DropNodeExtra(node);
  // Data lying directly behind the node belongs to the node's own block and must not be deleted
  // separately.
  if ((node->flags & NodeOwnsData) != 0 && node->data != reinterpret_cast<std::uint8_t*>(node + 1))
    delete[] node->data;
  node->data = data;
  node->length = static_cast<std::uint32_t>(length);
  node->flags |= NodeOwnsData;
  if (hadExtra) {
    const TextRunExtra text{reinterpret_cast<const char*>(data + kRunHeader),
                            static_cast<std::uint32_t>(length - kRunHeader), nullptr};
    node->extra = NewNodeExtra(chain, node, text);
  }
  return true;
}

bool IsDelimiter(const RecordNode* node, const char (&pair)[3]) {
  return node->signature == SigTextRun && node->length == kDelimiterRunLength && node->data != nullptr &&
         node->data[kRunHeader] == pair[0] && node->data[kRunHeader + 1] == pair[1];
}

void LinkBefore(ParsedItem* chain, RecordNode* node, RecordNode* added) {
  InsertRecordNodeBefore(node, added);
  // Without this a marker put before the first record would be missed by walks starting at the
  // chain's head.
  if (chain->firstRecord == node) chain->firstRecord = added;
}
void LinkAfter(ParsedItem* chain, RecordNode* node, RecordNode* added) {
  InsertRecordNodeAfter(node, added);
  if (chain->lastRecord == node) chain->lastRecord = added;
}

}  // namespace

Status MarkDelimitedHtmlRuns(std::uint32_t, ParsedItem* chain, const char* startMarker, const char* endMarker) {
  const std::string_view start = startMarker != nullptr ? startMarker : kDelimitedStartMarker;
  const std::string_view end = endMarker != nullptr ? endMarker : kDelimitedEndMarker;
  if (chain == nullptr) return 0;
  NumberRecords(chain);
  bool inside = false;
  for (RecordNode* node = NextRecord(chain, nullptr); node != nullptr; node = node->next) {
    if (node->signature == SigHtmlBegin) {
      inside = true;
    } else if (node->signature == SigHtmlEnd) {
      inside = false;
    } else if (!inside && IsDelimiter(node, "[<")) {
      RecordNode* begin = MarkerNode(chain, SigHtmlBegin, node);
      if (begin == nullptr) return lib::kNoMemory;
      if (!RebuildRun(chain, node, start, "<")) {
        FreeRecordNode(nullptr, begin);
        return lib::kNoMemory;
      }
      LinkBefore(chain, node, begin);
      // The begin record sits behind the walk and is never visited, so the flag is set by hand.
      inside = true;
    } else if (inside && IsDelimiter(node, ">]")) {
      RecordNode* closing = MarkerNode(chain, SigHtmlEnd, node);
      if (closing == nullptr) return lib::kNoMemory;
      if (!RebuildRun(chain, node, ">", end)) {
        FreeRecordNode(nullptr, closing);
        return lib::kNoMemory;
      }
      // The flag stays set here: the walk reaches the new end record next and clears it there. As
      // the run now has a successor, the check below can't add a second end record.
      LinkAfter(chain, node, closing);
    }
    if (node->next == nullptr && inside) {
      RecordNode* closing = MarkerNode(chain, SigHtmlEnd, node);
      if (closing == nullptr) return lib::kNoMemory;
      LinkAfter(chain, node, closing);
    }
  }
  return 0;
}

}  // namespace vorta
