// The a element: its named anchor, then its href as the first link kind
// that takes it.
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "files/codecs/url_text.h"
#include "foundation/base/le_bytes.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/anchor_links.h"
#include "htmlimport/handlers/anchor_work.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/context/document_text.h"
#include "htmlparse/tree/html_node.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

namespace {

// Converts an a element in two stages: the name and id become anchor records, then the href is
// offered to one link builder after another. An AnchorWork carries the href, texts, item and note
// between the steps. The context holds what must outlast one element: the anchor names already in
// the item, the fragments that links point to, and whether a hotspot is open. CollectLinkTargets
// has to run before elements are converted, because WriteTargetAnchor writes an id only if some
// link names it.
constexpr std::uint32_t kAnchorFixed = 12;
constexpr std::string_view kClipboardPrefix = "~clipbrd.ncf";

// The running method's option string is not the link's: while the
// handler drives the link builders they see none.
class NoMethodOptions {
 public:
  explicit NoMethodOptions(OperationState* state)
      : handOver_(state != nullptr ? ChunkSessionOf(state->session) : nullptr) {
    // Without a state or a chunk session the guard does nothing, and the destructor checks the
    // same pointer.
    if (handOver_ != nullptr) {
      saved_ = handOver_->matchProperties;
      handOver_->matchProperties = nullptr;
    }
  }
  ~NoMethodOptions() {
    // Restoring in the destructor covers every return of the handler, so the running method finds
    // its options again.
    if (handOver_ != nullptr) handOver_->matchProperties = saved_;
  }
  NoMethodOptions(const NoMethodOptions&) = delete;
  NoMethodOptions& operator=(const NoMethodOptions&) = delete;

 private:
  ChunkSessionState* handOver_;
  const char* saved_ = nullptr;
};

// The link text in one walk over the anchor's text nodes.
void CollectLinkText(AnchorWork& w) {
  const HtmlLexer* lexer = w.context->lexer;
  if (lexer == nullptr || lexer->buffer == nullptr) return;
  for (HtmlNode* n = w.node->content; n != nullptr; n = NextInSubtree(w.node, n)) {
    // Empty nodes and nodes that reach past the buffer are left out, so the offsets used below
    // stay inside it.
    if (n->type != NodeText || n->end <= n->start || n->end > lexer->bufferSize) continue;
    w.textNodes.push_back(n);
  }
  if (w.textNodes.empty()) return;
  const std::uint32_t start = w.textNodes.front()->start;
  const std::uint32_t end = w.textNodes.back()->end;
  // The view runs from the first node's start to the last node's end, including whatever the
  // buffer holds between them. It points into the lexer's buffer and is valid only as long as that
  // is.
  w.linkText = std::string_view(lexer->buffer + start, end - start);
}

std::string Fragment(std::string_view href) {
  const std::size_t hash = href.find('#');
  if (hash == std::string_view::npos) return {};
  std::string out;
  const std::string_view rest = href.substr(hash + 1);
  out.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    // Only "%20" is decoded: "p#a%20b%3C" gives "a b%3C". The step of 2 and the loop's own
    // increment pass the three characters.
    if (rest.compare(i, 3, "%20") == 0) {
      out.push_back(' ');
      i += 2;
    } else {
      out.push_back(rest[i]);
    }
  }
  return out;
}

// The element ids a link's fragment may name, as a browser looks them up:
// the fragment as given, then with its escapes decoded ("#%3Cinit%3E()"
// names "<init>()"). Empty without a fragment.
std::vector<std::string> TargetsOfFragment(std::string_view href) {
  const std::size_t hash = href.find('#');
  // An href that ends in "#" gives no ids, so an empty name never becomes a link target.
  if (hash == std::string_view::npos || hash + 1 == href.size()) return {};
  const std::string_view fragment = href.substr(hash + 1);
  std::vector<std::string> ids{std::string(fragment)};
  if (std::string decoded = PercentDecoded(fragment); decoded != fragment) ids.push_back(std::move(decoded));
  return ids;
}

// "../../" and "../" of an editor's page become paths from the root.
void RewriteEditorPath(std::string& href) {
  // One character less than the prefix is erased, which keeps its last slash: "../../a/b" and
  // "../a/b" both become "/a/b". Only one prefix is rewritten.
  if (href.rfind("../../", 0) == 0) href.erase(0, 5);
  else if (href.rfind("../", 0) == 0) href.erase(0, 2);
}

