// The parts of a render context that the chunk's HTML document writer
// fills for the renderer and for the exporters that call it: the
// exporter's export state and named images, the document identity, the
// doclink counters, and the texts the writer prepares before the body
// (link graphics, wiki base URL, link prefix, its own copy of the option
// text).
#pragma once

#include <cstdint>

namespace vorta {

// One document of a mail thread, in thread order.
struct ThreadMapEntry {
  const char* title = nullptr;   // read only with bit 1 of `flags`
  std::uint16_t flags = 0;       // bit 1: a document of the export with a title and id
  std::uint32_t unid[4] = {};    // the universal id's four words
  std::uint16_t level = 0;       // nesting in the thread, 0 at the top
  const ThreadMapEntry* next = nullptr;
};
constexpr std::uint16_t kThreadEntryUsable = 0x0001;

// One inline image of an exporter (its MIME icon parts): the reference to
// write for the image of that name.
struct NamedImageEntry {
  const char* name = nullptr;  // "_a_dblink"; a null name ends the list
  char url[136] = {};
  const NamedImageEntry* next = nullptr;
};

// What a document exporter hands the writer as its export state.
struct RenderExportState {
  const ThreadMapEntry* threads = nullptr;  // the document's thread, or null
  const char* linkPrefix = nullptr;         // prefix of the thread map's links, or null
  // The collection whose text callback (else its ActOnText event) takes the
  // run's event output: a data export's field. Such a state asks for the
  // text only; the run's other events stay as without a state.
  void* textCollection = nullptr;
};

// The link graphics the writer settles before the body.
namespace link_graphic {
constexpr int kDatabase = 0, kView = 1, kDocument = 2, kAnchor = 3, kCollapse = 4, kBroken = 5, kBrokenUrl = 6,
              kExpand = 7;
constexpr int kCount = 8;
}  // namespace link_graphic

// Per run; cleared with the run state.
struct DocumentRunValues {
  const RenderExportState* exportState = nullptr;
  const NamedImageEntry* namedImages = nullptr;
  std::uint8_t originatorId[28] = {};  // the first 16 bytes are the universal id
  std::uint32_t hasOriginatorId = 0;
  std::uint32_t doclinkState[4] = {};
  std::uint32_t doclinkCount = 0;
  std::uint16_t tableValue = 0;
  std::uint32_t documentExport = 0;  // a document exporter runs the writer
  std::uint32_t noteOpened = 0;      // the renderer opened the item's document note
  std::uint32_t sectionCounter = 0;
  std::uint32_t zipFlag = 0;
  void* chunk = nullptr;             // the chunk being rendered
};

// Tracked texts; they survive a reset and go with the context.
struct DocumentTexts {
  char* optionText = nullptr;  // the context's own copy: the option index points into it
  char* linkGraphics[link_graphic::kCount] = {};
  char* wikiBaseUrl = nullptr;
  char* linkPrefix = nullptr;
};

}  // namespace vorta
