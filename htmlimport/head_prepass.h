// The pass over the document's head before its body is converted: style
// sheets into the import's rule store; the title and named meta data as
// items of the note when the options ask for them.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorta {

struct OperationState;
struct ImportHtmlContext;
struct HtmlNode;
class KeldoRTChunk;

// From `first` along its siblings (children at level + 1). The context's
// lastStatus holds the status of the last step that set one. Items are
// written only under names a page may choose: not empty, not reserved
// ("$..."), at most 255 characters.
void PrepareHtmlTree(OperationState* state, ImportHtmlContext* context, HtmlNode* first, std::uint16_t level);

// The style text a running chunk carries, parsed before anything else at
// level 1. The chunk keeps none yet; its layer installs the source that
// answers it (null: none).
using ChunkStyleSource = std::string_view (*)(const KeldoRTChunk* chunk);
void InstallChunkStyleSource(ChunkStyleSource source);

}  // namespace vorta
