// ExportDocumentToICS: the kind from the form, the item made ready, the
// output opened, one complete calendar written.
#include "export/ics/ics_export.h"

#include <cstring>
#include <string>

#include "export/item/export_args.h"
#include "export/item/item_ready.h"
#include "export/ics/ics_writer.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/elements/names/default_form.h"
#include "platform/core/log.h"
#include "platform/os/os_file.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"
#include "script/classes/error_table.h"

namespace vorta {

namespace {

// Reads the note's own "Form" text first and asks the database for its default form only when that
// is empty. An empty result is no error: CalendarKindOfForm turns it into kind 0.
std::string FormName(const KeldoRTItem* item) {
  char form[64] = {};
  if (ItemGetText(item->noteHandle, "Form", form, sizeof form) != 0) return form;
  char fallback[kDefaultFormNameSize] = {};
  if (GetDefaultFormName(item->dbHandle, fallback) != 0) return {};
  return fallback;
}

// The named file, closed by the holder; standard output is never closed.
struct IcsFile {
  std::FILE* stream = nullptr;
  bool own = false;
  IcsFile() = default;
  IcsFile(const IcsFile&) = delete;
  IcsFile& operator=(const IcsFile&) = delete;
  // Discards a file still owned here, which covers each return taken after the open without a
  // successful close.
  ~IcsFile() {
    if (own) OsDiscardFile(stream);
  }
};

}  // namespace

std::uint16_t CalendarKindOfForm(const char* formName) {
  const std::string_view form = formName != nullptr ? formName : "";
  constexpr struct {
    const char* form;
    std::uint16_t kind;
  } kForms[] = {{"Appointment", 1}, {"Notice", 1}, {"Task", 2}, {"TaskNotice", 2}, {"JournalEntry", 3}};
  // The whole name must match, so "task" gives 2 but "Task List" gives 0. With kind 0 the writer
  // leaves out the BEGIN and END lines of the component.
  for (const auto& f : kForms)
    if (AsciiEqualNoCase(form, f.form)) return f.kind;
  return 0;
}

Status ExportDocumentToICS(const IcsExport& r) {
  KeldoRTItem* item = r.item;
  if (item == nullptr) return lib::kInvalid;
  if (item->noteHandle == 0) return FailItemCall(item, st::kItemNotFound);
  // The name is settled before the output is chosen, so an export into a caller's stream also
  // needs a file name or a named item.
  std::string target = r.fileName != nullptr ? r.fileName : "";
  if (target.empty() && item->fieldName != nullptr) target = item->fieldName;
  if (target.empty()) return FailItemCall(item, st::kItemNotFound);

  const std::uint16_t kind = CalendarKindOfForm(FormName(item).c_str());
  // The writer takes the icons from the item's records and renders both descriptions from its
  // default chunk, so both must be ready before WriteICalendar runs.
  if (const Status s = ReadyRecords(item); s != 0) return FailItemCall(item, s);
  EnsureDefaultChunk(item);
  ResetDefaultChunk(item);

  IcsFile file;
  // A caller's stream wins over toFile. With neither, the stream stays null and the writer drops
  // its lines, leaving only the status.
  if (r.stream != nullptr) {
    file.stream = r.stream;
  } else if (r.toFile != 0) {
    if (AsciiStartsWithNoCase(target, kStdoutPrefix)) {
      file.stream = stdout;
    } else if (const Status s = OsOpenFile(target, "w", &file.stream); s != 0 || file.stream == nullptr) {
      LogMessage(st::kItemNotFound, "VORTA: Export to iCalendar filename '%s' invalid", target.c_str());
      // An open that reports success but yields no stream is noted as kIoError.
      NoteFileError(item->ItemBase::session, target, s != 0 ? s : st::kIoError);
      file.stream = nullptr;
      return FailItemCall(item, st::kItemNotFound);
    } else {
      // Set only after a successful open, so the destructor leaves standard output and a caller's
      // stream alone.
      file.own = true;
    }
  }
  const Status status = WriteICalendar(item, nullptr, 0, file.stream, kind, r.descriptionOptions, r.headerWord, 1,
                                       r.zoneList, r.endWord, nullptr);
  if (file.own && status == 0) {
    // Put in place only when whole; a failed export leaves the old file.
    const Status closed = OsCloseFile(file.stream);
    // The destructor still runs with own set, so it must not be handed the stream just closed.
    file.stream = nullptr;
    if (closed != 0) {
      NoteFileError(item->ItemBase::session, target, closed);
      return FailItemCall(item, closed);
    }
  }
  if (status != 0) return FailItemCall(item, status);
  item->lastStatus = 0;
  return 0;
}

// The writer zeroes *headerWord after the header and marks each zone it has written. Passing the
// same word and zone list to several calls, with endWord set only on the last, therefore gives one
// calendar holding several components.
Status ExportDocumentToICSStream(KeldoRTItem* item, const char* descriptionOptions, std::FILE* stream,
                                 std::uint32_t* headerWord, ZoneRecord* zoneList, std::uint32_t endWord) {
  IcsExport request;
  request.item = item;
  request.fileName = "";
  request.descriptionOptions = descriptionOptions;
  request.stream = stream;
  request.headerWord = headerWord;
  request.zoneList = zoneList;
  request.endWord = endWord;
  return ExportDocumentToICS(request);
}

Status ExportToICSBackend(KeldoRTItem* item, const char* fileName, const char*, const char* properties,
                          std::uint32_t propertiesLength, const char*, std::uint32_t, const IcsExportWords& words) {
  // A length of 0 means the properties end in NUL. The string must live until the export returns,
  // since the request only points into it.
  const std::string options =
      properties != nullptr ? std::string(properties, propertiesLength != 0 ? propertiesLength : std::strlen(properties))
                            : std::string();
  // A local copy, because the writer clears the header word and the caller's words are const.
  std::uint32_t header = words[8];
  IcsExport request;
  request.item = item;
  request.fileName = fileName;
  request.descriptionOptions = options.c_str();
  request.toFile = words[1];
  request.headerWord = &header;
  request.endWord = words[10];
  return ExportDocumentToICS(request);
}

}  // namespace vorta
