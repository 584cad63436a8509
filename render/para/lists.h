// Lists: list paragraphs become ul, ol and li elements, nested by their
// first-line margins, with the list item's font as its style.
#pragma once

#include <string>

#include "render/para/paragraph_block.h"

namespace vorta {

// Closes the list levels the paragraph leaves, opens a new list when
// needed and writes the list item's start tag.
void OpenListParagraph(RenderContext* c, const RecordNode* reference, ParagraphTurn* turn);

// The font declarations of a list item whose paragraph starts at
// `reference` (appended to `style`).
void AppendListItemFont(RenderContext* c, const RecordNode* reference, std::string* style);

}  // namespace vorta
