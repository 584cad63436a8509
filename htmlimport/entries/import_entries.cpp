/*
 * Turns HTML from a file, a text or an item's records into records of the operation's output in
 * two stages: a driver parses the input into a context, then Convert writes from that context. The
 * three entries share the option readers but call them in different orders, which matters because
 * some readers overwrite what others set. A failed parse, style sheet or options copy prevents the
 * conversion, while a failed first option group does not. CleanUpImport runs at the end with the
 * state; earlier returns leave the cleanup to the context's owner.
 */
#include "htmlimport/entries/import_entries.h"

#include <cstring>

#include "foundation/base/session_channels.h"
#include "foundation/base/status.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/convert/import_drivers.h"
#include "htmlimport/entries/import_setup.h"
#include "htmlimport/handlers/image_notes.h"
#include "richtext/engine/walk/op_records.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

namespace {

constexpr char kEntryKeywords[] = "indent";

// While it lives, every record the operation writes goes to the context's
// chain and the builders see the context's builder view. The finishing
// driver clears the writer's pointer itself before it writes the chain.
class ImportRun {
 public:
  // Without a state the builders still get the context's view; only the writer's pointer is left
  // out.
  ImportRun(ImportHtmlContext* context, OperationState* state) : state_(state), builders_(&context->builder) {
    if (state_ != nullptr) {
      saved_ = state_->writer.importContext;
      state_->writer.importContext = context;
    }
  }
  ~ImportRun() {
    // The earlier pointer is put back rather than null, so an import that runs inside another one
    // leaves the outer import's pointer in place.
    if (state_ != nullptr) state_->writer.importContext = saved_;
  }
  // A copy would put the saved pointer back a second time, at the end of its own life.
  ImportRun(const ImportRun&) = delete;
  ImportRun& operator=(const ImportRun&) = delete;

 private:
  OperationState* state_;
  void* saved_ = nullptr;
  ImportContextScope builders_;
};

// The three paragraph definitions the operation keeps start as the
// default definition (id 1).
void ResetOperationPabs(OperationState* state) {
  if (state == nullptr) return;
  // This call has to come before the writer's bytes are read, or the three copies would hold the
  // definition of earlier work.
  UseDefaultPab(state);
  const PabDefinition pab = PabFromBytes(state->writer.currentPab, sizeof state->writer.currentPab);
  state->pabSettings() = pab;
  state->matchPab() = pab;
  state->foundPab() = pab;
}

Status Convert(ImportHtmlContext* context, OperationState* state) {
  // The page hands its builders no formula: what an earlier call left in
  // the session's conversion buffer (a generated document's length among
  // them) is no hide formula of the page's layers.
  if (state != nullptr && state->session != nullptr) ClearConversionBytes(state->session);
  const ImportRun run(context, state);
  const Status status = MapConversionResult(CurrentImportDrivers().importParsed(kEntryKeywords, state, context));
  // This runs after a failed conversion too and is told the outcome; the run is still alive here,
  // so the writer's pointer has not been put back yet.
  FinishImageNotes(context, status == 0);
  return status;
}

}  // namespace

Status ImportHtmlFileToRichText(const char* fileName, const char* options, OperationState* state) {
  ImportContextPtr owned = NewImportContext(state != nullptr ? state->session : nullptr);
  if (owned == nullptr) return lib::kNoMemory;
  ImportHtmlContext* context = owned.get();
  SetImportDefaults(context, state);
  const Status optionStatus = ReadFirstOptionGroup(context, options, state);
  ReadResolveDoclinks(context, options, false);
  ReadAllowZeroSize(context, options);
  // The option status decides this step only; the import goes on and the status is not returned.
  if (optionStatus == 0) ApplyEditorOptions(context, options, EditorSource::FileOptions);
  ReadImportFlagOptions(context, options);
  ReadAutoAttachFiles(context, options);
  Status status = 0;
  {
    // This run ends before Convert starts its own, so between the two the writer has its earlier
    // pointer again.
    const ImportRun run(context, state);
    status = LoadOptionStyleSheet(context, options, state);
    if (status == 0) status = CopyImportOptions(context, options, false);
    if (status == 0) {
      status = CurrentImportDrivers().parseFile(fileName, options, context);
      ReportUnparsedInput(state, status);
    }
  }
  if (status == 0) {
    SetFileBasePath(context, fileName);
    status = Convert(context, state);
  }
  CleanUpImport(context, state);
  return status;
}

