// Attachment hotspots by AttachmentHandling=: a link to the file on the
// server, the file written to disk and linked there, a note naming the
// file, or a reference for mail and web-application output; with the
// caption wrappers and the generated captioned icon.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "files/disk/disk_dirs.h"
#include "files/attach/icons.h"
#include "files/attach/md5.h"
#include "foundation/base/charsets.h"
#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/text.h"
#include "platform/annotate/annotate.h"
#include "platform/core/log.h"
#include "platform/os/os_file.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "platform/text/xlate.h"
#include "render/forms/form_text.h"
#include "render/hotspot/hotspot_call.h"
#include "render/images/picture_group.h"
#include "render/events/link_events.h"
#include "files/codecs/icon_name.h"
#include "files/codecs/url_text.h"
#include "render/base/context_checks.h"
#include "render/base/tag_stack.h"
#include "render/base/utilities.h"
#include "render/base/unique_id.h"
#include "render/base/output_text.h"
#include "render/text/text_convert.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/record_passes.h"

namespace vorta {

namespace {

constexpr std::size_t kFieldLimit = 255;
constexpr std::uint32_t kIconRoom = 4095;

struct Attachment {
  std::string prefix;      // the caption wrapper's start
  const char* style = "";  // inside the anchor
  std::string closing;     // the caption wrapper's end, with the anchor's
};

bool Plim(const RenderContext* c) { return HasBit(c->flags5, rf5::kPlimLinksPreset); }

// HTML of a stored text, cut before a character that would pass the field.
std::string FieldHtml(RenderContext* c, std::string_view text) {
  TextHtmlOptions o;
  o.dropBreaks = true;
  std::string html;
  AppendTextAsHtml(c, text, o, &html);
  if (html.size() <= kFieldLimit) return html;
  html.resize(kFieldLimit);
  const std::size_t amp = html.rfind('&');
  if (amp != std::string::npos && html.find(';', amp) == std::string::npos) html.resize(amp);
  return html;
}

void FillFields(RenderContext* c, RenderWork* w, std::string_view data) {
  const std::size_t nul = data.find('\0');
  std::string_view name = data.substr(0, nul);
  std::string_view label = nul == std::string_view::npos ? std::string_view() : data.substr(nul + 1);
  label = label.substr(0, label.find('\0'));
  if (name.size() > kFieldLimit) name = name.substr(0, kFieldLimit);
  if (label.size() > kFieldLimit) label = label.substr(0, kFieldLimit);
  w->attachmentFileName.assign(name);
  w->attachmentFileNameHtml = FieldHtml(c, name);
  w->attachmentLabel.assign(label.empty() ? name : label);
  w->attachmentLabelHtml = label.empty() ? w->attachmentFileNameHtml : FieldHtml(c, label);
}

Attachment Wrapper(const RenderContext* c) {
  Attachment a;
  if (!HasBit(c->flags6, rf6::kAttachCaption)) return a;
  if (FigureCaption(c)) {
    a.prefix = "<figure class=\"RTAttach\" style=\"float:left;text-align:center;font-family:Arial;font-size:9pt;"
               "border:none;margin:0px;\">";
    a.style = " style=\"color:black;text-decoration:none;\"";
  } else {
    a.prefix = "<table class=\"RTAttach\" cellspacing=\"0\" style=\"font-family:Arial;font-size:9pt;\"><tr>"
               "<td style=\"padding:0px;text-align:center;\">";
    a.style = " style=\"display:block;color:black;text-decoration:none;\"";
  }
  a.closing = CaptionClosing(c);
  return a;
}

bool Contains(const std::string& text, const char* part) { return StrFindNoCase(text.c_str(), part) != nullptr; }

bool IsImageName(const std::string& label) {
  return Contains(label, ".gif") || Contains(label, ".jpg") || Contains(label, ".jpeg") || Contains(label, ".png");
}

std::string AnchorName(std::string_view text) {
  std::string name(text);
  for (char& ch : name)
    if (ch == '/' || ch == '.') ch = '-';
  return AttributeSafe(name);
}

// The anchor is open: the stack closes it at the hotspot end, or, with a
// caption, the icon's graphic closes it together with the wrapper.
void PushAnchor(RenderContext* c, HotspotCall& call, const Attachment& a) {
  if (a.closing.empty()) {
    PushTag(c, 0, "</a>");
    call.anchorOpen = true;
  } else {
    PushTag(c, 0, a.closing.c_str());
    call.captionClosing = a.closing;
  }
}

std::string AttachedText(const RenderContext* c, const char* standard) {
  return c->seeAttachedMessage != nullptr ? c->seeAttachedMessage : standard;
}

void FileReference(RenderContext* c, const RenderWork* w, const char* standard) {
  EmitFormat(c, "<i>(%s'%s')</i>", AttributeSafe(AttachedText(c, standard)).c_str(), w->attachmentLabelHtml.c_str());
}

void CountImprovement(const RenderContext* c, RenderWork* w) {
  if (HasBit(c->flags4, rf4::kLogImprovements)) ++w->improvementCount;
}

NoteHandle AttachmentNote(const RenderContext* c) {
  if (c->run.currentNote != 0) return c->run.currentNote;
  return c->run.renderItem != nullptr ? c->run.renderItem->noteHandle : 0;
}

// The captioned icon as a data: URI image, closing the anchor; a failed
// drawing closes the anchor alone.
void GeneratedIcon(RenderContext* c, RenderWork* w) {
  char caption[512] = {};
  ConvertToCharset(c->run.session, w->attachmentLabel.c_str(), static_cast<std::uint16_t>(w->attachmentLabel.size()),
                   caption, 256, kCharsetUtf8, 0);
  char font[kIconFontCap] = {};
  std::snprintf(font, sizeof font, "%s", c->iconFont);
  std::uint32_t points = c->iconPtSize != 0 ? c->iconPtSize : kIconPointDefault;
  ChooseIconFont(c->run.session, w->attachmentLabel.c_str(), nullptr, false, font, &points);
  std::vector<std::uint8_t> gif(kIconRoom + 1, 0);
  std::uint32_t size = kIconRoom;
  std::uint16_t width = 0, height = 0;
  const char* dot = std::strrchr(caption, '.');
  const std::uint32_t s =
      AnnotateGifToBuffer(nullptr, caption, gif.data(), &size, 1, points, dot, nullptr, font, &width, &height);
  if (s != 0 || size == 0 || size > kIconRoom) {
    KeepHotspotStatus(w, static_cast<Status>(s != 0 ? s : lib::kInvalid));
    Emit(c, "</a>");
    return;
  }
  GetGifDimensions(gif.data(), size, &width, &height);
  std::string text(Base64EncodedLength(size, 0, 0) + 1, '\0');
  const std::uint32_t n = Base64Encode(text.data(), static_cast<std::uint32_t>(text.size()), gif.data(), size,
                                       nullptr, 0, 0);
  text.resize(n);
  FlushBefore(c, n + 512);
  if (width != 0 && height != 0)
    EmitFormat(c, "<img border=\"0\" alt=\"%s\" src=\"data:image/gif;base64,%s\" width=\"%u\" height=\"%u\"%s></a>",
               w->attachmentLabelHtml.c_str(), text.c_str(), width, height, EmptyTagEnd(c));
  else
    EmitFormat(c, "<img border=\"0\" alt=\"%s\" src=\"data:image/gif;base64,%s\"%s></a>",
               w->attachmentLabelHtml.c_str(), text.c_str(), EmptyTagEnd(c));
}

// "Attached images" at the page end: the image and a link back.
void AppendBottomImage(RenderContext* c, RenderWork* w, const std::string& name, const std::string& source) {
  std::string& appendix = w->deferredAttachments;
  if (appendix.empty()) appendix = "<br /><br /><br /><hr><h2>Attached images</h2>\n";
  appendix += "<a name=\"" + name + "\"></a><i>Click on attached image '" + w->attachmentLabelHtml +
              "' below to return to where it is attached.</i>";
  appendix += "<br /><br /><a href=\"#" + name + "-icon\"><img src=\"" + source +
              "\" border='0'></a><br /><br /><br />";
  (void)c;
}

// The server's copy: /database/0/unid/$FILE/name.
void DefaultMode(RenderContext* c, RenderWork* w, HotspotCall& call, const Attachment& a) {
  w->attachmentInHotspot = 1;
  const std::string unid = UniversalIdText(c);
  PictureGroup g;
  PrepareDatabasePath(c, &g);
  // Without a database path the link starts at "/0/", never "//".
  const std::string base = c->inPlaceAttachmentUrlDirectory != nullptr ? std::string(c->inPlaceAttachmentUrlDirectory)
                           : g.relativePath.empty()                     ? std::string()
                                                                        : "/" + g.relativePath;
  const std::string safeBase = AttributeSafe(base);
  if (IsEpubRun(c) && c->inPlaceAttachmentUrlDirectory == nullptr) {
    // The package holds the icon under its name in UTF-8; the link names
    // it percent-encoded.
    const std::string icon = AttachmentIconName(FromPlatform(w->attachmentFileName), FromPlatform(w->attachmentLabel));
    EmitFormat(c, "<img src=\"%s/%s\" alt=\"%s\" style=\"border:none;\"%s>", unid.c_str(),
               AttributeSafe(UrlSegmentText(ToPlatform(icon))).c_str(), w->attachmentLabelHtml.c_str(), EmptyTagEnd(c));
    return;
  }
  if (c->fileNamesField != nullptr && c->fileNamesField[0] != '\0') {
    const Status s = ItemSetText(AttachmentNote(c), c->fileNamesField, w->attachmentFileName);
    if (s != 0) KeepHotspotStatus(w, s);
  }
  const std::string file = "/0/" + unid + "/$FILE/" + AttributeSafe(UrlSegmentText(w->attachmentFileName));
  FlushBefore(c, 4096);
  const std::uint32_t from = PendingLength(c);
  if (HasBit(c->flags5, rf5::kImageAttachmentsAtBottom) && IsImageName(w->attachmentLabel)) {
    const std::string name = AnchorName(w->attachmentLabelHtml);
    EmitFormat(c, "%s<a href=\"#%s\" name=\"%s-icon\"%s>", a.prefix.c_str(), name.c_str(), name.c_str(), a.style);
    AppendBottomImage(c, w, name, safeBase + file);
  } else {
    EmitFormat(c, "%s<a href=\"%s%s\"", a.prefix.c_str(), safeBase.c_str(), file.c_str());
    if (std::string extra; RunOptionText(c, "ExtraFileHotspotParams=", &extra)) EmitFormat(c, " %s", extra.c_str());
    if (IsMireldaRun(c)) EmitFormat(c, " title=\"%s\" target=\"_blank\"", w->attachmentLabelHtml.c_str());
    EmitFormat(c, "%s>", a.style);
  }
  if (!IsMireldaRun(c)) {
    PushAnchor(c, call, a);
    if (call.anchorOpen) call.openTag.assign(c->run.outputBuffer + from, PendingLength(c) - from);
  } else {
    GeneratedIcon(c, w);
    if (!a.closing.empty()) Emit(c, a.closing.substr(4));
  }
}

std::string AttachmentDirectoryText(const RenderContext* c) {
  if (c->attachmentDirectory != nullptr && c->attachmentDirectory[0] != '\0') return c->attachmentDirectory;
  // Without AttachmentDirectory= the files go beside the page that links
  // them as "./name", never to the file-system root.
  return ImageDirectoryText(c);
}

std::string UrlJoin(const std::string& directory, const std::string& name) {
  const bool drive = directory.size() > 1 && directory[1] == ':';
  return std::string(drive ? "file://" : "") + directory + (directory.empty() ? "" : "/") + name;
}

bool MakeDirectory(const std::string& path) { return CreateDirectoryPath(path.c_str()) != 0; }

// The disk path and URL of the file; false when a directory cannot be made.
bool DiskNames(RenderContext* c, RenderWork* w, const std::string& urlDirectory, std::string* path, std::string* url) {
  const std::string dir = AttachmentDirectoryText(c);
  // The file system takes the name in UTF-8, made safe there (the platform
  // set's group bytes are no control characters, nor its second bytes
  // separators); the link names the same bytes, percent-encoded.
  const std::string name = SafeNameComponent(LastPathComponent(FromPlatform(w->attachmentFileName)));
  const auto linkText = [](const std::string& utf8) { return AttributeSafe(UrlSegmentText(ToPlatform(utf8))); };
  const std::string nameHtml = linkText(name);
  char digest[kMd5TextSize] = {};
  if (HasBit(c->flags6, rf6::kAttachmentMd5Name) &&
      Md5OfAttachment(AttachmentNote(c), digest, w->attachmentFileName.c_str(), nullptr) == 0) {
    const std::size_t dot = name.rfind('.');
    const std::string tail = dot != std::string::npos ? name.substr(dot) : "_" + name;
    *path = dir + "/" + digest + tail;
    *url = UrlJoin(urlDirectory, digest + linkText(tail));
    return true;
  }
  if (!HasBit(c->flags7, rf7::kAttachmentUnidFolder) && !HasBit(c->flags7, rf7::kAttachmentUnidPrefix)) {
    *path = dir + "/" + name;
    *url = UrlJoin(urlDirectory, nameHtml);
    return true;
  }
  const std::string folder = SafeNameComponent(w->runUniqueId);
  std::string disk = dir + "/" + folder, link = folder;
  if (HasBit(c->flags7, rf7::kAttachmentUnidField)) {
    const std::string item = SafeNameComponent(RenderItemName(c));
    if (!MakeDirectory(disk) || !MakeDirectory(disk + "/" + item)) return false;
    disk += "/" + item + "/";
    link += "/" + AttributeSafe(item) + "/";
  } else if (HasBit(c->flags7, rf7::kAttachmentUnidFolder)) {
    if (!MakeDirectory(disk)) return false;
    disk += "/";
    link += "/";
  } else {
    disk += "_";
    link += "_";
  }
  *path = disk + name;
  *url = UrlJoin(urlDirectory, link + nameHtml);
  return true;
}

std::string EncodedUrl(const RenderContext* c, std::string url) {
  if (!HasBit(c->flags2, rf2::kUrlEncodeNames)) return url;
  for (char& ch : url)
    if (ch == '\\') ch = '/';
  return UrlText(url);
}

// The file written beside the page; false (its name written as plain
// text, no link) when there is no place for it.
bool SaveAttachment(RenderContext* c, RenderWork* w, std::string* url) {
  const std::string urlDirectory = c->attachmentUrlDirectory != nullptr ? c->attachmentUrlDirectory : ".";
  const std::string directory = AttachmentDirectoryText(c);
  Status made = 0;
  if (w->attachmentDirectoryReady == 0 && (made = MakeDirectoryPath(directory.c_str())) == 0)
    w->attachmentDirectoryReady = 1;
  std::string path;
  if (w->attachmentDirectoryReady == 0 || !DiskNames(c, w, urlDirectory, &path, url)) {
    LogMessage(lib::kInvalid, "Renderer: no directory for attachment '%s'", w->attachmentFileName.c_str());
    // The page goes on without the link; the call names the folder and why.
    NoteFileError(c->run.session, directory, made != 0 ? made : st::kOsFailed);
    Emit(c, w->attachmentLabelHtml);
    return false;
  }
  const NoteHandle note = AttachmentNote(c);
  bool found = false;
  std::uint32_t size = 0;
  GetAttachmentInfo(note, w->attachmentFileName.c_str(), nullptr, nullptr, &size, &found);
  if (HasBit(c->flags7, rf7::kNamesEventAttachments)) {
    std::string type = "File";
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) type += "," + path.substr(dot + 1);
    if (w->attachmentLabel != w->attachmentFileName) type += "," + w->attachmentLabel;
    if (const Status s = RaiseRunExportNames(c, type.c_str(), &path, url); s != 0) KeepHotspotStatus(w, s);
    const std::size_t last = path.find_last_of("\\/");
    if (last != std::string::npos && last > 0) MakeDirectory(path.substr(0, last));
  }
  if (found) {
    OsDeleteFile(path);
    if (GetDebugLevel(c->run.session) != 0) LogMessage(0, "DBG: Saving attachment to '%s'", path.c_str());
    if (const Status s = ExtractAttachmentToFile(note, w->attachmentFileName.c_str(), path.c_str()); s != 0) {
      KeepHotspotStatus(w, s);
      NoteFileError(c->run.session, path, s);
    }
  } else {
    LogMessage(lib::kMissing, "Renderer: attachment '%s' is not in the document", w->attachmentFileName.c_str());
  }
  return true;
}

void DiskMode(RenderContext* c, RenderWork* w, HotspotCall& call, const Attachment& a) {
  w->attachmentInHotspot = 1;
  const std::string linkText = w->attachmentLabelHtml;
  std::string url;
  // A web archive carries the file as a part of its own, by its name as
  // Content-ID; a file beside the archive would be left behind with it.
  // Files go to disk in MIME only when the caller asks for it.
  std::string handling;
  if (IsMimeRun(c) && !RunOptionText(c, "AttachmentHandling=", &handling))
    url = "cid:" + UrlSegmentText(w->attachmentFileName);
  else if (!SaveAttachment(c, w, &url)) return;
  if (HasBit(c->flags6, rf6::kFileReference)) {
    FileReference(c, w, "Attached file: ");
    return;
  }
  FlushBefore(c, 4096);
  const std::uint32_t from = PendingLength(c);
  std::string extra;
  if (RunOptionText(c, "ExtraFileHotspotParams=", &extra)) EmitFormat(c, "%s<a %s href=\"", a.prefix.c_str(), extra.c_str());
  else EmitFormat(c, "%s<a href=\"", a.prefix.c_str());
  const std::string href = EncodedUrl(c, url);
  if (HasBit(c->flags5, rf5::kImageAttachmentsAtBottom) && IsImageName(w->attachmentLabel)) {
    const std::string name = AnchorName(w->attachmentFileNameHtml);
    EmitFormat(c, "#%s\" name=\"%s-icon\"%s>", name.c_str(), name.c_str(), a.style);
    std::string source = href;
    if (c->dataImageLimit != 0) {
      const char* media = Contains(w->attachmentLabel, ".gif")   ? "gif"
                          : Contains(w->attachmentLabel, ".png") ? "png"
                                                                         : "jpeg";
      source = std::string("data:image/") + media + ";base64,<[" + w->attachmentFileName + "]>";
      w->attachmentPlaceholders = 1;
    }
    AppendBottomImage(c, w, name, source);
  } else {
    EmitFormat(c, "%s\"%s>", href.c_str(), a.style);
  }
  if (c->attachmentGraphic != nullptr && c->attachmentGraphic[0] != '\0')
    EmitFormat(c, "<img src=\"%s\" alt=\" %s \" border=\"0\"%s>", AttributeSafe(c->attachmentGraphic).c_str(),
               linkText.c_str(), EmptyTagEnd(c));
  if (c->attachmentTextInLink != 0) Emit(c, linkText);
  PushAnchor(c, call, a);
  if (call.anchorOpen) call.openTag.assign(c->run.outputBuffer + from, PendingLength(c) - from);
}

void NameMode(RenderContext* c, RenderWork* w) {
  w->attachmentInHotspot = 1;
  const std::string label = AttributeSafe(w->attachmentLabel);
  if (!Plim(c) && !IsEpubRun(c) && !IsMimeRun(c)) {
    EmitFormat(c, "<div id=\"%s\"></div>", IdSafe(w->attachmentLabel, c->dialect == render_dialect::kXhtml).c_str());
    if (c->attachmentGraphic != nullptr && c->attachmentGraphic[0] != '\0')
      EmitFormat(c, "<img src=\"%s\" alt=\" %s \" border=\"0\"%s>", AttributeSafe(c->attachmentGraphic).c_str(),
                 label.c_str(), EmptyTagEnd(c));
    if (c->attachmentTextInLink != 0) Emit(c, w->attachmentLabelHtml);
    return;
  }
  CountImprovement(c, w);
  if (!HasBit(c->flags5, rf5::kHideAttachments)) FileReference(c, w, "See attached file: ");
}

void ReferenceMode(RenderContext* c, RenderWork* w, HotspotCall& call, const Attachment& a) {
  w->attachmentInHotspot = 1;
  const bool links = HasBit(c->flags5, rf5::kAttachmentLinks);
  const std::string& nameHtml = w->attachmentFileNameHtml;
  const std::string& labelHtml = w->attachmentLabelHtml;
  if (Plim(c) && !links && IsMimeRun(c)) {
    CountImprovement(c, w);
    if (!HasBit(c->flags5, rf5::kHideAttachments)) FileReference(c, w, "Attached file: ");
    return;
  }
  if (HasBit(c->flags5, rf5::kXPage) && IsMimeRun(c)) {
    const std::string unid = UniversalIdText(c);
    ++w->attachedFileCount;
    PictureGroup g;
    PrepareDatabasePath(c, &g);
    if (!Plim(c) || IsMireldaRun(c)) {
      if (!IsMireldaRun(c)) {
        EmitFormat(c, "%s<a href=\"cid:%s\" title=\"%s\"%s>", a.prefix.c_str(), nameHtml.c_str(), labelHtml.c_str(),
                   a.style);
      } else {
        std::string path;
        for (const char ch : g.relativePath) path += ch == ' ' ? std::string("%20") : std::string(1, ch);
        EmitFormat(c, "%s<a href=\"xsp/.ibmmodres/zuzudu/OpenAttachment/%s", a.prefix.c_str(),
                   AttributeSafe(path).c_str());
        EmitFormat(c, "/%s/%s/%s\" title=\"%s\" class=\"xspLinkFileDownload\"%s>", unid.c_str(),
                   AttributeSafe(RenderItemName(c)).c_str(), nameHtml.c_str(), labelHtml.c_str(), a.style);
      }
    } else {
      CountImprovement(c, w);
      EmitFormat(c, "%s<a href=\"%s\" title=\"%s\"%s>", a.prefix.c_str(), nameHtml.c_str(), labelHtml.c_str(),
                 a.style);
    }
    if (!HasBit(c->flags6, rf6::kAttachCaption)) GeneratedIcon(c, w);
    else PushAnchor(c, call, a);
    return;
  }
  if (Plim(c) && links && !IsMimeRun(c)) {
    ++w->attachedFileCount;
    EmitFormat(c, "%s<a href=\"%s\" title=\"%s\"%s>", a.prefix.c_str(), nameHtml.c_str(), labelHtml.c_str(), a.style);
    if ((c->dataFlags & render_data::kIcs) != 0 && (c->dataFlags & render_data::kIcsNoImages) == 0)
      EmitFormat(c, "<img border=\"0\" alt=\"%s\" src=\"cid:ATTIMG_%d\"%s></a>", labelHtml.c_str(),
                 w->attachedFileCount, EmptyTagEnd(c));
    else
      EmitFormat(c, "<img border=\"0\" alt=\"%s\" src=\"ATTIMG_%d.gif\"%s></a>", labelHtml.c_str(),
                 w->attachedFileCount, EmptyTagEnd(c));
    if (!a.closing.empty()) Emit(c, a.closing.substr(4));
    return;
  }
  CountImprovement(c, w);
  if (!HasBit(c->flags5, rf5::kHideAttachments)) FileReference(c, w, "Attached file: ");
}

// Past the hotspot's group without writing it: the cursor stops at the
// group's end, past a hotspot end record.
HotspotStep SkipGroup(RenderContext* c, RenderWork* w, HotspotCall& call) {
  RecordNode*& cur = c->run.currentRecord;
  // The group ends at its end record, or without one at the next END or
  // hotspot begin: the rest of the document is never passed over.
  cur = cur->next;
  while (cur != nullptr && !EndsHotspotWalk(cur) && cur->signature != SigEnd && cur->signature != SigHotspotBegin &&
         cur->signature != SigHotspotBeginOld && cur->signature != SigHotspotBegin3)
    cur = cur->next;
  if (call.popupOpen && IsTagOpen(c, 0, "</abbr>", false) != 0) CloseOpenTags(c, 0, "</abbr>", CloseRequest{true, true});
  if (call.anchorOpen && IsTagOpen(c, 0, "</a>", false) != 0) CloseOpenTags(c, 0, "</a>", CloseRequest{true, true});
  call.anchorOpen = call.popupOpen = false;
  if (cur == nullptr || !IsHotspotEndRecord(cur)) return HotspotStep::kReturn;
  LowerHotspotDepth(w);
  cur = cur->next;
  StepPastGroupEnd(c, call);
  return HotspotStep::kReturn;
}

}  // namespace

