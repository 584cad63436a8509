// A small test of an element's attributes and the attachment lookup of
// image links.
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

}  // namespace vorta
