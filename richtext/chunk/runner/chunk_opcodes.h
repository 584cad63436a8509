// Operation codes the chunk class passes to the executor: member ids of
// the chunk's methods, and the internal codes of smaller pieces of work.
#pragma once

#include <cstdint>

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

// Member ids run as operations (UserReplaceText, 2399, is the record
// layer's kUserReplaceText).
constexpr std::uint16_t kExists = 2315;
constexpr std::uint16_t kLastRecord = 2321;
constexpr std::uint16_t kAppendAnchor = 2351;
constexpr std::uint16_t kAppendImportFile = 2352;
constexpr std::uint16_t kAppendLink = 2353;
constexpr std::uint16_t kAppendNewLines = 2354;
constexpr std::uint16_t kAppendRow = 2355;
constexpr std::uint16_t kAppendRtChunk = 2356;
constexpr std::uint16_t kAppendRtItem = 2357;
constexpr std::uint16_t kAppendSubformBody = 2358;
constexpr std::uint16_t kAppendTable = 2359;
constexpr std::uint16_t kAppendTabs = 2360;
constexpr std::uint16_t kAppendText = 2361;
constexpr std::uint16_t kChangeFont = 2363;
constexpr std::uint16_t kChangeParagraph = 2364;
constexpr std::uint16_t kRemove = 2366;
constexpr std::uint16_t kFontInUse = 2368;
constexpr std::uint16_t kHighlight = 2372;
constexpr std::uint16_t kHighlightText = 2373;
constexpr std::uint16_t kLinkMatching = 2386;
constexpr std::uint16_t kReplaceText = 2392;
constexpr std::uint16_t kSetText = 2395;
constexpr std::uint16_t kSort = 2396;
constexpr std::uint16_t kUserActOnText = 2398;
constexpr std::uint16_t kMakeSection = 2404;
constexpr std::uint16_t kMergeCells = 2405;
constexpr std::uint16_t kSetHtmlValue = 2422;
constexpr std::uint16_t kAppendPageBreak = 2409;
constexpr std::uint16_t kAppendField = 2411;
constexpr std::uint16_t kUserModifyField = 2416;
constexpr std::uint16_t kAppendParagraph = 2417;
constexpr std::uint16_t kAppendHotspot = 2423;
constexpr std::uint16_t kAppendResource = 2424;
constexpr std::uint16_t kAppendGraphic = 2438;
constexpr std::uint16_t kAppendLayer = 2442;
constexpr std::uint16_t kAppendViewAsTable = 2443;
constexpr std::uint16_t kAppendHtml = 2448;
constexpr std::uint16_t kMaxRightMargin = 2604;
constexpr std::uint16_t kComplexText = 2644;
constexpr std::uint16_t kKeywordMatching = 2804;
constexpr std::uint16_t kAppendFormBody = 2808;
constexpr std::uint16_t kAppendPageBody = 2809;
constexpr std::uint16_t kAppendFileAttachment = 2812;
constexpr std::uint16_t kWikiMatching = 2816;
constexpr std::uint16_t kRegexLink = 2819;
constexpr std::uint16_t kFixupGraphics = 2822;
constexpr std::uint16_t kVerifyGraphics = 2823;
constexpr std::uint16_t kFixup = 2828;
constexpr std::uint16_t kAppendRenderedNote = 2829;

}  // namespace vorta::op
