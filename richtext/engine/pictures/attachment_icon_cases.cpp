// The icon of each attachment hotspot redrawn (RefreshAttachmentIcon), or
// its display name changed and the icon redrawn with it
// (RenameAttachment): the captioned file icon, with the prefix and suffix
// annotations the options ask for, takes the place of the old picture. The
// attachment itself is not touched.
#include <cstring>
#include <string>

#include "foundation/base/charsets.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "foundation/base/session.h"
#include "platform/annotate/annotate.h"
#include "platform/text/charset_ids.h"
#include "richtext/engine/builders/build_attachment.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/pictures/picture_cases.h"
#include "richtext/records/para/image_records.h"

namespace vorta {

namespace {

constexpr char kIconModule[] = "rticon";
using chunk_member::kRefreshAttachmentIcon;
constexpr std::uint32_t kIconBlockSize = 65406;
constexpr std::size_t kNewNameMax = 130;
constexpr std::uint16_t kCaptionPoints = 12;
constexpr std::uint16_t kAnnotationPoints = 10;
constexpr std::uint16_t SigPictureCaption = 0xFF76;
constexpr char kSuffixColour[] = "rgba(239,239,239,1)";
constexpr char kRenameSuffixColour[] = "rgba(239,239,239,0)";

bool AttachmentHotspotOpen(const OperationState* state) {
  return state->writer.fileHotspotOpen != 0 || state->writer.fileHotspotOpenAlt != 0;
}

// The caption the icon shows: `text` in UTF-8, cut to `limit` characters
// and to the caption's room.
void RememberCaption(OperationState* state, std::string_view text, std::size_t limit) {
  char* caption = state->attachmentCaption;
  const auto length = static_cast<std::uint16_t>(text.size() < 0xFFFF ? text.size() : 0xFFFF);
  const std::string source(text.substr(0, length));
  if (ConvertToCharset(state->session, source.c_str(), length, caption, sizeof state->attachmentCaption,
                       kCharsetUtf8, 1) == 0) {
    const std::size_t n = source.size() < sizeof state->attachmentCaption - 1 ? source.size()
                                                                              : sizeof state->attachmentCaption - 1;
    std::memcpy(caption, source.data(), n);
    caption[n] = '\0';
  }
  // Characters, not bytes: a UTF-8 sequence is never cut.
  std::size_t characters = 0;
  for (std::size_t i = 0; caption[i] != '\0'; ++i) {
    if ((static_cast<unsigned char>(caption[i]) & 0xC0) == 0x80) continue;
    if (characters++ == limit) {
      caption[i] = '\0';
      break;
    }
  }
}

const char* DotExtensionOf(const char* text) { return std::strrchr(text, '.'); }

// A colour option that names an "rgba" colour, or null.
std::string RgbaOption(const char* options, const char* key) {
  std::string colour = OptionString(options, key);
  return colour.compare(0, 4, "rgba") == 0 ? colour : std::string();
}

struct Drawing {
  OperationState* state;
  std::uint8_t* block;
  std::uint32_t size = kIconBlockSize;
  std::uint16_t width = 0, height = 0;
};

Status Draw(Drawing& d, const char* base, const char* text, std::uint32_t flag, std::uint32_t points,
            const std::string& colour, const std::string& font) {
  d.size = kIconBlockSize;
  return static_cast<Status>(AnnotateGifToBuffer(base, text, d.block, &d.size, flag, points, DotExtensionOf(text),
                                                 colour.empty() ? nullptr : colour.c_str(), font.c_str(), &d.width,
                                                 &d.height));
}

// What was drawn so far becomes the base of the next drawing; the block
// starts again empty.
const char* Redraw(Drawing& d) {
  const char* base = GifAsBaseImage(d.state->session, d.block, d.size);
  std::memset(d.block, 0, kIconBlockSize);
  return base;
}

// The icon with its annotations, drawn into the block.
Status DrawIcon(Drawing& d, bool refresh) {
  OperationState* state = d.state;
  const char* options = BuilderOptions(state);
  const char* caption = state->attachmentCaption;
  char* source = FileIconSource(state, caption, options);
  const std::string prefix = OptionString(options, "PrefixText=");
  const std::string suffix = OptionString(options, "SuffixText=");
  Status status = 0;
  if (!prefix.empty()) {
    const std::string font = OptionString(options, "PreviewFont=");
    status = Draw(d, source, prefix.c_str(), state->arg1, kAnnotationPoints,
                  refresh ? RgbaOption(options, "PrefixColor=") : std::string(), font);
    if (status == 0) status = Draw(d, Redraw(d), caption, state->arg1, kCaptionPoints, {}, font);
  } else {
    status = Draw(d, source, caption, state->arg1, kCaptionPoints, {}, OptionString(options, "IconFont="));
    if (status == 0 && !suffix.empty()) {
      std::string colour = kRenameSuffixColour;
      if (refresh) {
        colour = RgbaOption(options, "SuffixColor=");
        if (colour.empty()) colour = kSuffixColour;
      }
      status = Draw(d, Redraw(d), suffix.c_str(), 1, kAnnotationPoints, colour, OptionString(options, "SuffixFont="));
    }
  }
  if (source != nullptr) KeldoFree(state->session, __LINE__, kIconModule, source);
  return status;
}

// The graphic of an open attachment hotspot: the new icon is written in
// its place. When drawing fails the old picture stays, and the status ends
// the run (the item keeps its records).
Status ReplaceIcon(ProcessorFrame& frame, OperationState* state, bool refresh) {
  KeldoBlock* block = KeldoAllocateSmallBlock(state->session, __LINE__, kIconModule, kIconBlockSize, 1);
  if (block == nullptr || block->data == nullptr) return lib::kNoMemory;
  Drawing d{state, static_cast<std::uint8_t*>(block->data)};
  Status status = DrawIcon(d, refresh);
  if (status == 0) {
    ImageRecordOptions layout;
    layout.width = d.width;
    layout.height = d.height;
    status = ImageBufferToRecords(d.block, d.size, kImageGif, &state->writer, layout, true);
  }
  KeldoReleaseBlock(state->session, block);
  if (status != 0) return status;
  frame.length = 0;
  state->attachmentIconDrawn = 1;
  MarkItemModified(state);
  return 0;
}

// The begin record with the new display name after the stored name.
Status RenameBegin(ProcessorFrame& frame, OperationState* state) {
  const std::string_view stored = HotspotDataText(frame.record, frame.length);
  const char* newName = state->text2 != nullptr ? state->text2 : "";
  const std::size_t nameLength = std::strlen(newName);
  const std::uint32_t length = static_cast<std::uint32_t>(kHotspotFixed + stored.size() + nameLength + 2);
  if (length > kMaxMemoryRecord) return lib::kRefused;
  const std::uint8_t* old = frame.record;
  std::uint8_t head[kHotspotFixed];
  std::memcpy(head, old, kHotspotFixed);
  const std::string storedName(stored);
  std::uint8_t* record = AllocateFrameRecord(frame, length);
  if (record == nullptr) return lib::kNoMemory;
  std::memcpy(record, head, kHotspotFixed);
  std::memcpy(record + kHotspotFixed, storedName.data(), storedName.size());
  std::memcpy(record + kHotspotFixed + storedName.size() + 1, newName, nameLength);
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU16(record, kHotspotDataLength, static_cast<std::uint16_t>(storedName.size() + nameLength + 2));
  frame.length = length + (length & 1u);
  MarkItemModified(state);
  RememberCaption(state, newName, kNewNameMax);
  return 0;
}

bool OldImageRecord(std::uint16_t s, bool refresh) {
  return (refresh && s == SigPictureCaption) || s == SigImageHeader || s == SigImageSegment ||
         s == SigImageHeaderExtension || s == SigGraphic || s == SigBitmapSegment || s == SigColorTable ||
         s == SigPatternTable;
}

Status AttachmentIconCase(ProcessorFrame& frame, OperationState* state) {
  const bool refresh = state->opCode == kRefreshAttachmentIcon;
  const std::uint16_t s = frame.signature;
  if (IsAttachmentHotspot(frame.record, s, frame.length)) {
    state->attachmentIconDrawn = 0;
    if (!refresh) return RenameBegin(frame, state);
    RememberCaption(state, HotspotAttachedName(frame.record, frame.length), sizeof state->attachmentCaption);
    return 0;
  }
  if (!AttachmentHotspotOpen(state)) return 0;
  if (s == SigHotspotEnd2 || s == SigHotspotEnd3) {
    state->attachmentCaption[0] = '\0';
    state->attachmentIconDrawn = 0;
    return 0;
  }
  if (s == SigPicture) return ReplaceIcon(frame, state, refresh);
  // The old picture's records go with it.
  if (state->attachmentIconDrawn != 0 && OldImageRecord(s, refresh)) frame.length = 0;
  return 0;
}

}  // namespace

// chunk_member::kRefreshAttachmentIcon
Status CaseRefreshAttachmentIcon(ProcessorFrame& frame, OperationState* state) {
  return AttachmentIconCase(frame, state);
}
// chunk_member::kRenameAttachment
Status CaseRenameAttachment(ProcessorFrame& frame, OperationState* state) { return AttachmentIconCase(frame, state); }

}  // namespace vorta
