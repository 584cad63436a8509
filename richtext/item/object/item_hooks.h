// The item class's road into subsystems above it: document export (the form
// name of a note, its rich-text field names, the record copy with OLE
// objects and attachments), mail import, XPage import, chunk HTML, and the
// HTML insertion, link matching and design graphic of the chunk class.
//
// Those modules install their entries here when the library starts
// (InstallItemHooks). Until one is installed, its default answers with a
// failing status, never a success (item_hooks.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/ids.h"
#include "platform/core/status.h"
#include "platform/runtime/rsx.h"

namespace vorta {

class KeldoRTItem;
class KeldoRTChunk;
struct KeldoSession;

// The FormName back end: the note's "Form" item (at most 63 characters),
// or the database's default form name when it has none, into `name`
// (kDefaultFormNameSize bytes); *defaultUsed (when given) says which.
using GetFormNameFn = Status (*)(KeldoRTItem* item, char* name, std::uint32_t* defaultUsed);
// The names of the note's items, joined by "," (a name repeating the one
// before it listed once): rich-text items only with `richTextOnly`, names
// beginning "$" left out with `skipDollar`.
using ListRichTextFieldNamesFn = Status (*)(KeldoSession* session, NoteHandle note, std::uint32_t richTextOnly,
                                            std::uint32_t skipDollar, char* out, std::size_t capacity);
// Copies every record of every item of the source's field into the target's
// field (replacing it); into another note also the OLE objects and "$FILE"
// attachments the records refer to. `shared` 1 when both are one note. A
// sealed source item stays sealed in the target, so the store encrypts it.
using ScanItemForOleObjectsFn = Status (*)(KeldoRTItem* source, KeldoRTItem* target, std::uint32_t shared,
                                           std::uint32_t flags);
// Reads an RFC 822 or mbox file into the note's items (body "Body").
using CreateMimeFromMailFileFn = Status (*)(KeldoSession* session, DbHandle db, NoteHandle note,
                                            const char* fileName);
// Walks the custom controls, image resources and views that the XPage
// source `text` uses: copies them from `source` into `destination` (the
// identities those of the copy), or with `destination` 0 only lists them.
using ImportXPageDependenciesFn = Status (*)(KeldoSession* session, DbHandle source, DbHandle destination,
                                             const ReplicaId* sourceReplica, const DbId* destinationId,
                                             const ReplicaId* destinationReplica, const char* text,
                                             std::uint32_t length, const char* options);
// Renders the chunk to HTML with the option string.
using GenerateChunkHTMLBufferFn = Status (*)(KeldoRTChunk* chunk, const char* options, std::uint32_t length);

// HTML into the chunk's target (the chunk's AppendHTML): kind "IN" for
// HTML text.
using AppendHtmlAtChunkFn = Status (*)(KeldoRTChunk* chunk, const char* kind, const char* source,
                                       const char* options);

// The item's LinkMatching (member 2145) over its default chunk: the key
// list and the matching passes of the chunk class.
using ItemLinkMatchingFn = void (*)(KeldoRTItem* item, RsxMethodCall* call);

// The graphic of a new image resource: the item's "Graphic 1" emptied and
// the picture of the file appended (the chunk's AppendGraphic with source
// "File"), its bitmaps converted when asked. The append's status.
using LoadDesignGraphicFn = Status (*)(KeldoRTItem* item, const char* sourcePath, const char* options,
                                       bool convertBitmaps);

// The MIME reading of the document exporter: the text part of the wanted
// type of the MIME item, in a new heap block the caller frees (see
// export/mimeread/mime_text.h); remote images allowed or not, plain text as HTML or
// not.
using ReadMimeTextPartFn = Status (*)(NoteHandle note, const char* itemName, const char* wantedType,
                                      std::uint32_t allowRemote, std::uint32_t htmlFromPlain, char** text,
                                      std::uint32_t* length);
// The HTML import's keywords for the text the MIME reading gave last: the
// keywords, with the character set the part declared when they name none
// (see export/mimeread/mime_text.h).
using MimeImportKeywordsFn = std::string (*)(const char* keywords);
// The MIME item `fieldName` of the note converted in place into rich text
// and the item connected to it; 14409 leaves it MIME and unconnected. The
// last three arguments are not read.
using ConvertFromMimeFn = Status (*)(KeldoRTItem* item, NoteHandle note, const char* fieldName,
                                     const char* options, std::uint32_t flags, const char* text,
                                     std::uint32_t textLength);
// The HTML held in the field `fieldName` of the item's note imported in
// place of the item's content ("UseStyleSheet=" read there); options of an
// explicit length (0: to their NUL) and a local resource prefix.
using ConvertFromHtmlFn = Status (*)(KeldoRTItem* item, NoteHandle note, const char* fieldName,
                                     const char* options, std::uint32_t optionsLength, const char* prefix,
                                     std::uint32_t prefixLength);

struct ItemHooks {
  GetFormNameFn getFormName = nullptr;
  ListRichTextFieldNamesFn listRichTextFieldNames = nullptr;
  ScanItemForOleObjectsFn scanItemForOleObjects = nullptr;
  CreateMimeFromMailFileFn createMimeFromMailFile = nullptr;
  ImportXPageDependenciesFn importXPageDependencies = nullptr;
  GenerateChunkHTMLBufferFn generateChunkHTMLBuffer = nullptr;
  AppendHtmlAtChunkFn appendHtmlAtChunk = nullptr;
  ItemLinkMatchingFn linkMatching = nullptr;
  LoadDesignGraphicFn loadDesignGraphic = nullptr;
  ReadMimeTextPartFn readMimeTextPart = nullptr;
  MimeImportKeywordsFn mimeImportKeywords = nullptr;
  ConvertFromMimeFn convertFromMime = nullptr;
  ConvertFromHtmlFn convertFromHtml = nullptr;
};

// Installs the non-null entries of `hooks` (a copy of the entries in force
// puts them back).
void InstallItemHooks(const ItemHooks& hooks);
// The entries in force: an installed one, else the failing default.
const ItemHooks& CurrentItemHooks();

}  // namespace vorta
