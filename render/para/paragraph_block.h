// The paragraph treatment of the record loop: at a shown paragraph's
// definition reference, the previous paragraph's blocks are closed (through
// the open-tag stack) and the new paragraph's block, list item or style
// mapping is opened.
#pragma once

#include <cstdint>
#include <string>

#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

// What one paragraph reference needs past the boundary.
struct ParagraphTurn {
  std::uint16_t id = 0;  // remapped definition id
  std::uint16_t listKind = 0;  // 0 none, 1 numbered, 2 bulleted
  const RecordNode* listDefinition = nullptr;
  std::uint32_t classWritten = 0;
};

enum class ParagraphEnd {
  kEnded,    // the current record is the one after the reference
  kSkipped,  // the loop goes on with the current record as left
};

// Entered with the current record on a reference whose paragraph break was
// due; skips hidden paragraphs first.
ParagraphEnd RenderParagraph(RenderContext* c, std::uint16_t nestedKind, std::uint16_t nestingLevel);

// The governing definition of the current paragraph, or null.
const RecordNode* CurrentDefinition(const RenderContext* c);
// The record opens with a table or a picture (its list item holds it).
bool OpensWithBlockObject(const RecordNode* next);
// "line-height:%upx;" for a first run below 4 points, "line-height:normal;"
// once after such a block, else nothing. A size of 0 writes nothing.
std::string SmallFontLineHeight(RenderContext* c, const RecordNode* reference);
// One list level less (when any), its slot cleared.
void DropListLevel(RenderContext* c);
// Closes the innermost list open above the nearer of the two barriers
// (closing texts such as "</td>"), a level less; false when none was open.
// Lists past the counted levels close too.
bool CloseInnermostList(RenderContext* c, const char* barrier1, const char* barrier2);
// Closes every list open above the nearer of the barriers, innermost first.
void CloseListsInScope(RenderContext* c, const char* barrier1, const char* barrier2);
// Collects the named-style records of the chain from `first` for the run.
void CollectStyleNames(RenderContext* c, const RecordNode* first);

}  // namespace vorta
