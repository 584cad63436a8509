// What kind of picture a target holds, where its data lies, how the
// exports name it, its digest and alternate text, and the move of its data
// between the item and a note attachment.

#include <cctype>
#include <cstdio>
#include <cstring>

#include "files/attach/md5.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/session_channels.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/pictures/picture_digest.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/chunk/runner/chunk_opcodes.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/engine/pictures/picture_cases.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/services/image_resource_io.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/para/graphic_storage.h"

namespace vorta {

namespace {

constexpr std::uint32_t kAltTextLength = 4;
constexpr std::uint32_t kAltTextMax = 255;

const char* FormatName(std::uint16_t type) {
  return type == kImageJpeg ? "JPEG" : type == kImagePng ? "PNG" : "GIF";
}
const char* FormatExt(std::uint16_t type) {
  return type == kImageJpeg ? "jpg" : type == kImagePng ? "png" : "gif";
}

const PositionExtra* PositionOf(const RecordNode* node) {
  if (node == nullptr || node->extra == nullptr) return nullptr;
  if (node->signature != SigPicture && node->signature != SigGraphic) return nullptr;
  return static_cast<const PositionExtra*>(node->extra);
}

// The header without segments that belongs to a picture: the record right
// after it, or (`second`) the one after that when the first is no header.
const RecordNode* PictureResourceHeader(const RecordNode* picture, bool second) {
  const RecordNode* next = picture != nullptr ? picture->next : nullptr;
  if (IsSegmentlessHeader(next)) return next;
  if (!second || next == nullptr || next->signature == SigImageHeader) return nullptr;
  return IsSegmentlessHeader(next->next) ? next->next : nullptr;
}

// The name of a picture's image resource when its reference is not a
// formula; empty otherwise.
std::string_view NamedResourceOf(const RecordNode* picture, bool second) {
  const RecordNode* header = PictureResourceHeader(picture, second);
  if (header == nullptr) return {};
  const RecordNode* ref = ImageResourceAfter(header, kStopAtTextRun);
  if (ref == nullptr || ResourceRefIsFormula(ref)) return {};
  return ResourceRefName(ref);
}

// The node from `from` on that is the first text run or bitmap header, or
// null at the end of the chain.
const RecordNode* RunOrBitmapFrom(const RecordNode* from, std::uint16_t* imageType) {
  for (const RecordNode* n = from; n != nullptr; n = n->next) {
    if (n->signature == SigTextRun || n->signature == SigGraphic) return n;
    if (imageType != nullptr && n->signature == SigImageHeader) *imageType = WordAt(n->data, n->length, kImageType);
  }
  return nullptr;
}

// The move changed the note's attachments, not the item: the item's
// records still answer for the stored item, so the run's write-back is not
// taken for a change made by another object.
void KeepOwnNoteChange(OperationState* state) { MarkRecordsStored(StateItem(state)); }

bool IsConsumed(const RecordNode* node) { return node != nullptr && (node->flags & kNodeRemovalMark) != 0; }
void MarkConsumed(RecordNode* node) { node->flags |= kNodeRemovalMark; }

// The first record after `from` of one of the kinds that decide a picture's
// storage.
const RecordNode* StorageDecider(const RecordNode* from, bool forWrite) {
  for (const RecordNode* n = from != nullptr ? from->next : nullptr; n != nullptr; n = n->next) {
    const std::uint16_t s = n->signature;
    if (s == SigStorageLink || s == SigImageSegment || s == SigBitmapSegment || s == SigTextRun ||
        s == SigHotspotEnd2 || IsPictureResourceRef(s))
      return n;
    if (!forWrite && s == SigPicture) return n;
    if (forWrite && s == SigImageHeaderExtension) return n;
  }
  return nullptr;
}

constexpr bool IsMovedWithPicture(std::uint16_t s) {
  return s == SigImageHeader || s == SigImageSegment || s == SigImageHeaderExtension || s == SigGraphic ||
         s == SigBitmapSegment || s == SigMetafileHeader || s == 0xFF87;
}

std::string_view StorageLinkName(const RecordNode* link) {
  const std::uint32_t n = WordAt(link->data, link->length, kStorageLinkNameLength);
  if (link->length <= kStorageLinkName) return {};
  const std::uint32_t room = link->length - kStorageLinkName;
  return {reinterpret_cast<const char*>(link->data + kStorageLinkName), n < room ? n : room};
}

// "inline": the stored picture behind a storage link back into the item.
Status MoveInline(ProcessorFrame& frame, OperationState* state, const RecordNode* decider) {
  if (decider->signature != SigStorageLink || WordAt(decider->data, decider->length, kStorageLinkKind) != kStorageLinkAttachment)
    return 0;
  char name[kResultTextSize];
  SetResultBytes(name, StorageLinkName(decider));
  const auto* item = static_cast<const KeldoRTItem*>(StateItem(state));
  const NoteHandle render = item != nullptr ? item->renderNoteHandle : 0;
  const Status status = InsertRecordsFromAttachment(&state->writer, render, name);
  KeepOwnNoteChange(state);
  if (status != 0) return status;
  frame.length = 0;
  auto* link = const_cast<RecordNode*>(decider);
  MarkConsumed(link);
  if (link->next != nullptr && link->next->signature == SigGraphic) MarkConsumed(link->next);
  return 0;
}

// "storage": the picture's inline data into a new attachment.
Status MoveToStorage(ProcessorFrame& frame, OperationState* state, const RecordNode* decider) {
  if (!IsImageDataRecord(decider->signature)) return 0;
  RecordNode* picture = state->current;
  RecordNode* last = nullptr;
  RecordNode* n = picture->next;
  for (; n != nullptr && IsMovedWithPicture(n->signature); n = n->next) last = n;
  // Image records that end the item stay where they are.
  if (n == nullptr || last == nullptr) return 0;
  for (RecordNode* m = picture->next; m != nullptr; m = m->next) {
    if (m->signature != SigGraphic) MarkConsumed(m);
    if (m == last) break;
  }
  frame.length = 0;
  const Status status = AttachGraphicAsFile(&state->writer, picture, last);
  KeepOwnNoteChange(state);
  return status;
}

}  // namespace

// op::kGraphicFormatGet, op::kGraphicExtGet: the format name or file extension of the first picture.
Status CaseGraphicFormat(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  const bool ext = state->opCode == op::kGraphicExtGet;
  char* out = ResultText1(state->session);
  switch (frame.signature) {
    case SigGraphic:
      SetResultText(out, ext ? "bmp" : "Raziz Bitmap");
      state->targetDone = 1;
      return 0;
    case SigStorageLink:
      if (WordAt(frame.record, frame.length, kStorageLinkKind) != kStorageLinkUrl) break;
      SetResultText(out, ext ? "" : "URL reference");
      state->targetDone = 1;
      return 0;
    case SigImageHeader: {
      const std::uint16_t type = ImageTypeOf(frame.record, frame.length, NextNode(state));
      const RecordNode* ref = IsSegmentlessHeader(state->current)
                                  ? ImageResourceAfter(state->current, kStopAtTextRun | kStopAtHotspotEnd | kStopAtStorageLink)
                                  : nullptr;
      if (ext) {
        SetResultText(out, FormatExt(type));
      } else {
        std::snprintf(out, kResultTextSize, "%s%s", FormatName(type),
                      ref == nullptr ? "" : ResourceRefIsFormula(ref) ? " Image Resource (formula)" : " Image Resource");
      }
      state->targetDone = 1;
      return 0;
    }
    default: break;
  }
  SetResultText(out, ext ? "" : "Undetermined");
  return 0;
}
Status CaseGraphicExt(ProcessorFrame& frame, OperationState* state) { return CaseGraphicFormat(frame, state); }

// op::kGraphicOffsetGet: the resource name of the first placed picture, or the item position
// of its data as "item.offset".
Status CaseGraphicOffset(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || frame.signature != SigPicture) return 0;
  const RecordNode* picture = state->current;
  const PositionExtra* own = PositionOf(picture);
  if (own == nullptr) return 0;
  state->targetDone = 1;
  const std::string_view name = NamedResourceOf(picture, true);
  if (!name.empty()) {
    SetResultBytes(ResultText1(state->session), name);
    return 0;
  }
  const RecordNode* after = picture->next != nullptr ? picture->next->next : nullptr;
  const PositionExtra* at = PositionOf(RunOrBitmapFrom(after, nullptr));
  if (at == nullptr) at = own;
  std::snprintf(ResultText1(state->session), kResultTextSize, "%d.%x", static_cast<int>(at->segmentIndex),
                static_cast<unsigned>(at->offset));
  return 0;
}

