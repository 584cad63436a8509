/*
 * Registers a fixed table of element names with the cleaner's tag dictionary and, once a page is
 * parsed, corrects declared inline elements that turned out to hold blocks. Declaring has to come
 * before the parse, because an element must be known by the time the parser meets it. The
 * correction then walks the finished tree and swaps tag pointers in place. The exported span views
 * the same table the declaring loop reads, so both give the same entries in the same order.
 */
#include "htmlimport/parse/current_elements.h"

#include <utility>
#include <vector>

#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"

namespace vorta {

namespace {

using enum DeclaredKind;

// The kind picks the define call: section goes through DefineNewBlockTag, mark through
// DefineNewInlineTag, and source through DefineNewEmptyTag with the inline bit added afterwards.
constexpr DeclaredElement kElements[] = {
    // Sections and grouping: their content begins blocks.
    {"article", Block}, {"aside", Block}, {"details", Block}, {"dialog", Block}, {"figcaption", Block},
    {"figure", Block}, {"footer", Block}, {"header", Block}, {"hgroup", Block}, {"main", Block},
    {"nav", Block}, {"search", Block}, {"section", Block}, {"summary", Block}, {"template", Block},
    // Text-level elements, embedded content with a fallback text, and
    // Word's empty paragraph mark.
    {"audio", Inline}, {"bdi", Inline}, {"canvas", Inline}, {"data", Inline}, {"datalist", Inline},
    {"mark", Inline}, {"meter", Inline}, {"output", Inline}, {"picture", Inline}, {"progress", Inline},
    {"rb", Inline}, {"rp", Inline}, {"rt", Inline}, {"rtc", Inline}, {"ruby", Inline}, {"slot", Inline},
    {"time", Inline}, {"video", Inline}, {"o:p", Inline},
    {"source", Empty}, {"track", Empty},
    // Inline SVG and MathML: shapes hold no text and import as nothing;
    // the text of text, tspan, desc and the token elements stays.
    {"svg", Inline}, {"animate", Inline}, {"animatemotion", Inline}, {"animatetransform", Inline},
    {"circle", Inline}, {"clippath", Inline}, {"defs", Inline}, {"desc", Inline}, {"ellipse", Inline},
    {"feblend", Inline}, {"fecolormatrix", Inline}, {"fecomponenttransfer", Inline}, {"fecomposite", Inline},
    {"feconvolvematrix", Inline}, {"fediffuselighting", Inline}, {"fedisplacementmap", Inline},
    {"fedistantlight", Inline}, {"fedropshadow", Inline}, {"feflood", Inline}, {"fefunca", Inline},
    {"fefuncb", Inline}, {"fefuncg", Inline}, {"fefuncr", Inline}, {"fegaussianblur", Inline},
    {"feimage", Inline}, {"femerge", Inline}, {"femergenode", Inline}, {"femorphology", Inline},
    {"feoffset", Inline}, {"fepointlight", Inline}, {"fespecularlighting", Inline}, {"fespotlight", Inline},
    {"fetile", Inline}, {"feturbulence", Inline}, {"filter", Inline}, {"foreignobject", Inline}, {"g", Inline},
    {"image", Inline}, {"line", Inline}, {"lineargradient", Inline}, {"marker", Inline}, {"mask", Inline},
    {"metadata", Inline}, {"mpath", Inline}, {"path", Inline}, {"pattern", Inline}, {"polygon", Inline},
    {"polyline", Inline}, {"radialgradient", Inline}, {"rect", Inline}, {"set", Inline}, {"stop", Inline},
    {"switch", Inline}, {"symbol", Inline}, {"text", Inline}, {"textpath", Inline}, {"tspan", Inline},
    {"use", Inline}, {"view", Inline},
    {"math", Inline}, {"annotation", Inline}, {"annotation-xml", Inline}, {"maction", Inline},
    {"malignmark", Inline}, {"menclose", Inline}, {"merror", Inline}, {"mfenced", Inline}, {"mfrac", Inline},
    {"mglyph", Inline}, {"mi", Inline}, {"mmultiscripts", Inline}, {"mn", Inline}, {"mo", Inline},
    {"mover", Inline}, {"mpadded", Inline}, {"mphantom", Inline}, {"mprescripts", Inline}, {"mroot", Inline},
    {"mrow", Inline}, {"ms", Inline}, {"mspace", Inline}, {"msqrt", Inline}, {"mstyle", Inline},
    {"msub", Inline}, {"msubsup", Inline}, {"msup", Inline}, {"mtable", Inline}, {"mtd", Inline},
    {"mtext", Inline}, {"mtr", Inline}, {"munder", Inline}, {"munderover", Inline}, {"none", Inline},
    {"semantics", Inline},
};

// Looking at direct children is enough: the caller works from the bottom up, so a declared inline
// child that held a block is already a div when its parent asks.
bool HoldsBlock(const HtmlNode* node) {
  for (const HtmlNode* child = node->content; child != nullptr; child = child->next)
    if (HasModel(child, ModelBlock)) return true;
  return false;
}

}  // namespace

void BlocksForDeclaredInlines(HtmlNode* root) {
  if (root == nullptr) return;
  // Children before their parent, so that a declared element holding one
  // that became a block becomes one too.
  std::vector<std::pair<HtmlNode*, bool>> stack{{root, false}};
  // Each node on the stack is taken twice, first to queue its children and then to be judged. With
  // mark holding time holding p, time is judged first and becomes a div, which makes mark a div as
  // well.
  while (!stack.empty()) {
    auto [node, childrenDone] = stack.back();
    stack.pop_back();
    if (!childrenDone) {
      // Pushed beneath the children, so the second visit comes after theirs. Children without
      // content are left out, as they can hold no block.
      stack.push_back({node, true});
      for (HtmlNode* child = node->content; child != nullptr; child = child->next)
        if (child->content != nullptr) stack.push_back({child, false});
      continue;
    }
    // Both bits must be set: an inline tag without ModelNew, or a new tag that is not inline,
    // stays as it is.
    if (node->tag != nullptr && (node->tag->model & (ModelNew | ModelInline)) == (ModelNew | ModelInline) &&
        HoldsBlock(node))
      node->tag = gTags.div;
  }
}

const std::span<const DeclaredElement> kCurrentElements{kElements};

// SetUpCleaner calls this for HTML input only, after InitCleaner and before the parse.
void DeclareCurrentElements() {
  for (const DeclaredElement& e : kElements) {
    switch (e.kind) {
      case Block: DefineNewBlockTag(e.name); break;
      case Inline: DefineNewInlineTag(e.name); break;
      case Empty:
        // Empty and inline, as img and wbr: an empty tag of no flow would
        // end the body where it stands.
        if (TagDef* tag = DefineNewEmptyTag(e.name); tag != nullptr) tag->model |= ModelInline;
        break;
    }
  }
}

}  // namespace vorta
