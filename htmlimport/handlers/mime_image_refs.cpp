/*
 * Rewrites cid: references in an HTML tree so that they name files of the export directory.
 * RecurseAlter indexes the context's image parts, then WalkImageRefs goes through siblings and
 * children, handing img elements to AlterImage and background holders to AlterBackground.
 * AlterImage matches a reference to a part and writes that part's bytes before it stores the new
 * value; AlterBackground changes values without touching files. Both report through the shared
 * context, and their result tells the walk whether the element was altered.
 */
#include "htmlimport/handlers/mime_image_refs.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "files/codecs/mime_images.h"
#include "htmlimport/context/import_context.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/os/os_file.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::size_t kValueMax = 4095;
constexpr std::string_view kCid = "cid:";
constexpr std::string_view kAttachedPrefix = "_a_";

// The name is a copy, while the extension views a string literal and so needs no owner.
struct CidName {
  std::string name;
  std::string_view extension;
};

bool IsCid(const char* value) { return value != nullptr && AsciiStartsWithNoCase(value, kCid); }

// The value must have passed IsCid, since substr throws when the value is shorter than the prefix.
// The "_a_" goes only when no dot follows it: "cid:_a_logo" gives "logo" with ".gif", but
// "cid:_a_logo.png" gives "_a_logo.png" with no extension.
CidName DeriveName(std::string_view value) {
  const std::string_view rest = value.substr(kCid.size());
  if (!AsciiStartsWithNoCase(rest, kAttachedPrefix)) return {std::string(rest), {}};
  const std::string_view after = rest.substr(kAttachedPrefix.size());
  if (after.find('.') != std::string_view::npos) return {std::string(rest), {}};
  return {std::string(after), ".gif"};
}

std::string_view KindExtension(std::uint16_t kind) {
  if (kind == kMimeImageJpeg) return ".jpg";
  if (kind == kMimeImagePng) return ".PNG";
  return ".gif";
}

// The parts a reference can match, by content id: the list up to its first
// part without one, the first of equal ids kept. Made once per walk.
using PartIndex = std::unordered_map<std::string_view, const MimeImageNode*>;

// The keys view the parts' own contentId strings, so the list must stay alive and unchanged while
// the index is used. emplace leaves an existing entry alone, which is what keeps the first of
// equal ids.
PartIndex IndexParts(const MimeImageNode* parts) {
  PartIndex index;
  for (const MimeImageNode* p = parts; p != nullptr && p->contentId != nullptr; p = p->next)
    index.emplace(p->contentId, p);
  return index;
}

// Ids are compared byte for byte, so case matters here although it does not in the cid: prefix.
const MimeImageNode* FindPart(const PartIndex& index, std::string_view name) {
  const auto found = index.find(name);
  return found != index.end() ? found->second : nullptr;
}

bool EndsWithBackslash(std::string_view dir) { return !dir.empty() && dir.back() == '\\'; }

// The new value: the part of the path after the directory's last backslash.
std::string_view RelativeValue(std::string_view path, std::string_view dir) {
  // With directory "C:\out\img" the path "C:\out\img\a.gif" becomes "img\a.gif"; with "C:\out\"
  // the path "C:\out\a.gif" becomes "a.gif".
  const std::size_t slash = dir.rfind('\\');
  if (slash == std::string_view::npos) return path;
  return path.substr(slash + 1);
}

// When no copy can be made the attribute keeps its old value.
void ReplaceValue(HtmlAttrValue* attribute, const std::string& value) {
  if (char* copy = CleanerStrDup(value.c_str()); copy != nullptr) SetAttributeValue(attribute, copy);
}

// The part's bytes into a new file; an existing file stays as it is. A
// file that cannot be written whole is removed again.
void WritePart(ImportHtmlContext* context, const std::string& path, const MimeImageNode* part) {
  if (part->data == nullptr || part->length == 0) return;
  std::FILE* file = nullptr;
  Status status = OsCreateNewBinaryFile(path, &file);
  // Two references to one part lead to the same path, so finding the file there is normal and
  // leaves lastStatus alone.
  if (status == st::kOsExists) return;
  if (status == 0) {
    const bool whole = std::fwrite(part->data, 1, part->length, file) == part->length;
    // Buffered bytes may reach the disk only at fclose, so its result counts as much as that of
    // fwrite. It is also called after a short write, because the file has to be closed before it
    // is deleted.
    const bool closed = std::fclose(file) == 0;
    if (whole && closed) return;
    (void)OsDeleteFile(path);
    status = st::kOsFailed;
  }
  context->lastStatus = static_cast<std::uint16_t>(status);
}

