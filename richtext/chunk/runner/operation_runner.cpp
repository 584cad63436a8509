#include "richtext/chunk/runner/operation_runner.h"

#include <cstddef>

#include "foundation/base/member_ids.h"
#include "richtext/chunk/runner/chunk_opcodes.h"

namespace vorta {

namespace {

OperationRunnerFn gRunner = nullptr;

// Internal codes that rewrite the item.
constexpr std::uint16_t kModifyingInternal[] = {
    op::kSpareWrite,       op::kPopupTextSet,     op::kSectionTitleSet, op::kTextSet,           op::kAnchorTextSet,
    op::kActionFormulaSet, op::kButtonTextSet,    op::kHideFormulaSet,  op::kGraphicHeightSet,  op::kGraphicWidthSet,
    op::kTableFitSet,      op::kImageInPixelsSet, op::kRowLabelSet,     op::kTargetFrameSet,    op::kPassthruHtmlSet,
    op::kMergeTextRuns,    op::kGraphicUnitSet,   op::kLinkUrlSet,      op::kGraphicStorageSet, op::kPabNormalise,
    op::kWebEditorField,   op::kFieldMark,        op::kRenderNote,      op::kDesignToHtml,
};
// Member ids of 2351-2449 and 2801-2836 that only read.
constexpr std::uint16_t kReadingMembers[] = {chunk_member::kDefineSubChunk,
                                             chunk_member::kExportGraphic,
                                             chunk_member::kFontInUse,
                                             chunk_member::kGetNextTarget,
                                             chunk_member::kGetPreviousTarget,
                                             chunk_member::kGetText,
                                             chunk_member::kUserActOnText,
                                             chunk_member::kZoomIn,
                                             chunk_member::kZoomOnProperty,
                                             chunk_member::kZoomOut,
                                             chunk_member::kGetNextChunk,
                                             chunk_member::kGetCellBorder,
                                             op::kUnnamedMethodRead,
                                             chunk_member::kGetTableProperties,
                                             chunk_member::kGetUnformattedText,
                                             chunk_member::kGenerateXML,
                                             chunk_member::kGenerateXXX,
                                             chunk_member::kGetHTMLValue,
                                             chunk_member::kFindTextChunk,
                                             chunk_member::kGenerateHTML,
                                             chunk_member::kGetLastTarget,
                                             chunk_member::kGetCount,
                                             chunk_member::kGetTargetProperties,
                                             chunk_member::kFindNamedChunk,
                                             chunk_member::kKeywordMatching,
                                             chunk_member::kRegexKeywords,
                                             chunk_member::kVerifyGraphics,
                                             chunk_member::kGetEncodedValue,
                                             chunk_member::kExtractOLEFile,
                                             chunk_member::kDefineChunk};

template <std::size_t N>
constexpr bool Holds(const std::uint16_t (&codes)[N], std::uint16_t code) {
  for (std::uint16_t c : codes)
    if (c == code) return true;
  return false;
}

}  // namespace

void InstallOperationRunner(OperationRunnerFn runner) { gRunner = runner; }

Status RunChunkOperation(KeldoRTChunk* chunk, NoteHandle noteHandle, std::uint16_t opCode, std::uint32_t arg1,
                         std::uint32_t arg2, std::uint32_t arg3, std::uint32_t arg4, const char* text1,
                         const char* text2, ElementSpecClause* extraClauses, void* extra) {
  if (gRunner == nullptr) return lib::kNotBuilt;
  return gRunner(chunk, noteHandle, opCode, arg1, arg2, arg3, arg4, text1, text2, extraClauses, extra);
}

bool OperationModifies(std::uint16_t opCode, std::uint32_t arg1) {
  if ((opCode >= chunk_member::kAppendAnchor && opCode <= chunk_member::kInsertHTML) ||
      (opCode >= chunk_member::kAppendMatching && opCode <= chunk_member::kRemoveNonText)) {
    // The matching members called for their keyword twins only read.
    if ((opCode == chunk_member::kLinkMatching && arg1 == chunk_member::kKeywordMatching) ||
        (opCode == chunk_member::kRegexLink && arg1 == chunk_member::kRegexKeywords))
      return false;
    return !Holds(kReadingMembers, opCode);
  }
  if ((opCode >= chunk_member::kActionFormula && opCode <= chunk_member::kTargetType) ||
      (opCode >= chunk_member::kCellIsMerged && opCode <= chunk_member::kListType))
    return false;
  return Holds(kModifyingInternal, opCode);
}

}  // namespace vorta
