/*
 * Reads the HTML version out of a doctype, weighs it against the versions the content still fits,
 * and rewrites the top of the tree to match the options. RecognizeDocTypeVersion supplies the code
 * the lexer keeps as givenVersion, while lexer->versions is a mask that start tags narrow as they
 * are read. The functions that settle, name or guess a version therefore give a final answer once
 * the whole input has been tokenized. New declarations are written at the end of the lexer's
 * buffer, and their nodes hold offsets into it.
 */
#include "htmlparse/lexer/doctype.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "htmlparse/lexer/reporter.h"
#include "htmlparse/lexer/tree_ops.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/streams/declared_charset.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr const char* kStrictDtd = "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd";
constexpr const char* kLooseDtd = "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd";
constexpr const char* kFramesetDtd = "http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd";
constexpr const char* kXhtmlNamespace = "http://www.w3.org/1999/xhtml";
constexpr const char* kGeneratorContent = "HTML-Distill, see https://vorta.example/html-distill";

struct VersionRow {
  const char* htmlName;
  const char* xhtmlName;
  const char* systemId;
  std::uint32_t code;
};
// Two rows can share a code, and RowOf takes the first: code 4 gives "HTML 4.01", not "HTML 4.0".
// The 4.01 rows must stay ahead of the 4.0 rows, or the names and doctypes written would change.
constexpr std::array<VersionRow, 8> kVersions = {{
    {"HTML 4.01", "XHTML 1.0 Strict", kStrictDtd, 4},
    {"HTML 4.01 Transitional", "XHTML 1.0 Transitional", kLooseDtd, 8},
    {"HTML 4.01 Frameset", "XHTML 1.0 Frameset", kFramesetDtd, 16},
    {"HTML 4.0", "XHTML 1.0 Strict", kStrictDtd, 4},
    {"HTML 4.0 Transitional", "XHTML 1.0 Transitional", kLooseDtd, 8},
    {"HTML 4.0 Frameset", "XHTML 1.0 Frameset", kFramesetDtd, 16},
    {"HTML 3.2", "XHTML 1.0 Transitional", kLooseDtd, 2},
    {"HTML 2.0", "XHTML 1.0 Strict", kStrictDtd, 1},
}};

const VersionRow* RowOf(std::uint32_t code) {
  for (const VersionRow& row : kVersions)
    if (row.code == code) return &row;
  return nullptr;
}

// The codes are separate bits, so a mask such as 12 (4 and 8 together) is not a single version,
// and neither is 0.
bool IsSingleVersion(std::uint32_t v) { return v == 1 || v == 2 || v == 4 || v == 8 || v == 16; }

// Writes text at the end of the buffer and gives the node that span.
void SetNodeSpan(HtmlLexer* lexer, HtmlNode* node, const std::string& text) {
  // The span is kept as offsets, which stay valid when the buffer moves as it grows. Text the node
  // had before remains in the buffer, but the node no longer refers to it.
  node->start = lexer->bufferSize;
  AppendTextToBuffer(lexer, text.c_str());
  node->end = lexer->bufferSize;
}

HtmlNode* NewFirstChild(HtmlNode* root, std::uint32_t type) {
  HtmlNode* node = NewNode(StoreOf(root));
  if (node == nullptr) return nullptr;
  node->type = type;
  PrependChild(root, node);
  return node;
}

void RemoveDocType(HtmlNode* root) {
  if (HtmlNode* doctype = FindDocTypeNode(root); doctype != nullptr) DiscardElement(doctype);
}

// A doctype already in the tree keeps its place and is reused; a new one becomes the root's first
// child. Null means that no node could be made.
HtmlNode* DocTypeOrNew(HtmlNode* root) {
  HtmlNode* doctype = FindDocTypeNode(root);
  return doctype != nullptr ? doctype : NewFirstChild(root, NodeDocType);
}

}  // namespace

// Looks through the root's direct children and no deeper; a null root gives null.
HtmlNode* FindDocTypeNode(HtmlNode* root) {
  for (HtmlNode* c = root != nullptr ? root->content : nullptr; c != nullptr; c = c->next)
    if (c->type == NodeDocType) return c;
  return nullptr;
}

HtmlNode* FindHtmlElement(HtmlNode* root) {
  for (HtmlNode* c = root != nullptr ? root->content : nullptr; c != nullptr; c = c->next)
    if (IsTag(c, gTags.html)) return c;
  return nullptr;
}

