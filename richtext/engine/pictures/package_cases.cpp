// The pictures of a target handed to a package archive: the first image as
// one archive entry, and a placeholder picture with a manifest line for
// every attachment.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "files/codecs/base64.h"
#include "files/codecs/escape.h"
#include "files/codecs/icon_name.h"
#include "files/codecs/url_text.h"
#include "files/zip/zipstor.h"
#include "foundation/base/charsets.h"
#include "foundation/base/session_channels.h"
#include "platform/annotate/annotate.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/engine/pictures/picture_cases.h"
#include "richtext/records/para/image_segments.h"

namespace vorta {

namespace {

constexpr std::uint32_t kGifBlockSize = 65406;
constexpr std::size_t kManifestRoom = 80;
constexpr char kRemovedCaption[] = "(Attachment removed)";
constexpr char kRemovedColour[] = "rgba(255,255,0,1)";

// The archive's statuses: ours are positive, the zip library's negative.
Status ArchiveStatus(ZipStatus status) {
  if (status == 0) return 0;
  return status > 0 ? static_cast<Status>(status) : lib::kInvalid;
}

ZipStorage* ArchiveOf(const OperationState* state) {
  return reinterpret_cast<ZipStorage*>(const_cast<char*>(state->text2));
}

// The image's segments (at most `count`): after its header (and the PNG
// size record there may be) or after its extension, as one archive entry,
// opened at the first and closed at the last segment there is. A picture
// of no segment puts nothing into the package, and says so: the package
// must not list it.
Status WriteSegments(OperationState* state, const RecordNode* header, const RecordNode* extension,
                     std::uint32_t count) {
  ZipStorage* archive = ArchiveOf(state);
  if (archive == nullptr || state->text1 == nullptr) return lib::kMissing;
  const RecordNode* n = extension == nullptr ? FirstImageSegment(header)
                        : extension->next != nullptr && extension->next->signature == SigImageSegment ? extension->next
                                                                                                       : nullptr;
  bool first = true;
  for (; n != nullptr && count > 0; n = NextImageSegment(n), --count) {
    const std::span<const std::uint8_t> data = ImageSegmentData(n);
    const bool last = count == 1 || NextImageSegment(n) == nullptr;
    const Status status = ArchiveStatus(ZipAddFile(archive, state->text1, data.data(),
                                                   static_cast<std::uint32_t>(data.size()), first, last, false));
    if (status != 0) return status;
    first = false;
  }
  return first ? lib::kMissing : 0;
}

// The last component of an attachment name; empty for one that would
// climb out of the package ("..") or has none.
std::string SafeName(std::string_view name) {
  const std::size_t cut = name.find_last_of("/\\:");
  if (cut != std::string_view::npos) name.remove_prefix(cut + 1);
  if (name.empty() || name == "." || name == "..") return {};
  return std::string(name);
}

std::string ExtensionOf(const std::string& text) {
  const std::size_t dot = text.rfind('.');
  return dot == std::string::npos ? std::string() : text.substr(dot);
}

std::string XmlEscaped(const std::string& text) {
  std::string out;
  char piece[8];
  for (unsigned char c : text) out.append(piece, XmlEscapeChar(c, piece));
  return out;
}

}  // namespace

// op::kPackageImage: the first image of the target as one archive entry (text1) in the
// package archive (text2).
Status CasePackageImage(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  if (frame.signature == SigGraphic) {
    state->targetDone = 1;
    return 0;
  }
  if (frame.signature != SigImageHeader || frame.length < kImageHeaderFixed) return 0;
  const RecordNode* header = state->current;
  const RecordNode* extension = nullptr;
  std::uint32_t count = LongAt(frame.record, frame.length, kImageSegments);
  // A PNG's own record stands between its header and its segments and
  // counts them (a picture from memory gives the header a count too).
  const RecordNode* ext = header->next;
  if (ext != nullptr && ext->signature == SigImageHeaderExtension) {
    count = LongAt(ext->data, ext->length, kExtensionSegments);
    extension = ext;
  } else if (count == 0) {
    return 0;
  }
  state->targetDone = 1;
  if (count == 0 || ImageResourceAfter(extension != nullptr ? extension : header, kStopAtTextRun | kStopAtHotspotEnd) !=
                        nullptr)
    return 0;
  return WriteSegments(state, header, extension, count);
}

// op::kAttachmentPlaceholders: a placeholder picture of every attachment (the file's icon under
// "(Attachment removed)") into the package archive, listed in the
// package's manifest.
Status CaseAttachmentPlaceholders(ProcessorFrame& frame, OperationState* state) {
  if (!IsAttachmentHotspot(frame.record, frame.signature, frame.length)) return 0;
  KeldoSession* session = state->session;
  const std::string name = SafeName(HotspotDataText(frame.record, frame.length));
  if (name.empty()) return 0;
  const std::string prefix = state->text1 != nullptr ? state->text1 : "";
  std::string path = prefix.empty() ? name : prefix + (prefix.back() == '\\' ? "" : "\\") + name;
  const std::string attachedExt = ExtensionOf(std::string(HotspotAttachedName(frame.record, frame.length)));
  if (!attachedExt.empty() && !AsciiEqualNoCase(ExtensionOf(path), attachedExt)) path += attachedExt;
  for (char& c : path)
    if (c == '\\') c = '/';
  const std::size_t slash = path.rfind('/');
  // The annotator draws UTF-8: the caption leaves the platform set here.
  const std::string caption = PlatformTextToUtf8(session, slash == std::string::npos ? path : path.substr(slash + 1));
  const std::string ext = ExtensionOf(path);
  SetResultBytes(ResultText1(session), path);

  std::vector<std::uint8_t> block(kGifBlockSize);
  std::uint32_t size = kGifBlockSize;
  AnnotateGifToBuffer(nullptr, caption.c_str(), block.data(), &size, 1, 12, ext.empty() ? nullptr : ext.c_str(),
                      nullptr, "", nullptr, nullptr);
  const char* base = GifAsBaseImage(session, block.data(), size);
  std::fill(block.begin(), block.end(), 0);
  size = kGifBlockSize;
  const Status drawn = AnnotateGifToBuffer(base, kRemovedCaption, block.data(), &size, 1, 11,
                                           ext.empty() ? nullptr : ext.c_str(), kRemovedColour, "", nullptr, nullptr);
  if (drawn != 0) return drawn;

  ChunkSessionState* answers = ChunkSessionOf(session);
  char* manifest = answers != nullptr ? answers->packageManifest : nullptr;
  if (manifest == nullptr) return 0;
  // The icon lies beside the path under the name the page links; the
  // package document is UTF-8, as the archive's entry names are, and the
  // href names the entry as the page's link does, percent-encoded.
  const std::string listed = PlatformTextToUtf8(session, path.substr(0, slash + 1)) +
                             AttachmentIconName(PlatformTextToUtf8(session, name),
                                                PlatformTextToUtf8(session, HotspotAttachedName(frame.record, frame.length)));
  const std::string entry = ToPlatform(listed);
  const std::string href = XmlEscaped(UrlPathText(entry));
  // An id is an XML name: ASCII punctuation becomes "_", and a byte beyond
  // ASCII its two hex digits (not every character is a name character).
  std::string id;
  for (const char c : std::string_view(listed).substr(0, listed.size() - 4)) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) id += {"0123456789abcdef"[u >> 4], "0123456789abcdef"[u & 15]};
    else id += std::isalnum(u) || c == '-' || c == '_' ? c : '_';
  }
  if (!id.empty() && !((id[0] >= 'A' && id[0] <= 'Z') || (id[0] >= 'a' && id[0] <= 'z'))) id[0] = 'x';
  const std::string line = "    <item href=\"" + href + "\" id=\"" + XmlEscaped(id) + "\" media-type=\"image/gif\"/>\r\n";
  const std::size_t used = strnlen(manifest, kManifestSize);
  // Attachments of one name share their icon: one entry, listed once.
  if (std::string_view(manifest, used).find("href=\"" + href + "\"") != std::string_view::npos) return 0;
  // A full manifest is a failure of the export, not an attachment to skip.
  if (used + href.size() + kManifestRoom > kManifestSize || used + line.size() >= kManifestSize) return lib::kListFull;
  ZipStorage* archive = ArchiveOf(state);
  if (archive == nullptr) return lib::kMissing;
  const Status status = ArchiveStatus(ZipAddFile(archive, entry.c_str(), block.data(), size, true, true, false));
  if (status != 0) return status;
  std::memcpy(manifest + used, line.c_str(), line.size() + 1);
  return 0;
}

}  // namespace vorta
