// The attribute checks the lexer runs for every start tag: duplicates,
// unknown names, version narrowing, value checks, and the per-element
// checks that add the attributes a few elements must carry.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory_resource>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "htmlparse/lexer/reporter.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/checkers.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// Attributes that hold a server block take no part in the search for repeats.
bool IsNameValue(const HtmlAttrValue* a) { return a->name != nullptr && a->aspBlock == nullptr && a->phpBlock == nullptr; }

// For each attribute in list order, whether a later one in the list (an
// earlier one in the source) carries the same name ignoring case: the
// names sorted once ignoring case, so that equal names stand together.
// The lists of a start tag's few attributes are kept on the stack.
class RepeatedNames {
 public:
  explicit RepeatedNames(const HtmlNode* node) {
    using Named = std::pair<std::string_view, std::size_t>;
    std::pmr::vector<Named> names(&memory_);
    std::size_t count = 0;
    for (const HtmlAttrValue* a = node->attributes; a != nullptr; a = a->next, ++count)
      if (IsNameValue(a)) names.emplace_back(a->name, count);
    repeated_.assign(count, false);
    // Equal names are ordered by their place in the list, so the last of each group ends up last
    // and is the one left unmarked.
    std::sort(names.begin(), names.end(), [](const Named& x, const Named& y) {
      const int order = AsciiCompareNoCase(x.first, y.first);
      return order != 0 ? order < 0 : x.second < y.second;
    });
    // For the list id, CLASS, class, id the sorted pairs are CLASS 1, class 2, id 0, id 3. Places
    // 1 and 0 are marked.
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
      if (AsciiEqualNoCase(names[i].first, names[i + 1].first)) repeated_[names[i].second] = true;
  }
  // An attribute appended after the constructor ran lies past the marks and reads as not repeated.
  bool operator[](std::size_t i) const { return i < repeated_.size() && repeated_[i]; }

 private:
  // The order of these members matters: the buffer must exist before the resource that hands it
  // out, and the resource before the vector that uses it. Beyond 1024 bytes the resource turns to
  // its upstream, by default the heap.
  std::array<std::byte, 1024> room_;
  std::pmr::monotonic_buffer_resource memory_{room_.data(), room_.size()};
  std::pmr::vector<bool> repeated_ = std::pmr::vector<bool>(&memory_);
};

void ReportRepeated(HtmlLexer* lexer, HtmlNode* node, const HtmlAttrValue* a) {
  ReportAttributeProblem(lexer, node, a->name, kRepeatedAttribute);
}

// Does the work for one attribute once its repeat is known: reports it, narrows the versions the
// document can still claim, then runs the value checker. Returns the definition, or null for an
// unknown name.
const AttributeDef* CheckAttributeKnowingRepeat(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* a, bool repeated) {
  if (IsNameValue(a) && repeated) ReportRepeated(lexer, node, a);
  const AttributeDef* d = a->definition;
  if (d == nullptr) {
    // An unknown name is reported only for HTML input, on a known tag that is not proprietary, and
    // not for an attribute that holds an ASP block.
    if (gCleanerOptions.inputXml == 0 && node->tag != nullptr && a->aspBlock == nullptr &&
        (node->tag->versions & kVersionProprietary) == 0)
      ReportAttributeProblem(lexer, node, a->name, kUnknownAttribute);
    return nullptr;
  }
  // A title on a or link narrows by the general version mask rather than by the versions in its
  // own definition.
  if (d == gAttrs.title && (IsTag(node, gTags.a) || IsTag(node, gTags.link))) {
    lexer->versions &= kVersionAll;
  } else if ((d->versions & kVersionXml) == 0) {
    // Versions are only ever masked, so one ruled out by an earlier attribute cannot come back
    // through this check.
    lexer->versions &= d->versions;
  } else if (gCleanerOptions.inputXml == 0 && gCleanerOptions.outputXml == 0) {
    ReportAttributeProblem(lexer, node, a->name, kXmlAttributeValue);
  }
  if (d->checker != nullptr) d->checker(lexer, node, a);
  return d;
}

