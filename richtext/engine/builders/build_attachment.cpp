// A file attached to the note and the file hotspot that shows it: the
// signed hotspot record, a captioned icon (or a converted graphic, or the
// built-in icon) and an optional text.
#include "richtext/engine/builders/build_attachment.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "files/disk/filters.h"
#include "foundation/base/charsets.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "platform/annotate/annotate.h"
#include "platform/core/log.h"
#include "platform/core/settings.h"
#include "platform/os/os_file.h"
#include "platform/store/content/attach.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/records/record_layout.h"
#include "richtext/item/services/image_resource_io.h"
#include "richtext/engine/walk/op_records.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/writeback/deferred_write.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/para/image_records.h"
#include "richtext/records/para/record_passes.h"

namespace vorta {

namespace {

// Attaches a file to a note and writes the run of records that shows it as a clickable picture
// with an optional text. Work starts in BuildAttachmentHotspot, which checks sizes, attaches, then
// appends the hotspot record, the picture and the closing records to the operation state's writer,
// so append order is output order. The picture takes one of three routes: an import filter, an
// icon drawn under a caption, or a built-in icon followed by text. An AttachedFile guard made
// right after the attach undoes it on an early return, and is told to keep the file once the last
// record is in.
constexpr char kAttachmentModule[] = "rtattach";
constexpr std::uint16_t kFileHotspotType = 4;
constexpr std::uint32_t kIconBufferSize = 65406;
constexpr std::size_t kCaptionMax = 255;
constexpr std::size_t kIconFontMax = 63;
constexpr std::uint16_t kErrorImportFailed = 20014;

std::string Option(const char* options, const char* key) { return OptionString(options, key); }
// Looks at GetOption's result instead of the text, so a caller can tell a missing option from one
// with an empty value; OptionString gives an empty string for both.
bool HasOption(const char* options, const char* key) {
  char value[kOptionValueMax + 1];
  return GetOption(options, key, value) != 0;
}

// The operation's own note wins over the note of the item being built. The result is 0 when there
// is neither.
NoteHandle NoteOf(const OperationState* state) {
  if (state->itemNote != 0) return state->itemNote;
  const KeldoRTItem* item = BuilderItem(state);
  return item != nullptr ? item->noteHandle : 0;
}

// The text lead for runs written here: the item's default text, or a fixed eight-byte lead when
// there is no item or the item has no state yet.
const std::uint8_t* DefaultLead(const OperationState* state) {
  static constexpr std::uint8_t kPlain[8] = {0x85, 0xFF, 8, 0, 1, 0, 0, 10};
  const KeldoRTItem* item = BuilderItem(state);
  return item != nullptr && item->state != nullptr ? item->state->defaultText : kPlain;
}

// The attachment this call made, removed again when the hotspot fails.
class AttachedFile {
 public:
  // Holds the name as a borrowed pointer that is read again in the destructor, so the string must
  // outlive this object. Create it after the attach succeeded, otherwise it could remove an
  // attachment that was there before.
  AttachedFile(ItemBase* item, NoteHandle note, const char* name) : item_(item), note_(note), name_(name) {}
  ~AttachedFile() {
    if (!keep_) Remove();
  }
  AttachedFile(const AttachedFile&) = delete;
  AttachedFile& operator=(const AttachedFile&) = delete;
  void Keep() { keep_ = true; }

