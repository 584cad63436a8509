// The back ends of the item's export, note rendering and JSON methods:
// document export and note rendering, MIME export, the JSON services.
// They sit above the item class; their modules install them here
// (InstallExportBackends). Until one is installed its entry fails with
// lib::kNotBuilt, logged, and writes nothing.
//
// Each back end leaves its failure in the item's lastStatus and the
// script error it wants raised in errorToRaise, and answers its status.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

class KeldoRTItem;

// The numeric arguments that follow the texts of an iCalendar or MIME
// export, in call order.
using IcsExportWords = std::array<std::uint32_t, 11>;
using MimeExportWords = std::array<std::uint32_t, 9>;

struct ExportBackends {
  // The item's document as HTML into the text field `fieldName` of its note.
  Status (*convertToHTML)(KeldoRTItem* item, const char* fieldName, const char* type, const char* options,
                          std::uint32_t optionsLength, std::uint32_t flags) = nullptr;
  // The document as an HTML or XHTML file.
  Status (*exportToHTML)(KeldoRTItem* item, const char* fileName, const char* type, const char* options,
                         std::uint32_t optionsLength, std::uint32_t flags) = nullptr;
  // The document as an EPUB package ("EREADER" or "App").
  Status (*exportToEPub)(KeldoRTItem* item, const char* fileName, const char* type, const char* options,
                         std::uint32_t optionsLength, std::uint32_t flags) = nullptr;
  // A calendar or to-do document as an iCalendar file.
  Status (*exportDocumentToICS)(KeldoRTItem* item, const char* fileName, const char* type,
                                const char* properties, std::uint32_t propertiesLength, const char* htmlOptions,
                                std::uint32_t htmlOptionsLength, const IcsExportWords& words) = nullptr;
  // The document as MIME: into a field (SaveAsMime, ConvertToMime) or an
  // MHT file (ExportToMIME).
  Status (*exportOneDocumentToMIME)(KeldoRTItem* item, const char* name, const char* htmlHeaders,
                                    const char* textHeaders, const char* type, const char* properties,
                                    std::uint32_t propertiesLength, const char* htmlOptions,
                                    std::uint32_t htmlOptionsLength, const MimeExportWords& words) = nullptr;
  // The open note `note` through its form (or `formNote`, 0 none) into the item.
  Status (*renderNote)(KeldoRTItem* item, NoteHandle note, NoteHandle formNote, const char* properties) = nullptr;
  // The JSON services: an update from JSON (source type as the script gave
  // it), the document as JSON (a tracked text or null), a JSON-RPC request
  // or batch (the replies as a tracked text or null) and fields from JSON.
  Status (*updateWithJSON)(KeldoRTItem* item, const char* sourceType, const char* json,
                           const char* properties) = nullptr;
  char* (*getJSON)(KeldoRTItem* item, const char* itemList, const char* properties, Status* status) = nullptr;
  char* (*jsonScript)(KeldoRTItem* item, const char* request, std::uint32_t save, const char* properties,
                      Status* status) = nullptr;
  // Fields from JSON answer null, or on a JSON syntax error a tracked
  // text (the error object) that the caller frees.
  char* (*appendFieldsWithJSON)(KeldoRTItem* item, const char* json, const char* properties,
                                const char* firstColumnProperties, const char* secondColumnProperties) = nullptr;
};

// Installs the non-null entries (a copy of the entries in force puts them
// back).
void InstallExportBackends(const ExportBackends& backends);
const ExportBackends& CurrentExportBackends();

}  // namespace vorta
