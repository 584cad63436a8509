/*
 * Cleans a parsed tree bottom-up: CleanSubtree finishes the children of a node, then
 * CleanNodeChain strips "-moz" declarations and applies rules to the node itself. Rules may
 * replace or remove nodes, so they report through a continuation pointer where the walk should go
 * on. Only when the whole tree is done, and only with the clean option set, are the styles turned
 * into classes and written out.
 */
#include "htmlparse/clean_tree.h"

#include <cstring>
#include <string>

#include "htmlparse/clean_helpers.h"
#include "htmlparse/clean_rules.h"
#include "htmlparse/cleaner_options.h"
#include "htmlparse/cleaner_runtime.h"
#include "htmlparse/style_classes.h"

namespace vorta {

namespace {

// Order matters: the first rule that applies ends the search, and later ones get their chance on a
// further round.
constexpr CleanRule kRules[] = {SingleItemListToDiv, FixNestedLists,       CenterToDiv,
                                MergeNestedDivs,     MergeAdjacentSpans,   BlockStyleFromChild,
                                InlineStyleFromChild, FontToSpan,          AbsorbFollowingSpace};

RuleResult ApplyFirstRule(HtmlLexer* lexer, HtmlNode* element, HtmlNode** continuation) {
  for (CleanRule rule : kRules)
    if (const RuleResult result = rule(lexer, element, continuation); result != RuleResult::NotApplied)
      return result;
  return RuleResult::NotApplied;
}

bool StartsDeclaration(const std::string& value, std::size_t at) {
  return at == 0 || value[at - 1] == ' ' || value[at - 1] == ';';
}

}  // namespace

void StripMozDeclarations(HtmlNode* element) {
  HtmlAttrValue* style = nullptr;
  for (HtmlAttrValue* a = element->attributes; a != nullptr && style == nullptr; a = a->next)
    if (a->name != nullptr && std::strcmp(a->name, "style") == 0 && a->value != nullptr &&
        std::strstr(a->value, "-moz") != nullptr)
      style = a;
  if (style == nullptr) return;
  std::string value = style->value;
  // "color:red;-moz-x:1;top:0" becomes "color:red;top:0". The search resumes at the cut, where the
  // next declaration now begins.
  for (std::size_t at = value.find("-moz"); at != std::string::npos; at = value.find("-moz", at)) {
    if (!StartsDeclaration(value, at)) {
      // Without this step the search would find the same place again and never end.
      ++at;
      continue;
    }
    const std::size_t semicolon = value.find(';', at);
    if (semicolon == std::string::npos) {
      value.resize(at);
      break;
    }
    value.erase(at, semicolon + 1 - at);
  }
  // The old value is released only once its copy exists, so a failed allocation leaves the
  // attribute unchanged.
  if (char* edited = CleanerStrDup(value.c_str()); edited != nullptr) {
    CleanerFree(style->value);
    style->value = edited;
  }
}

HtmlNode* CleanNodeChain(HtmlLexer* lexer, HtmlNode* node) {
  HtmlNode* continuation = node;
  HtmlNode* current = node;
  while (IsElementNode(current)) {
    StripMozDeclarations(current);
    // Read before the rules run, since they may take the current node out of the tree.
    HtmlNode* before = current->prev;
    const RuleResult result = ApplyFirstRule(lexer, current, &continuation);
    if (result != RuleResult::Applied) break;
    // If the node kept its place, its next sibling is tried; if the previous sibling took over,
    // the chain ends; otherwise the replacement goes through the rules itself.
    if (continuation == current) current = current->next;
    else if (continuation == before) break;
    else current = continuation;
  }
  return continuation;
}

HtmlNode* CleanSubtree(HtmlLexer* lexer, HtmlNode* node) {
  for (HtmlNode* child = node->content; child != nullptr;) {
    HtmlNode* standing = CleanSubtree(lexer, child);
    // The child may have been replaced, so the walk follows the node that now stands there.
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
