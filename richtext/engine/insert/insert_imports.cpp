// Elements that come from outside the item: hotspots the method prepared in
// the session, file attachments, imported files and imported HTML.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "files/attach/attachments.h"
#include "files/disk/filters.h"
#include "files/zip/zipstor.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "platform/os/os_file.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/builders/build_attachment.h"
#include "richtext/engine/builders/build_hotspot.h"
#include "richtext/engine/insert/html_import_entries.h"
#include "richtext/engine/insert/insert_text_file.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/insert/boundary_steps.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_records.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/para/image_records.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

constexpr std::uint16_t kErrorHtmlTooDeep = 14409;
constexpr std::uint32_t kDefaultLineLength = 132;
constexpr std::uint32_t kMaxLineLength = 32000;
constexpr std::size_t kFilterNameSize = 260;

// Options that the method left in the session for this step, or null when the session has no chunk
// state.
const char* HandOverOptions(OperationState* state) {
  const ChunkSessionState* handOver = ChunkSessionOf(state->session);
  return handOver != nullptr ? handOver->matchProperties : nullptr;
}

// The note set for the run comes first, then the item's own note; 0 means that there is neither.
NoteHandle RunNote(const OperationState* state) {
  if (state->itemNote != 0) return state->itemNote;
  return state->item != nullptr ? state->item->noteHandle : 0;
}

// Keeps the first error: a code already in the chunk is more exact than the general one a caller
// passes here, so it is not replaced.
void SetImportError(OperationState* state, std::uint16_t code) {
  if (state->chunk != nullptr && state->chunk->errorCode == 0) state->chunk->errorCode = code;
}

// Accepts both separators: "a/b\c.txt" gives "c.txt". A path that ends in a separator gives an
// empty string, and one without any is returned whole. The result points into the path.
const char* AfterLastSeparator(const char* path) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  return name;
}

bool ImportNativeImages(const OperationState* state) {
  return state->item != nullptr && static_cast<const KeldoRTItem*>(state->item)->importNativeImages != 0;
}

const char* ImportExportFile(const OperationState* state) {
  return state->item != nullptr ? static_cast<const KeldoRTItem*>(state->item)->importExportFile : nullptr;
}

// A file through a platform import filter into a temporary CD file whose
// records are appended; "AltText=" puts the result in a picture group.
Status ImportThroughFilter(OperationState* state, const char* moduleName, const char* entryName) {
  char alt[kOptionValueMax + 1] = {};
  const char* options = HandOverOptions(state);
  // A group is made only when arg4 is set and the options hold a nonempty alternate text.
  const bool group = state->arg4 != 0 && GetOption(options, "AltText=", alt) != 0 && alt[0] != '\0';
  Status status = 0;
  if (group) {
    status = AppendBeginRecord(SigPicture, kGroupVersion, &state->writer);
    if (status != 0) return status;
  }
  // The filter reports the name of its temporary file in this buffer; the records are read from
  // that file, and it is deleted after they have been appended.
  char cdFile[kFilterNameSize] = {};
  status = ConvertImageWithImportFilter(state->session, state->text1, moduleName, entryName, cdFile, sizeof cdFile,
                                        ImportNativeImages(state), ImportExportFile(state));
  if (status != 0) return status;
  status = AppendRecordsFromBuffer(cdFile, state);
  if (status != 0) return status;
  OsDeleteFile(cdFile);
  if (group) {
    alt[0] = '\0';
    GetOption(options, "AltText=", alt);
    // The alternate text follows the picture's records and precedes the end record, which keeps it
    // inside the group begun above.
    status = WriteAltTextRecord(state, alt);
    if (status == 0) status = AppendEndRecord(SigPicture, kGroupVersion, &state->writer);
  }
  return status;
}