HotspotStep RenderAttachmentHotspot(RenderContext* c, RenderWork* w, HotspotCall& call, const HotspotBegin& b) {
  RecordNode*& cur = c->run.currentRecord;
  const std::uint16_t mode = c->attachmentHandling;
  if (HasBit(c->flags3, rf3::kSuppressAttachments)) {
    if (GetDebugLevel(c->run.session) != 0) LogMessage(0, "Attachment suppressed due to SuppressAttachments setting");
    return SkipGroup(c, w, call);
  }
  if (IsMimeRun(c) && c->run.outputFile != nullptr && mode != attachment_handling::kDisk &&
      mode != attachment_handling::kByName && mode != attachment_handling::kByReference)
    return SkipGroup(c, w, call);
  if (b.data.empty() || mode == attachment_handling::kIgnore) {
    cur = cur->next;
    return HotspotStep::kGoOn;
  }
  FillFields(c, w, b.data);
  const Attachment a = Wrapper(c);
  if (mode == attachment_handling::kDisk) DiskMode(c, w, call, a);
  else if (mode == attachment_handling::kByName) NameMode(c, w);
  else if (mode == attachment_handling::kByReference) ReferenceMode(c, w, call, a);
  else DefaultMode(c, w, call, a);
  cur = cur->next;
  return HotspotStep::kGoOn;
}

}  // namespace vorta