// The anchor names of the item's records as read, once an import first
// writes an anchor.
std::unordered_set<std::string>& AnchorNames(OperationState* state, ImportHtmlContext* context) {
  if (context->anchorNamesRead) return context->anchorNames;
  // Set before the records are looked at, so an item without any isn't searched again. Anchors
  // written later enter the set through WriteNamedAnchor.
  context->anchorNamesRead = true;
  const KeldoRTItem* item = BuilderItem(state);
  const ParsedItem* records = item != nullptr && item->state != nullptr ? item->state->records : nullptr;
  for (const RecordNode* r = records != nullptr ? records->firstRecord : nullptr; r != nullptr; r = r->next) {
    if (r->signature != SigAnchor || r->data == nullptr || r->length < kAnchorFixed) continue;
    const std::uint16_t n = GetU16(r->data, 4);
    // The name's length comes from the record itself, so it must fit behind the 12 fixed bytes: a
    // 5-byte name needs a record of at least 17.
    if (kAnchorFixed + n <= r->length)
      context->anchorNames.emplace(reinterpret_cast<const char*>(r->data) + kAnchorFixed, n);
  }
  return context->anchorNames;
}

// A name the item holds already is not written again: two anchors of one
// name would leave a link to it two places to go.
Status WriteNamedAnchor(AnchorWork& w, std::string_view name) {
  // The lookup and the insertion are one step. The name must already be in the platform's
  // character set, as the names read from the records are compared byte for byte.
  if (!AnchorNames(w.state, w.context).emplace(name).second) return 0;
  if (name.size() + kAnchorFixed + 2 > kBuilderRecordRoom) return lib::kRefused;
  std::uint8_t record[kBuilderRecordRoom] = {};
  const auto length = static_cast<std::uint32_t>(name.size() + kAnchorFixed);
  PutU16(record, 0, SigAnchor);
  // The stored length is rounded up to even: a 5-byte name gives 17, stored as 18, while the
  // name's own length stays 5. The zeroed buffer supplies the padding byte.
  PutU16(record, 2, static_cast<std::uint16_t>((length + 1) & ~1u));
  PutU16(record, 4, static_cast<std::uint16_t>(name.size()));
  std::memcpy(record + kAnchorFixed, name.data(), name.size());
  if (Status s = AppendEven(w.state, record, SigAnchor, length); s != 0) return s;
  return AppendEmptyDefaultRun(w);
}

void Prepare(AnchorWork& w, const char* href) {
  w.item = BuilderItem(w.state);
  if (w.item != nullptr) {
    w.note = w.item->noteHandle;
    w.db = w.item->dbHandle;
  }
  std::string_view h = href;
  // The prefix goes first because RewriteEditorPath looks only at the start of the href. The
  // fragment is taken last, from the finished href.
  if (AsciiStartsWithNoCase(h, kClipboardPrefix)) h.remove_prefix(kClipboardPrefix.size());
  w.href.assign(h);
  if ((w.context->importFlags & import_html::kEditorFlag) != 0) RewriteEditorPath(w.href);
  w.title = GetNodeAttributeValue(w.node, "title");
  w.target = GetNodeAttributeValue(w.node, "target");
  if (w.note != 0) {
    FormatNoteUnid(w.note, w.noteUnid);
    AsciiUppercaseInPlace(w.noteUnid);
  } else {
    FormatUnid(nullptr, w.noteUnid);
  }
  w.fragment = Fragment(w.href);
}

Status ConvertLink(AnchorWork& w) {
  Status status = 0;
  // The order decides. A builder that takes the link ends the search even if its status is a
  // failure. "/__", 16 hex digits and ".rzd" can suit both PathDocumentLink and RazizLink; the
  // first wins and leaves no hotspot open, while the second does.
  if (SameDocumentLink(w, &status) || PathDocumentLink(w, &status) || RazizLink(w, &status) ||
      XPagesAttachment(w, &status) || FileAttachment(w, &status) || ImageViewFile(w, &status))
    return status;
  return UrlLink(w);
}

}  // namespace

HtmlNode* NextInSubtree(const HtmlNode* root, HtmlNode* node) {
  if (node->content != nullptr) return node->content;
  // Climbing stops at the root before its sibling is read, so the walk never leaves the subtree. A
  // root without content ends it at once.
  for (HtmlNode* n = node; n != nullptr && n != root; n = n->parent)
    if (n->next != nullptr) return n->next;
  return nullptr;
}

