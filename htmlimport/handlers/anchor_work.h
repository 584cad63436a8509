// The pieces of the a element's handler: the values one anchor is
// converted with, and the link kinds, each tried in turn.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "richtext/records/para/unid_text.h"

namespace vorta {

struct OperationState;
struct ImportHtmlContext;
struct HtmlNode;
class KeldoRTItem;

struct AnchorWork {
  OperationState* state = nullptr;
  ImportHtmlContext* context = nullptr;
  HtmlNode* node = nullptr;
  KeldoRTItem* item = nullptr;
  NoteHandle note = 0;
  DbHandle db = 0;
  std::string href;           // without the clipboard prefix, editor paths rewritten
  const char* title = nullptr;
  const char* target = nullptr;
  // The link text: the lexer's span from the first text node with text to
  // the end of the last, and those nodes in document order.
  std::string_view linkText;
  std::vector<HtmlNode*> textNodes;
  std::string fragment;  // after "#", "%20" as blanks
  char noteUnid[kUnidTextSize] = {};
};

// A link kind either takes the anchor (true, its status in `status`) or
// leaves it to the next kind.
bool SameDocumentLink(AnchorWork& w, Status* status);
bool PathDocumentLink(AnchorWork& w, Status* status);
bool RazizLink(AnchorWork& w, Status* status);
bool XPagesAttachment(AnchorWork& w, Status* status);
bool FileAttachment(AnchorWork& w, Status* status);
bool ImageViewFile(AnchorWork& w, Status* status);
Status UrlLink(AnchorWork& w);

// The next node of `root`'s subtree after `node` in document order.
HtmlNode* NextInSubtree(const HtmlNode* root, HtmlNode* node);
// The text nodes (from `nodes`) written as the link's text, each in the
// font its markup gives.
Status WriteLinkTexts(AnchorWork& w, std::span<HtmlNode* const> nodes);
// An empty text run in the item's default text font.
Status AppendEmptyDefaultRun(AnchorWork& w);
// At most `limit` bytes of the text, not splitting a UTF-8 character.
std::string_view CutText(std::string_view text, std::size_t limit);
// 32 (or 16) hexadecimal digits at the start of `text`.
bool HexDigitsAt(std::string_view text, std::size_t count);

// The URL link's colour and style words for its text runs (at most 63
// characters).
std::string UrlFontWords(AnchorWork& w);
// The URL an href stands for under the base path.
std::string UrlFromHref(std::string_view href, std::string_view basePath);

// The built-in 13 x 11 file icon (a GIF89a of 139 bytes).
constexpr std::size_t kBuiltinIconSize = 139;
extern const std::uint8_t kBuiltinFileIcon[kBuiltinIconSize];

}  // namespace vorta
