// Links to notes: to an anchor of the same note, by path under the base
// path or a replica-id path, and notes URLs.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "htmlimport/context/import_context.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/anchor_work.h"
#include "htmlimport/context/document_text.h"
#include "htmlparse/clean/clean_helpers.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/lexer/tree_ops.h"
#include "platform/store/core/db.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint16_t kKindNoText = 1;
constexpr std::uint16_t kKindText = 3;
constexpr NoteId kDefaultViewNote = 0x8008;
constexpr std::size_t kLinkUnidDigits = 32;
constexpr std::size_t kLinkReplicaDigits = 16;
constexpr char kZeroUnid[] = "00000000000000000000000000000000";
constexpr char kNoServer[] = "*NONE*";
constexpr char kPlaceholderText[] = "Link";
// A pop-up the link records hold beside the link's other texts: a longer
// link text or title is cut for it rather than losing the link.
constexpr std::size_t kPopupMax = 1000;

struct DocLink {
  char replica[kReplicaTextSize] = {};
  char view[kUnidTextSize] = {};
  char note[kUnidTextSize] = {};
  std::string_view text;         // handed to the builder
  std::span<HtmlNode* const> texts;  // written as the link's text
  const char* popup = nullptr;
  const char* hint = nullptr;
  std::string_view anchor;
  std::uint16_t kind = kKindNoText;
  bool leaveOpen = false;
};

void CopyUpper(char* out, std::string_view digits) {
  std::memcpy(out, digits.data(), digits.size());
  out[digits.size()] = '\0';
  AsciiUppercaseInPlace(out);
}

// The chunk's link fields hold the link's parts while the builder runs,
// and nothing afterwards.
class LinkFields {
 public:
  explicit LinkFields(KeldoRTChunk* chunk) : chunk_(chunk) {}
  ~LinkFields() {
    for (int slot = 1; slot <= kResultSlotCount; ++slot) ReleaseResultSlot(chunk_, slot);
    chunk_->eventRetShort1 = 0;
  }
  LinkFields(const LinkFields&) = delete;
  LinkFields& operator=(const LinkFields&) = delete;
  bool Set(const DocLink& link) {
    const std::string_view texts[kResultSlotCount] = {link.replica, link.view, link.note,
                                                      CutText(link.popup != nullptr ? link.popup : "", kPopupMax),
                                                      link.hint != nullptr ? link.hint : "", link.anchor};
    for (int slot = 1; slot <= kResultSlotCount; ++slot) {
      ReleaseResultSlot(chunk_, slot);
      const std::string_view t = texts[slot - 1];
      if (t.empty()) continue;
      if (SetResultSlot(chunk_, slot, t.data(), static_cast<std::uint32_t>(t.size())) == nullptr) return false;
    }
    chunk_->eventRetShort1 = link.kind;
    return true;
  }

 private:
  KeldoRTChunk* chunk_;
};

Status WriteDocLink(AnchorWork& w, const DocLink& link) {
  KeldoRTChunk* chunk = w.state->chunk;
  if (chunk == nullptr) return lib::kMissing;
  LinkFields fields(chunk);
  // The popup and the anchor name are the page's text: the record holds
  // them in the platform's set, as the named anchor they lead to.
  const std::string popup = ImportTextToPlatform(w.context, CutText(link.popup != nullptr ? link.popup : "", kPopupMax));
  const std::string anchor = ImportTextToPlatform(w.context, link.anchor);
  DocLink stored = link;
  stored.popup = popup.c_str();
  stored.anchor = anchor;
  if (!fields.Set(stored)) return lib::kNoMemory;
  w.state->arg2 = w.state->arg3 = w.state->arg4 = 0;
  const std::string text(link.text);
  if (link.kind == kKindNoText && !link.leaveOpen) return AppendDocLinkHotspot(nullptr, 0, w.state);
  // The builder opens the hotspot; the text is written here, node by node
  // in the fonts of its markup.
  Status status = BeginDocLinkHotspot(text.c_str(), static_cast<std::uint32_t>(text.size()), w.state, 1);
  if (status != 0) return status;
  status = WriteLinkTexts(w, link.texts);
  if (link.leaveOpen) {
    w.context->hotspotOpen = 1;
    return status;
  }
  const Status end = AppendHotspotEnd(w.state, SigHotspotEnd3, 0);
  return status != 0 ? status : end;
}

void CurrentReplica(const AnchorWork& w, char* out) {
  ReplicaId id{};
  if (w.db == 0 || DbReplicaId(w.db, &id) != 0) {
    FormatReplicaId(nullptr, out);
    return;
  }
  FormatReplicaId(&id, out);
  AsciiUppercaseInPlace(out);
}

// The default view's universal id, asked for once per import.
const char* DefaultViewUnid(AnchorWork& w) {
  char* cache = w.context->defaultViewUnid;
  if (cache[0] != '\0') return cache;
  NoteHandle view = 0;
  if (w.db != 0 && NoteOpen(w.db, kDefaultViewNote, 0, &view) == 0) {
    FormatNoteUnid(view, cache);
    AsciiUppercaseInPlace(cache);
    NoteClose(view);
  } else {
    std::memcpy(cache, kZeroUnid, sizeof kZeroUnid);
  }
  return cache;
}

