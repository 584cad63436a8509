// The finishing drivers: the parsed tree becomes the import's records, a
// MIME body's image references are rewritten, or an XPage's dependencies
// are copied; then the parse is freed and its message counts become the
// result.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "foundation/base/charsets.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/convert/head_prepass.h"
#include "htmlimport/css/css_rules.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/handlers/mime_image_refs.h"
#include "htmlimport/parse/driver_entries.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/xpage/xpage_copy.h"
#include "htmlparse/clean/clean_helpers.h"
#include "htmlparse/lexer/doctype.h"
#include "htmlparse/lexer/reporter.h"
#include "htmlparse/runtime/cleaner_options.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "htmlparse/tree/cleaner_tables.h"
#include "htmlparse/tree/html_node.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/writer/record_writer.h"

namespace vorta {

namespace {

constexpr std::uint32_t kFallbackBlock = 2048;
constexpr float kPixelMin = 1.0f, kPixelMax = 99.0f;
constexpr float kEmMin = 0.05f, kEmMax = 1.0f;
constexpr std::size_t kCharsetNameSize = 64;

float ReadFactor(const char* options, const char* name, float fallback, float low, float high) {
  char value[kOptionValueMax + 1] = {};
  if (options == nullptr || GetOption(options, name, value) == 0) return fallback;
  const float factor = static_cast<float>(std::strtod(value, nullptr));
  return factor < low || factor > high ? fallback : factor;
}

bool OptionIsYes(const char* options, const char* name) {
  char value[kOptionShortMax + 1] = {};
  return options != nullptr && GetOptionYesNo(options, name, value, 0) != 0;
}

// The character set of the tree's text. The cleaner decoded its input and
// keeps the text as UTF-8, whatever set the page declares; only raw input
// keeps the bytes of the set it was written in.
std::uint16_t TreeCharset(const ImportHtmlContext* context) {
  if (gCleanerOptions.charEncoding != kEncodingRaw) return import_html::kUtf8Charset;
  const char* options = context->options.get();
  char name[kOptionValueMax + 1] = {};
  bool found = options != nullptr && GetOption(options, "charset=", name) != 0;
  if (!found && context->tree != nullptr) found = FindMetaCharset(context->tree, name, kCharsetNameSize) != 0;
  return found && name[0] != '\0' ? CharsetIdFromName(name, import_html::kUtf8Charset) : import_html::kUtf8Charset;
}

// Unit factors, flags and the document's character set (`from` holds the
// options and the tree; `to` takes the values).
void SetUnits(const ImportHtmlContext* from, ImportHtmlContext* to, bool urlImages) {
  const char* options = from->options.get();
  SetDefaultUnitFactors(to);
  to->pixelMultiplier = ReadFactor(options, "PixelMultiplier=", css_units::kPixelMultiplier, kPixelMin, kPixelMax);
  to->emMultiplier = ReadFactor(options, "EMMultiplier=", css_units::kEmMultiplier, kEmMin, kEmMax);
  to->suppressBlackBackground = OptionIsYes(options, "SuppressBlackBackground=") ? 1 : 0;
  if (urlImages) to->retrieveUrlImages = OptionIsYes(options, "RetrieveURLImages=") ? 1 : 0;
  to->charsetId = TreeCharset(from);
}

bool Converts(const ImportHtmlContext* context) {
  return gCleanerOptions.onlyErrors == 0 && context->lexer != nullptr && context->lexer->errors == 0;
}

void DropRuleStore(ImportHtmlContext* context) {
  if (context->ruleStore != nullptr) DeleteCssRuleStore(context->ruleStore, css::kFreeObject);
  context->ruleStore = nullptr;
}

void FreeTree(ImportHtmlContext* context) {
  if (context->lexer != nullptr) ErrorSummary(context->lexer);
  FreeNode(context->tree);
  FreeLexer(context->lexer);
  context->tree = nullptr;
  context->lexer = nullptr;
}

// A run with errors converted nothing: the cleaner's first message is the
// reason the caller gives, after the item the page was for when there is one.
Status DriverResult(KeldoSession* session, Status status, const ItemBase* item = nullptr) {
  const CleanerTotals& totals = CleanerRunTotals();
  if (totals.errors > 0) {
    if (!totals.firstError.empty()) {
      const std::string reason = "This document has errors that must be fixed before loading: " + totals.firstError;
      if (item != nullptr && item->fieldName != nullptr) NoteFailure(session, item->fieldName, reason);
      else NoteErrorDetail(session, reason);
    }
    return clean::kHadErrors;
  }
  if (totals.warnings > 0) return clean::kWarned;
  return status;
}

RecordNode* FirstOfChain(ImportHtmlContext* context) {
  RecordNode* node = context->chainTail != nullptr ? context->chainTail : context->chainHead;
  while (node != nullptr && node->previous != nullptr) node = node->previous;
  return node;
}

// The chain's records numbered and handed to the operation's writer in
// order, as sequences of records, so that the writer takes each run of
// records it has nothing to check on in one pass; each slab of the chain's
// memory goes back with its last node written, for the item's records to
// take. The first failed append stops the writing; the rest is freed with
// the chain.
Status AppendChain(OperationState* state, ImportHtmlContext* context) {
  RecordNode* node = FirstOfChain(context);
  std::uint32_t number = 0;
  for (RecordNode* n = node; n != nullptr; n = n->next) n->recordNumber = ++number;
  context->chainNodes.CountChain(node);
  state->writer.importContext = nullptr;
  // The first block wrote no paragraph start: its definition is that of
  // the paragraph it joins.
  state->writer.firstRecordFlag = context->firstBlockUnstarted;
  constexpr std::size_t kSequence = 256;
  RecordPiece pieces[kSequence];
  Status status = 0;
  while (node != nullptr) {
    std::size_t count = 0;
    RecordNode* after = node;
    // The record of an odd length goes in with its pad byte.
    for (; after != nullptr && count < kSequence; after = after->next)
      pieces[count++] = RecordPiece{after->data, after->signature, after->length + (after->length & 1u)};
    status = AppendRecords({pieces, count}, &state->writer);
    if (status != 0) break;
    while (node != after) {
      RecordNode* next = node->next;
      context->chainNodes.Written(node);
      node = next;
    }
  }
  state->writer.firstRecordFlag = 0;
  // What is left is the chain from the first record not written.
  if (node != nullptr) node->previous = nullptr;
  context->chainHead = context->chainTail = node;
  context->insertPoint = context->lastAppended = nullptr;
  FreeImportChain(context);
  return status;
}

// An option block of the driver's own when the entry gave none.
class FallbackOptions {
 public:
  FallbackOptions(ImportHtmlContext* context, const char* fallback) : context_(context) {
    if (context_->options != nullptr) return;
    context_->options.reset(new (std::nothrow) char[kFallbackBlock]());
    if (context_->options == nullptr) return;
    made_ = true;
    context_->optionsCapacity = kFallbackBlock;
    if (fallback != nullptr && std::strchr(fallback, '=') != nullptr)
      std::strncpy(context_->options.get(), fallback, kFallbackBlock - 1);
  }
  ~FallbackOptions() {
    if (!made_) return;
    context_->options.reset();
    context_->optionsCapacity = 0;
  }
  FallbackOptions(const FallbackOptions&) = delete;
  FallbackOptions& operator=(const FallbackOptions&) = delete;

