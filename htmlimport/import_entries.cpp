/*
 * Imports HTML from a file, a text or a rich-text item: a context is filled from the option
 * string, the current drivers parse the input into it, and Convert turns the result into records
 * of the operation. ImportRun ties the operation's record writer to the context while style sheets
 * are loaded and while the conversion runs. The option readers run in a deliberate order, since a
 * later one can override what an earlier one set. Once parsing has been tried, each path ends in
 * CleanUpImport with the operation's state.
 */
#include "htmlimport/import_entries.h"

#include <cstring>

#include "foundation/base/status.h"
#include "htmlimport/import_context.h"
#include "htmlimport/image_notes.h"
#include "htmlimport/import_drivers.h"
#include "htmlimport/import_setup.h"
#include "richtext/engine/op_records.h"
#include "richtext/engine/op_state.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

namespace {

constexpr char kEntryKeywords[] = "indent";

// While it lives, every record the operation writes goes to the context's
// chain and the builders see the context's builder view. The finishing
// driver clears the writer's pointer itself before it writes the chain.
class ImportRun {
 public:
  // A null state leaves the writer alone, but the builder view is still put in scope. The previous
  // pointer is kept so that one run after another hands the writer back as it was found.
  ImportRun(ImportHtmlContext* context, OperationState* state) : state_(state), builders_(&context->builder) {
    if (state_ != nullptr) {
      saved_ = state_->writer.importContext;
      state_->writer.importContext = context;
    }
  }
  ~ImportRun() {
    if (state_ != nullptr) state_->writer.importContext = saved_;
  }
  // A copy would restore the saved pointer a second time, perhaps while another run is active.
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
  // currentPab must hold the default before its bytes are decoded below.
  UseDefaultPab(state);
  const PabDefinition pab = PabFromBytes(state->writer.currentPab, sizeof state->writer.currentPab);
  state->pabSettings() = pab;
  state->matchPab() = pab;
  state->foundPab() = pab;
}

Status Convert(ImportHtmlContext* context, OperationState* state) {
  const ImportRun run(context, state);
  const Status status = MapConversionResult(CurrentImportDrivers().importParsed(kEntryKeywords, state, context));
  // Runs while the writer still names the context, and gets the mapped status, so a conversion
  // that only warned counts as a success here.
  FinishImageNotes(context, status == 0);
  return status;
}

}  // namespace

Status ImportHtmlFileToRichText(const char* fileName, const char* options, OperationState* state) {
  ImportContextPtr context = NewImportContext(state != nullptr ? state->session : nullptr);
  if (context == nullptr) return lib::kNoMemory;
  ImportHtmlContext* c = context.get();
  SetImportDefaults(c, state);
  // A bad heading format or resource database does not stop the import; it only leaves out the
  // editor options.
  const Status optionStatus = ReadFirstOptionGroup(c, options, state);
  ReadResolveDoclinks(c, options, false);
  ReadAllowZeroSize(c, options);
  if (optionStatus == 0) ApplyEditorOptions(c, options, EditorSource::FileOptions);
  ReadImportFlagOptions(c, options);
  ReadAutoAttachFiles(c, options);
  Status status = 0;
  {
    const ImportRun run(c, state);
    status = LoadOptionStyleSheet(c, options, state);
    if (status == 0) status = CopyImportOptions(c, options, false);
    if (status == 0) {
      status = CurrentImportDrivers().parseFile(fileName, options, c);
      ReportUnparsedInput(state, status);
    }
  }
  if (status == 0) {
    // Convert opens its own ImportRun, so the one above has to end first.
    SetFileBasePath(c, fileName);
    status = Convert(c, state);
  }
  // The context's deleter cleans up too, but without the state; this call can also detach the
  // operation's writer.
  CleanUpImport(c, state);
  return status;
}

// Mode 1 only parses: it works in the caller's context, which is emptied first, and returns the
// parse status without converting. Any other mode ignores callerContext and uses a context of its
// own.
Status ImportHtmlTextToRichText(const char* text, std::uint32_t length, const char* options, OperationState* state,
                                ImportHtmlContext* callerContext, std::uint16_t mode) {
  KeldoSession* session = state != nullptr ? state->session : nullptr;
  ImportContextPtr owned;
  ImportHtmlContext* c = callerContext;
  if (mode == 1) {
    if (c == nullptr) return lib::kInvalid;
    RenewImportContext(c, session);
  } else {
    owned = NewImportContext(session);
    if (owned == nullptr) return lib::kNoMemory;
    c = owned.get();
  }
  // A length of 0 asks for the length of a null-terminated text.
  if (text != nullptr && length == 0) length = static_cast<std::uint32_t>(std::strlen(text));
  if (Status s = CopyImportOptions(c, options, false); s != 0) return s;
  Status status = CurrentImportDrivers().parseText(text, length, kEntryKeywords, 1, c, state);
  if (mode == 0) ReportUnparsedInput(state, status);
  if (mode == 1 || status != 0) {
    CleanUpImport(c, state);
    return status;
  }
  // Unlike in the file import, the defaults and most options are set after the parse, so the text
  // driver cannot rely on them.
  SetImportDefaults(c, state);
  status = ReadFirstOptionGroup(c, options, state);
  ReadImportFlagOptions(c, options);
  ReadAllowZeroSize(c, options);
  if (status == 0) {
    ApplyEditorOptions(c, options, EditorSource::TextOptions);
    SetOptionBasePath(c, options, true, state);
    ReadResolveLocalResources(c, options);
    ReadResolveDoclinks(c, options, true);
    ReadAutoAttachFiles(c, options);
    ReadBlankAltString(c, options);
  }
  {
    const ImportRun run(c, state);
    status = LoadOptionStyleSheet(c, options, state);
  }
  if (status == 0) status = Convert(c, state);
  CleanUpImport(c, state);
  return status;
}

Status ImportHtmlItemToRichText(ParsedItem* source, std::uint32_t position, const char* options,
                                OperationState* state) {
  ImportContextPtr context = NewImportContext(state != nullptr ? state->session : nullptr);
  if (context == nullptr) return lib::kNoMemory;
  ImportHtmlContext* c = context.get();
  SetImportDefaults(c, state);
  ReadFirstOptionGroup(c, options, state);
  ReadImportFlagOptions(c, options);
  Status status = 0;
  {
    const ImportRun run(c, state);
    ResetOperationPabs(state);
    c->itemSource = source;
    c->itemSourcePosition = position;
    status = LoadOptionStyleSheet(c, options, state);
    if (status == 0) status = CopyImportOptions(c, options, true);
    if (status == 0) {
      // The driver gets the context's copy of the options, which ends in the extra keyword, and
      // not the caller's string.
      status = CurrentImportDrivers().parseRichText(source, position, c->options.get(), c);
      ReportUnparsedInput(state, status);
    }
  }
  if (status == 0) {
    ApplyEditorOptions(c, options, EditorSource::TextOptions);
    SetOptionBasePath(c, options, false, state);
    ReadResolveLocalResources(c, options);
    // Read after the editor options, so that ResolveDoclinks=No can undo the value an editor turns
    // on.
    ReadResolveDoclinks(c, options, true);
    ReadAllowZeroSize(c, options);
    ReadAutoAttachFiles(c, options);
    status = Convert(c, state);
  }
  CleanUpImport(c, state);
  return status;
}

}  // namespace vorta
