// richtext/engine/insert/:
// Insertion at a target's boundaries: text, elements, imports and text
// files, the other operations' boundary steps (boundary_steps.h), and the
// insertion of other bodies' rows and fields.
// The HTML import's entries are process-wide: the import installs them
// when the library starts, and they stay until the process ends.
//
// The HTML import's entry points, which sit above the engine: AppendHTML,
// InsertHTML and AppendImportFile reach them through the entries the
// import installs when the library starts. Until then each fails with
// lib::kNotBuilt, so no insertion reports HTML it did not import.
#pragma once

#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct OperationState;
struct ParsedItem;
struct ImportHtmlContext;

// An HTML file into the run's output.
using ImportHtmlFileFn = Status (*)(const char* path, const char* options, OperationState* state);
// HTML text (length 0: up to its NUL). Mode 0 imports in a context of its
// own (context null); mode 1 only parses and checks, in the caller's.
using ImportHtmlTextFn = Status (*)(const char* text, std::uint32_t length, const char* options,
                                    OperationState* state, ImportHtmlContext* context, std::uint16_t mode);
// The HTML held as text in the chunk item's records, read from `position`.
using ImportHtmlItemFn = Status (*)(ParsedItem* source, std::uint32_t position, const char* options,
                                    OperationState* state);

struct HtmlImportEntries {
  ImportHtmlFileFn importFile = nullptr;
  ImportHtmlTextFn importText = nullptr;
  ImportHtmlItemFn importItem = nullptr;
};

// Installs the non-null entries; a null one keeps the entry in force (the
// failing default until the import installs its own).
void InstallHtmlImportEntries(const HtmlImportEntries& entries);
// The entries in force.
const HtmlImportEntries& CurrentHtmlImportEntries();

}  // namespace vorta
