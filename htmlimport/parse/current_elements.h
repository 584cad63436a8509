// The elements of today's HTML that the cleaner's table (HTML 4) lacks,
// declared for an import as the cleaner's user-defined tags, so that a page
// using them imports instead of being refused as unknown markup.
#pragma once

#include <span>

namespace vorta {

struct HtmlNode;

enum class DeclaredKind { Block, Inline, Empty };

struct DeclaredElement {
  const char* name;
  DeclaredKind kind;
};

// Every element the import declares, in the order it declares them.
extern const std::span<const DeclaredElement> kCurrentElements;

// Declares them in the cleaner's tag dictionary (after its start-up).
void DeclareCurrentElements();

// A declared inline element (one of these, or one the page used that no
// table knows) that holds a block is read as the block browsers show:
// its tag becomes div's, so that the text after it starts a paragraph.
void BlocksForDeclaredInlines(HtmlNode* root);

}  // namespace vorta