 private:
  // Looks the attachment up by name again instead of keeping its handle. If it is not found there
  // is nothing to undo, and the result of the delete is dropped because the caller is already
  // returning its own failure.
  void Remove() {
    auto match = std::make_unique<AttachmentMatch>();
    if (FindAttachment(note_, name_, match.get(), true) != 0) return;
    ChangeNoteItems(item_, note_, [&] { return AttachDelete(note_, match->item); });
  }
  ItemBase* item_;
  NoteHandle note_;
  const char* name_;
  bool keep_ = false;
};

// The point size of the caption: the option clamped to 0..72, else the
// setting; then 0 gives 12, 73 and more 72, below 8 gives 8.
std::uint32_t IconPointSize(const char* options) {
  char value[kOptionValueMax + 1] = {};
  long size = 0;
  // Text that is no number reads as 0 and a negative number is clamped to 0, so "IconPtSize=-5"
  // falls through to the setting just like a missing option.
  if (GetOption(options, "IconPtSize=", value) != 0) size = std::clamp(std::strtol(value, nullptr, 10), 0L, 72L);
  if (size == 0) {
    char setting[4] = {};
    // The setting is not clamped here; the lines below do that. A setting of "-5" therefore ends
    // as 8, while "0" ends as 12.
    if (EnvText("VortaIconPtSize", setting, sizeof setting)) size = std::strtol(setting, nullptr, 10);
  }
  if (size == 0) return 12;
  if (size >= 73) return 72;
  return size < 8 ? 8 : static_cast<std::uint32_t>(size);
}

// Takes the font from the option, then the setting, then Arial. The second test covers a setting
// that exists but is empty, and a long name is cut to 63 bytes.
std::string IconFont(const char* options) {
  std::string font = Option(options, "IconFont=");
  if (font.empty()) font = EnvString("VortaIconFont", "Arial");
  if (font.empty()) font = "Arial";
  if (font.size() > kIconFontMax) font.resize(kIconFontMax);
  return font;
}

// The captioned icon in `out`; 0 with its length and size, else a status.
Status DrawCaptionIcon(OperationState* state, const char* display, std::uint32_t captionFlag, const char* options,
                       std::uint8_t* out, std::uint32_t* length, std::uint16_t* width, std::uint16_t* height) {
  // Null when no icon resource was found; the annotator is then called without a base picture. The
  // string belongs to this function and is freed below.
  char* base = FileIconSource(state, display, options);
  char caption[kCaptionMax + 1] = {};
  const auto displayLength = static_cast<std::uint16_t>(std::min<std::size_t>(std::strlen(display), 0xFFFF));
  // A result of 0 means nothing was converted, and the name is then used in its own charset.
  // strncpy adds no terminator when the name fills its 255 bytes, hence the explicit one.
  if (ConvertToCharset(state->session, display, displayLength, caption, sizeof caption, kCharsetUtf8, 0) == 0) {
    std::strncpy(caption, display, kCaptionMax);
    caption[kCaptionMax] = '\0';
  }
  const std::string font = IconFont(options);
  *length = kIconBufferSize;
  // Points into the caption at the last dot, dot included, or is null without one. A name cut to
  // fit the caption may have lost its extension here.
  const char* extension = std::strrchr(caption, '.');
  // The length is passed both ways: the buffer's room goes in and the size of the drawn GIF comes
  // out, which the dimension lookup below relies on.
  const std::uint32_t drawn = AnnotateGifToBuffer(base, caption, out, length, captionFlag, IconPointSize(options),
                                                  extension, nullptr, font.c_str(), nullptr, nullptr);
  // Freed before the drawing result is tested, so a failed drawing does not leak it.
  if (base != nullptr) KeldoFree(state->session, __LINE__, kAttachmentModule, base);
  if (drawn != 0) return static_cast<Status>(drawn);
  return GetGifDimensions(out, *length, width, height);
}

// Turns the graphic into records with an import filter and copies them into the output. The filter
// leaves them in a temporary file whose path comes back in cdFile.
Status ConvertUseGraphic(OperationState* state, const std::string& file) {
  char moduleName[260] = {}, entryName[260] = {}, cdFile[1024] = {};
  // Having no filter for the file is not an error: the hotspot is then written without a picture.
  if (FindConversionFilter(state->session, file.c_str(), moduleName, sizeof moduleName, entryName,
                           sizeof entryName, true, false) == 0)
    return 0;
  const KeldoRTItem* item = BuilderItem(state);
  Status s = ConvertImageWithImportFilter(state->session, file.c_str(), moduleName, entryName, cdFile,
                                          sizeof cdFile, item == nullptr || item->importNativeImages != 0,
                                          item != nullptr ? item->importExportFile : nullptr);
  if (s == 0) {
    s = AppendRecordsFromBuffer(cdFile, state);
    // Deleted whether or not the append worked, since nothing else here knows the path.
    OsDeleteFile(cdFile);
  }
  // An error code already on the chunk is kept, so the first cause stays visible.
  if (s != 0 && state->chunk != nullptr && state->chunk->errorCode == 0) state->chunk->errorCode = kErrorImportFailed;
  return s;
}

}  // namespace

// Appends the three kinds of records in the order a reader needs them. The header states the
// segment count up front: a full 65,406-byte icon needs 7 segments, six of 10,240 bytes and one of
// 3,966.
Status AppendGifRecords(OperationState* state, const std::uint8_t* gif, std::uint32_t length, std::uint16_t width,
                        std::uint16_t height) {
  RecordWriter* writer = &state->writer;
  constexpr std::uint16_t kGifImage = 1;
  if (Status s = AppendPicture(writer, 0, 0, 0, 0); s != 0) return s;
  if (Status s = AppendImageHeaderRecord(writer, kGifImage, width, height, length, ImageSegmentCount(length)); s != 0)
    return s;
  return AppendImageSegments(writer, gif, length);
}

std::string OptionString(const char* options, const char* key) {
  char value[kOptionValueMax + 1] = {};
  return GetOption(options, key, value) != 0 ? std::string(value) : std::string();
}

char* FileIconSource(OperationState* state, const char* display, const char* options) {
  const KeldoRTItem* item = BuilderItem(state);
  std::string resource = Option(options, "FileIcon=");
  const char* dot = std::strrchr(display, '.');
  // "report.pdf" gives "custom/fileicon/pdf.gif", and "a.tar.gz" looks for "gz" because the last
  // dot counts.
  if (resource.empty() && dot != nullptr) resource = std::string("custom/fileicon/") + (dot + 1) + ".gif";
  // The item supplies the database the resource is read from, so without one there is no icon even
  // when a name is known.
  if (resource.empty() || item == nullptr) return nullptr;
  return ImageResourceToBase64(state->session, item->dbHandle, resource.c_str(), nullptr, nullptr, nullptr, "CUSTOM,",
                               base64_mode::kCrLf, 0);
}

Status BuildAttachmentHotspot(const char* path, const char* attachmentName, const char* displayName,
                              std::uint32_t captionFlag, const char* options, OperationState* state) {
  if (state == nullptr || path == nullptr || attachmentName == nullptr) return lib::kMissing;
  const char* display = displayName;
  if (display == nullptr) {
    // Splits at backslashes alone: "C:\in\a.txt" shows as "a.txt", while a path with forward
    // slashes is shown whole.
    const char* slash = std::strrchr(path, '\\');
    display = slash != nullptr ? slash + 1 : path;
  }
  const std::size_t nameLength = std::strlen(attachmentName), displayLength = std::strlen(display);
  const std::string useGraphic = Option(options, "UseGraphic=");
  // Counts both names with their terminators and leaves 512 bytes for what follows them in the
  // record. It runs before the attach, so refused names leave the note unchanged.
  if (kHotspotFixed + nameLength + displayLength + 2 + 512 > kBuilderRecordRoom || useGraphic.size() > 255)
    return lib::kRefused;
  const NoteHandle note = NoteOf(state);

  const bool alreadyAttached = AsciiEqualNoCase(Option(options, "AlreadyAttached="), "Yes");
  // Stays null when the file was already attached, so a later failure does not remove an
  // attachment this call did not make.
  std::unique_ptr<AttachedFile> attached;
  if (!alreadyAttached) {
    ItemBase* item = BuilderItem(state);
    const Status attach =
        ChangeNoteItems(item, note, [&] { return AttachFile(note, "$FILE", 5, path, attachmentName, 0); });
    if (Status s = attach; s != 0) {
      LogMessage(s, "Failed to attach '%s'", path);
      return s;
    }
    // From here on an early return removes the attachment through this object's destructor.
    attached = std::make_unique<AttachedFile>(item, note, attachmentName);
  }
  RecordWriter* writer = &state->writer;
  if (Status s = AppendBeginRecord(SigHotspotBegin, kGroupOpen, writer); s != 0) return s;

  std::uint8_t record[kBuilderRecordRoom] = {};
  const auto dataLength = static_cast<std::uint32_t>(nameLength + displayLength + 2);
  std::memcpy(record + kHotspotFixed, attachmentName, nameLength);
  // The zeroed record supplies the terminator after each name. For "a.txt" shown as "a.txt" the
  // data is 5 + 1 + 5 + 1 = 12 bytes and the display name starts at its offset 6.
  std::memcpy(record + kHotspotFixed + nameLength + 1, display, displayLength);
  std::uint32_t length = kHotspotFixed + dataLength;
  std::uint32_t flags = 0x08;
  // The two names grant no trust, so they are signed unless asked not to.
  if (!HasOption(options, "Sign=") || AsciiEqualNoCase(Option(options, "Sign="), "Yes")) {
    std::uint32_t written = 0;
    // The signature covers the two names and is placed right behind them, with one byte held back
    // for even padding. If signing fails, length and flag stay as they were and the record goes
    // out unsigned.
    if (WriteSignatureBlock(record + kHotspotFixed, dataLength, record + length, kBuilderRecordRoom - length - 1,
                            &written) == 0) {
      length += written;
      flags |= kHotspotSigned;
    }
  }
  PutU16(record, 0, SigHotspotBeginOld);
  // Filled in after signing because the total includes the signature. The word at 12 counts the
  // names alone, which lets a reader find where the signature begins.
  PutU16(record, 2, static_cast<std::uint16_t>(length));
  PutU16(record, 4, kFileHotspotType);
  PutU32(record, 8, flags);
  PutU16(record, 12, static_cast<std::uint16_t>(dataLength));
  if (Status s = AppendEven(state, record, SigHotspotBeginOld, length); s != 0) return s;

  if (HasOption(options, "UseGraphic=")) {
    // An option that is present but empty gives a hotspot with no picture at all, not the drawn
    // icon.
    if (!useGraphic.empty()) {
      if (Status s = ConvertUseGraphic(state, useGraphic); s != 0) return s;
    }
  } else {
    KeldoBlock* block = KeldoAllocateSmallBlock(state->session, __LINE__, kAttachmentModule, kIconBufferSize, 1);
    std::uint8_t* icon = block != nullptr ? static_cast<std::uint8_t*>(block->data) : nullptr;
    std::uint32_t iconLength = 0;
    std::uint16_t width = 0, height = 0;
    // Running out of memory is treated like a failed drawing: the built-in icon needs no buffer,
    // so the hotspot is still written.
    Status drawn = icon == nullptr ? lib::kNoMemory
                                   : DrawCaptionIcon(state, display, captionFlag, options, icon, &iconLength, &width,
                                                     &height);
    Status s = 0;
    if (drawn == 0) {
      s = AppendGifRecords(state, icon, iconLength, width, height);
    } else {
      s = AppendGifRecords(state, kFallbackIcon, kFallbackIconSize, 23, 32);
      const std::string caption = std::string(" - ") + display;
      if (s == 0) s = AppendTextRun(caption.c_str(), static_cast<std::uint32_t>(caption.size()), DefaultLead(state), writer);
    }
    // The writer has taken the icon's records by now, and releasing before the status test covers
    // the failing path too.
    if (block != nullptr) KeldoReleaseBlock(state->session, block);
    if (s != 0) return s;
  }
  const std::string useText = Option(options, "UseText=");
  if (!useText.empty()) {
    Status s = AppendTextRun(useText.c_str(), static_cast<std::uint32_t>(useText.size()), DefaultLead(state), writer);
    if (s != 0) return s;
  }
  const std::uint8_t end[2] = {static_cast<std::uint8_t>(SigHotspotEnd2), 2};
  if (Status s = AppendRecord(end, SigHotspotEnd2, sizeof end, writer); s != 0) return s;
  if (Status s = AppendEndRecord(SigHotspotEnd3, kGroupOpen, writer); s != 0) return s;
  // Reached once the closing records are written; anything that can fail must stay above this
  // line.
  if (attached != nullptr) attached->Keep();
  return 0;
}

}  // namespace vorta
