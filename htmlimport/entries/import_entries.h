// The HTML import's entry points: an HTML file, an HTML text and the HTML
// held in the chunk item's records become records of the operation's
// output; an XPage's source names the design elements it depends on.
//
// Results: 0; lib::kNoMemory when the context or a copy cannot be had;
// 257 when the conversion counted errors; otherwise the status of the parse
// or of the failing step. A parse that found no input (259) also sets the
// calling chunk's error 20029.
#pragma once

#include <cstdint>

#include "platform/core/ids.h"
#include "platform/core/status.h"

namespace vorta {

struct ImportHtmlContext;
struct OperationState;
struct ParsedItem;
struct KeldoSession;

Status ImportHtmlFileToRichText(const char* fileName, const char* options, OperationState* state);
// Mode 0: a full import in a context of its own (`context` not read).
// Mode 1: the text is parsed and checked in the caller's context, which it
// keeps; nothing is converted.
Status ImportHtmlTextToRichText(const char* text, std::uint32_t length, const char* options, OperationState* state,
                                ImportHtmlContext* context, std::uint16_t mode);
Status ImportHtmlItemToRichText(ParsedItem* source, std::uint32_t position, const char* options,
                                OperationState* state);

// `target` 0 lists the dependencies; a target without the second and third
// identity gives 257 before anything is allocated.
Status ImportXPageDependencies(KeldoSession* session, DbHandle source, DbHandle target,
                               const ReplicaId* sourceReplica, const DbId* targetId, const ReplicaId* targetReplica,
                               const char* text, std::uint32_t length, const char* options);
// The same for an XPage source file, listing only.
Status ImportXPageFileDependencies(KeldoSession* session, DbHandle db, const char* fileName, const char* options);

// Installs the entries into the engine, the record writer and the item class.
void InstallHtmlImport();

}  // namespace vorta
