/*
 * Turns the doclink record under the cursor into an HTML start tag and, on request, its icon.
 * ProcessXMLDoclink has ReadDoclink reduce the record forms to one Doclink, then builds the href
 * by one of several routes: the broken-link text, an anchor in the same page, a place in an
 * exported package, a file name, a web path, or the answer of the link event. BuildLinkFileName
 * supplies the name wherever a file name, web path or event query is needed. What is learned about
 * the target on the way feeds ChooseLinkIcon, so the address has to be settled before the icon is
 * picked.
 */
#include "render/links/doclink.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"
#include "foundation/base/text.h"
#include "foundation/data/link_refs.h"
#include "platform/store/core/item.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "render/images/picture_group.h"
#include "render/events/collection_link_events.h"
#include "render/events/link_events.h"
#include "render/links/link_file_name.h"
#include "render/links/link_icons.h"
#include "render/links/package_links.h"
#include "files/codecs/url_text.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/utilities.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/text/text_convert.h"
#include "richtext/records/chain/core/item_state.h"

namespace vorta {

namespace {

constexpr std::uint16_t kByIndex = 0xFF91, kInline = 0xFF92;
constexpr std::uint16_t kResourceKinds[] = {0xFFF6, 0xFF71, 0xFF78, 0xFF5A};
constexpr std::uint16_t kDocumentLink = 2;
// A bit in the long at offset 4 of a resource record: set, the 40-byte link itself follows the
// texts; clear, a two-byte index into the link table does.
constexpr std::uint32_t kLinkStoredInline = 2;
constexpr std::uint32_t kResourceFixedPart = 28;
// The target is built in a bounded scratch text; a longer one is cut.
constexpr std::size_t kDoclinkScratchLimit = 4095;
// A package page links only to what the package holds: a link to a
// document outside it leads to the top of its own page.
constexpr char kNotInCollection[] = "#_TOP_";

// The texts are views into the record's own data, so a Doclink must not outlive the record it was
// read from. Without a resolved link the bytes stay zero, which later reads as no view and no
// document.
struct Doclink {
  bool hasLink = false;
  std::uint8_t link[kLinkTargetSize] = {};
  std::string_view comment, server, anchor;
};

bool IsResourceLink(std::uint16_t s) {
  for (const std::uint16_t k : kResourceKinds)
    if (s == k) return true;
  return false;
}

// Lengths come from the record and may run past its end, so the piece is cut to what is there:
// length 10 at offset 30 of a 34-byte record gives 4 bytes. Testing the offset first keeps the
// subtraction from wrapping.
std::string_view Piece(const RecordNode* r, std::uint32_t at, std::uint32_t length) {
  if (r->data == nullptr || at >= r->length) return {};
  if (length > r->length - at) length = r->length - at;
  return {reinterpret_cast<const char*>(r->data) + at, length};
}

// The comment, server hint and anchor of a doclink record's text area.
void ReadTexts(const RecordNode* r, std::uint32_t at, Doclink* d) {
  // The area holds up to three texts divided by NULs, such as "Budget\0CN=Hub/O=Org\0Totals\0".
  // Each step returns early when the area ends, leaving the later texts empty.
  const std::string_view area = Piece(r, at, r->length > at ? r->length - at : 0);
  std::size_t nul = area.find('\0');
  d->comment = area.substr(0, nul);
  if (nul == std::string_view::npos || nul + 1 >= area.size()) return;
  std::string_view rest = area.substr(nul + 1);
  nul = rest.find('\0');
  d->server = rest.substr(0, nul);
  // An anchor needs at least two bytes after the server's NUL; a single one left over counts as no
  // anchor.
  if (nul == std::string_view::npos || rest.size() - nul - 1 < 2) return;
  rest = rest.substr(nul + 1);
  d->anchor = rest.substr(0, rest.find('\0'));
}

// The note being rendered comes first, then the note that owns the rendered item; 0 when there is
// neither.
NoteHandle LinkNote(const RenderContext* c) {
  if (c->run.currentNote != 0) return c->run.currentNote;
  return c->run.renderItem != nullptr ? c->run.renderItem->noteHandle : 0;
}

// An index means something only within one note's link table. The current note is asked first, and
// the rendered item's own note only if that fails and is a different one, so the same table is not
// searched twice.
bool Resolve(const RenderContext* c, std::uint16_t index, std::uint8_t* link) {
  const NoteHandle second = LinkNote(c);
  const NoteHandle own = c->run.renderItem != nullptr ? c->run.renderItem->noteHandle : 0;
  if (second != 0 && ResolveLinkReference(second, link, index, 1, 1) == 0) return true;
  return own != 0 && own != second && ResolveLinkReference(own, link, index, 1, 1) == 0;
}

Doclink ReadDoclink(const RenderContext* c, const RecordNode* r) {
  Doclink d;
  if (r == nullptr || r->data == nullptr) return d;
  if (r->signature == kByIndex && r->length >= 6) {
    d.hasLink = Resolve(c, RecordWord(r, 4), d.link);
    ReadTexts(r, 6, &d);
  } else if (r->signature == kInline && r->length >= 4 + kLinkTargetSize) {
    std::memcpy(d.link, r->data + 4, kLinkTargetSize);
    d.hasLink = true;
    ReadTexts(r, 4 + kLinkTargetSize, &d);
  } else if (IsResourceLink(r->signature) && r->length >= kResourceFixedPart && RecordWord(r, 8) == kDocumentLink) {
    // Despite its place in the fixed part the anchor's length belongs to the last text. The order
    // is server, comment, link or index, anchor: with server length 5 and comment length 4 the
    // comment starts at 33 and the link at 37, and the anchor at 77 after an inline link or at 39
    // after an index.
    const std::uint32_t anchorLength = RecordWord(r, 12), serverLength = RecordWord(r, 14), fileLength = RecordWord(r, 16);
    std::uint32_t at = kResourceFixedPart;
    d.server = Piece(r, at, serverLength);
    at += serverLength;
    d.comment = Piece(r, at, fileLength);
    at += fileLength;
    if ((RecordLong(r, 4) & kLinkStoredInline) != 0) {
      if (at + kLinkTargetSize <= r->length) {
        std::memcpy(d.link, r->data + at, kLinkTargetSize);
        d.hasLink = true;
      }
      // The offset moves on even when the link did not fit; the anchor's offset then lies past the
      // end and Piece returns an empty text.
      at += kLinkTargetSize;
    } else {
      if (at + 2 <= r->length) d.hasLink = Resolve(c, RecordWord(r, at), d.link);
      at += 2;
    }
    d.anchor = Piece(r, at, anchorLength);
    d.anchor = d.anchor.substr(0, d.anchor.find('\0'));
  }
  return d;
}

// The anchor's name is platform text: beyond ASCII it goes out
// percent-encoded from UTF-8, as the address it is part of.
std::string AnchorPart(std::string_view anchor) { return std::string(1, '#').append(UrlText(AnchorId(anchor))); }

// The server's common name between slashes.
std::string ServerPrefix(std::string_view hint) {
  // A hint such as "CN=Hub/O=Org" becomes "/Hub/". A bare "CN=" is too short to be stripped, and
  // an empty hint would give "//", which the caller avoids by testing for it.
  if (hint.size() > 3 && AsciiStartsWithNoCase(hint, "CN=")) hint.remove_prefix(3);
  return "/" + std::string(hint.substr(0, hint.find('/'))) + "/";
}

// Text written into the href: made safe for the attribute, leaving the
// character references an option text already holds as they are.
std::string HrefSafe(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '&') {
      // Looks ahead for a name or number ended by a semicolon. In "a&b=1" the scan stops at '=',
      // so the ampersand is escaped; in "&#38;" it reaches the semicolon and the ampersand stays,
      // since escaping it again would change the address.
      std::size_t j = i + 1;
      if (j < text.size() && text[j] == '#') ++j;
      while (j < text.size() && std::isalnum(static_cast<unsigned char>(text[j])) != 0) ++j;
      const bool reference = j > i + 1 && j < text.size() && text[j] == ';' && text[i + 1] != ';';
      out += reference ? "&" : "&amp;";
    } else if (ch == '"') {
      out += "&quot;";
    } else if (ch == '<') {
      out += "&lt;";
    } else if (ch == '>') {
      out += "&gt;";
    } else if (ch != '\0') {
      out += ch;
    }
  }
  return out;
}