// Tries the ways to read a file in a fixed order: the built-in text and HTML imports by filter
// name, an installed filter named by the caller, an installed filter for the file itself, and last
// a plain CD file. If none applies, the reason is noted in the session and lib::kMissing returned.
Status ImportOtherFile(OperationState* state) {
  const char* filter = state->text2 != nullptr ? state->text2 : "";
  const char* file = state->text1;
  if (AsciiStartsWithNoCase(filter, "Keldo")) {
    const char* kind = FileExtension(filter);
    if (AsciiEqualNoCase(kind, ".txt")) {
      char value[kOptionValueMax + 1] = {};
      std::uint32_t lineLength = kDefaultLineLength;
      if (GetOption(filter, "LineLength=", value) != 0) {
        const long asked = std::strtol(value, nullptr, 10);
        if (asked >= 1 && asked <= static_cast<long>(kMaxLineLength)) lineLength = static_cast<std::uint32_t>(asked);
      }
      return ImportTextFileAsRichText(file, lineLength, state);
    }
    // The whole filter text goes along as the import's options.
    if (AsciiEqualNoCase(kind, ".htm")) return CurrentHtmlImportEntries().importFile(file, filter, state);
  }
  char moduleName[kFilterNameSize] = {};
  char entryName[kFilterNameSize] = {};
  std::uint32_t found = 0;
  // With no filter name given, this search is skipped and the file's own name decides.
  if (filter[0] != '\0')
    found = FindConversionFilter(state->session, filter, moduleName, sizeof moduleName, entryName, sizeof entryName,
                                 true, true);
  // Also tried when a filter was named but not found, so an unknown filter name alone does not
  // make the import fail.
  if (found == 0)
    found = FindConversionFilter(state->session, file, moduleName, sizeof moduleName, entryName, sizeof entryName,
                                 true, false);
  if (found != 0) return ImportThroughFilter(state, moduleName, entryName);
  // A CD file already holds rich text records, so they are appended without conversion. Either the
  // filter name or the file name may carry the extension, in any letter case.
  if (AsciiEqualNoCase(FileExtension(filter), ".CD") || AsciiEqualNoCase(FileExtension(file), ".CD"))
    return AppendRecordsFromBuffer(file, state);
  // The message is put together from what was tried. For data.xyz without a filter it begins "no
  // import filter reads files ending in .xyz".
  std::string reason = filter[0] != '\0' ? "no import filter is named '" + std::string(filter) + "' and none reads"
                                         : "no import filter reads";
  const char* extension = FileExtension(file);
  reason += extension[0] != '\0' ? " files ending in " + std::string(extension) : " files without an extension";
  reason += "; the filter names Keldo.txt and Keldo.htm import text and HTML";
  NoteFailure(state->session, file, reason);
  return lib::kMissing;
}

// A size in pixels from an option; 0 when absent, not a number or beyond
// what the image header holds.
std::uint16_t SizeOption(const char* options, const char* key) {
  char value[kOptionValueMax + 1] = {};
  if (GetOption(options, key, value) == 0) return 0;
  // strtol stops at the first character that is not a digit, so "300px" reads as 300. "70000" is
  // above 0xFFFF and gives 0, as does a negative number.
  const long n = std::strtol(value, nullptr, 10);
  return n > 0 && n <= 0xFFFF ? static_cast<std::uint16_t>(n) : 0;
}

}  // namespace

// A nonempty display name wins over the path, but folders are cut from either: an empty display
// name with the path C:\docs\report.txt gives "report.txt". A null path counts as empty. The
// capacity must be at least 1, for the closing NUL.
void AttachmentDisplayName(const char* path, const char* displayName, char* out, std::size_t capacity) {
  const char* source = displayName != nullptr && displayName[0] != '\0' ? displayName : (path != nullptr ? path : "");
  const char* name = AfterLastSeparator(source);
  std::size_t length = std::strlen(name);
  // Two limits apply in turn, the name limit and the room in the buffer. A name that is too long
  // loses its end, which can include its extension.
  if (length > kAttachmentNameMax) length = kAttachmentNameMax;
  if (length >= capacity) length = capacity - 1;
  std::memcpy(out, name, length);
  out[length] = '\0';
}

// The result includes the dot and points into the path, so it lives no longer than the path does.
// "a.tar.gz" gives ".gz"; a null path or a name without a dot gives an empty string, never null.
const char* FileExtension(const char* path) {
  if (path == nullptr) return "";
  // Only the file's own name counts: a dot in a folder name is no extension.
  const char* dot = std::strrchr(AfterLastSeparator(path), '.');
  return dot != nullptr ? dot : "";
}

// The kind of the hotspot and the kind of its value come from the chunk session, where the method
// put them before the run; the texts and arg4 come from the operation.
Status InsertHotspotStep(const BoundaryAt&, OperationState* state) {
  const ChunkSessionState* handOver = ChunkSessionOf(state->session);
  if (handOver == nullptr) return lib::kNoMemory;
  return BuildButtonRecords(handOver->hotspotKind, handOver->hotspotValueKind, state->text2,
                            static_cast<std::uint16_t>(state->arg4), state->text1, state);
}