bool Holds(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// The note's digits after a view's, when they end the path or come before
// its fragment (or, with OpenDocument, its query).
bool ReadNote(std::string_view after, bool openDocument, char* note) {
  if (!HexDigitsAt(after, kLinkUnidDigits)) return false;
  const char next = after.size() > kLinkUnidDigits ? after[kLinkUnidDigits] : '\0';
  if (next == '\0' || next == '#' || (openDocument && (next == '?' || next == '!'))) {
    CopyUpper(note, after.substr(0, kLinkUnidDigits));
    return true;
  }
  return false;
}

// Form A: "<view>/<note>" with their actions; Form B: "0/<note>" in the
// default view.
void ReadViewAndNote(AnchorWork& w, std::string_view rest, bool allowDefaultView, DocLink& link) {
  const bool openDocument = Holds(rest, "OpenDocument");
  const bool openView = Holds(rest, "OpenView");
  const auto formA = [&](std::string_view r) {
    if (r.size() < kLinkUnidDigits + 1 || !HexDigitsAt(r, kLinkUnidDigits)) return false;
    const char at = r[kLinkUnidDigits];
    return (openDocument && at == '/') || (openView && (at == '?' || at == '!')) ||
           (r.size() >= 65 && at == '/' && (r.size() == 65 || r[65] == '#'));
  };
  if (formA(rest)) {
    CopyUpper(link.view, rest.substr(0, kLinkUnidDigits));
    ReadNote(rest.substr(kLinkUnidDigits + 1), openDocument, link.note);
    return;
  }
  if (!allowDefaultView || rest.size() < kLinkUnidDigits + 1 || rest.rfind("0/", 0) != 0) return;
  const std::string_view after = rest.substr(2);
  const bool pathEnds = after.size() >= kLinkUnidDigits && (after.size() == kLinkUnidDigits || after[kLinkUnidDigits] == '#');
  if (!openDocument && !openView && !pathEnds) return;
  std::memcpy(link.view, DefaultViewUnid(w), kUnidTextSize);
  ReadNote(after, openDocument, link.note);
}

void StartLink(DocLink& link) {
  std::memcpy(link.view, kZeroUnid, sizeof kZeroUnid);
  std::memcpy(link.note, kZeroUnid, sizeof kZeroUnid);
}

const char* Popup(const AnchorWork& w) { return w.title != nullptr && w.title[0] != '\0' ? w.title : nullptr; }

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// The doclink placeholder text is dropped with a span that holds only it.
void DiscardPlaceholder(HtmlNode* anchor, HtmlNode* text) {
  HtmlNode* parent = text->parent;
  const bool lonelyInSpan = parent != nullptr && parent != anchor && ElementNamed(parent, "span") &&
                            parent->content == text && text->next == nullptr;
  DiscardElement(lonelyInSpan ? parent : text);
}

bool IsPlaceholder(const AnchorWork& w, HtmlNode* text) {
  const char* placeholder = w.context->doclinkText;
  if (placeholder == nullptr || placeholder[0] == '\0') placeholder = kPlaceholderText;
  const std::string_view own = TrimTrailingBlanks(NodeSpan(w.context->lexer, text));
  return AsciiEqualNoCase(own, TrimTrailingBlanks(placeholder));
}

}  // namespace

bool SameDocumentLink(AnchorWork& w, Status* status) {
  // A bare "#" names no place: it stays the page's own URL link.
  if (w.href.empty() || w.href[0] != '#' || w.fragment.empty()) return false;
  DocLink link;
  StartLink(link);
  link.kind = kKindText;
  link.text = w.linkText;
  link.texts = w.textNodes;
  CurrentReplica(w, link.replica);
  std::memcpy(link.view, DefaultViewUnid(w), kUnidTextSize);
  std::memcpy(link.note, w.noteUnid, kUnidTextSize);
  link.hint = kNoServer;
  link.anchor = w.fragment;
  const std::string popup(w.linkText);
  link.popup = popup.c_str();
  *status = WriteDocLink(w, link);
  w.context->hotspotOpen = 0;
  // A link that could not be written leaves its text to the converter.
  if (*status == 0) w.context->suppressAnchorText = 1;
  return true;
}