// CheckAttribute for every attribute, the repeats found once.
void CheckEachAttribute(HtmlLexer* lexer, HtmlNode* node) {
  // One sort serves the whole tag, where calling CheckAttribute for each attribute would search
  // the rest of the list every time.
  const RepeatedNames repeated(node);
  std::size_t i = 0;
  for (HtmlAttrValue* a = node->attributes; a != nullptr; a = a->next, ++i)
    CheckAttributeKnowingRepeat(lexer, node, a, repeated[i]);
}

// Case is ignored, and a missing value matches no text.
bool ValueIs(const HtmlAttrValue* a, const char* text) {
  return a->value != nullptr && CleanerStrCaseCmp(a->value, text) == 0;
}

bool ValueIsOneOf(const HtmlAttrValue* a, std::initializer_list<const char*> texts) {
  for (const char* t : texts)
    if (ValueIs(a, t)) return true;
  return false;
}

bool IsImageLike(const HtmlNode* node) { return HasModel(node, ModelImage); }

}  // namespace

// The name must match in case, unlike in the search for repeats. With several of the same name the
// first in the list is returned.
HtmlAttrValue* FindNodeAttribute(const HtmlNode* node, std::string_view name) {
  for (HtmlAttrValue* a = node->attributes; a != nullptr; a = a->next)
    if (a->name != nullptr && name == a->name) return a;
  return nullptr;
}

HtmlAttrValue* AppendNodeAttribute(HtmlNode* node, const char* name, const char* value) {
  HtmlAttrValue* a = NewAttribute(StoreOf(node), name, value);
  if (a == nullptr) return nullptr;
  // Set here because checks such as CheckImage recognise attributes by definition and pass over
  // those without one.
  a->definition = FindAttributeDef(a);
  HtmlAttrValue** at = &node->attributes;
  while (*at != nullptr) at = &(*at)->next;
  *at = a;
  return a;
}

// Looks only at the attributes after this one, so the last of several equal names is not reported:
// three of them give two reports when each is checked.
void CheckDuplicateAttribute(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* attribute) {
  if (!IsNameValue(attribute)) return;
  for (const HtmlAttrValue* a = attribute->next; a != nullptr; a = a->next)
    if (IsNameValue(a) && CleanerStrCaseCmp(a->name, attribute->name) == 0) {
      ReportRepeated(lexer, node, attribute);
      return;
    }
}

void CheckDuplicateAttributes(HtmlLexer* lexer, HtmlNode* node) {
  const RepeatedNames repeated(node);
  std::size_t i = 0;
  for (const HtmlAttrValue* a = node->attributes; a != nullptr; a = a->next, ++i)
    if (IsNameValue(a) && repeated[i]) ReportRepeated(lexer, node, a);
}

// The form for a single attribute: it finds the repeat by a search of the followers, then shares
// the remaining steps with the whole-tag check.
const AttributeDef* CheckAttribute(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* attribute) {
  bool repeated = false;
  if (IsNameValue(attribute))
    for (const HtmlAttrValue* a = attribute->next; a != nullptr && !repeated; a = a->next)
      repeated = IsNameValue(a) && CleanerStrCaseCmp(a->name, attribute->name) == 0;
  return CheckAttributeKnowingRepeat(lexer, node, attribute, repeated);
}

void CheckAttributes(HtmlLexer* lexer, HtmlNode* node) { CheckEachAttribute(lexer, node); }

void CheckUrl(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* a) {
  if (a->value == nullptr) return ReportAttributeProblem(lexer, node, a->name, kMissingAttrValue);
  if (gCleanerOptions.fixBackslash == 0) return;
  // Edited in place, which works because the length stays the same: "a\b" becomes "a/b".
  for (char* p = a->value; *p != 0; ++p)
    if (*p == '\\') *p = '/';
}

// These four accept whatever value they are given and report nothing.
void CheckScriptAttr(HtmlLexer*, HtmlNode*, HtmlAttrValue*) {}
void CheckName(HtmlLexer*, HtmlNode*, HtmlAttrValue*) {}
void CheckId(HtmlLexer*, HtmlNode*, HtmlAttrValue*) {}
void CheckBool(HtmlLexer*, HtmlNode*, HtmlAttrValue*) {}

