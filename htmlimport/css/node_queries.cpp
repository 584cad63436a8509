#include "htmlimport/css/node_queries.h"

#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

// A node's name against a name, ignoring case, compared as far as the name
// goes without measuring the node's name first.
bool NameIs(const char* text, std::string_view name) {
  for (const char c : name) {
    if (*text == '\0' || AsciiLower(*text) != AsciiLower(c)) return false;
    ++text;
  }
  return *text == '\0';
}

bool HasText(const HtmlNode* node) { return node->type == NodeText && node->end > node->start; }

bool NonBlank(const HtmlLexer* lexer, const HtmlNode* node) {
  for (const char c : NodeSpan(lexer, node))
    if (c != ' ' && c != '\r' && c != '\n') return true;
  return false;
}

bool StartsWith(std::string_view text, const char* prefix) {
  const std::string_view p(prefix);
  return text.substr(0, p.size()) == p;
}

// The walk of FindTextNodeAfter and FindNonBlankTextNode: `qualifies`
// tells the text nodes that count.
template <typename Qualifies>
HtmlNode* NextText(HtmlNode* node, const HtmlNode* pass, std::uint32_t minimum, const Qualifies& qualifies) {
  if (node == nullptr) return nullptr;
  if (qualifies(node)) {
    if (node != pass) return node;
    pass = nullptr;
  }
  for (HtmlNode* child = node->content; child != nullptr; child = child->next) {
    if (qualifies(child)) {
      if (minimum != 0 && child->end <= minimum) continue;
      if (child != pass) return child;
      minimum = child->end;
      pass = nullptr;
    } else if (child->content != nullptr) {
      HtmlNode* found = NextText(child, pass, minimum, qualifies);
      if (found != nullptr && found->end > minimum) return found;
    }
  }
  return nullptr;
}

enum class Leading { Found, Stop, Go };

Leading ExamineLeading(const HtmlLexer* lexer, const HtmlNode* node, std::string_view text, std::uint32_t prefix) {
  if (!HasText(node)) return Leading::Go;
  const std::string_view have = NodeSpan(lexer, node);
  const bool longEnough = prefix != 0 ? have.size() >= text.size() : have.size() == text.size();
  if (longEnough) return have.substr(0, text.size()) == text ? Leading::Found : Leading::Stop;
  return NonBlank(lexer, node) ? Leading::Stop : Leading::Go;
}

HtmlNode* LeadingText(const HtmlLexer* lexer, HtmlNode* node, const HtmlNode*& pass, std::string_view text,
                      std::uint32_t prefix) {
  if (node == pass) {
    pass = nullptr;
  } else {
    const Leading own = ExamineLeading(lexer, node, text, prefix);
    if (own == Leading::Found) return node;
    if (own == Leading::Stop) return nullptr;
  }
  for (HtmlNode* child = node->content; child != nullptr; child = child->next) {
    if (child == pass) {
      pass = nullptr;
      continue;
    }
    if (child->type == NodeText) {
      const Leading seen = ExamineLeading(lexer, child, text, prefix);
      if (seen == Leading::Found) return child;
      if (seen == Leading::Stop) return nullptr;
    } else if (child->content != nullptr) {
      if (HtmlNode* found = LeadingText(lexer, child, pass, text, prefix)) return found;
    }
  }
  return nullptr;
}

bool AttributeMatches(const HtmlNode* node, std::string_view attribute, std::string_view value, bool substring) {
  const char* have = GetNodeAttributeValue(node, attribute);
  if (have == nullptr) return false;
  const std::string_view text(have);
  if (!substring) return text == value;
  if (value.empty()) return true;
  for (std::size_t at = 0; at + value.size() <= text.size(); ++at)
    if (AsciiEqualNoCase(text.substr(at, value.size()), value)) return true;
  return false;
}

bool NamedEither(const HtmlNode* node, const char* first, const char* second) {
  return (first != nullptr && ElementNamed(node, first)) || (second != nullptr && ElementNamed(node, second));
}

bool DefaultAlignAttribute(const HtmlAttrValue* a) {
  if (a->name == nullptr) return true;
  const std::string_view name(a->name), value(a->value != nullptr ? a->value : "");
  if (AsciiEqualNoCase(name, "dir")) return value.empty() || value == "ltr";
  if (AsciiEqualNoCase(name, "align")) return value.empty() || value == "left";
  return false;
}

}  // namespace

bool IsElement(const HtmlNode* node) {
  return node != nullptr && (node->type == NodeStartTag || node->type == NodeStartEndTag);
}

bool ElementNamed(const HtmlNode* node, std::string_view name) {
  return node != nullptr && node->element != nullptr && NameIs(node->element, name);
}

HtmlAttrValue* FindNodeAttributeNoCase(const HtmlNode* node, std::string_view name) {
  if (node == nullptr) return nullptr;
  for (HtmlAttrValue* a = node->attributes; a != nullptr; a = a->next)
    if (a->name != nullptr && NameIs(a->name, name)) return a;
  return nullptr;
}

