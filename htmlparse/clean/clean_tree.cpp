#include "htmlparse/clean/clean_tree.h"

#include "htmlparse/clean/clean_rules.h"
#include "htmlparse/clean/style_classes.h"
#include "htmlparse/runtime/cleaner_options.h"

namespace vorta {

HtmlNode* CleanSubtree(HtmlLexer* lexer, HtmlNode* node) {
  for (HtmlNode* child = node->content; child != nullptr;) {
    HtmlNode* standing = CleanSubtree(lexer, child);
    child = standing != nullptr ? standing->next : nullptr;
  }
  return CleanNodeChain(lexer, node);
}

void CleanDocumentTree(HtmlLexer* lexer, HtmlNode* root) {
  if (root == nullptr || CleanSubtree(lexer, root) == nullptr) return;
  if (gCleanerOptions.clean == 0) return;
  StylesToClasses(lexer, root);
  WriteStyleElement(lexer, root);
}

}  // namespace vorta