struct Parts {
  bool document = false, view = false;
};

// Database, view and document parts of a written web path, for the icon.
Parts SplitPath(const std::string& text) {
  Parts p;
  // The search for slashes starts at the database suffix, so those of a directory or server before
  // it are not counted. "/web/__ID.rzd?OpenDatabase" has neither part, "/web/__ID.rzd/V?OpenView"
  // has a view, and "/web/__ID.rzd/0/N?OpenDocument" has both.
  const char* suffix = StrFindNoCase(text.c_str(), ".rz");
  const std::size_t at = suffix != nullptr ? static_cast<std::size_t>(suffix - text.c_str()) : 0;
  const std::size_t view = text.find('/', at);
  if (view == std::string_view::npos) return p;
  p.view = true;
  p.document = text.find('/', view + 1) != std::string_view::npos;
  return p;
}

// The target through the script's link event.
void EventTarget(RenderContext* c, const Doclink& d, std::string_view fromName, std::string* target, Parts* parts) {
  while (!fromName.empty() && fromName.front() == '/') fromName.remove_prefix(1);
  LinkQuery q;
  std::size_t slash = fromName.find('/');
  // The name is taken apart as replica/view/note. Ids are 32 hex digits, so cutting at 32 drops an
  // extension that follows the last one.
  q.repIdOrUrl.assign(fromName.substr(0, slash));
  if (slash != std::string_view::npos) {
    std::string_view rest = fromName.substr(slash + 1);
    slash = rest.find('/');
    q.viewUnid.assign(rest.substr(0, slash == std::string_view::npos ? 32 : slash));
    q.hasView = true;
    if (slash != std::string_view::npos) {
      q.noteUnid.assign(rest.substr(slash + 1, 32));
      q.hasNote = true;
    }
  }
  // The parts follow the query, not the answer, and are set before the event is raised, so the
  // icon is right even when the event fails.
  parts->view = q.hasView;
  parts->document = q.hasNote;
  q.popupText.assign(d.comment);
  q.serverHint.assign(d.server);
  q.anchor.assign(d.anchor);
  LinkAnswer a;
  // On failure the target stays as it was passed in, and the anchor is not added either.
  if (RaiseRunLinkData(c, q, &a) != 0) return;
  if ((a.linkType == 2 || a.linkType == 4) && a.hasRepIdOrUrl) {
    *target += a.repIdOrUrl;
  } else if (a.linkType == 0) {
    const char* dir = c->linkUrlDirectory;
    const bool dirSet = dir != nullptr;
    if (dirSet) *target += dir;
    // One slash has to stand between directory and database: "/web" gains one, "/web/" does not,
    // and a null or empty directory gives a leading slash.
    if (!(dirSet && dir[0] != '\0' && std::string_view(dir).ends_with('/'))) *target += '/';
    *target += a.repIdOrUrl;
    const char* const* open = c->openCommands;
    if (parts->document) {
      *target += "/" + a.viewUnid + "/" + a.noteUnid + (open[2] != nullptr ? open[2] : "?OpenDocument");
    } else if (parts->view) {
      *target += "/" + a.viewUnid + (open[1] != nullptr ? open[1] : "?OpenView");
    } else {
      *target += open[0] != nullptr ? open[0] : "?OpenDatabase";
    }
  }
  // Links written for an exported collection leave the anchor out here; the event still received
  // it in the query.
  if (c->run.exportCollection == nullptr && !d.anchor.empty()) *target += AnchorPart(d.anchor);
}