void CheckAlign(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* a) {
  // On image-like elements align takes the values of valign, so "middle" is accepted there while
  // "center" is reported.
  if (IsImageLike(node)) return CheckValign(lexer, node, a);
  if (a->value == nullptr) return ReportAttributeProblem(lexer, node, a->name, kMissingAttrValue);
  if (!ValueIsOneOf(a, {"left", "center", "right", "justify"}))
    ReportAttributeProblem(lexer, node, a->value, kBadAttributeValue);
}

void CheckValign(HtmlLexer* lexer, HtmlNode* node, HtmlAttrValue* a) {
  if (a->value == nullptr) return ReportAttributeProblem(lexer, node, a->name, kMissingAttrValue);
  // The order sorts the values by how far they are accepted: these four on all elements, left and
  // right only on image-like ones, and the next group with a report.
  if (ValueIsOneOf(a, {"top", "middle", "bottom", "baseline"})) return;
  if (ValueIsOneOf(a, {"left", "right"})) {
    if (!IsImageLike(node)) ReportAttributeProblem(lexer, node, a->value, kBadAttributeValue);
    return;
  }
  if (ValueIsOneOf(a, {"texttop", "absmiddle", "absbottom", "textbottom"})) {
    // Leaves only the proprietary versions possible for the document.
    lexer->versions &= kVersionProprietary;
    return ReportAttributeProblem(lexer, node, a->value, kProprietaryAttrValue);
  }
  ReportAttributeProblem(lexer, node, a->value, kBadAttributeValue);
}

void CheckHtml(HtmlLexer* lexer, HtmlNode* node) {
  CheckDuplicateAttributes(lexer, node);
  CheckEachAttribute(lexer, node);
  // The presence of xmlns is enough; its value is not compared.
  if (FindNodeAttribute(node, "xmlns") != nullptr) lexer->isXhtml = 1;
}

void CheckHr(HtmlLexer* lexer, HtmlNode* node) {
  if (FindNodeAttribute(node, "src") != nullptr) ReportAttributeProblem(lexer, node, "src", kProprietaryAttrValue);
}

void CheckImage(HtmlLexer* lexer, HtmlNode* node) {
  CheckDuplicateAttributes(lexer, node);
  CheckEachAttribute(lexer, node);
  bool alt = false, src = false, usemap = false, ismap = false, datafld = false;
  for (const HtmlAttrValue* a = node->attributes; a != nullptr; a = a->next) {
    const AttributeDef* d = a->definition;
    // An attribute unknown to the dictionary cannot satisfy the requirements below.
    if (d == nullptr) continue;
    alt |= d == gAttrs.alt;
    src |= d == gAttrs.src;
    usemap |= d == gAttrs.usemap;
    ismap |= d == gAttrs.ismap;
    datafld |= d == gAttrs.datafld;
    // Either size attribute rules out HTML 2.0.
    if (d == gAttrs.width || d == gAttrs.height) lexer->versions &= ~kVersionHtml20;
  }
  if (!alt) {
    lexer->accessProblems |= kAccessImageAlt;
    ReportAttributeProblem(lexer, node, "alt", kMissingAttribute);
    // The configured text is added after the loop over the attributes, and the missing alt is
    // reported even when it is filled in.
    if (gCleanerOptions.altText != nullptr) AppendNodeAttribute(node, "alt", gCleanerOptions.altText);
  }
  // An image whose data comes through datafld needs no src.
  if (!src && !datafld) ReportAttributeProblem(lexer, node, "src", kMissingAttribute);
  if (ismap && !usemap) ReportAttributeProblem(lexer, node, "ismap", kMissingImageMap);
}

void CheckAnchor(HtmlLexer* lexer, HtmlNode* node) {
  CheckDuplicateAttributes(lexer, node);
  FixAnchorNameId(lexer, node);
}

void CheckMap(HtmlLexer* lexer, HtmlNode* node) {
  CheckDuplicateAttributes(lexer, node);
  FixAnchorNameId(lexer, node);
}

void CheckTableCell(HtmlLexer* lexer, HtmlNode* node) {
  CheckDuplicateAttributes(lexer, node);
  // A size on the cell rules out strict HTML 4.0; whether it has a value makes no difference.
  if (FindNodeAttribute(node, "width") != nullptr || FindNodeAttribute(node, "height") != nullptr)
    lexer->versions &= ~kVersionHtml40Strict;
}