HtmlNode* FindHeadElement(HtmlNode* root) {
  HtmlNode* html = FindHtmlElement(root);
  for (HtmlNode* c = html != nullptr ? html->content : nullptr; c != nullptr; c = c->next)
    if (IsTag(c, gTags.head)) return c;
  return nullptr;
}

// Returns 1 at the first meta that yields a non-empty charset, otherwise 0 with out empty. With a
// capacity of 0 nothing is written, not even the terminator.
int FindMetaCharset(HtmlNode* root, char* out, std::size_t capacity) {
  if (capacity == 0) return 0;
  out[0] = '\0';
  HtmlNode* head = FindHeadElement(root);
  for (HtmlNode* c = head != nullptr ? head->content : nullptr; c != nullptr; c = c->next) {
    if (!IsTag(c, gTags.meta)) continue;
    std::string_view value;
    if (const HtmlAttrValue* charset = FindNodeAttribute(c, "charset"); charset != nullptr && charset->value != nullptr) {
      value = charset->value;
    } else {
      // The usual form names it through http-equiv; name is read too.
      const HtmlAttrValue* kind = FindNodeAttribute(c, "http-equiv");
      // The name attribute is consulted when http-equiv is absent or has no value; an http-equiv
      // with some other value is not overridden by it.
      if (kind == nullptr || kind->value == nullptr) kind = FindNodeAttribute(c, "name");
      const HtmlAttrValue* content = FindNodeAttribute(c, "content");
      if (kind == nullptr || kind->value == nullptr || !AsciiEqualNoCase(kind->value, "content-type") ||
          content == nullptr || content->value == nullptr)
        continue;
      value = CharsetOfContent(content->value);
    }
    if (value.empty()) continue;
    // One byte is held back for the terminator: with a capacity of 8, "iso-8859-1" is cut to the 7
    // characters "iso-885".
    const std::size_t n = std::min({value.size(), std::size_t{32}, capacity - 1});
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return 1;
  }
  return 0;
}

// An unknown tag counts as taking content. A self-closed element has another node type, so it does
// not.
bool ElementTakesContent(const HtmlNode* node) {
  return node->type == NodeStartTag && (node->tag == nullptr || (node->tag->model & ModelEmpty) == 0);
}

// Returns the version code, or 0 when the identifier is in no row. For html PUBLIC "-//W3C//DTD
// HTML 4.01//EN" the text after the quote loses its 12-character owner prefix, is cut at the next
// slash to "HTML 4.01", and matches the row with code 4. The row names are compared with case.
std::uint32_t RecognizeDocTypeVersion(HtmlLexer* lexer, HtmlNode* doctype) {
  char* base = lexer->buffer + doctype->start;
  const std::string_view text(base, doctype->end - doctype->start);
  // The space is part of the test: a doctype of just "html" leaves here with 0 and without
  // badDocType being set.
  if (!AsciiStartsWithNoCase(text, "html ")) return 0;
  for (std::string_view keyword : {"SYSTEM", "PUBLIC", "//DTD", "//W3C", "//EN"}) {
    const std::size_t at = AsciiFindNoCase(text, keyword);
    // The search ignores case, so a hit whose bytes differ from the keyword is one in the wrong
    // case. One warning is enough for the doctype, whatever the number of such keywords.
    if (at != std::string_view::npos && text.substr(at, keyword.size()) != keyword) {
      ReportWarning(lexer, nullptr, doctype, kDtdNotUpperCase);
      break;
    }
  }
  std::string_view rest = text.substr(5);
  if (AsciiStartsWithNoCase(rest, "SYSTEM ")) {
    // Replaces the keyword in the buffer with the same number of bytes, without a terminator, so
    // the node's span and the views over it stay valid.
    std::memcpy(base + 5, "SYSTEM", 6);
    return 0;
  }
  if (AsciiStartsWithNoCase(rest, "PUBLIC ")) std::memcpy(base + 5, "PUBLIC", 6);
  else lexer->badDocType = 1;
  const std::size_t quote = text.find('"');
  if (quote == std::string_view::npos) return 0;
  std::string_view id = text.substr(quote + 1);
  // Every row is compared, for either owner of the identifier.
  if (id.starts_with("-//W3C//DTD ")) id.remove_prefix(12);
  else if (id.starts_with("-//IETF//DTD ")) id.remove_prefix(13);
  else return 0;
  id = id.substr(0, id.find('/'));
  // The published identifier of HTML 3.2 says "HTML 3.2 Final".
  if (id.ends_with(" Final")) id.remove_suffix(6);
  for (const VersionRow& row : kVersions)
    if (id == row.htmlName) return row.code;
  return 0;
}