// The universal id of the document a link names.
Unid LinkedNote(const std::uint8_t* link) {
  // Bytes 24 to 39 are the document id, the same four words that LinkNotePresent tests as w[6] to
  // w[9].
  return Unid{{GetU32(link, 24), GetU32(link, 28), GetU32(link, 32), GetU32(link, 36)}};
}

}  // namespace

bool LinkTargetsThisNote(NoteHandle note, const std::uint8_t* link) {
  if (note == 0 || link == nullptr) return false;
  OriginatorId oid;
  // Only the last two words of the document id are compared, not the first two nor the replica id.
  if (NoteGetHeader(note, NoteMember::Originator, &oid) == 0 && oid.unid.w[2] == GetU32(link, 32) &&
      oid.unid.w[3] == GetU32(link, 36))
    return true;
  BlockId value;
  std::uint32_t length = 0;
  // The last word read from the value lies in bytes 16 to 19, hence the minimum of 20. The words
  // at 12 and 16 are matched against the same two link words as above.
  if (ItemInfo(note, "$KeepSent", 9, nullptr, nullptr, &value, &length) != 0 || length < 20) return false;
  const auto* b = static_cast<const std::uint8_t*>(ValueLock(value));
  const bool same = b != nullptr && GetU32(b, 12) == GetU32(link, 32) && GetU32(b, 16) == GetU32(link, 36);
  ValueUnlock(value);
  return same;
}