bool AlterImage(ImportHtmlContext* context, const PartIndex& index, HtmlNode* node) {
  HtmlAttrValue* src = nullptr;
  // Stops at the first src that holds a cid: value; a src with another kind of address is passed
  // over.
  for (HtmlAttrValue* a = node->attributes; a != nullptr && src == nullptr; a = a->next)
    if (a->name != nullptr && AsciiEqualNoCase(a->name, "src") && IsCid(a->value)) src = a;
  if (src == nullptr) return false;
  CidName derived = DeriveName(src->value);
  const MimeImageNode* part = FindPart(index, derived.name);
  std::string name = SafeFileComponent(derived.name);
  std::string_view extension = derived.extension;
  // The attachment name takes precedence over the content id. A JPEG part named "photo" becomes
  // "photo.jpg", while "photo.jpeg" has a dot already and gets nothing added.
  if (part != nullptr && part->attachmentName != nullptr) {
    name = SafeFileComponent(part->attachmentName);
    extension = std::strchr(part->attachmentName, '.') != nullptr ? std::string_view() : KindExtension(part->kind);
  }
  if (name.empty()) return false;
  const std::string_view dir = context->exportDirectory != nullptr ? context->exportDirectory : "";
  std::string path(dir);
  if (!EndsWithBackslash(dir)) path.push_back('\\');
  path.append(name).append(extension);
  // The limit is applied to the full path, before any file is made, even though the stored value
  // may be shorter.
  if (path.size() > kValueMax) return false;
  // A reference that matches no part still gets its new value, but there are no bytes to write.
  if (part != nullptr && !dir.empty()) WritePart(context, path, part);
  ReplaceValue(src, std::string(RelativeValue(path, dir)));
  context->linksChanged = 1;
  return true;
}

bool AlterBackground(ImportHtmlContext* context, HtmlNode* node) {
  const std::string_view dir = context->exportDirectory != nullptr ? context->exportDirectory : "";
  bool changed = false;
  for (HtmlAttrValue* a = node->attributes; a != nullptr; a = a->next) {
    if (a->name == nullptr || a->value == nullptr) continue;
    if (AsciiEqualNoCase(a->name, "background") && IsCid(a->value)) {
      const CidName derived = DeriveName(a->value);
      const std::string name = SafeFileComponent(derived.name);
      std::string value(dir);
      value.append(name).append(derived.extension);
      if (name.empty() || value.size() > kValueMax) continue;
      ReplaceValue(a, value);
      context->linksChanged = 1;
      changed = true;
      continue;
    }
    if (!AsciiEqualNoCase(a->name, "style")) continue;
    const char* at = nullptr;
    for (const char* p = a->value; *p != '\0' && at == nullptr; ++p)
      if (AsciiStartsWithNoCase(p, "(cid:")) at = p;
    if (at == nullptr) continue;
    std::string value(a->value, static_cast<std::size_t>(at - a->value));
    value.push_back('(');
    // The 5 skips "(cid:", whose parenthesis was put back above. With directory "D:\m\" the style
    // "background:url(cid:bg1)" becomes "background:url(D:\m\bg1)"; the text behind the reference
    // is kept as it was.
    value.append(dir).append(at + 5);
    if (value.size() > kValueMax) break;
    ReplaceValue(a, value);
    context->linksChanged = 1;
    changed = true;
    break;
  }
  return changed;
}

bool IsKnownElement(const HtmlNode* node) {
  return (node->type == NodeStartTag || node->type == NodeStartEndTag) && node->element != nullptr;
}

bool IsBackgroundHolder(const HtmlNode* node) {
  return IsTag(node, gTags.table) || IsTag(node, gTags.th) || IsTag(node, gTags.tr) || IsTag(node, gTags.td) ||
         IsTag(node, gTags.div) || IsTag(node, gTags.p);
}

}  // namespace

// The cuts run in this order because each can expose the next case: "C:\tmp\a:b.gif" becomes
// "a:b.gif" at the separator and "b.gif" at the colon. The dot names are tested last, since "x/.."
// turns into ".." only after the separator cut.
std::string SafeFileComponent(std::string_view name) {
  const std::size_t cut = name.find('\0');
  if (cut != std::string_view::npos) name = name.substr(0, cut);
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name = name.substr(slash + 1);
  const std::size_t colon = name.rfind(':');
  if (colon != std::string_view::npos) name = name.substr(colon + 1);
  if (name == "." || name == "..") return {};
  return std::string(name);
}

namespace {

// Siblings are handled by the loop and children by recursion, so stack use grows with nesting
// depth and not with the length of a sibling list.
void WalkImageRefs(ImportHtmlContext* context, const PartIndex& index, HtmlNode* node, std::uint16_t level) {
  for (HtmlNode* n = node; n != nullptr; n = n->next) {
    if (IsKnownElement(n)) {
      if (IsTag(n, gTags.img) && AlterImage(context, index, n)) continue;
      if (IsBackgroundHolder(n) && AlterBackground(context, n)) continue;
    }
    if (n->content != nullptr) WalkImageRefs(context, index, n->content, static_cast<std::uint16_t>(level + 1));
  }
}

}  // namespace

void RecurseAlter(ImportHtmlContext* context, HtmlNode* node, std::uint16_t level) {
  if (context == nullptr) return;
  // The index is a temporary that lives until the whole walk has returned, so passing it down by
  // reference is valid.
  WalkImageRefs(context, IndexParts(context->mimeImageParts), node, level);
}

}  // namespace vorta