Status ImportHtmlTextToRichText(const char* text, std::uint32_t length, const char* options, OperationState* state,
                                ImportHtmlContext* callerContext, std::uint16_t mode) {
  KeldoSession* session = state != nullptr ? state->session : nullptr;
  ImportContextPtr owned;
  ImportHtmlContext* context = callerContext;
  if (mode == 1) {
    if (context == nullptr) return lib::kInvalid;
    // The caller's context is emptied and rebuilt in place, so nothing from an earlier parse
    // reaches this one.
    RenewImportContext(context, session);
  } else {
    owned = NewImportContext(session);
    if (owned == nullptr) return lib::kNoMemory;
    context = owned.get();
  }
  // A length of 0 means a zero-terminated text that is measured here; another length is passed on
  // as given.
  if (text != nullptr && length == 0) length = static_cast<std::uint32_t>(std::strlen(text));
  if (Status s = CopyImportOptions(context, options, false); s != 0) return s;
  Status status = CurrentImportDrivers().parseText(text, length, kEntryKeywords, 1, context, state);
  if (mode == 0) ReportUnparsedInput(state, status);
  // A mode 1 call leaves before SetImportDefaults, which would write a default font into the item.
  if (mode == 1 || status != 0) {
    CleanUpImport(context, state);
    return status;
  }
  SetImportDefaults(context, state);
  // HTML of an item's own content (ConvertFromHTML) finds its pictures in
  // the item as it was.
  if (state != nullptr && state->item != nullptr && state->item->state != nullptr)
    context->itemSource = state->item->state->importRecords[1];
  status = ReadFirstOptionGroup(context, options, state);
  ReadImportFlagOptions(context, options);
  ReadAllowZeroSize(context, options);
  // A failed option group skips these readers but not the import, since the style sheet step below
  // sets the status anew.
  if (status == 0) {
    ApplyEditorOptions(context, options, EditorSource::TextOptions);
    SetOptionBasePath(context, options, true, state);
    ReadResolveLocalResources(context, options);
    ReadResolveDoclinks(context, options, true);
    ReadAutoAttachFiles(context, options);
    ReadBlankAltString(context, options);
  }
  {
    const ImportRun run(context, state);
    status = LoadOptionStyleSheet(context, options, state);
  }
  if (status == 0) status = Convert(context, state);
  CleanUpImport(context, state);
  return status;
}

Status ImportHtmlItemToRichText(ParsedItem* source, std::uint32_t position, const char* options,
                                OperationState* state) {
  ImportContextPtr owned = NewImportContext(state != nullptr ? state->session : nullptr);
  if (owned == nullptr) return lib::kNoMemory;
  ImportHtmlContext* context = owned.get();
  SetImportDefaults(context, state);
  ReadFirstOptionGroup(context, options, state);
  ReadImportFlagOptions(context, options);
  Status status = 0;
  {
    const ImportRun run(context, state);
    ResetOperationPabs(state);
    context->itemSource = source;
    context->itemSourcePosition = position;
    status = LoadOptionStyleSheet(context, options, state);
    // The last argument appends the "indent" keyword to the copy, because this parser takes its
    // keywords from the options and not from an argument of their own.
    if (status == 0) status = CopyImportOptions(context, options, true);
    if (status == 0) {
      status = CurrentImportDrivers().parseRichText(source, position, context->options.get(), context);
      ReportUnparsedInput(state, status);
    }
  }
  if (status == 0) {
    // Editor options come before the resolve readers: they switch both resolve settings on, and a
    // reader that runs later can still change them.
    ApplyEditorOptions(context, options, EditorSource::TextOptions);
    SetOptionBasePath(context, options, false, state);
    ReadResolveLocalResources(context, options);
    ReadResolveDoclinks(context, options, true);
    ReadAllowZeroSize(context, options);
    ReadAutoAttachFiles(context, options);
    status = Convert(context, state);
  }
  // The owner's deleter also cleans up, but without the state; this call lets the resource
  // database go back to the item's.
  CleanUpImport(context, state);
  return status;
}

}  // namespace vorta
