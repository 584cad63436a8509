/*
 * Prepares note content for export along two separate paths. ConvertMimeBodyForExport pulls files,
 * images and text out of the MIME parts in that order, parses the text into one import context and
 * rewrites the result through a second one, with the collected images lent to the rewrite.
 * RenderNoteWithNamedForm finds and opens a form, renders the note through it and closes it again.
 * Both work on the session and state of the item they are given.
 */
#include "export/mimeread/mime_body_prepare.h"

#include <cstdlib>
#include <memory>

#include "export/item/render_note.h"
#include "export/mimeread/mime_read_parts.h"
#include "export/mimeread/mime_text.h"
#include "foundation/base/logging.h"
#include "foundation/base/status.h"
#include "foundation/data/design_lookup.h"
#include "htmlimport/convert/import_drivers.h"
#include "htmlimport/entries/import_setup.h"
#include "htmlimport/parse/driver_entries.h"
#include "platform/store/core/note.h"
#include "richtext/item/object/rtitem.h"
#include "richtext/item/object/rtitemi.h"

namespace vorta {

namespace {

constexpr char kBodyOptions[] = "raw CharEncoding='UTF-8'";
constexpr char kParseKeywords[] = "indent";
constexpr std::uint16_t kMimeBodyImport = 6;

}  // namespace

Status ConvertMimeBodyForExport(KeldoRTItem* item, const char* basePath, std::uint32_t* flags) {
  // Cleared before any check, so every early return leaves 0 there.
  if (flags != nullptr) *flags = 0;
  if (item == nullptr || item->state == nullptr || item->fieldName == nullptr) return lib::kInvalid;
  KeldoSession* session = item->ItemBase::session;
  ImportContextPtr parse = NewImportContext(session);
  ImportContextPtr conversion = NewImportContext(session);
  if (parse == nullptr || conversion == nullptr) return lib::kNoMemory;
  DebugLevel = GetDebugLevel(session);
  MimeCharsetOption().clear();
  const NoteHandle note = item->noteHandle;
  (void)ReadMimeAttachmentParts(note, item->fieldName, basePath, session);
  // An unsupported image ends the image walk; the text is still read.
  Status imageStatus = 0;
  // The list must outlive RewriteParsedHtml, which gets only the bare pointer in links.images;
  // imageStatus is not passed on.
  const std::unique_ptr<MimeImageNode, decltype(&FreeMimeImageList)> images(
      ReadMimeImageParts(note, item->fieldName, basePath, &imageStatus, session), &FreeMimeImageList);
  char* raw = nullptr;
  std::uint32_t length = 0;
  Status status = ReadMimeTextPart(note, item->fieldName, "text/html", 1, 1, &raw, &length);
  // Owned before the status is looked at, so a buffer handed back along with a failure is freed
  // too.
  const std::unique_ptr<char, decltype(&std::free)> text(raw, &std::free);
  // No text is not a failure by itself: status 0 with length 0 returns 0 and leaves *flags at 0.
  if (status != 0 || length == 0) return status;
  // The body is read as UTF-8 whatever its HTML declares: the reader made it so.
  status = CopyImportOptions(parse.get(), kBodyOptions, false);
  if (status == 0) status = CurrentImportDrivers().parseText(raw, length, MimeImportKeywords(kParseKeywords).c_str(), 1,
                                                                 parse.get(), nullptr);
  if (status != 0) return status;
  MimeBodyLinks links;
  links.importKind = kMimeBodyImport;
  links.directory = basePath;
  links.images = images.get();
  status = RewriteParsedHtml(0, conversion.get(), parse.get(), links);
  // kWarned and kHadErrors still count as a rewritten body; any other nonzero status ends here
  // with *flags at 0.
  if (status != 0 && status != clean::kWarned && status != clean::kHadErrors) return status;
  if (flags != nullptr) *flags = 1;
  // The rewritten tree stays the parse context's, freed with it: the
  // item's records keep no pointer into it.
  if (item->state->records != nullptr) status = KeldoRTItem::Commit(item);
  else status = 0;
  return status;
}

Status RenderNoteWithNamedForm(KeldoRTItem* item, NoteHandle note, const char* formName, const char* options) {
  if (item == nullptr) return lib::kInvalid;
  if (note == 0) return lib::kMissing;
  KeldoSession* session = item->ItemBase::session;
  NoteHandle form = 0;
  if (formName != nullptr && formName[0] != '\0') {
    DbHandle db = 0;
    if (const Status s = NoteGetHeader(note, NoteMember::Db, &db); s != 0) return s;
    NoteId id = 0;
    DbHandle from = db;
    // FindFormNote answers 0 for a form not found; the item's database is tried only when it is
    // set and differs from the note's.
    if (FindFormNote(session, db, formName, &id) == 0) {
      from = item->dbHandle;
      if (from == 0 || from == db || FindFormNote(session, from, formName, &id) == 0) return lib::kMissing;
    }
    if (const Status s = NoteOpen(from, id, 0, &form); s != 0) return s;
  }
  (void)RenderNote(item, note, form, options);
  if (form != 0) NoteClose(form);
  return item->lastStatus;
}

}  // namespace vorta
