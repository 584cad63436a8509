// Operation codes the chunk class passes to the executor: member ids of
// the chunk's methods, and the internal codes of smaller pieces of work.
#pragma once

#include <cstdint>

#include "foundation/base/member_ids.h"

namespace vorta::op {

// Internal codes.
constexpr std::uint16_t kLocate = 1;           // find the target; report by the member id in arg1
constexpr std::uint16_t kCollectSortKeys = 2;
constexpr std::uint16_t kTextSet = 10;
constexpr std::uint16_t kCollectRowSortKeys = 11;
constexpr std::uint16_t kFontRead = 13;
constexpr std::uint16_t kSetHideFormula = 25;
constexpr std::uint16_t kExamineTarget = 37;   // before other rich text goes in; leaves ParagraphIdBase
constexpr std::uint16_t kMergeTextRuns = 49;
constexpr std::uint16_t kTextDigest = 80;
constexpr std::uint16_t kRichTextDigest = 81;
constexpr std::uint16_t kRenderNote = 88;

// Member ids run as operations, under their members' names (UserReplaceText
// is the record layer's, text_search.h).
using chunk_member::kAppendAnchor;
using chunk_member::kAppendField;
using chunk_member::kAppendFileAttachment;
using chunk_member::kAppendFormBody;
using chunk_member::kAppendGraphic;
using chunk_member::kAppendHotspot;
using chunk_member::kAppendHTML;
using chunk_member::kAppendImportFile;
using chunk_member::kAppendLayer;
using chunk_member::kAppendLink;
using chunk_member::kAppendNewLines;
using chunk_member::kAppendPageBody;
using chunk_member::kAppendPageBreak;
using chunk_member::kAppendParagraph;
using chunk_member::kAppendRenderedNote;
using chunk_member::kAppendResource;
using chunk_member::kAppendRow;
using chunk_member::kAppendRTChunk;
using chunk_member::kAppendRTItem;
using chunk_member::kAppendSubformBody;
using chunk_member::kAppendTable;
using chunk_member::kAppendTabs;
using chunk_member::kAppendText;
using chunk_member::kAppendViewAsTable;
using chunk_member::kChangeFont;
using chunk_member::kChangeParagraph;
using chunk_member::kComplexText;
using chunk_member::kExists;
using chunk_member::kFixup;
using chunk_member::kFixupGraphics;
using chunk_member::kFontInUse;
using chunk_member::kHighlight;
using chunk_member::kHighlightText;
using chunk_member::kKeywordMatching;
using chunk_member::kLastRecord;
using chunk_member::kLinkMatching;
using chunk_member::kMakeSection;
using chunk_member::kMaxRightMargin;
using chunk_member::kMergeCells;
using chunk_member::kRegexLink;
using chunk_member::kRemove;
using chunk_member::kReplaceText;
using chunk_member::kSetHTMLValue;
using chunk_member::kSetText;
using chunk_member::kSort;
using chunk_member::kUserActOnText;
using chunk_member::kUserModifyField;
using chunk_member::kVerifyGraphics;
using chunk_member::kWikiMatching;

}  // namespace vorta::op
