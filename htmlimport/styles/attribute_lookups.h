// Small tests of an element's attributes, the attachment lookup of image
// links, and an in-place upper-casing.
#pragma once

namespace vorta {

struct HtmlNode;
struct AttachmentNameEntry;

// Every attribute is one of the three name and value pairs (ignoring case);
// true only when exactly two attributes were seen, else `fallback`. Any
// null name or node: false. No attributes: `fallback`.
bool AttributesAreOnly(const HtmlNode* node, const char* name1, const char* value1, const char* name2,
                       const char* value2, const char* name3, const char* value3, bool fallback);
// The first active entry whose first or second file name equals `fileName`
// (case-sensitive); null for a null or empty name.
const AttachmentNameEntry* FindAttachmentByFileName(const AttachmentNameEntry* first, const char* fileName);
// Upper-cases *text in place (ASCII letters) and answers it.
char* UppercaseStringRef(char** text);
// The node's only attribute is `name`; no attributes: `fallback`.
bool AttributeIsOnly(const HtmlNode* node, const char* name, bool fallback);
// The same with the value too, unless `value` is null or empty.
bool AttributeValueIsOnly(const HtmlNode* node, const char* name, const char* value, bool fallback);
// A div among the node, its following siblings and their subtrees whose
// background colour is not ffffff.
bool DivHasNonWhiteBackground(HtmlNode* node);

}  // namespace vorta