// The lowest bit left is the answer: with 4, 8 and 16 still set (28) it is 4. Zero means the
// content fits none of the five versions.
std::uint32_t HtmlVersionOf(const HtmlLexer* lexer) {
  for (std::uint32_t bit = 1; bit <= 16; bit <<= 1)
    if ((lexer->versions & bit) != 0) return bit;
  return 0;
}

// The doctype's version wins while the content still fits it. With 4 given and only 8 and 16 left,
// it warns and returns 8; without a recognized doctype it picks from the content and does not
// warn.
std::uint32_t GuessHtmlVersion(HtmlLexer* lexer) {
  const std::uint32_t given = lexer->givenVersion;
  if (IsSingleVersion(given) && (lexer->versions & given) != 0) return given;
  if (given == 0) return HtmlVersionOf(lexer);
  ReportWarning(lexer, nullptr, nullptr, kInconsistentVersion);
  return HtmlVersionOf(lexer);
}

// Makes the same choice as GuessHtmlVersion but without its warning, so it can be called just to
// report. Null when no version fits.
const char* HtmlVersionName(HtmlLexer* lexer) {
  const std::uint32_t given = lexer->givenVersion;
  const std::uint32_t version =
      IsSingleVersion(given) && (lexer->versions & given) != 0 ? given : HtmlVersionOf(lexer);
  const VersionRow* row = RowOf(version);
  if (row == nullptr) return nullptr;
  return lexer->isXhtml != 0 ? row->xhtmlName : row->htmlName;
}

void ReportDocumentVersion(std::FILE* stream, HtmlLexer* lexer, const char* inputName, const HtmlNode* doctype) {
  if (doctype != nullptr) {
    // The doctype's own text and its closing quote are written too.
    const std::string_view text = NodeSpan(lexer, doctype);
    // The precision bounds the output, since a string view need not end in a zero.
    CleanerPrint(stream, "\n%s: Doctype given is \"%.*s\"", inputName, static_cast<int>(text.size()), text.data());
  }
  const char* name = HtmlVersionName(lexer);
  CleanerPrint(stream, "\n%s: Document content looks like %s\n", inputName,
               name != nullptr ? name : "HTML proprietary");
}

void SetXmlns(HtmlLexer* lexer, HtmlNode* root, const char* value) {
  HtmlNode* html = FindHtmlElement(root);
  if (html == nullptr) return;
  HtmlAttrValue* xmlns = FindNodeAttribute(html, "xmlns");
  if (xmlns == nullptr) {
    HtmlAttrValue* a = NewAttribute(lexer->nodes, "xmlns", value);
    if (a == nullptr) return;
    a->definition = FindAttributeDef(a);
    a->next = html->attributes;
    html->attributes = a;
    return;
  }
  // Compared byte for byte, so a value differing just in case is warned about and replaced.
  if (xmlns->value != nullptr && std::strcmp(xmlns->value, value) == 0) return;
  ReportWarning(lexer, nullptr, html, kInconsistentNamespace);
  // If the copy cannot be made the old value stays, though the warning has been given.
  if (char* copy = CleanerStrDup(value); copy != nullptr) SetAttributeValue(xmlns, copy);
}

// Returns 1 when the doctype is omitted and 0 on the other paths, so 0 does not tell whether one
// was written.
int ApplyXhtmlDocType(HtmlLexer* lexer, HtmlNode* root) {
  const CleanerOptions& o = gCleanerOptions;
  if (o.docTypeMode == kDocTypeOmit) {
    RemoveDocType(root);
    return 1;
  }
  std::string pub = "-//W3C//DTD XHTML 1.0 Strict//EN";
  std::string sys = kStrictDtd;
  // Automatic mode, and user mode without an identifier, fall to Transitional once the content has
  // lost the strict bit. An explicit strict mode stays Strict whatever the content holds.
  const bool loose = o.docTypeMode == kDocTypeLoose ||
                     ((o.docTypeMode == kDocTypeAuto || (o.docTypeMode == kDocTypeUser && o.docTypeIdentifier == nullptr)) &&
                      (lexer->versions & kVersionHtml40Strict) == 0);
  if (loose) {
    pub = "-//W3C//DTD XHTML 1.0 Transitional//EN";
    sys = kLooseDtd;
  }
  if (o.docTypeMode == kDocTypeUser && o.docTypeIdentifier != nullptr) {
    pub = o.docTypeIdentifier;
    sys.clear();
  }
  SetXmlns(lexer, root, kXhtmlNamespace);
  HtmlNode* doctype = DocTypeOrNew(root);
  if (doctype == nullptr) return 0;
  std::string text = "html PUBLIC ";
  text += pub.starts_with('"') ? pub : "\"" + pub + "\"";
  // The address is indented when it leaves room within the wrap width. The strict address has 49
  // characters, so wrap must be above 55 for the four spaces.
  text += sys.size() + 6 < o.wrap ? "\n    \"" : "\n\"";
  text += sys + "\"";
  SetNodeSpan(lexer, doctype, text);
  return 0;
}

