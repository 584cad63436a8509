// Native bitmaps converted into image records, and the first picture of a
// target written to an image file.

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "foundation/base/status.h"
#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/pictures/picture_records.h"
#include "richtext/engine/pictures/picture_cases.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/para/image_export.h"

namespace vorta {

namespace {

constexpr std::uint16_t SigBitmapTable = 197;

constexpr bool IsBitmapPart(std::uint16_t s) {
  return s == SigBitmapSegment || s == SigColorTable || s == SigPatternTable || s == SigBitmapTable;
}

// The export file's name: the caller's path when it names an image file,
// else the path (or the item's import and export file without its ".cd")
// with the extension of the image.
std::string ExportName(const OperationState* state, const char* ext, bool gifOnly) {
  const char* path = state->text1 != nullptr ? state->text1 : "";
  static constexpr const char* kImageExts[] = {".gif", ".jpg", ".jpeg", ".png"};
  for (const char* known : kImageExts) {
    if (AsciiContainsNoCase(path, known)) return path;
    if (gifOnly) break;
  }
  if (path[0] != '\0') return std::string(path) + ext;
  const auto* item = static_cast<const KeldoRTItem*>(state->item);
  std::string base = item != nullptr && item->importExportFile != nullptr ? item->importExportFile : "";
  if (const std::size_t cd = AsciiFindNoCase(base, ".cd"); cd != std::string_view::npos) base.resize(cd);
  return base + ext;
}

struct ImageFormat {
  std::uint16_t type;  // the image header's type word (PNG: any other)
  const char* word;
  const char* extensions[2];
};
constexpr ImageFormat kImageFormats[] = {
    {kImageGif, "GIF", {".gif", nullptr}},
    {kImageJpeg, "JPEG", {".jpg", ".jpeg"}},
    {0, "PNG", {".png", nullptr}},
};

const ImageFormat& FormatOf(std::uint16_t type) {
  for (const ImageFormat& f : kImageFormats)
    if (f.type == type) return f;
  return kImageFormats[2];
}

bool EndsWithExtensionOf(const std::string& name, const ImageFormat& format) {
  for (const char* ext : format.extensions)
    if (ext != nullptr && AsciiEndsWithNoCase(name, ext)) return true;
  return false;
}

// The picture's bytes are written as they are stored, never converted: a
// name that ends in the extension of another image format would make a
// file whose readers take it for what it is not. Noted naming the file and
// the extensions its format is written under.
bool NamesOtherFormat(KeldoSession* session, const std::string& name, std::uint16_t type) {
  const ImageFormat& own = FormatOf(type);
  if (EndsWithExtensionOf(name, own)) return false;
  for (const ImageFormat& other : kImageFormats) {
    if (&other == &own || !EndsWithExtensionOf(name, other)) continue;
    std::string reason = std::string("the picture is a ") + own.word +
                         " image and is written as it is stored, under a name ending in ";
    for (const char* ext : own.extensions)
      if (ext != nullptr) reason.append(ext == own.extensions[0] ? "" : " or ").append(ext);
    NoteFailure(session, name, reason + ", not as a " + other.word);
    return true;
  }
  return false;
}

}  // namespace

// chunk_member::kConvertBitmaps: every native bitmap not behind a storage link becomes image
// records; its segment and table records go with it. A bitmap that does
// not convert keeps its header and its data.
Status CaseConvertBitmaps(ProcessorFrame& frame, OperationState* state) {
  RecordNode* node = state->current;
  if (node == nullptr) return 0;
  if ((node->flags & kNodeRemovalMark) != 0 && IsBitmapPart(frame.signature)) {
    node->flags &= static_cast<std::uint16_t>(~kNodeRemovalMark);
    frame.length = 0;
    return 0;
  }
  if (frame.signature != SigGraphic) return 0;
  if (node->previous != nullptr && node->previous->signature == SigStorageLink) return 0;
  const Status status = ConvertGraphicToImageRecords(&state->writer, node);
  if (status != 0) {
    LogMessage(status, "Unable to convert bitmap graphic");
    return 0;
  }
  frame.length = 0;
  for (RecordNode* part = node->next; part != nullptr && IsBitmapPart(part->signature); part = part->next)
    part->flags |= kNodeRemovalMark;
  return 0;
}

// chunk_member::kExportGraphic: the first image or bitmap of the target as an image file, whose
// name stays in ResultText1 when it was written.
Status CaseExportGraphic(ProcessorFrame& frame, OperationState* state) {
  if (state->targetDone != 0) return 0;
  char* out = ResultText1(state->session);
  std::string name;
  Status status = 0;
  if (frame.signature == SigImageHeader) {
    const std::uint16_t type = WordAt(frame.record, frame.length, kImageType);
    name = ExportName(state, FormatOf(type).extensions[0], false);
    status = NamesOtherFormat(state->session, name, type)
                 ? lib::kInvalid
                 : SaveImageRecordsToFile(state->session, name.c_str(), state->current);
  } else if (frame.signature == SigGraphic) {
    name = ExportName(state, ".gif", true);
    status = ExportGraphicToImageFile(state->session, name.c_str(), state->current);
  } else {
    return 0;
  }
  state->targetDone = 1;
  if (status == 0) SetResultBytes(out, name);
  else out[0] = '\0';
  return status;
}

}  // namespace vorta