const char* GetNodeAttributeValue(const HtmlNode* node, std::string_view name) {
  const HtmlAttrValue* a = FindNodeAttributeNoCase(node, name);
  if (a == nullptr) return nullptr;
  return a->value != nullptr ? a->value : "";
}

const char* GetAttributeValueInherited(const HtmlNode* node, std::string_view name, const char* firstAncestor,
                                       const char* secondAncestor) {
  if (const char* own = GetNodeAttributeValue(node, name)) return own;
  if (node == nullptr || firstAncestor == nullptr) return nullptr;
  const HtmlNode* up = node->parent;
  while (up != nullptr && !(up->type == NodeStartTag && ElementNamed(up, firstAncestor))) up = up->parent;
  if (up == nullptr) return nullptr;
  if (const char* value = GetNodeAttributeValue(up, name)) return value;
  if (secondAncestor == nullptr) return nullptr;
  for (up = up->parent; up != nullptr; up = up->parent)
    if (up->type == NodeStartTag && ElementNamed(up, secondAncestor)) return GetNodeAttributeValue(up, name);
  return nullptr;
}

HtmlNode* FindDescendantWithTag(HtmlNode* node, const TagDef* tag, std::uint32_t depth, std::uint32_t depthFirst) {
  if (node == nullptr) return nullptr;
  if (node->tag == tag) return node;
  if (depth == 0) return nullptr;
  if (depthFirst != 0) {
    for (HtmlNode* child = node->content; child != nullptr; child = child->next) {
      if (child->type == NodeText) continue;
      if (child->tag == tag) return child;
      if (HtmlNode* found = FindDescendantWithTag(child, tag, depth - 1, depthFirst)) return found;
    }
    return nullptr;
  }
  for (HtmlNode* child = node->content; child != nullptr; child = child->next)
    if (child->type != NodeText && child->tag == tag) return child;
  for (HtmlNode* child = node->content; child != nullptr; child = child->next)
    if (child->content != nullptr)
      if (HtmlNode* found = FindDescendantWithTag(child, tag, depth - 1, depthFirst)) return found;
  return nullptr;
}

HtmlNode* FindTextNodeAfter(HtmlNode* node, const HtmlNode* pass, std::uint32_t minimumEnd) {
  return NextText(node, pass, minimumEnd, [](const HtmlNode* n) { return HasText(n); });
}

HtmlNode* FindNonBlankTextNode(const HtmlLexer* lexer, HtmlNode* node, const HtmlNode* pass,
                               std::uint32_t minimumEnd) {
  return NextText(node, pass, minimumEnd, [lexer](const HtmlNode* n) { return HasText(n) && NonBlank(lexer, n); });
}

HtmlNode* FindLeadingTextNode(const HtmlLexer* lexer, HtmlNode* node, const HtmlNode* pass, std::string_view text,
                              std::uint32_t prefix) {
  if (node == nullptr) return nullptr;
  return LeadingText(lexer, node, pass, text, prefix);
}

HtmlNode* FindElementWithAttribute(const ImportHtmlContext*, HtmlNode* start, std::string_view element,
                                   std::string_view attribute, std::string_view value, std::uint32_t substring) {
  for (HtmlNode* n = start; n != nullptr; n = n->next)
    if (ElementNamed(n, element) && AttributeMatches(n, attribute, value, substring != 0)) return n;
  for (HtmlNode* n = start; n != nullptr; n = n->next)
    if (n->content != nullptr)
      if (HtmlNode* found = FindElementWithAttribute(nullptr, n->content, element, attribute, value, substring))
        return found;
  return nullptr;
}

HtmlNode* FindNextElementByName(HtmlNode* node, const char* first, const char* second, const HtmlNode* pass,
                                std::uint32_t* passed) {
  std::uint32_t ownFlag = 0;
  if (passed == nullptr) passed = &ownFlag;
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (pass != nullptr && n == pass) {
      *passed = 1;
      continue;
    }
    if (NamedEither(n, first, second) && (pass == nullptr || *passed != 0)) return n;
  }
  for (HtmlNode* n = node; n != nullptr; n = n->next)
    if (n->content != nullptr)
      if (HtmlNode* found = FindNextElementByName(n->content, first, second, pass, passed)) return found;
  return nullptr;
}

bool IsSectionContentDiv(const HtmlNode* node) {
  if (!IsTag(node, gTags.div)) return false;
  const char* cls = GetNodeAttributeValue(node, "class");
  return cls != nullptr && StartsWith(cls, "sctnc");
}

bool HasOnlyDefaultAlignAttrs(const HtmlNode* node) {
  if (node == nullptr) return true;
  for (const HtmlAttrValue* a = node->attributes; a != nullptr; a = a->next)
    if (!DefaultAlignAttribute(a)) return false;
  return true;
}

}  // namespace vorta
