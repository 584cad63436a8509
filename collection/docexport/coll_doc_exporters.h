// The single-document exporters the collection's HTML, MHT and EML export
// hands each item to, and the rendering of a document through its form.
// The library's own are in place by default; a test may put recording
// doubles in their stead.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoCollection;
class KeldoRTItem;
struct CollectionEntry;

// One document (or table of contents, or the combined document) to export.
struct CollectionDocumentExport {
  KeldoRTItem* item = nullptr;
  std::uint16_t kind = 0;             // 0 HTML, 1 MHT, 2 EML
  const char* fileName = nullptr;     // "0" when the output goes to memory
  const char* mailHeaders = nullptr;  // MHT and EML
  const char* htmlType = nullptr;
  const char* mimeOptions = nullptr;
  std::uint16_t mimeOptionsLength = 0;
  const char* htmlOptions = nullptr;
  std::uint16_t htmlOptionsLength = 0;
  char* buffer = nullptr;             // memory output, or null
  std::uint32_t* position = nullptr;  // the shared write position in it
  std::uint32_t capacity = 0;         // the buffer's size
  std::uint32_t toFile = 0;
  KeldoCollection* collection = nullptr;
  const std::uint8_t* originatorId = nullptr;  // 28 bytes, or null
  std::uint16_t databaseNumber = 0;            // the current database slot plus one
};

struct CollectionDocumentExporters {
  Status (*exportHtml)(const CollectionDocumentExport& request) = nullptr;
  Status (*exportMime)(const CollectionDocumentExport& request) = nullptr;
  Status (*renderNote)(KeldoRTItem* item, NoteHandle document, NoteHandle form, const char* options) = nullptr;
};

const CollectionDocumentExporters& CurrentCollectionDocumentExporters();

// The log line of a document its form could not render: "RenderWithForm
// [title key]: " and the status text.
void LogRenderFailure(const CollectionEntry* entry, Status status);

// Native bitmaps of the item's rich text converted to GIF, as an export
// of a document wants them. A chain the conversion rewrote is stored and
// read again: its pictures then have the stored places that their links,
// content ids and package names are made of.
void ConvertItemBitmaps(KeldoRTItem* item);

// Appends `length` bytes at the request's position, NUL after them, never
// past its capacity: lib::kNoRoom when the text had to be cut.
Status AppendDocumentOutput(const CollectionDocumentExport& request, const char* text, std::size_t length);

}  // namespace vorta