// A doctype that is present but not recognized is left alone in the default mode, and one whose
// version the content fits is kept as written. Otherwise the version comes from the options or
// from the content, and 0 is returned if there is none or no node can be made.
int SettleDocType(HtmlLexer* lexer, HtmlNode* root) {
  const CleanerOptions& o = gCleanerOptions;
  if (lexer->badDocType != 0) ReportWarning(lexer, nullptr, nullptr, kMalformedDocType);
  if (o.outputXml != 0) return 1;
  HtmlNode* doctype = FindDocTypeNode(root);
  std::uint32_t version = 0;
  switch (o.docTypeMode) {
    case kDocTypeOmit: RemoveDocType(root); return 1;
    case kDocTypeStrict: RemoveDocType(root); version = 4; break;
    case kDocTypeLoose: RemoveDocType(root); version = 8; break;
    // With an identifier from the user, the 4 just carries the code past the zero test below;
    // without one it selects the HTML 4.01 doctype.
    case kDocTypeUser: version = 4; break;
    default:
      if (doctype != nullptr && lexer->givenVersion == 0) return 0;
      if (IsSingleVersion(lexer->givenVersion) && (lexer->versions & lexer->givenVersion) != 0) return 1;
      version = HtmlVersionOf(lexer);
      break;
  }
  if (version == 0) return 0;
  if (o.inputXml != 0 || lexer->isXhtml != 0) {
    RemoveDocType(root);
    // The html element's namespace is XHTML's, whatever DTD the version
    // would name: a DTD's address as xmlns puts every element outside
    // XHTML for any XML reader.
    SetXmlns(lexer, root, kXhtmlNamespace);
    return 1;
  }
  // Searched for again because the strict and loose cases have discarded the node found at the
  // top.
  doctype = DocTypeOrNew(root);
  if (doctype == nullptr) return 0;
  std::string text = "html PUBLIC ";
  if (o.docTypeMode == kDocTypeUser && o.docTypeIdentifier != nullptr) text += o.docTypeIdentifier;
  else if (version == 1) text += "\"-//IETF//DTD HTML 2.0//EN\"";
  else text += std::string("\"-//W3C//DTD ") + RowOf(version)->htmlName + "//EN\"";
  SetNodeSpan(lexer, doctype, text);
  return 1;
}

// Returns 1 when a declaration already stands first, 0 otherwise. A doctype created after this
// call would land ahead of the declaration, as both are inserted as the first child.
int AddXmlDeclaration(HtmlLexer* lexer, HtmlNode* root) {
  const HtmlNode* first = root->content;
  if (first != nullptr && first->type == NodeProcIns && NodeSpan(lexer, first).starts_with("xml")) return 1;
  HtmlNode* pi = NewFirstChild(root, NodeProcIns);
  if (pi != nullptr) SetNodeSpan(lexer, pi, "xml version=\"1.0\"");
  return 0;
}

int AddGeneratorMeta(HtmlLexer* lexer, HtmlNode* root) {
  HtmlNode* head = FindHeadElement(root);
  if (head == nullptr) return 0;
  for (const HtmlNode* c = head->content; c != nullptr; c = c->next) {
    if (!IsTag(c, gTags.meta)) continue;
    const HtmlAttrValue* name = FindNodeAttribute(c, "name");
    const HtmlAttrValue* content = FindNodeAttribute(c, "content");
    // A prefix is compared rather than the whole text, so an entry with a different ending also
    // prevents a second one. Metas of other generators are left in place.
    if (name != nullptr && name->value != nullptr && AsciiEqualNoCase(name->value, "generator") &&
        content != nullptr && content->value != nullptr && AsciiStartsWithNoCase(content->value, "HTML-Distill"))
      return 0;
  }
  HtmlNode* meta = MakeImpliedElement(lexer, "meta");
  if (meta == nullptr) return 0;
  AppendNodeAttribute(meta, "content", kGeneratorContent);
  AppendNodeAttribute(meta, "name", "generator");
  PrependChild(head, meta);
  return 1;
}

}  // namespace vorta