// Cuts without splitting a UTF-8 character, by stepping back while the first dropped byte is a
// continuation byte. "aé" is 61 C3 A9; with limit 2 the cut moves from A9 to C3 and leaves "a". If
// no start byte is found after position 0, the plain limit is used.
std::string_view CutText(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n != 0 ? n : limit);
}

// Tests only the first count characters; what follows them is the caller's to check.
bool HexDigitsAt(std::string_view text, std::size_t count) {
  if (text.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!IsHexDigitChar(text[i])) return false;
  return true;
}

Status AppendEmptyDefaultRun(AnchorWork& w) {
  // Reads w.item, so a caller that skips Prepare must set it, as WriteTargetAnchor does.
  const std::uint8_t* header = w.item != nullptr && w.item->state != nullptr ? w.item->state->defaultText : nullptr;
  return AppendImportText("", 0, header, nullptr, w.context);
}

// A failing node doesn't stop the others; the last failure is returned.
Status WriteLinkTexts(AnchorWork& w, std::span<HtmlNode* const> nodes) {
  Status status = 0;
  for (HtmlNode* n : nodes)
    if (Status s = CalcFontFromHTML(w.state, w.context, n); s != 0) status = s;
  return status;
}

void CollectLinkTargets(ImportHtmlContext* context, const HtmlNode* root) {
  for (const HtmlNode* n = root; n != nullptr; n = NextInSubtree(root, const_cast<HtmlNode*>(n))) {
    if (n->type != NodeStartTag && n->type != NodeStartEndTag) continue;
    if (!IsTag(n, gTags.a) && !IsTag(n, gTags.area)) continue;
    const char* href = GetNodeAttributeValue(n, "href");
    if (href == nullptr) continue;
    // The part before "#" isn't examined, so links to other pages add their fragments too. The ids
    // are converted just as WriteTargetAnchor converts an element's id, or the two would not
    // match.
    for (const std::string& target : TargetsOfFragment(href))
      context->linkTargets.insert(ImportTextToPlatform(context, target));
  }
}

Status WriteTargetAnchor(OperationState* state, ImportHtmlContext* context, const HtmlNode* node) {
  if (state == nullptr || context == nullptr || node == nullptr || context->linkTargets.empty()) return 0;
  // An anchor inside an open link would split it.
  if (context->hotspotOpen != 0) return 0;
  const char* id = GetNodeAttributeValue(node, "id");
  if (id == nullptr || id[0] == '\0') return 0;
  const std::string name = ImportTextToPlatform(context, id);
  if (context->linkTargets.count(name) == 0) return 0;
  AnchorWork w;
  w.state = state;
  w.context = context;
  w.node = const_cast<HtmlNode*>(node);
  w.item = BuilderItem(state);
  return WriteNamedAnchor(w, name);
}

Status ConvertHtmlAnchor(OperationState* state, ImportHtmlContext* context, HtmlNode* node, std::uint16_t) {
  if (state == nullptr || context == nullptr || node == nullptr) return lib::kMissing;
  const char* href = GetNodeAttributeValue(node, "href");
  const char* name = GetNodeAttributeValue(node, "name");
  const bool named = name != nullptr && name[0] != '\0';
  // A name inside a link another anchor left open would split that link.
  if (named && href == nullptr && context->hotspotOpen != 0) return 0;

  AnchorWork w;
  w.state = state;
  w.context = context;
  w.node = node;
  CollectLinkText(w);
  // Prepare builds a string view from the href, which must not be null, so a missing one is passed
  // as empty.
  Prepare(w, href != nullptr ? href : "");
  const NoMethodOptions noOptions(state);

  Status status = 0;
  // The text of a named anchor is the page's text (headings carry their
  // anchors): it is converted as any other.
  if (named) status = WriteNamedAnchor(w, ImportTextToPlatform(context, name));
  // For an element whose name and id are equal, the second write finds the name in the set and
  // adds nothing.
  if (status == 0 && context->hotspotOpen == 0) status = WriteTargetAnchor(state, context, node);
  state->arg1 = state->arg2 = state->arg3 = state->arg4 = 0;
  if (status != 0 || href == nullptr) return status;
  // An anchor without content has nothing to show as a link, so it ends here unless its href names
  // a "$FILE" path.
  if (node->content == nullptr && !AsciiContainsNoCase(w.href, "$FILE")) return status;
  return ConvertLink(w);
}

}  // namespace vorta