 private:
  ImportHtmlContext* context_;
  bool made_ = false;
};

}  // namespace

void CloseCleaner() {
  const CleanerTotals& totals = CleanerRunTotals();
  if (totals.warnings != 0 || totals.errors != 0) ReportGeneralInfo(CleanerErrorStream());
  std::FILE*& stream = CleanerErrorStream();
  if (stream != nullptr && stream != stderr && stream != stdout) std::fclose(stream);
  stream = nullptr;
  ForgetRunDeclarations();
}

Status ImportParsedHtml(const char* fallbackOptions, OperationState* state, ImportHtmlContext* context) {
  if (context == nullptr) return lib::kInvalid;
  Status failure = 0;
  {
    const FallbackOptions block(context, fallbackOptions);
    SetUnits(context, context, true);
    if (Converts(context)) {
      context->lastStatus = 0;
      if (state == nullptr) {
        failure = lib::kInvalid;
      } else {
        HtmlNode* head = FindHeadElement(context->tree);
        PrepareHtmlTree(state, context, head != nullptr ? head : context->tree, 1);
        HtmlNode* body = FindDocumentBody(context->tree);
        ConvertHtmlTree(state, context, body != nullptr ? body : context->tree, 1);
        const Status appended = AppendChain(state, context);
        failure = context->lostRecordStatus != 0 ? context->lostRecordStatus : appended;
      }
      DropRuleStore(context);
    }
    FreeTree(context);
    ReleaseDoclinkText(context);
  }
  CloseCleaner();
  if (failure != 0) return failure;
  // A conversion that is not there made nothing, warnings or not.
  if (context->lastStatus == lib::kNotBuilt) return lib::kNotBuilt;
  const Status result = DriverResult(context->session, context->lastStatus, StateItem(state));
  // A page the cleaner refused is refused as a whole, for the reason noted,
  // not a failure of the platform.
  if (result == clean::kHadErrors) SetChunkErrorCode(state, lib::kMimeRefused);
  return result;
}

Status RewriteParsedHtml(std::uint32_t, ImportHtmlContext* conversion, ImportHtmlContext* parse,
                         const MimeBodyLinks& links) {
  if (conversion == nullptr || parse == nullptr) return lib::kInvalid;
  SetUnits(parse, conversion, false);
  if (Converts(parse)) {
    conversion->lastStatus = 0;
    conversion->operationKind = links.importKind;
    conversion->exportDirectory = links.directory;
    conversion->mimeImageParts = links.images;
    conversion->linksChanged = 0;
    RecurseAlter(conversion, parse->tree, 1);
    DropRuleStore(conversion);
  }
  CloseCleaner();
  return DriverResult(conversion->session, conversion->lastStatus);
}

Status ImportParsedXPage(const char*, ImportHtmlContext* context) {
  if (context == nullptr) return lib::kInvalid;
  if (Converts(context)) {
    context->lastStatus = 0;
    CopyXPageDependencies(context, context->tree, 1);
  }
  FreeTree(context);
  ReleaseDoclinkText(context);
  CloseCleaner();
  return DriverResult(context->session, context->lastStatus);
}

}  // namespace vorta
