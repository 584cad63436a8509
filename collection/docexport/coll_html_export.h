// The collection's HTML, MHT and EML export: every document of the
// collection through the single-document exporters, as a file each, as one
// combined document with capsule navigation, or into a memory block, with
// tables of contents, a log file, progress reports, exclusions, resume and
// interruption; and the entry points in front of it.
//
// Everything reports through the collection's status word (0 success) and
// script error code.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "collection/core/object/coll.h"

namespace vorta {

class KeldoRTItem;

namespace export_kind {
constexpr std::uint16_t kHtml = 0;
constexpr std::uint16_t kMht = 1;
constexpr std::uint16_t kEml = 2;
}  // namespace export_kind

// The memory output: a block of this size, text from its start.
constexpr std::uint32_t kCollectionOutputBlock = 65406;

struct CollectionHtmlExport {
  KeldoCollection* collection = nullptr;
  const char* target = nullptr;       // null: output to memory
  std::uint16_t kind = export_kind::kHtml;
  const char* mailHeaders = nullptr;  // MHT and EML
  const char* htmlType = nullptr;     // null or empty: "HTML"
  const char* mimeOptions = nullptr;  // null: the HTML options
  std::uint16_t mimeOptionsLength = 0;
  const char* htmlOptions = nullptr;
  std::uint16_t htmlOptionsLength = 0;
  char* buffer = nullptr;             // memory output (kCollectionOutputBlock bytes)
  std::uint32_t* length = nullptr;    // in: where writing starts; out: the length written
  std::uint32_t toFile = 0;
  CollectionTextCallback textCallback = nullptr;
  std::uintptr_t textCallbackValue = 0;
  KeldoRTItem* frontPages = nullptr;
  KeldoRTItem* endPages = nullptr;
};

void ExportHtmlDocuments(const CollectionHtmlExport& request);

// The texts of an MHT or EML export: its mail headers, its HTML type, and
// the MIME and the HTML options with their lengths.
struct CollectionMimeTexts {
  const char* mailHeaders = nullptr;
  const char* htmlType = nullptr;
  const char* mimeOptions = nullptr;  // null: the HTML options
  std::uint16_t mimeOptionsLength = 0;
  const char* htmlOptions = nullptr;
  std::uint16_t htmlOptionsLength = 0;
};

// The pages before and after the documents, and the value the text
// callback is handed.
struct CollectionPages {
  std::uintptr_t callbackValue = 0;
  KeldoRTItem* frontPages = nullptr;
  KeldoRTItem* endPages = nullptr;
};

// Entry points. The file ones refuse the extensions of the other exports
// (status 1028, error 20017) and answer whether the status word is 0.
bool ExportCollectionToHtmlFile(KeldoCollection* collection, const char* target, const char* htmlType,
                                const char* options, std::uint16_t optionsLength, const CollectionPages& pages);
bool ExportCollectionToMhtFile(KeldoCollection* collection, const char* target, const CollectionMimeTexts& texts,
                               const CollectionPages& pages);
bool ExportCollectionToEmlFile(KeldoCollection* collection, const char* target, const CollectionMimeTexts& texts,
                               const CollectionPages& pages);
// Into the caller's kCollectionOutputBlock-byte buffer; *length gets the
// length written.
void GenerateCollectionHtml(KeldoCollection* collection, const char* htmlType, const char* options,
                            std::uint16_t optionsLength, char* buffer, std::uint32_t* length,
                            const CollectionPages& pages);
void GenerateCollectionMht(KeldoCollection* collection, const CollectionMimeTexts& texts, char* buffer,
                           std::uint32_t* length, CollectionTextCallback textCallback, const CollectionPages& pages);
void GenerateCollectionHtmlWithCallback(KeldoCollection* collection, const char* htmlType, const char* options,
                                        std::uint16_t optionsLength, char* buffer, std::uint32_t* length,
                                        CollectionTextCallback textCallback, const CollectionPages& pages);
// The output attached to the note of "AttachNoteHandle=" (of the database
// of "AttachDBHandle=") as the file `target`: true when it was attached and
// the status word is 0.
bool ExportCollectionToHtmlAttachment(KeldoCollection* collection, const char* target, const char* htmlType,
                                      const char* options, std::uint16_t optionsLength,
                                      const CollectionPages& pages);
bool ExportCollectionToMhtAttachment(KeldoCollection* collection, const char* target,
                                     const CollectionMimeTexts& texts, const CollectionPages& pages);
// Every argument of the engine, without a text callback.
void ExportCollectionDocuments(CollectionHtmlExport request);

// True when the target may be written: no ".", or an extension (the text
// from the last ".") not in `refused`. A refusal is shown (the message a
// format with the extension) and logged, and leaves 1028 and 20017.
bool ExtensionAccepted(KeldoCollection* collection, const char* target, std::span<const std::string_view> refused,
                       const char* message);

}  // namespace vorta
