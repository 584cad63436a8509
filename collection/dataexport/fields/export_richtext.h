// Rich-text and MIME fields of a data export: the field's item object, the
// chunk definition that selects what to export, and the rendering (its own
// HTML or MHT file, inline XHTML, HTML, plain text or MIME, or a value
// taken from chunks), with the text captured, handed to ActOnText or
// written to the output file.
//   export_richtext.cpp      set-up, renderings, capture and the value
//   export_chunk_values.cpp  counts, properties and nested objects from chunks
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct ExportRun;
struct ExportItemDef;
class KeldoRTChunk;

constexpr std::uint32_t kCaptureMax = 65341;  // captured text a field keeps
constexpr std::size_t kFieldChunkDefinitionMax = 255;

// What a rich-text field hands to the value writer.
enum class RichTextEntry : std::uint8_t {
  kFull,   // the value stage from its markers and trims on
  kShort,  // the value stage after them (counts)
};

struct RichTextValue {
  bool skipped = true;       // no value: the field was passed over or its item not connected
  bool placed = false;       // the rendering wrote its text at the write position itself (MIME)
  bool chunkValue = false;   // a value taken from chunks: it goes through the value stage
  RichTextEntry entry = RichTextEntry::kFull;
  bool present = false;      // a value was made (it may be empty)
  std::string text;
  bool needsQuotes = false;  // the value needs double quotes
};

// One field whose item is rich text (type 1) or MIME (type 25), read from
// `note` (the document, or the response, parent or link note of its list).
RichTextValue ExportRichTextField(ExportRun& run, ExportItemDef& definition, NoteHandle note);

// The chunk-derived value of a field (export_chunk_values.cpp): `chunkPath`
// when the field has a chunk definition or the run repeats by chunks.
RichTextValue ExportChunkValue(ExportRun& run, ExportItemDef& definition, const std::string& chunkDefinition,
                               bool chunkPath);

// The text of a number in a value: "%g", or "true"/"false" for a boolean
// field (true from 1 up to below 2^32, after truncation).
std::string ChunkNumberText(double number, bool boolean);

}  // namespace vorta