// op::kGraphicContentIdGet: the content id of the first placed picture (kind, position and the
// note half of the note's universal id), or its resource name.
Status CaseGraphicContentId(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || frame.signature != SigPicture) return 0;
  const RecordNode* picture = state->current;
  const PositionExtra* own = PositionOf(picture);
  if (own == nullptr) return 0;
  state->targetDone = 1;
  char* out = ResultText1(state->session);
  const std::string_view name = NamedResourceOf(picture, false);
  if (!name.empty()) {
    SetResultBytes(out, name);
    return 0;
  }
  std::uint16_t type = kImageGif;
  const PositionExtra* at = PositionOf(RunOrBitmapFrom(picture->next, &type));
  if (at == nullptr) at = own;
  const int kind = type == kImageJpeg ? 2 : type == kImageGif ? 1 : 3;
  OriginatorId origin;
  if (state->itemNote != 0) NoteGetHeader(state->itemNote, NoteMember::Originator, &origin);
  std::snprintf(out, kResultTextSize, "_%d_%.6d%.6x%08lX%08lX", kind, static_cast<int>(at->segmentIndex),
                static_cast<unsigned>(at->offset), static_cast<unsigned long>(origin.unid.w[3]),
                static_cast<unsigned long>(origin.unid.w[2]));
  for (char* c = out; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return 0;
}

