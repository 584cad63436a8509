// The document exporter's road to the collection and JSON services, which
// sit above it: the document as JSON through a one-document collection,
// and the update of a document from JSON. Their modules install them when
// the library starts; until then each fails with lib::kNotBuilt, logged,
// and writes nothing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;
struct KeldoSession;

// A collection of the session holding only `note`, written whole as JSON
// into `json`: rich text rendered as
// `richTextKind`, only the items of `itemList` (null: every item).
// lib::kNoMemory when the collection cannot be made; the collection's
// status when the note cannot be added or written.
using DocumentJsonWriter = Status (*)(KeldoSession* session, DbHandle db, NoteHandle note, const char* richTextKind,
                                      const char* itemList, const char* options, std::uint32_t optionsLength,
                                      std::string* json);

// Updates the item's document from the JSON `source` of source kind `kind`
// (file 1, inline 3, body context 4). Leaves its outcome in the item's
// lastStatus and answers it.
using DocumentJsonUpdater = Status (*)(KeldoSession* session, KeldoRTItem* item, DbHandle db, NoteHandle note,
                                       std::uint16_t kind, const char* source, const char* options);

struct DocumentJsonHooks {
  DocumentJsonWriter writeDocumentJson = nullptr;
  DocumentJsonUpdater updateDocumentFromJson = nullptr;
};

// Installs the non-null entries.
void InstallDocumentJsonHooks(const DocumentJsonHooks& hooks);
const DocumentJsonHooks& CurrentDocumentJsonHooks();

}  // namespace vorta
