/*
 * Picks the icon for a doclink, finds a source for its image and writes the img tag.
 * ChooseLinkIcon maps what is known of the target to a kind, takes a source from the settings, the
 * icon table or a built-in image, and may save that image to disk through SaveBuiltIn.
 * WriteLinkIconTag then turns the choice into markup. The run keeps one linkIconEmitted mark per
 * kind, which stops a later link from saving or inlining an image that was already saved or is
 * sent as a MIME part.
 */
#include "render/links/link_icons.h"

#include <string_view>
#include <vector>

#include "files/codecs/base64.h"
#include "files/disk/disk_dirs.h"
#include "files/disk/image_file.h"
#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/text.h"
#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "render/images/picture_group.h"
#include "render/base/context_checks.h"
#include "render/base/utilities.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"

namespace vorta {

namespace {

// One row per kind, in the order of LinkIconKind, whose value is the index into the table.
// Reordering either one alone would give links the wrong icon.
struct LinkIconRow {
  const char* setting;
  const char* standard;
  const char* local;
  const char* ics;   // null: none
  const char* mime;  // null: none
  const char* file;
  // Null for the broken link, whose label WriteLinkIconTag works out from the image source.
  const char* label;
  const char* image;  // base64 GIF
};

// The five built-in link symbols: GIF89a of 12 x 11, 12 x 14, 12 x 14,
// 12 x 14 and 21 x 21 pixels.
constexpr LinkIconRow kIcons[5] = {
    {"DBLinkGraphic=", "/icons/dblink.gif", "icons/dblink.gif", "dblink.gif", "cid:_a_dblink", "dblink.gif",
     "database link",
     "R0lGODlhDAALAIEAAP///wAAgMgAAAAAACH5BAEAAAAALAAAAAAMAAsAAAJLTJgwYcKECQMCBAgQIMKAEiVKlIgwoECAACEiDChR"
     "okSJCAMCBAgQIMKAEiVKlIgwoECAACEiDChRokSJCAMCBAgQIMKECRMmTJgUADs="},
    {"ViewLinkGraphic=", "/icons/viewlink.gif", "icons/viewlink.gif", "viewlink.gif", "cid:_a_viewlink",
     "viewlink.gif", "view link",
     "R0lGODlhDAAOAIEAAP///wAAgMgAAAAAACH5BAEAAAAALAAAAAAMAA4AAAJfTJgwYcKECQMCBAgQIMKAEiVKlIgwoESJEiUiDAgQ"
     "IECACAMCBAgQIMKAEiVKlIgwoESJEiUiDAgQIECACAMCBAgQIMKAEiVKlIgwoESJEiUiDAgQIECACBMmTJgwYVIAOw=="},
    {"DoclinkGraphic=", "/icons/doclink.gif", "icons/doclink.gif", "doclink.gif", "cid:_a_doclink", "doclink.gif",
     "doclink",
     "R0lGODlhDAAOAIEAAP///wAAgMgAAAAAACH5BAEAAAAALAAAAAAMAA4AAAJfTJgwYcKECQMCBAgQIcKAAAECRJgwoESJEhECDAgQ"
     "IECEAAMCBAgQIcCAEiVKRAgwIECAABECDAgQIECEAANKlCgRIcCAAAECRAgwIECAABECDAgQIECEABMmTJgwIVAAOw=="},
    {"AnchorLinkGraphic=", "/icons/textlink.gif", "icons/textlink.gif", "textlink.gif", "cid:_an_anchorlink",
     "textlink.gif", "anchor link",
     "R0lGODlhDAAOAIEAAP///wAAgMgAAAAAACH5BAEAAAAALAAAAAAMAA4AAAJfTJgwYcKECQMCBAgQIMKAAAECBIgwIESJEgUiDAgR"
     "IECBCANCRBhQIMKAEBEGFIgwIESEAQUiDAgRYUCBCANCBAhQIMKAECVKFIgwIECAAAEiDAgQIECACBMmTJgwYVIAOw=="},
    {"BrokenLinkGraphic=", "/icons/actn116.gif", "icons/brokenlink.gif", nullptr, nullptr, "brokenlink.gif", nullptr,
     "R0lGODlhFQAVAIEAAP///wAAgMgAAAAAACH5BAEAAAAALAAAAAAVABUAAAL5TJgwYcKECRMmTJgwIUCAAAECBAgQIECEAQECBAgQ"
     "IECAAAEmBChRokSAAAECBIgwIESAAAUCBAgQIMCEAAUChAgQIECAABEGhAgQoECAAAECBJgQoECAEAECBAgQIMKAECVKFAgQIECA"
     "ABMCBAgQYMKAAAECRBgQIECACBECBAgQYEKAAAECTBgQIECACAMCBAgQIECJEiUCTAgQIECAACECBCgQYUCAAAECBCgQIESACQEC"
     "BAgQIESAAAUiDAgQIECAAAUChAgwIUCAAAEChChRokCEAQECBAgQIECAAAEmBAgQIECAAAECBIgwYcKECRMmTJgwYcIUADs="},
};

// Used when no kind could be determined, that is when ChooseLinkIcon returned without choosing.
constexpr char kDefaultSource[] = "/icons/doclink.gif";
// Inline images count from this data: URI limit on for the first three kinds.
constexpr std::uint32_t kInlineFloor = 1600;

// kNone is 5, one past the last row, so callers have to rule it out first.
const LinkIconRow& Row(LinkIconKind kind) { return kIcons[static_cast<int>(kind)]; }

bool Ics(const RenderContext* c) { return (c->dataFlags & render_data::kIcs) != 0; }

// Saves the built-in image once; false when the file could not be written.
bool SaveBuiltIn(RenderContext* c, LinkIconKind kind) {
  RenderWork* w = RunWork(c);
  const LinkIconRow& row = Row(kind);
  const std::string_view text(row.image);
  // Base64 turns four characters into at most three bytes, so a buffer as long as the text is
  // large enough; only the n bytes decoded are written.
  std::vector<std::uint8_t> bytes(text.size());
  const std::uint32_t n = Base64Decode(text.data(), bytes.data(), static_cast<std::uint32_t>(text.size()),
                                       static_cast<std::uint32_t>(bytes.size()));
  // Without ImageDirectory= the icons go beside the page the links are
  // relative to, never to the file-system root.
  const std::string dir = ImageDirectoryText(c);
  const char* separator = !dir.empty() && (dir.back() == '\\' || dir.back() == '/') ? "" : "/";
  const std::string icons = dir + separator + "icons";
  // The directory is created at most once per run and never inside a capsule. If it cannot be
  // made, the mark stays 0, the image goes straight into the image directory and the next save
  // tries again.
  if (w != nullptr && w->iconsDirectoryReady == 0 && c->capsuleLevel == 0 && CreateDirectoryPath(icons.c_str()) != 0)
    w->iconsDirectoryReady = 1;
  const bool inIcons = w != nullptr && w->iconsDirectoryReady != 0;
  const std::string path = (inIcons ? icons : dir) + (inIcons ? "/" : separator) + row.file;
  if (GetDebugLevel(c->run.session) != 0) LogMessage(0, "DBG: Saving image to '%s'", path.c_str());
  return WriteBytesToFile(path.c_str(), bytes.data(), n) == 0;
}

std::string DataUri(LinkIconKind kind) { return std::string("data:image/gif;base64,") + Row(kind).image; }

}  // namespace

const char* BuiltInLinkIcon(LinkIconKind kind) { return kind == LinkIconKind::kNone ? "" : Row(kind).image; }

LinkIconChoice ChooseLinkIcon(RenderContext* c, const LinkIconTarget& t) {
  LinkIconChoice choice;
  // The document test comes before the view test because a document's path has a view part too. A
  // target that is neither relative nor known to have a part leaves the choice unmade.
  if (!t.hasLink) choice.kind = LinkIconKind::kBroken;
  else if (t.documentPart || (t.relative && t.noteUnidSet))
    choice.kind = t.hasAnchor ? LinkIconKind::kAnchor : LinkIconKind::kDoclink;
  else if (t.viewPart || (t.relative && t.viewUnidSet)) choice.kind = LinkIconKind::kView;
  else if (t.relative) choice.kind = LinkIconKind::kDatabase;
  else return choice;
  const LinkIconKind kind = choice.kind;
  const LinkIconRow& row = Row(kind);
  const int slot = static_cast<int>(kind);
  // A reference into the run, so setting it here is seen by the later links of the same kind.
  std::uint32_t& emitted = c->run.linkIconEmitted[slot];
  const bool local = c->localSymbols != 0;
  choice.chosen = true;
  if (RunOptionText(c, row.setting, &choice.source)) {
  } else if (kind == LinkIconKind::kBroken) {
    // The broken link has neither an ics nor a mime source. Handling it here keeps those null
    // pointers from being assigned to a string, and keeps slot 4 away from the four-entry
    // kUseSlot.
    choice.source = IsEpubRun(c) || local ? row.local : row.standard;
  } else if (kind == LinkIconKind::kDoclink && c->dataImageLimit > kInlineFloor) {
    // Left empty for the block below, which puts the built-in image in its place.
    choice.source.clear();
  } else if (!IsMimeRun(c) || local) {
    choice.source = Ics(c) ? row.ics : IsEpubRun(c) || local ? row.local : row.standard;
  } else {
    choice.source = row.mime;
    // The image travels as a message part, so it must be neither saved nor inlined below.
    emitted = 1;
    // The MIME export adds the parts of the icons the text refers to:
    // doclink, view link, database link, anchor link.
    static constexpr int kUseSlot[4] = {2, 1, 0, 3};
    // The two orders differ: a database link, kind 0, marks entry 2, and a doclink, kind 2, marks
    // entry 0.
    c->run.document.doclinkState[kUseSlot[slot]] = 1;
  }
  const bool inlineKind = kind == LinkIconKind::kDatabase || kind == LinkIconKind::kView || kind == LinkIconKind::kDoclink;
  if (emitted == 0 && (local || (inlineKind && c->dataImageLimit > kInlineFloor))) {
    const std::uint32_t length = static_cast<std::uint32_t>(std::string_view(row.image).size());
    // The limit is measured against the base64 text, not the decoded bytes, and 0 allows no
    // inlining by size. An inlined image leaves the mark at 0, so the next link of this kind
    // carries its own copy; after a save, later links keep the path chosen above.
    if (c->dataImageLimit != 0 && c->dataImageLimit >= length) {
      choice.source = DataUri(kind);
    } else if (SaveBuiltIn(c, kind)) {
      emitted = 1;
    } else {
      // A missing file is never linked: the image goes inline instead.
      choice.source = DataUri(kind);
    }
  }
  return choice;
}

void WriteLinkIconTag(RenderContext* c, bool accessible, const LinkIconChoice& choice, const char* closing) {
  // A choice that was made but has no source stays empty; only an unmade choice gets the default
  // path.
  const std::string source = choice.chosen && !choice.source.empty() ? choice.source
                             : choice.chosen                        ? std::string()
                                                                    : std::string(kDefaultSource);
  const bool mime = AsciiStartsWithNoCase(source, "cid:");
  const std::string safe = AttributeSafe(source);
  // A MIME source goes without quotes unless it holds a character that HTML does not allow in an
  // unquoted value, such as a space or '='.
  const bool bare = mime && safe.find_first_of(" \t\"'<>=`") == std::string::npos;
  const char* end = c->dialect == render_dialect::kXhtml ? " /" : "";
  const std::string mimeSource = bare ? safe : "\"" + safe + "\"";
  if (!accessible) {
    if (mime) EmitFormat(c, "<img border=\"0\" src=%s%s>%s", mimeSource.c_str(), end, closing);
    else EmitFormat(c, "<img src=\"%s\" border=\"0\"%s>%s", safe.c_str(), end, closing);
    return;
  }
  // For a MIME source the src attribute is written last, after the alt text; otherwise it comes
  // first.
  if (mime) Emit(c, "<img alt=\"");
  else EmitFormat(c, "<img src=\"%s\" alt=\"", safe.c_str());
  const char* label = nullptr;
  // A known kind has its label in the table. For a broken or undetermined one the source is
  // searched, so the default path gives "doclink" and "/icons/actn116.gif" gives "Broken link".
  if (choice.kind != LinkIconKind::kBroken && choice.kind != LinkIconKind::kNone) {
    label = Row(choice.kind).label;
  } else if (StrFindNoCase(source.empty() ? kDefaultSource : source.c_str(), "doclink") != nullptr) {
    label = "doclink";
  } else if (StrFindNoCase(source.c_str(), "textlink") != nullptr) {
    label = "anchor link";
  } else if (StrFindNoCase(source.c_str(), "dblink") != nullptr) {
    label = "database link";
  } else if (StrFindNoCase(source.c_str(), "viewlink") != nullptr) {
    label = "view link";
  } else {
    label = "Broken link";
  }
  Emit(c, label);
  // Completes and closes the alt text, so that "view link" reads "view link icon".
  Emit(c, IsEpubRun(c) ? " icon\" style=\"border:none;\"" : " icon\" border=\"0\"");
  if (mime) EmitFormat(c, " src=%s", mimeSource.c_str());
  // EPUB pages are XML, so the tag closes itself there whatever the dialect says.
  if (IsEpubRun(c)) EmitFormat(c, " />%s", closing);
  else EmitFormat(c, "%s>%s", end, closing);
}

}  // namespace vorta