void CheckCaption(HtmlLexer* lexer, HtmlNode* node) {
  CheckDuplicateAttributes(lexer, node);
  const HtmlAttrValue* align = FindNodeAttribute(node, "align");
  if (align == nullptr || align->value == nullptr) return;
  // Left and right leave fewer versions possible than top and bottom: the first mask keeps two
  // bits, the second keeps those and two more.
  if (ValueIsOneOf(align, {"left", "right"})) lexer->versions &= 0x18;
  else if (ValueIsOneOf(align, {"top", "bottom"})) lexer->versions &= 0x1E;
  else ReportAttributeProblem(lexer, node, align->value, kBadAttributeValue);
}

void CheckArea(HtmlLexer* lexer, HtmlNode* node) {
  CheckDuplicateAttributes(lexer, node);
  CheckEachAttribute(lexer, node);
  // Both alt and href are asked for independently, so an area with neither gets two reports;
  // nothing is added to the element.
  if (FindNodeAttribute(node, "alt") == nullptr) {
    lexer->accessProblems |= kAccessAreaAlt;
    ReportAttributeProblem(lexer, node, "alt", kMissingAttribute);
  }
  if (FindNodeAttribute(node, "href") == nullptr) ReportAttributeProblem(lexer, node, "href", kMissingAttribute);
}

void CheckTable(HtmlLexer* lexer, HtmlNode* node) {
  CheckDuplicateAttributes(lexer, node);
  CheckEachAttribute(lexer, node);
  // A document given as HTML 2.0 or 3.2 is not asked for a summary.
  if (FindNodeAttribute(node, "summary") == nullptr && lexer->givenVersion != kVersionHtml20 &&
      lexer->givenVersion != kVersionHtml32) {
    lexer->accessProblems |= kAccessTableSummary;
    ReportAttributeProblem(lexer, node, "summary", kMissingAttribute);
  }
  // XML allows no attribute without a value, so a bare border is written as "1" when the output is
  // XML.
  if (gCleanerOptions.outputXml != 0)
    if (HtmlAttrValue* border = FindNodeAttribute(node, "border"); border != nullptr && border->value == nullptr)
      SetAttributeValue(border, CleanerStrDup("1"));
}

// Adds a type only where the language is known or absent. An existing type is kept, and a language
// attribute without a value or with another language adds nothing.
void CheckScript(HtmlLexer* lexer, HtmlNode* node) {
  CheckDuplicateAttributes(lexer, node);
  if (FindNodeAttribute(node, "type") != nullptr) return;
  const HtmlAttrValue* language = FindNodeAttribute(node, "language");
  if (language != nullptr) {
    if (language->value == nullptr) return;
    // Ten characters are enough to ignore a version suffix: "JavaScript1.2" is cut to "JavaScript"
    // and gets the type, while "vbscript" does not.
    const std::string start(language->value, strnlen(language->value, 10));
    if (CleanerStrnCaseCmp(start.c_str(), "javascript", 10) != 0 && CleanerStrnCaseCmp(start.c_str(), "jscript", 7) != 0)
      return;
  }
  AppendNodeAttribute(node, "type", "text/javascript");
}

void CheckStyle(HtmlLexer* lexer, HtmlNode* node) {
  CheckDuplicateAttributes(lexer, node);
  if (FindNodeAttribute(node, "type") != nullptr) return;
  // Reported as missing even though the next step supplies it.
  ReportAttributeProblem(lexer, node, "type", kMissingAttribute);
  AppendNodeAttribute(node, "type", "text/css");
}

void CheckLink(HtmlLexer* lexer, HtmlNode* node) {
  CheckDuplicateAttributes(lexer, node);
  const HtmlAttrValue* rel = FindNodeAttribute(node, "rel");
  // The value must be exactly "stylesheet" in lower case, so "alternate stylesheet" gets no type.
  if (rel == nullptr || rel->value == nullptr || std::string_view(rel->value) != "stylesheet") return;
  if (FindNodeAttribute(node, "type") != nullptr) return;
  ReportAttributeProblem(lexer, node, "type", kMissingAttribute);
  AppendNodeAttribute(node, "type", "text/css");
}

}  // namespace vorta
