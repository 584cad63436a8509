// The drivers that the entry points call: parse one input into the
// context's tree, then convert it (or copy an XPage's dependencies), and
// parse style-sheet text. The entries in force are the built ones; a test
// may put its own in their place (import_seams.h).
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct ImportHtmlContext;
struct RenderContext;
struct OperationState;
struct ParsedItem;

struct ImportDrivers {
  Status (*parseFile)(const char* fileName, const char* keywords, ImportHtmlContext* context) = nullptr;
  Status (*parseText)(const char* text, std::uint32_t length, const char* keywords, std::uint32_t checks,
                      ImportHtmlContext* context, OperationState* state) = nullptr;
  Status (*parseRichText)(ParsedItem* source, std::uint32_t position, const char* keywords,
                          ImportHtmlContext* context) = nullptr;
  Status (*parseXmlText)(const char* text, std::uint32_t length, const char* keywords,
                         ImportHtmlContext* context) = nullptr;
  Status (*parseXmlFile)(const char* fileName, const char* keywords, ImportHtmlContext* context) = nullptr;
  Status (*importParsed)(const char* fallbackOptions, OperationState* state, ImportHtmlContext* context) = nullptr;
  Status (*importParsedXPage)(const char* fallbackOptions, ImportHtmlContext* context) = nullptr;
  Status (*parseCss)(ImportHtmlContext* context, RenderContext* render, const char* text,
                     std::uint32_t length) = nullptr;
};

const ImportDrivers& CurrentImportDrivers();

}  // namespace vorta
