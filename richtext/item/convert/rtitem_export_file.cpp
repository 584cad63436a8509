// Export (2112): the item written to a file. A file resource's "$FileData"
// becomes the file it holds; a file type that an export filter lists is
// made by that filter from a CD file of the item; a ".CD" target is
// written as a CD file directly; any other type is refused. The filter's
// CD file is a fresh temporary file while ImportExportFile keeps its
// default.
#include <cstring>
#include <string>

#include "files/disk/filters.h"
#include "foundation/base/session.h"
#include "foundation/base/text.h"
#include "platform/os/os_file.h"
#include "platform/text/ascii_case.h"
#include "richtext/item/convert/rtitem_export.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/records/chain/reader/content_walk.h"
#include "script/classes/error_table.h"
#include "script/session/arg_slots.h"

namespace vorta {

namespace {

constexpr std::size_t kPathSize = 1024;

bool EndsInCd(const char* text) {
  const char* dot = text != nullptr ? std::strrchr(text, '.') : nullptr;
  return dot != nullptr && AsciiEqualNoCase(dot, ".cd");
}

bool IsFileData(const KeldoRTItem* item) {
  return item->fieldName != nullptr && StrFindNoCase(item->fieldName, "$FileData") == item->fieldName &&
         std::strlen(item->fieldName) == 9;
}

// The filter's CD file: the script's name as given, else a new temporary
// file that goes when the export ends.
class WorkFile {
 public:
  explicit WorkFile(const KeldoRTItem* item) {
    if (item->importExportFile != kDefaultImportExportFile) {
      name_ = item->importExportFile;
      return;
    }
    char dir[kPathSize] = {};
    char path[kPathSize] = {};
    if (OsTempPath(dir, sizeof dir) == 0 && OsTempFileName(dir, "vcd", path, sizeof path) == 0) {
      name_ = path;
      temporary_ = true;
    }
  }
  ~WorkFile() {
    if (temporary_) OsDeleteFile(name_);
  }
  const char* name() const { return name_.empty() ? nullptr : name_.c_str(); }

 private:
  std::string name_;
  bool temporary_ = false;
};

Status WriteCdFile(KeldoRTItem* item, const char* path) {
  bool notRichText = false;
  const Status status = WriteRichTextToCdFile(item->noteHandle, item->fieldName, path, &notRichText);
  if (status != 0 && notRichText && item->errorToRaise == 0) item->errorToRaise = script_error::kItemNotRichText;
  return status;
}

// A file type no filter writes: the call fails, naming the file, rather
// than answer as if the file had been written.
Status NoFilterFor(KeldoRTItem* item, const char* path, const char* format) {
  const std::string asked = format != nullptr ? "the format '" + std::string(format) + "' or " : "";
  NoteFailure(item->ItemBase::session, path,
              "no export filter writes " + asked + "this file type (a .cd name writes a rich-text file)");
  item->errorToRaise = script_error::kArgumentInvalid;
  return lib::kMissing;
}

}  // namespace

Status ExportItemToFile(KeldoRTItem* item, const char* path, const char* formatOverride) {
  if (path == nullptr || path[0] == '\0') return lib::kInvalid;
  KeldoSession* session = item->ItemBase::session;
  if (IsFileData(item)) {
    Status reason = 0;
    const Status status = ReadFileDataContent(item->noteHandle, path, &reason);
    if (status != 0) NoteFileError(session, path, reason != 0 ? reason : status);
    return status;
  }
  item->errorToRaise = 0;
  char module[kPathSize] = {};
  char entry[256] = {};
  const bool named = formatOverride != nullptr && formatOverride[0] != '\0';
  std::uint32_t found = 0;
  if (named) found = FindConversionFilter(session, formatOverride, module, sizeof module, entry, sizeof entry, false, true);
  if (found == 0) found = FindConversionFilter(session, path, module, sizeof module, entry, sizeof entry, false, false);
  if (found == 0) {
    if (!(named && EndsInCd(formatOverride)) && !EndsInCd(path))
      return NoFilterFor(item, path, named ? formatOverride : nullptr);
    const Status status = WriteCdFile(item, path);
    return status != 0 && item->errorToRaise != 0 ? item->errorToRaise : status;
  }
  const WorkFile work(item);
  if (work.name() == nullptr) return lib::kInvalid;
  if (const Status status = WriteCdFile(item, work.name()); status != 0)
    return item->errorToRaise != 0 ? item->errorToRaise : status;
  char outName[kPathSize] = {};
  return RunImportFilter(session, path, module, entry, outName, sizeof outName, work.name());
}

void ExportMethod(KeldoRTItem* item, RsxMethodCall* call) {
  item->errorToRaise = 0;
  const RsxValue* args = call->args;
  const char* path = call->count > 0 && args != nullptr ? FillArgSlot(item, 1, &args[0]) : nullptr;
  const char* format = call->count > 1 && args != nullptr ? FillArgSlot(item, 2, &args[1]) : nullptr;
  const Status status = ExportItemToFile(item, path, format);
  if (status != 0) {
    item->lastStatus = status;
    if (item->errorToRaise == 0) item->errorToRaise = script_error::kApiError;
    // The message names the file; a more precise reason noted below wins.
    NoteFileError(item->ItemBase::session, path != nullptr ? path : "", status);
  }
  ReleaseArgStrings(item, 1, 2);
}

}  // namespace vorta
