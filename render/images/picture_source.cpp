/*
 * Writes the src value of a picture's img tag, its closing quote and, in a WAI run without an
 * alternate-text record, an alt text. WritePictureSource tries an embedded data URI first and
 * otherwise takes one of three routes by the run's image handling: a file on disk, an image
 * resource note, or a URL for the server. The disk route settles which bytes to save, then the
 * name, lets the names event change it, and saves before the URL goes out. Failures to name or
 * store a picture land in the group's status while the src is still completed.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/disk/disk_dirs.h"
#include "files/attach/icons.h"
#include "files/disk/image_file.h"
#include "files/attach/md5.h"
#include "foundation/base/charsets.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/annotate/annotate.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "render/base/context_checks.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/record_passes.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/elements/properties/property_text.h"
#include "platform/os/os_file.h"
#include "render/images/picture_group.h"
#include "render/events/link_events.h"
#include "render/base/records.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/styles/html_attributes.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/para/image_base64.h"
#include "richtext/records/para/image_digest.h"
#include "richtext/records/para/image_export.h"
#include "richtext/records/para/image_resource_note.h"
#include "files/disk/files_status.h"

namespace vorta {

namespace {

// Serves twice: a data URI limit must exceed it before the no-limit rule can apply, and it is the
// buffer capacity for a drawn caption icon.
constexpr std::uint32_t kSmallDataLimit = 65406;
constexpr std::uint32_t kDataPiece = 1024;
constexpr std::uint32_t kLargestImage = 2147483647u;
// Already escaped, since the suffix goes into the attribute without AttributeSafe. The image type
// follows directly after the "=".
constexpr const char* kOpenElement = "?OpenElement&amp;FieldElemFormat=";

bool SourceTextHas(std::string_view text, std::string_view part) {
  // Adding to the index, rather than subtracting the sizes, keeps a part longer than the text from
  // wrapping round.
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i)
    if (AsciiStartsWithNoCase(text.substr(i), part)) return true;
  return false;
}

// The item's name as part of a file name ("" without one).
std::string ItemPart(const RenderContext* c) {
  const char* name = RenderItemName(c);
  // SafeNameComponent turns an empty name into "_", so a missing item name is kept away from it to
  // stay empty.
  return name[0] != '\0' ? SafeNameComponent(name) : std::string();
}

bool Relative(const RenderContext* c) { return (c->flags2 & rf2::kImageRelativeToPage) != 0; }
const char* OpenElementSuffix(const RenderContext* c) {
  return c->openCommands[4] != nullptr ? c->openCommands[4] : kOpenElement;
}

// The base64 text of the group's image, in pieces with a flush test before
// each. False (nothing written) when the text cannot be made.
bool WriteDataUri(RenderContext* c, const PictureGroup& g) {
  const std::uint32_t limit = c->dataImageLimit;
  if (limit == 0 || g.imageHeader == nullptr) return false;
  const std::uint32_t size = RecordLong(g.imageHeader, 16);
  const bool large = limit > kSmallDataLimit && size <= kLargestImage;
  // An image over the limit passes only under kDataImagesNoLimit, and then only up to
  // kLargestImage. With a limit of 50000, an image of 50000 bytes can be embedded and one of 50001
  // cannot.
  if (size > limit && !(large && limit == kDataImagesNoLimit)) return false;
  // This test and the encoding below come before any output, because after a false return the
  // caller writes a different source into the same attribute.
  if (!ImageBytesPresent(g.imageHeader)) return false;
  const std::uint32_t length = ImageBase64Length(g.imageHeader, 0, 0);
  if (length == 0) return false;
  std::string text(length + 1, '\0');
  std::uint32_t count = 0;
  if (Base64EncodeImageRecords(text.data(), length + 1, g.imageHeader, nullptr, 0, 0, nullptr, &count) != 0) return false;
  const ImageTypeNames& names = TypeNames(g.imageType);
  FlushBefore(c, 64);
  EmitFormat(c, "data:image/%s;base64,", names.media);
  // The loop is bounded by the count the encoder reports, not by the buffer's size; 2500
  // characters go out as 1024, 1024 and 452.
  for (std::uint32_t at = 0; at < count; at += kDataPiece) {
    FlushBefore(c, kDataPiece);
    Emit(c, std::string_view(text.data() + at, count - at < kDataPiece ? count - at : kDataPiece));
  }
  Emit(c, "\"");
  if (g.altText == nullptr && IsWaiRun(c)) EmitFormat(c, " alt=\"Inline %s data image\"", names.media);
  return true;
}

void WriteTypeAlt(RenderContext* c, const PictureGroup& g) {
  if (g.altText == nullptr && IsWaiRun(c)) EmitFormat(c, " alt=\"Inline %s image\"", TypeNames(g.imageType).upper);
}


// The cases run in order of precedence: an attached file, an address, an image, a bitmap, then
// nothing. Each ends the src with its own quote and returns, and a new case has to do the same.
void WriteServerSource(RenderContext* c, PictureGroup* g) {
  const std::string base = AttributeSafe(g->serverBase);
  const std::string unid = UniversalIdText(c);
  const std::string item = AttributeSafe(RenderItemName(c));
  const char* ext = TypeNames(g->imageType).extension;
  const char* suffix = OpenElementSuffix(c);
  const std::uint16_t kind = RecordWord(g->imageReference, 4);
  if (g->imageReference != nullptr && kind == image_reference::kAttachedFile) {
    const std::string name = AttributeSafe(ImageReferenceText(g->imageReference));
    // The name is used twice, as a folder and with ".gif" added: "plan.pdf" gives
    // "$File/plan.pdf/plan.pdf.gif". The relative form leaves out the base and "/0/" and starts at
    // the universal id.
    if (Relative(c)) EmitFormat(c, "%s/$File/%s/%s.gif?OpenElement\"", unid.c_str(), name.c_str(), name.c_str());
    else EmitFormat(c, "%s/0/%s/$File/%s/%s.gif?OpenElement\"", base.c_str(), unid.c_str(), name.c_str(), name.c_str());
    // The picture stands for its attached file: the file's name tells a reader what it is.
    if (g->altText == nullptr && IsWaiRun(c)) EmitFormat(c, " alt=\"%s\"", name.c_str());
    return;
  }
  if (g->imageReference != nullptr && kind == image_reference::kUrl) {
    Emit(c, AttributeSafe(ImageReferenceText(g->imageReference)) + "\"");
    return;
  }
  if (g->imageHeader != nullptr && g->bitmapHeader == nullptr) {
    const StoredPlace at = PlaceOf(c, g->graphic);
    // The order of the tests matters: the content id needs a stored position and goes ahead of the
    // relative form, which goes ahead of the EPUB form. A PNG at segment 2, offset 0x1A4 gives
    // "cid:_3_0000020001A4" followed by the note part.
    if (IsMimeRun(c) && at.stored) {
      EmitFormat(c, "cid:_%d_%.6d%.6X%s\"", TypeNames(g->imageType).digit, at.segment, at.offset, NotePartText(c).c_str());
    } else if (at.stored && Relative(c)) {
      // An in-place URL directory may be an empty string, which leaves the base empty; the slash
      // is then omitted so that the URL does not start at the server's root.
      EmitFormat(c, "%s%s%s/%d.%x%s%s\"", base.c_str(), base.empty() ? "" : "/", item.c_str(), at.segment, at.offset,
                 suffix, ext);
    } else if (at.stored && (c->flags5 & rf5::kEpubPage) != 0) {
      // The package names the picture with every dot of the item's name as "_".
      std::string stem = item;
      std::replace(stem.begin(), stem.end(), '.', '_');
      EmitFormat(c, "../images/%s-%s%d_%x.%s\"", unid.c_str(), stem.c_str(), at.segment, at.offset, ext);
    } else if (Relative(c)) {
      EmitFormat(c, "%s/%s/%d.%x%s%s\"", base.c_str(), item.c_str(), at.segment, at.offset, suffix, ext);
    } else {
      // For item "Body", segment 2 and offset 0x1A4, the base is followed by "/0/", the universal
      // id and "/Body/2.1a4", then the open command and the extension.
      EmitFormat(c, "%s/0/%s/%s/%d.%x%s%s\"", base.c_str(), unid.c_str(), item.c_str(), at.segment, at.offset, suffix,
                 ext);
    }
    if (g->altText == nullptr && IsWaiRun(c)) {
      RenderWork* w = RunWork(c);
      // A picture that stands for an attachment is announced by the attachment's label. The label
      // is written as it stands, so it has to be in escaped form already.
      if (at.stored && w != nullptr && w->attachmentInHotspot != 0 && !w->attachmentLabelHtml.empty())
        EmitFormat(c, " alt=\"%s\"", w->attachmentLabelHtml.c_str());
      else
        WriteTypeAlt(c, *g);
    }
    return;
  }
  if (g->bitmapHeader != nullptr) {
    StoredPlace at = PlaceOf(c, g->bitmapHeader);
    // A bitmap header without a position of its own gives way to the record before it, which may
    // carry one. PlaceOf accepts a null record here and answers with zeros.
    if (!at.stored) at = PlaceOf(c, g->bitmapHeader->previous);
    if (IsMimeRun(c) && PlaceOf(c, g->bitmapHeader).stored)
      EmitFormat(c, "cid:_%d_%.6d%.6X%s\"", 1, at.segment, at.offset, NotePartText(c).c_str());
    else if (Relative(c))
      EmitFormat(c, "%s/%s/%d.%x%sgif\" border='0'", base.c_str(), item.c_str(), at.segment, at.offset, suffix);
    else
      EmitFormat(c, "%s/0/%s/%s/%d.%x%sgif\" border='0'", base.c_str(), unid.c_str(), item.c_str(), at.segment,
                 at.offset, suffix);
    // The two URL forms carry a border attribute after the src and the content id form does not,
    // so the flag follows the same test.
    if (!(IsMimeRun(c) && PlaceOf(c, g->bitmapHeader).stored)) g->borderWritten = true;
    if (g->altText == nullptr && IsWaiRun(c)) Emit(c, " alt=\"Inline GIF image\"");
    return;
  }
  Emit(c, "\"");  // nothing to show: an empty source keeps the tag whole
}

// A captioned attachment icon drawn as a GIF in place of the picture's own
// image (which becomes its base image when it is a GIF or JPEG).
struct CaptionIcon {
  std::vector<std::uint8_t> gif;
};

// The search ends at the first record that closes the hotspot or the chain's content, so a caption
// belonging to a later attachment is not taken for this one.
bool CaptionFollows(const RecordNode* graphic) {
  for (const RecordNode* r = graphic->next; r != nullptr; r = r->next) {
    if (r->signature == SigEnd || r->signature == SigHotspotEnd2 || r->signature == SigHotspotEnd3) return false;
    if (r->signature == SigCaption) return true;
  }
  return false;
}

// Applies only to a picture inside an attachment's hotspot that has a label and a caption record,
// while kAttachCaption is off. An empty icon->gif tells DiskName and WriteDiskSource to use the
// picture's own image, so a failed drawing clears it. Success turns the group's type into GIF and
// marks its height and width as written.
bool DrawCaptionIcon(RenderContext* c, PictureGroup* g, CaptionIcon* icon) {
  const RenderWork* w = RunWork(c);
  if (w == nullptr || w->attachmentInHotspot == 0 || w->attachmentLabelHtml.empty() ||
      (c->flags6 & rf6::kAttachCaption) != 0 || !CaptionFollows(g->graphic))
    return false;
  char caption[512] = {};
  ConvertToCharset(c->run.session, w->attachmentLabel.c_str(), static_cast<std::uint16_t>(w->attachmentLabel.size()),
                   caption, 257, kCharsetUtf8, 0);
  std::string base;
  const RecordNode* next = g->graphic->next;
  // Only an image header directly after the graphic record can supply the base, as type 1 (GIF) or
  // 2 (JPEG). When its bytes are incomplete or the encoding fails, `base` stays empty and the icon
  // is drawn without one.
  if (next != nullptr && next->signature == picture_sig::kImageHeader && (RecordWord(next, 8) == 1 || RecordWord(next, 8) == 2)) {
    const std::uint32_t length = ImageBytesPresent(next) ? ImageBase64Length(next, 0, 0) : 0;
    std::string text(length + 1, '\0');
    std::uint32_t count = 0;
    if (length != 0 && Base64EncodeImageRecords(text.data(), length + 1, next, nullptr, 0, 0, nullptr, &count) == 0)
      base = std::string(RecordWord(next, 8) == 1 ? "GIF," : "JPEG,") + text.substr(0, count);
  }
  char font[kIconFontCap] = {};
  // The font and point size are local copies because ChooseIconFont receives them by pointer; the
  // context's settings stay as they are for the next icon.
  std::snprintf(font, sizeof font, "%s", c->iconFont);
  std::uint32_t points = c->iconPtSize != 0 ? c->iconPtSize : kIconPointDefault;
  ChooseIconFont(c->run.session, w->attachmentLabel.c_str(), nullptr, false, font, &points);
  const char* dot = std::strrchr(caption, '.');
  icon->gif.resize(kSmallDataLimit);
  // Goes in as the buffer's capacity and is read afterwards as the size of the GIF, to which the
  // buffer is then cut.
  std::uint32_t size = kSmallDataLimit;
  std::uint16_t width = 0, height = 0;
  if (AnnotateGifToBuffer(base.empty() ? nullptr : base.c_str(), caption, icon->gif.data(), &size, 1, points, dot,
                          nullptr, font, &width, &height) != 0 ||
      size == 0) {
    icon->gif.clear();
    return false;
  }
  icon->gif.resize(size);
  GetGifDimensions(icon->gif.data(), icon->gif.size(), &width, &height);
  g->imageType = 1;
  g->heightWritten = g->widthWritten = true;
  return true;
}

// The attribute record's name text, made one path component.
std::string UseName(const RenderContext* c, const PictureGroup& g) {
  if ((c->flags7 & rf7::kImageUseName) == 0 || g.attributes == nullptr) return {};
  const std::string_view name = ReadHtmlAttributes(g.attributes).name;
  return name.empty() ? std::string() : SafeNameComponent(name);
}

std::string WithExtension(std::string name, const char* ext) {
  // A name under four characters gets the extension even when it has a dot: "a.b" becomes
  // "a.b.gif" and "logo" becomes "logo.gif", while "photo.png" is kept whatever the image type.
  if (name.size() < 4 || name.find('.') == std::string::npos) name += std::string(".") + ext;
  return name;
}

bool EnsureDirectory(const std::string& path) { return CreateDirectoryPath(path.c_str()) != 0; }

// The file of a DISK picture and its URL, by the first naming rule that
// applies; false when its directory cannot be made.
bool DiskName(RenderContext* c, const PictureGroup& g, const CaptionIcon& icon, std::string* path, std::string* url) {
  const std::string dir = ImageDirectoryText(c);
  const UrlPrefix u = ImageUrlPrefix(c, g);
  const std::string urlStart = std::string(u.prefix) + u.directory + u.separator;
  const char* ext = TypeNames(g.imageType).extension;
  const std::string item = ItemPart(c);
  const StoredPlace at = PlaceOf(c, g.graphic);
  // Segment 2 and offset 0x1A4 give "2_1a4", decimal and then hexadecimal.
  const std::string place = property_text::Format("%d_%x", at.segment, at.offset);
  // A name from the attribute record outranks the other rules, the digest included.
  if (const std::string name = UseName(c, g); !name.empty()) {
    if (!ReadyImageDirectory(c)) return false;
    *path = dir + "\\" + WithExtension(name, ext);
    *url = urlStart + WithExtension(name, ext);
    return true;
  }
  char digest[kMd5TextSize] = {};
  const bool md5 = (c->flags6 & rf6::kImageMd5Name) != 0;
  // The digest covers what will be saved, the drawn icon here and the image records below, so
  // equal content gets the same name. If no digest can be made, the position-based names further
  // down apply.
  if (md5 && !icon.gif.empty() &&
      Md5Digest(icon.gif.data(), static_cast<std::uint32_t>(icon.gif.size()), digest) == 0) {
    if (!ReadyImageDirectory(c)) return false;
    *path = dir + "\\" + digest + ".gif";
    *url = urlStart + digest + ".gif";
    return true;
  }
  if (md5 && icon.gif.empty() && g.imageHeader != nullptr && ImageBytesPresent(g.imageHeader) &&
      Md5OfImageRecords(g.imageHeader, digest) == 0) {
    if (!ReadyImageDirectory(c)) return false;
    *path = dir + "\\" + digest + "." + ext;
    *url = urlStart + digest + "." + ext;
    return true;
  }
  if (!ReadyImageDirectory(c)) return false;
  const bool unidFolder = (c->flags7 & rf7::kImageUnidFolder) != 0;
  // A folder per document takes precedence over the prefix. For item "Body" the prefixed name is
  // the universal id followed by "_Body_2_1a4.gif".
  if ((c->flags7 & rf7::kImageUnidPrefix) != 0 && !unidFolder) {
    *path = dir + "\\" + UniversalIdText(c) + "_" + item + "_" + place + "." + ext;
    *url = urlStart + UniversalIdText(c) + "_" + item + "_" + place + "." + ext;
    return true;
  }
  if (!unidFolder) {
    const std::string sub = c->defaultSubdirectory != nullptr ? SafeNameComponent(c->defaultSubdirectory) : "";
    const std::string folder = sub.empty() ? dir : dir + "\\" + sub;
    if (!EnsureDirectory(folder)) return false;
    *path = folder + "\\" + item + "_" + place + "." + ext;
    *url = urlStart + (sub.empty() ? "" : sub + "/") + item + "_" + place + "." + ext;
    return true;
  }
  // One folder per document, named by its universal id.
  const std::string folderName = UniversalIdText(c);
  std::string folder = dir;
  // A configured directory may already contain the universal id, in either letter case, and it is
  // then not added again. Path and URL are tested separately because their directories come from
  // different settings.
  if (!SourceTextHas(folder, folderName)) folder += "\\" + folderName;
  std::string urlFolder = urlStart;
  if (!SourceTextHas(urlFolder, folderName)) {
    // `urlStart` is empty when the URL directory is, and the folder name alone then starts a
    // relative URL.
    if (!urlFolder.empty() && urlFolder.back() != '/') urlFolder += '/';
    urlFolder += folderName;
  }
  if (!EnsureDirectory(folder)) return false;
  // The item becomes a folder of its own: "\Body\2_1a4.gif" under the document's folder instead of
  // "\Body_2_1a4.gif".
  if ((c->flags7 & rf7::kImageUnidField) != 0) {
    folder += "\\" + item;
    if (!EnsureDirectory(folder)) return false;
    *path = folder + "\\" + place + "." + ext;
    *url = urlFolder + "/" + item + "/" + place + "." + ext;
  } else {
    *path = folder + "\\" + item + "_" + place + "." + ext;
    *url = urlFolder + "/" + item + "_" + place + "." + ext;
  }
  return true;
}

// The names event for images, the collection's in a collection export:
// the script may rename the file and its URL; every directory along the
// final path is then made.
void RaiseNamesEvent(RenderContext* c, const PictureGroup& g, std::string* path, std::string* url) {
  if ((c->flags7 & rf7::kNamesEventImages) == 0) return;
  // The type passed to the event is built from the path's extension: "Image,gif", or
  // "Image,gif,FileIcon" for a picture in an attachment's hotspot.
  const std::size_t dot = path->rfind('.');
  std::string type = "Image," + (dot != std::string::npos ? path->substr(dot + 1)
                                                         : std::string(TypeNames(g.imageType).extension));
  const RenderWork* w = RunWork(c);
  if (w != nullptr && w->attachmentInHotspot != 0) type += ",FileIcon";
  (void)RaiseRunExportNames(c, type.c_str(), path, url);
  // Only the part before the last separator is a directory: "C:\img\a\b.gif" makes "C:\img\a". A
  // separator at position 0 leaves nothing to make.
  const std::size_t last = path->find_last_of("\\/");
  if (last != std::string::npos && last > 0) CreateDirectoryPath(path->substr(0, last).c_str());
}

void WriteDiskSource(RenderContext* c, PictureGroup* g) {
  // An address needs no file, so this case returns before anything is drawn, named or saved.
  if (g->imageReference != nullptr && RecordWord(g->imageReference, 4) == 4) {
    Emit(c, AttributeSafe(ImageReferenceText(g->imageReference)) + "\"");
    return;
  }
  CaptionIcon icon;
  // Has to run before DiskName: a drawn icon sets the type to GIF, which decides the extension,
  // and supplies the bytes for the digest.
  DrawCaptionIcon(c, g, &icon);
  std::string path, url;
  const bool named = DiskName(c, *g, icon, &path, &url);
  if (named) RaiseNamesEvent(c, *g, &path, &url);
  // Without a name `url` stays empty and so does the address in the src. Under kImageNoOverwrite
  // an existing file is left alone, and its URL is written all the same.
  if (!named) {
    g->status = files_status::kCannotCreate;
  } else if ((c->flags7 & rf7::kImageNoOverwrite) == 0 || !OsFileExists(path)) {
    if (GetDebugLevel(c->run.session) != 0) LogMessage(0, "DBG: Saving image to '%s'", path.c_str());
    const Status s = icon.gif.empty()
                         ? SaveImageRecordsToFile(c->run.session, path.c_str(), g->graphic->next)
                         : WriteBytesToFile(path.c_str(), icon.gif.data(), static_cast<std::uint32_t>(icon.gif.size()));
    // A later success does not clear a failure already recorded in the group.
    if (s != 0) g->status = s;
  }
  const bool cid = (c->flags6 & rf6::kImageResourceRef) != 0 && IsMimeRun(c);
  EmitFormat(c, "%s%s\"", cid ? "cid:" : "", AttributeSafe(url).c_str());
  WriteTypeAlt(c, *g);
}

void WriteResourceModeSource(RenderContext* c, PictureGroup* g) {
  std::string name = UseName(c, *g);
  // When the directory cannot be made, the document's own name is dropped for a generated one: the
  // universal id followed by, for example, "_Body_2_1a4.gif".
  if (!name.empty() && ReadyImageDirectory(c)) {
    name = ImageDirectoryText(c) + "\\" + name;
  } else {
    const StoredPlace at = PlaceOf(c, g->graphic);
    name = property_text::Format("%s_%s_%d_%x.%s", UniversalIdText(c).c_str(), ItemPart(c).c_str(),
                  at.segment, at.offset, TypeNames(g->imageType).extension);
  }
  // The run's resource database comes first, then the rendered item's; with neither the handle
  // stays 0.
  DbHandle db = c->imageResourceDb;
  if (db == 0 && c->run.renderItem != nullptr) db = c->run.renderItem->dbHandle;
  const bool replace = (c->flags7 & rf7::kImageNoOverwrite) == 0;
  // A failure is only recorded; the src is still written, so the tag stays whole.
  if (const Status s = CreateImageResourceNote(name.c_str(), g->graphic, db, replace); s != 0) g->status = s;
  const UrlPrefix u = ImageUrlPrefix(c, *g);
  const std::string safe = AttributeSafe(name);
  EmitFormat(c, "%s%s%s%s%s\"", u.prefix, AttributeSafe(u.directory).c_str(), u.separator, safe.c_str(),
             c->openCommands[3] != nullptr ? c->openCommands[3] : kOpenImageResource);
  if (g->altText == nullptr && IsWaiRun(c)) EmitFormat(c, " alt=\"Image resource %s\"", safe.c_str());
}

}  // namespace

void WritePictureSource(RenderContext* c, PictureGroup* g) {
  // Holds for every path below, since each of them writes the closing quote.
  g->srcComplete = true;
  // The embedded form is tried under every handling mode. A false return has written nothing, so
  // the chosen route can start the value afresh.
  if (WriteDataUri(c, *g)) return;
  switch (c->imageHandling) {
    case image_handling::kDisk: WriteDiskSource(c, g); break;
    case image_handling::kResource: WriteResourceModeSource(c, g); break;
    default: WriteServerSource(c, g); break;
  }
}

}  // namespace vorta