bool PathDocumentLink(AnchorWork& w, Status* status) {
  ImportHtmlContext* context = w.context;
  const std::string_view href = w.href;
  if (context->resolveDoclinks == 0 || href.size() < 2 || href[0] != '/' || href[1] == '/' ||
      AsciiContainsNoCase(href, "$FILE"))
    return false;
  const std::string_view path = href.substr(1);
  const std::string_view base = context->basePath;
  const bool underBase = !base.empty() && AsciiStartsWithNoCase(path, base);
  const bool replicaPath = path.size() >= 22 && path.compare(0, 2, "__") == 0 &&
                           AsciiEqualNoCase(path.substr(18, 4), ".rzd") && HexDigitsAt(path.substr(2), kLinkReplicaDigits);
  if (!underBase && !replicaPath) return false;

  DocLink link;
  StartLink(link);
  std::string_view rest;
  if (underBase) {
    CurrentReplica(w, link.replica);
    rest = path.substr(std::min(path.size(), base.size() + 1));
  } else {
    CopyUpper(link.replica, path.substr(2, kLinkReplicaDigits));
    rest = path.substr(22);
  }
  if (!rest.empty() && rest[0] == '/') rest.remove_prefix(1);
  ReadViewAndNote(w, rest, true, link);

  const HtmlNode* first = w.node->content;
  const bool image = first != nullptr && ElementNamed(first, "img");
  const bool withText = first != nullptr && !image;
  if (withText) {
    link.kind = kKindText;
    link.text = w.linkText;
    link.texts = w.textNodes;
  }
  link.popup = Popup(w);
  link.anchor = w.fragment;
  *status = WriteDocLink(w, link);
  // A link with its text is closed here; one without draws the link's
  // icon in place of the anchor's image. Only that image is skipped: the
  // flag lasts until an image comes, which may be far after the link.
  context->hotspotOpen = 0;
  if (withText && *status == 0) context->suppressAnchorText = 1;
  if (image) context->skipNextImage = 1;
  return true;
}

bool RazizLink(AnchorWork& w, Status* status) {
  ImportHtmlContext* context = w.context;
  const std::string_view href = w.href;
  if (context->resolveDoclinks == 0) return false;
  DocLink link;
  StartLink(link);
  std::string_view rest;
  const bool notesUrl = AsciiStartsWithNoCase(href, "notes:");
  if (AsciiStartsWithNoCase(href, "notes://")) {
    const std::size_t slash = href.find('/', 8);
    if (slash == std::string_view::npos || href.size() - slash < 17 || !HexDigitsAt(href.substr(slash + 1), 16))
      return false;
    CopyUpper(link.replica, href.substr(slash + 1, kLinkReplicaDigits));
    rest = href.substr(slash + 17);
  } else {
    std::size_t at = href.find("/__");
    while (at != std::string_view::npos &&
           !(href.size() - at >= 23 && AsciiEqualNoCase(href.substr(at + 19, 4), ".rzd") &&
             HexDigitsAt(href.substr(at + 3), kLinkReplicaDigits)))
      at = href.find("/__", at + 1);
    if (at == std::string_view::npos) return false;
    CopyUpper(link.replica, href.substr(at + 3, kLinkReplicaDigits));
    rest = href.substr(at + 23);
  }
  if (!rest.empty() && rest[0] == '/') rest.remove_prefix(1);

  // The content: an image stays the converter's, the placeholder text
  // goes, any other text becomes the link's.
  HtmlNode* firstText = w.textNodes.empty() ? nullptr : w.textNodes.front();
  const bool image = FindNextElementByName(w.node->content, "img", nullptr, nullptr, nullptr) != nullptr;
  if (!image && firstText != nullptr) {
    if (IsPlaceholder(w, firstText)) {
      DiscardPlaceholder(w.node, firstText);
      w.textNodes.clear();
      w.linkText = {};
    } else {
      context->consumedTextNode = firstText;
      if (context->fontColourText[0] == '\0')
        std::snprintf(context->fontColourText, sizeof context->fontColourText, "%s", kDefaultLinkFont);
      link.kind = kKindText;
      link.text = NodeSpan(context->lexer, firstText);
      link.texts = std::span<HtmlNode* const>(w.textNodes.data(), 1);
    }
  }

  bool viewRead = false;
  if (notesUrl && rest.size() >= kLinkUnidDigits && HexDigitsAt(rest, kLinkUnidDigits)) {
    const char at = rest.size() > kLinkUnidDigits ? rest[kLinkUnidDigits] : '\0';
    if (at == '/' || at == '?' || at == '\0') {
      viewRead = true;
      CopyUpper(link.view, rest.substr(0, kLinkUnidDigits));
      if (at == '/') {
        const std::string_view after = rest.substr(kLinkUnidDigits + 1);
        const char next = after.size() > kLinkUnidDigits ? after[kLinkUnidDigits] : '\0';
        if (HexDigitsAt(after, kLinkUnidDigits) && (next == '\0' || next == '?' || next == '!' || next == '#'))
          CopyUpper(link.note, after.substr(0, kLinkUnidDigits));
      }
    }
  }
  if (!viewRead) ReadViewAndNote(w, rest, false, link);

  link.popup = Popup(w);
  link.anchor = w.fragment;
  link.leaveOpen = true;
  *status = WriteDocLink(w, link);
  if (*status == 0 && link.kind == kKindText) context->suppressAnchorText = 1;
  if (image) context->skipNextImage = 1;
  context->consumedTextNode = nullptr;
  return true;
}

}  // namespace vorta
