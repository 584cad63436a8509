// The pass over the document's head before its body is converted: style
// sheets into the import's rule store; the title and named meta data as
// items of the note when the options ask for them.
#pragma once

#include <cstdint>

namespace vorta {

struct OperationState;
struct ImportHtmlContext;
struct HtmlNode;

// From `first` along its siblings (children at level + 1). The context's
// lastStatus holds the status of the last step that set one. Items are
// written only under names a page may choose: not empty, not reserved
// ("$..."), at most 255 characters.
void PrepareHtmlTree(OperationState* state, ImportHtmlContext* context, HtmlNode* first, std::uint16_t level);

// The style text the running chunk's side record carries, parsed into the
// rule store before anything else of the page (once per import); the
// status is 0 afterwards whatever the parse gave. Nothing without a chunk
// or with a length of 0.
void ParseChunkStyleText(OperationState* state, ImportHtmlContext* context);

// Two operations of the pre-pass's table that change nothing: each
// answers 0 and reads none of its arguments.
std::uint16_t NoChangeForOperation(void* first, OperationState* state, void* second, std::uint16_t value);
std::uint16_t NoChangeForOperation2(void* first, OperationState* state, void* second, std::uint16_t value);
// The table's operation for an import run by the chunk's AppendText: when
// the text goes in before its target (the chunk's append mode 0), the
// chunk's item is marked modified. Other operations change nothing; the
// pointers and the value are not read. Answers 0.
std::uint16_t MarkItemModifiedOnAppendText(void* first, OperationState* state, void* second, std::uint16_t value);

}  // namespace vorta