Status ProcessXMLDoclink(RenderContext* c, std::uint16_t, std::uint16_t, std::uint32_t writeIcon,
                         std::uint32_t* currentNoteFlag) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return 0;
  // An automatic link still open has to end first, since HTML does not allow one anchor inside
  // another.
  CloseAutoLink(c);
  const Doclink d = ReadDoclink(c, c->run.currentRecord);
  const bool epub = (c->flags5 & rf5::kEpubPage) != 0;
  const bool plim = (c->flags5 & rf5::kPlimLinksPreset) != 0;
  const bool collection = c->run.exportCollection != nullptr;
  const bool documentEvents = (c->flags1 & rf1::kLinkEventDoc) != 0;
  const bool accessible = (c->flags1 & rf1::kWaiCompliant) != 0 || epub || plim || (c->flags2 & rf2::kMireldaPreset) != 0;
  const bool relativeLinks = (c->flags2 & rf2::kRelativeDoclinks) != 0;
  const char* dir = c->linkUrlDirectory;
  std::string target, broken;
  const bool brokenGiven = RunOptionText(c, "BrokenLinkURL=", &broken);
  Parts parts;
  bool relative = false;
  if (!d.hasLink) {
    target = brokenGiven ? broken : "/";
  } else {
    parts.document = epub || (collection && c->capsuleLevel != 0);
    // A link to an anchor of the page itself stays in the page, whatever
    // path the page would otherwise be addressed by.
    if (!d.anchor.empty() && (c->dataFlags & render_data::kIcs) == 0 && LinkTargetsThisNote(LinkNote(c), d.link)) {
      // A page of a package links only an anchor it has: the text of a
      // link to any other stays plain.
      target = epub ? PackageFragmentHref(c, w, d.anchor) : AnchorPart(d.anchor);
      // An empty href means the package page lacks this anchor. Returning here writes neither tag
      // nor icon and leaves the caller's flag untouched.
      if (target.empty()) return 0;
      if (currentNoteFlag != nullptr) *currentNoteFlag = 1;
      parts.document = true;
    } else {
      std::string scratch;
      // The linked document's place among the collection's entries, 0
      // when the collection does not hold it. Relative links are walked
      // too: a page of a package can only link what the package holds.
      const std::uint32_t inCollection = collection ? CollectionDocumentPlace(c->run.exportCollection, LinkedNote(d.link)) : 0;
      if (relativeLinks || collection) {
        // No prefix: the name alone addresses an exported document.
      } else if (d.server.empty()) {
        scratch = plim ? "//" : dir != nullptr && dir[0] != '\0' ? "/" : "";
      } else {
        scratch = ServerPrefix(d.server);
      }
      // Marks where the server or slash prefix ends, so that the event route can hand on the name
      // without it.
      const std::size_t nameStart = scratch.size();
      std::uint32_t fileLink = 0;
      if (epub && inCollection == 0) {
        scratch = brokenGiven ? broken : kNotInCollection;
      } else if (collection && inCollection != 0 && c->capsuleLevel == 1) {
        scratch = "#capsuleDoc" + std::to_string(inCollection);
      } else {
        if (collection && c->capsuleLevel == 0 && c->collectionPrefix != nullptr) scratch += c->collectionPrefix;
        BuildLinkFileName(ReadLinkWords(d.link), &scratch, kLinkFileNameKind, c->dialect, c, &fileLink,
                          epub || plim || documentEvents ? 1 : 0);
        // A relative address must look like a file name, with a dot and no backslash. The icon is
        // then chosen from the ids in the link, because such a name has no path parts to split.
        relative = relativeLinks && scratch.find('\\') == std::string::npos && scratch.find('.') != std::string::npos;
      }
      if (scratch.size() > kDoclinkScratchLimit) scratch.resize(kDoclinkScratchLimit);
      // The name of an exported file is used as it stands, without link directory or anchor.
      if (fileLink != 0) {
        target = scratch;
      } else if (!documentEvents) {
        bool dirWritten = false;
        if (!epub && c->capsuleLevel == 0 && dir != nullptr) {
          target = dir;
          if (dir[0] != '\0' && !target.ends_with('/')) target += '/';
          dirWritten = true;
        }
        // Keeps a double slash out of the joint: "/web/" and "/sales.rz/V" become
        // "/web/sales.rz/V". An empty directory has no closing slash, so the leading one of the
        // name is kept.
        const bool skipFirst = dirWritten && target.ends_with('/') && scratch.starts_with('/');
        target += std::string_view(scratch).substr(skipFirst ? 1 : 0);
        if (!epub && !collection) {
          const Parts split = SplitPath(target);
          parts.view = split.view;
          parts.document = split.document;
        } else {
          parts.document = true;
        }
        if (!d.anchor.empty() && c->capsuleLevel == 0) target += AnchorPart(d.anchor);
      } else {
        // A server prefix longer than the scratch limit leaves nameStart beyond the cut text,
        // where substr would throw; the clamp passes an empty name instead.
        EventTarget(c, d, std::string_view(scratch).substr(nameStart < scratch.size() ? nameStart : scratch.size()),
                    &target, &parts);
      }
    }
  }
  // The directory and anchor were added after the first cut, so the limit is applied again. It
  // counts the raw target; escaping may still make the written href longer.
  if (target.size() > kDoclinkScratchLimit) target.resize(kDoclinkScratchLimit);
  LinkIconTarget icon;
  icon.hasLink = d.hasLink;
  icon.documentPart = parts.document;
  icon.viewPart = parts.view;
  icon.relative = relative;
  const LinkWords words = ReadLinkWords(d.link);
  icon.noteUnidSet = LinkNotePresent(words);
  icon.viewUnidSet = LinkViewPresent(words);
  icon.hasAnchor = !d.anchor.empty();
  const LinkIconChoice choice = ChooseLinkIcon(c, icon);
  // With doclinks disabled the icon is still written, but no start tag, and so no closing tag may
  // follow it.
  const bool disabled = (c->flags2 & rf2::kDisableDoclinks) != 0;
  if (!disabled) {
    std::string html = "<a href=\"" + HrefSafe(target);
    if (accessible && !d.comment.empty()) {
      html += "\" title=\"";
      TextHtmlOptions o;
      o.dropBreaks = true;
      AppendTextAsHtml(c, d.comment, o, &html);
    }
    // The leading quote closes whichever attribute was written last, the href or the title.
    html += accessible ? "\" style=\"text-decoration:none;\">" : "\">";
    FlushBefore(c, static_cast<std::uint32_t>(html.size()) + 1024);
    Emit(c, html);
  }
  if (writeIcon != 0) WriteLinkIconTag(c, accessible, choice, disabled ? "" : "</a>");
  w->lineStart = 0;
  return 0;
}

}  // namespace vorta
