// The steps the import entry points share: the context's lifetime, its
// defaults, the option groups they read, the option copy and the clean-up.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/status.h"

namespace vorta {

struct ImportHtmlContext;
struct OperationState;
struct KeldoSession;

// Frees a context the entry point allocated (clean-up first).
struct ImportContextFree {
  void operator()(ImportHtmlContext* context) const;
};
using ImportContextPtr = std::unique_ptr<ImportHtmlContext, ImportContextFree>;

// A new zero context of the session, or null when memory is short.
ImportContextPtr NewImportContext(KeldoSession* session);
// The caller's context made new (the session kept).
void RenewImportContext(ImportHtmlContext* context, KeldoSession* session);

// The defaults before any option: the item's default text font (face 1,
// 10 pt) and its copy in fontStack[0], basePtSize, sizeTable, headingFonts,
// basePabId, autoAttachFiles.
void SetImportDefaults(ImportHtmlContext* context, OperationState* state);
// BasePtSize=, Size1= .. Size7=, H1Fmt= .. H6Fmt=, LocalResourcePrefix=,
// DBResource= and ImageView=: the status of the last heading parse or of
// the resource database's open, which decides whether the editor step runs.
Status ReadFirstOptionGroup(ImportHtmlContext* context, const char* options, OperationState* state);
// SupportRoundtrip= and PreserveImageNotes=.
void ReadImportFlagOptions(ImportHtmlContext* context, const char* options);
void ReadAllowZeroSize(ImportHtmlContext* context, const char* options);
void ReadAutoAttachFiles(ImportHtmlContext* context, const char* options);
// ResolveDoclinks= (and ResolveLocalResources=): "Yes" sets; with
// `noClears` "No" clears.
void ReadResolveDoclinks(ImportHtmlContext* context, const char* options, bool noClears);
void ReadResolveLocalResources(ImportHtmlContext* context, const char* options);
void ReadBlankAltString(ImportHtmlContext* context, const char* options);

enum class EditorSource { FileOptions, TextOptions };
// The editor step: the editor name from Mirelda=/Brasken= (files) or
// MireldaEditor= (text and items), and what a name switches on.
void ApplyEditorOptions(ImportHtmlContext* context, const char* options, EditorSource source);

// basePath: BasePathname=, else (text imports) the item database's path.
void SetOptionBasePath(ImportHtmlContext* context, const char* options, bool fromDatabase, OperationState* state);
// basePath: the file's directory, up to and including its last "\" (else "/").
void SetFileBasePath(ImportHtmlContext* context, const char* fileName);

// UseStyleSheet=: the CSS of the file resource (or style sheet) of that
// name into the rule store. A sheet the script names that cannot be had
// fails the import: its status, 20029 on the chunk and the session's error
// detail naming the sheet and the reason. (A page's own missing links are
// passed over.)
Status LoadOptionStyleSheet(ImportHtmlContext* context, const char* options, OperationState* state);

// The caller's options into the context's own block: 1,024 bytes, or the
// length + 201 above 800 characters; with `itemImport` 2,048 or the length
// + 1,401, and " indent" appended. lib::kNoMemory when no block can be had.
Status CopyImportOptions(ImportHtmlContext* context, const char* options, bool itemImport);

// Chunk error 20029 for an input that could not be parsed (259).
void ReportUnparsedInput(OperationState* state, Status parseStatus);
// The finishing driver's 1 (warnings) is 0 and 2 (errors) 257.
Status MapConversionResult(Status result);

// The clean-up: tree and lexer, the resource database, the option copy,
// the rule store, the chain, and the writer's pointer when it still names
// the context.
void CleanUpImport(ImportHtmlContext* context, OperationState* state);

}  // namespace vorta