// Works out the name to show, then the name to store, and passes both to the builder. A missing or
// empty path fails before either is chosen.
Status InsertAttachmentStep(const BoundaryAt&, OperationState* state) {
  if (state->text1 == nullptr || state->text1[0] == '\0') return lib::kMissing;
  char display[kAttachmentNameMax + 1];
  AttachmentDisplayName(state->text1, state->text2, display, sizeof display);
  const char* options = HandOverOptions(state);
  char value[kOptionValueMax + 1] = {};
  // Only the value Yes, in any letter case, asks for reuse; an absent key or another value does
  // not.
  const bool reuse = GetOption(options, "AlreadyAttached=", value) != 0 && AsciiEqualNoCase(value, "Yes");
  char stored[kAttachmentNameMax + 1];
  // A local copy, because the name check receives the note by address.
  NoteHandle note = RunNote(state);
  const Status status =
      ChooseAttachmentName(display, FileExtension(state->text1), reuse, &NoteAttachmentNameTaken, &note, stored, sizeof stored);
  if (status != 0) return status;
  return BuildAttachmentHotspot(state->text1, stored, display, state->arg1 != 0 ? 1u : 0u, options, state);
}

Status InsertImportFileStep(const BoundaryAt&, OperationState* state) {
  const char* file = state->text1;
  if (file == nullptr || file[0] == '\0') return lib::kMissing;
  const std::string_view name(file);
  // Images in these formats are turned into records directly when the item asks for native images;
  // other files, and these too when it does not, go through ImportOtherFile. Five characters are
  // the shortest name with a four-character extension, such as a.gif.
  if (ImportNativeImages(state) && name.size() >= 5 &&
      (AsciiEndsWithNoCase(name, ".gif") || AsciiEndsWithNoCase(name, ".jpg") || AsciiEndsWithNoCase(name, ".png") ||
       AsciiEndsWithNoCase(name, ".jpeg"))) {
    char alt[kOptionValueMax + 1] = {};
    ImageRecordOptions layout;
    if (state->arg4 != 0) {
      // A graphic's options: its alternate text, and the size it is shown
      // at (0 or none keeps the picture's own).
      const char* options = HandOverOptions(state);
      GetOption(options, "AltText=", alt);
      layout.width = SizeOption(options, "ImageWidth=");
      layout.height = SizeOption(options, "ImageHeight=");
    }
    // The converter's type number follows from the extension: 1 for .gif, 3 for .png and 2 for
    // both .jpg and .jpeg.
    const std::uint16_t type = AsciiEndsWithNoCase(name, ".gif") ? 1 : AsciiEndsWithNoCase(name, ".png") ? 3 : 2;
    // The layout holds a pointer to the local buffer, so the buffer must stay alive until the
    // conversion returns. It is an empty string when no alternate text was given.
    layout.altText = alt;
    return ConvertImageFileToRecords(file, type, &state->writer, layout);
  }
  const Status status = ImportOtherFile(state);
  if (status != 0) {
    SetImportError(state, script_error::kApiError);
    NoteFileError(state->session, file, status);  // unless the import said why
  }
  return status;
}

// Chooses the HTML source by arg1: 1 is a file or a package entry, 3 is text held in memory, 4 is
// the chunk item's own records. Other values insert nothing and return 0.
Status InsertHtmlStep(const BoundaryAt&, OperationState* state) {
  Status status = 0;
  switch (state->arg1) {
    case 1: {
      const SessionState* session = state->session->state;
      // With a package archive open, text1 names an entry in the archive and not a file on disk.
      if (session != nullptr && session->packageArchive != nullptr) {
        std::uint8_t* data = nullptr;
        std::uint32_t size = 0;
        status = state->text1 != nullptr ? ReadPackageEntry(state->session, state->text1, &data, &size) : lib::kMissing;
        if (status == 0 && data == nullptr) status = lib::kMissing;
        if (status != 0) {
          // Whatever kept the entry from being read, the caller sees the same status, that of a
          // missing file.
          status = lib::kMissing;
        } else {
          status = CurrentHtmlImportEntries().importText(reinterpret_cast<const char*>(data), size, state->text2, state,
                                                        nullptr, 0);
        }
        // The entry's bytes belong to this step and are released after the import has returned. If
        // the read gave no data, the pointer is null and free does nothing.
        std::free(data);
      } else {
        status = CurrentHtmlImportEntries().importFile(state->text1, state->text2, state);
      }
      break;
    }
    case 3:
      status = CurrentHtmlImportEntries().importText(state->text1, 0, state->text2, state, nullptr, 0);
      // Written straight into the chunk, so it replaces an earlier code. SetImportError below then
      // finds a nonzero code and leaves it, and the caller can tell HTML that is nested too deeply
      // from a general failure.
      if (status == kErrorHtmlTooDeep && state->chunk != nullptr) state->chunk->errorCode = kErrorHtmlTooDeep;
      break;
    case 4:
      status = CurrentHtmlImportEntries().importItem(state->records, 0, state->text2, state);
      break;
    default:
      return 0;
  }
  if (status != 0) SetImportError(state, script_error::kApiError);
  return status;
}

}  // namespace vorta
