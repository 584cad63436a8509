// richtext/engine/text/:
// Text: the text-run group rewrite (font reads and changes, highlights),
// text reads and writes, containment tests, removal, markers, replacement
// and text statistics.
//
// What the text-run group rewrite and the replacement cases share: the
// records a text group starts with, the operation's search text, the
// chunk's search switches and the session channels the font cases answer
// in.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/base/session_channels.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/scan/text_search.h"

namespace vorta {

// A text run, a BEGIN of construct 0xFF85 or an extended-font record: the
// records at which a text group starts.
bool IsTextGroupHead(const std::uint8_t* record, std::uint16_t signature, std::uint32_t length);

// Length of the operation's search text (text2): arg2, or up to the NUL
// when arg2 is 0; 0 when there is no search text. Never above 65,535.
std::uint32_t SearchTextLength(const OperationState* state);

// The chunk's CaseSensitive, AccentSensitive, SearchWordBoundaries and
// RegularExpression switches, with the run's own wildcard switch.
TextSearchSettings ChunkSearchSettings(const OperationState* state);

// The request ReplaceTextInRun takes for the run's ReplaceText or
// UserReplaceText.
TextReplaceRequest MakeReplaceRequest(const OperationState* state);
// The table of a replacement of many texts in one pass (ReplaceText given
// it as the run's extra), or null.
const std::vector<ReplacementEntry>* ReplaceTable(const OperationState* state);
// Whether the run has a search text or a table to search for.
bool HasReplaceSearch(const OperationState* state);

// The matched text of a replacement goes to the first result text, font
// descriptions to the third (foundation/base/session_channels.h).

// The longest record a replacement may build (its stored form must still
// convert); longer results fail with st::kTooLarge.
constexpr std::uint32_t kMaxRebuiltRecord = kMaxMemoryRecord;

}  // namespace vorta