// op::kGraphicStorageGet: where the first picture's data lies.
Status CaseGraphicStorageGet(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0 || frame.signature != SigPicture) return 0;
  state->targetDone = 1;
  const RecordNode* d = StorageDecider(state->current, false);
  const char* text = "Undetermined";
  if (d == nullptr || d->signature == SigTextRun || d->signature == SigHotspotEnd2 || d->signature == SigPicture) {
    text = "Undetermined";
  } else if (d->signature == SigImageSegment || d->signature == SigBitmapSegment) {
    text = "Inline";
  } else if (d->signature == SigStorageLink) {
    const std::uint16_t kind = WordAt(d->data, d->length, kStorageLinkKind);
    text = kind == kStorageLinkAttachment ? "Storage Link Attachment" : kind == kStorageLinkUrl ? "Storage Link URL" : "Storage Link";
  } else if (IsImageResourceRef(d)) {
    text = ResourceRefIsFormula(d) ? "Image Resource (formula)" : "Image Resource";
  } else {
    text = "Unknown";
  }
  SetResultText(ResultText1(state->session), text);
  return 0;
}

// op::kGraphicStorageSet: every picture's data moved into the item ("inline") or into a note
// attachment ("storage"); records the move replaced are dropped.
Status CaseGraphicStorageSet(ProcessorFrame& frame, OperationState* state) {
  if (IsConsumed(state->current)) {
    state->current->flags &= static_cast<std::uint16_t>(~kNodeRemovalMark);
    frame.length = 0;
    return 0;
  }
  if (frame.signature != SigPicture || state->text1 == nullptr || state->current == nullptr) return 0;
  const bool toInline = AsciiEqualNoCase(state->text1, "inline");
  if (!toInline && !AsciiEqualNoCase(state->text1, "storage")) return 0;
  const RecordNode* decider = StorageDecider(state->current, true);
  if (decider == nullptr) return 0;
  return toInline ? MoveInline(frame, state, decider) : MoveToStorage(frame, state, decider);
}

// op::kGraphicDigest: the digest of the first picture's image data.
Status CaseGraphicMd5(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  char* out = ResultText1(state->session);
  if (frame.signature == SigGraphic) {
    state->targetDone = 1;
    return 0;
  }
  if (frame.signature == SigImageHeader) {
    state->targetDone = 1;
    if (IsSegmentlessHeader(state->current)) {
      const RecordNode* ref = ImageResourceAfter(state->current, kStopAtTextRun | kStopAtHotspotEnd);
      if (ref != nullptr) {
        if (ResourceRefIsFormula(ref)) return 0;
        char name[kResultTextSize];
        SetResultBytes(name, ResourceRefName(ref));
        return Md5OfImageResource(state->session, state->itemDatabase, name, out);
      }
    }
    return Md5OfPictureSegments(state->current, out);
  }
  if (frame.signature == SigStorageLink &&
      WordAt(frame.record, frame.length, kStorageLinkKind) == kStorageLinkAttachment &&
      WordAt(frame.record, frame.length, kStorageLinkNameLength) != 0) {
    state->targetDone = 1;
    char name[kResultTextSize];
    SetResultBytes(name, StorageLinkName(state->current));
    return Md5OfAttachmentRecords(state->itemNote, name, out);
  }
  return 0;
}

// op::kGraphicAltTextGet: the first alternate text, at most 255 bytes; the END of a picture
// before any ends the search with none.
Status CaseGraphicAltText(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  if (frame.signature == SigEnd && GroupSignatureOf(frame.record, frame.length) == SigPicture) {
    state->targetDone = 1;
    return 0;
  }
  if (frame.signature != SigAlternateText || frame.length < kAltTextFixed) return 0;
  std::uint32_t n = GetU16(frame.record, kAltTextLength);
  if (n > kAltTextMax) n = kAltTextMax;
  if (n > frame.length - kAltTextFixed) n = frame.length - kAltTextFixed;
  SetResultBytes(ResultText3(state->session), {reinterpret_cast<const char*>(frame.record + kAltTextFixed), n});
  state->targetDone = 1;
  return 0;
}

}  // namespace vorta
