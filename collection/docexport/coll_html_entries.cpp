// The entry points of the collection's HTML, MHT and EML export: each fixes
// the kind and the target, refuses the extensions of the other exports,
// and hands the caller's texts to the engine.
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "collection/docexport/coll_html_export.h"
#include "files/attach/attachments.h"
#include "foundation/base/logging.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/store/core/note.h"
#include "platform/text/ascii_case.h"
#include "script/classes/error_table.h"

namespace vorta {
namespace {

using Extensions = std::span<const std::string_view>;

constexpr std::string_view kHtmlRefused[] = {".mht", ".eml", ".epub", ".json", ".csv"};
constexpr std::string_view kMhtRefused[] = {".eml", ".htm", ".html", ".xhtml", ".epub", ".json", ".csv"};
constexpr std::string_view kMhtAttachmentRefused[] = {".eml",  ".htm",  ".html", ".xhtml",
                                                      ".epub", ".json", ".csv",  ".doc"};
constexpr std::string_view kEmlRefused[] = {".mht", ".htm", ".html", ".xhtml", ".epub", ".json", ".csv", ".doc"};

constexpr char kHtmlMessage[] = "VORTA: Invalid extension '%s' for HTML file.";
constexpr char kMhtMessage[] = "VORTA: Invalid extension '%s' for Web Archive file. Should be '.mht'";
constexpr char kEmlMessage[] = "VORTA: Invalid extension '%s' for Mail Archive file. Should be '.eml'";

}  // namespace

// True when the target may be written: no ".", or an extension (the text
// from the last ".") that is not refused. A refusal is shown and logged,
// and leaves 1028 and 20017 in the collection.
bool ExtensionAccepted(KeldoCollection* c, const char* target, Extensions refused, const char* message) {
  if (target == nullptr) return true;
  const char* dot = std::strrchr(target, '.');
  if (dot == nullptr) return true;
  const std::string_view extension(dot);
  for (std::string_view r : refused) {
    if (!AsciiEqualNoCase(extension, r)) continue;
    char text[512];
    std::snprintf(text, sizeof text, message, dot);
    LogMessage(text);
    LogMessage(st::kNotFound, "%s", text);
    c->status = st::kNotFound;
    c->errorCode = script_error::kArgumentInvalid;
    return false;
  }
  return true;
}

namespace {

// The request of every entry point: kind, texts, callback value, pages.
CollectionHtmlExport Request(KeldoCollection* c, std::uint16_t kind, const CollectionMimeTexts& texts,
                             const CollectionPages& pages) {
  CollectionHtmlExport r;
  r.collection = c;
  r.kind = kind;
  r.mailHeaders = texts.mailHeaders;
  r.htmlType = texts.htmlType;
  r.mimeOptions = texts.mimeOptions;
  r.mimeOptionsLength = texts.mimeOptionsLength;
  r.htmlOptions = texts.htmlOptions;
  r.htmlOptionsLength = texts.htmlOptionsLength;
  r.textCallbackValue = pages.callbackValue;
  r.frontPages = pages.frontPages;
  r.endPages = pages.endPages;
  return r;
}

// An HTML export's texts: no headers and no MIME options, so that the
// engine uses the HTML options for both.
CollectionMimeTexts HtmlTexts(const char* type, const char* options, std::uint16_t length) {
  CollectionMimeTexts texts;
  texts.htmlType = type;
  texts.htmlOptions = options;
  texts.htmlOptionsLength = length;
  return texts;
}

// Output into files named after the target.
CollectionHtmlExport ToFiles(CollectionHtmlExport r, const char* target) {
  r.target = target;
  r.toFile = 1;
  return r;
}

// Output into the caller's buffer.
CollectionHtmlExport ToBuffer(CollectionHtmlExport r, char* buffer, std::uint32_t* length,
                              CollectionTextCallback callback) {
  r.buffer = buffer;
  r.length = length;
  r.textCallback = callback;
  return r;
}

bool Succeeded(const KeldoCollection* c) { return c->status == 0; }

bool Run(const CollectionHtmlExport& r) {
  ExportHtmlDocuments(r);
  return Succeeded(r.collection);
}

// A handle option's decimal value, 0 when absent.
std::uint32_t HandleOption(const char* options, const char* name) {
  char value[kOptionValueMax + 1] = {};
  if (GetOption(options, name, value) == 0) return 0;
  return static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
}

// The block's text attached to the note of "AttachNoteHandle=": the
// attach status, or lib::kInvalid when there is nothing to attach or no
// such open note of that database.
Status AttachOutput(KeldoCollection* c, const char* target, const char* options, const char* block,
                    std::uint32_t length) {
  const auto db = static_cast<DbHandle>(HandleOption(options, "AttachDBHandle="));
  const auto note = static_cast<NoteHandle>(HandleOption(options, "AttachNoteHandle="));
  Status status = lib::kInvalid;
  // Handles from option text count only for an open note of that database.
  if (length != 0 && db != 0 && note != 0 && NoteGetDb(note) == db)
    status = AttachBufferAsFile(db, note, target, block, length);
  const char* product = c->session()->productName;
  if (status == 0)
    LogMessage(0, "%s: attached file '%s' with length %ld at %d in %s", product, target, static_cast<long>(length),
               __LINE__, "colli");
  else
    LogMessage(status, "%s: failed to attach file '%s' with length %ld at %d in %s", product, target,
               static_cast<long>(length), __LINE__, "colli");
  return status;
}

// Runs the engine into a block of its own and attaches what it wrote; the
// attach status becomes the status word when it fails.
bool ExportAttachment(CollectionHtmlExport r, const char* options, std::uint32_t toFile) {
  KeldoCollection* c = r.collection;
  KeldoSession* session = c->session();
  KeldoBlock* block = KeldoAllocateSmallBlock(session, __LINE__, "colli", kCollectionOutputBlock, 1);
  if (block == nullptr || block->data == nullptr) {
    if (block != nullptr) KeldoReleaseBlock(session, block);
    c->status = lib::kNoMemory;
    c->errorCode = script_error::kApiError;
    return false;
  }
  std::uint32_t length = 0;
  r.buffer = static_cast<char*>(block->data);
  r.length = &length;
  r.toFile = toFile;
  ExportHtmlDocuments(r);
  const Status attached = AttachOutput(c, r.target, options, r.buffer, length);
  KeldoReleaseBlock(session, block);
  if (attached != 0 && c->status == 0) c->status = attached;
  return attached == 0 && Succeeded(c);
}

}  // namespace

bool ExportCollectionToHtmlFile(KeldoCollection* c, const char* target, const char* type, const char* options,
                                std::uint16_t length, const CollectionPages& pages) {
  if (!ExtensionAccepted(c, target, kHtmlRefused, kHtmlMessage)) return false;
  return Run(ToFiles(Request(c, export_kind::kHtml, HtmlTexts(type, options, length), pages), target));
}

bool ExportCollectionToMhtFile(KeldoCollection* c, const char* target, const CollectionMimeTexts& texts,
                               const CollectionPages& pages) {
  if (!ExtensionAccepted(c, target, kMhtRefused, kMhtMessage)) return false;
  return Run(ToFiles(Request(c, export_kind::kMht, texts, pages), target));
}

bool ExportCollectionToEmlFile(KeldoCollection* c, const char* target, const CollectionMimeTexts& texts,
                               const CollectionPages& pages) {
  if (!ExtensionAccepted(c, target, kEmlRefused, kEmlMessage)) return false;
  return Run(ToFiles(Request(c, export_kind::kEml, texts, pages), target));
}

void GenerateCollectionHtmlWithCallback(KeldoCollection* c, const char* type, const char* options,
                                        std::uint16_t length, char* buffer, std::uint32_t* written,
                                        CollectionTextCallback callback, const CollectionPages& pages) {
  Run(ToBuffer(Request(c, export_kind::kHtml, HtmlTexts(type, options, length), pages), buffer, written, callback));
}

void GenerateCollectionHtml(KeldoCollection* c, const char* type, const char* options, std::uint16_t length,
                            char* buffer, std::uint32_t* written, const CollectionPages& pages) {
  GenerateCollectionHtmlWithCallback(c, type, options, length, buffer, written, nullptr, pages);
}

void GenerateCollectionMht(KeldoCollection* c, const CollectionMimeTexts& texts, char* buffer, std::uint32_t* written,
                           CollectionTextCallback callback, const CollectionPages& pages) {
  Run(ToBuffer(Request(c, export_kind::kMht, texts, pages), buffer, written, callback));
}

bool ExportCollectionToHtmlAttachment(KeldoCollection* c, const char* target, const char* type, const char* options,
                                      std::uint16_t length, const CollectionPages& pages) {
  if (!ExtensionAccepted(c, target, kHtmlRefused, kHtmlMessage)) return false;
  return ExportAttachment(ToFiles(Request(c, export_kind::kHtml, HtmlTexts(type, options, length), pages), target),
                          options, 1);
}

bool ExportCollectionToMhtAttachment(KeldoCollection* c, const char* target, const CollectionMimeTexts& texts,
                                     const CollectionPages& pages) {
  if (!ExtensionAccepted(c, target, kMhtAttachmentRefused, kMhtMessage)) return false;
  return ExportAttachment(ToFiles(Request(c, export_kind::kMht, texts, pages), target), texts.htmlOptions, 0);
}

void ExportCollectionDocuments(CollectionHtmlExport request) {
  request.textCallback = nullptr;
  ExportHtmlDocuments(request);
}

}  // namespace vorta
