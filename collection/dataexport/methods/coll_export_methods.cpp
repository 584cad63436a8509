// The export, generator and document methods: script values into texts,
// one engine call, the engine's answer into the result. Option strings come
// in the platform set (the argument boundary translates them); text results
// go back in the script's set.
#include "collection/dataexport/methods/coll_export_methods.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "collection/core/base/c_string_checks.h"
#include "collection/core/object/coll.h"
#include "collection/docexport/coll_epub.h"
#include "collection/docexport/coll_html_export.h"
#include "collection/core/object/coll_method_args.h"
#include "collection/dataexport/engine/data_export.h"
#include "collection/docexport/feature_counts.h"
#include "foundation/base/member_ids.h"
#include "foundation/base/memory.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "platform/text/charset_ids.h"
#include "platform/text/converter.h"
#include "richtext/chunk/object/chunk_props.h"
#include "richtext/item/object/rtitem.h"
#include "script/session/arg_slots.h"
#include "script/classes/class_ids.h"
#include "script/classes/error_table.h"
#include "script/session/session_methods.h"

namespace vorta {
namespace {

constexpr const char kXhtml[] = "XHTML";

const char* OrNone(const char* s) { return IsEmptyText(s) ? nullptr : s; }
const char* OrEmpty(const char* s) { return s != nullptr ? s : ""; }
const char* OrDefault(const char* s, const char* fallback) { return IsEmptyText(s) ? fallback : s; }

// An option string handed on: an absent one is empty, and the engines work
// on copies of their own that may grow.
struct Options {
  const char* text;
  std::uint16_t length;
};
Options OptionsOf(const char* s) {
  const std::size_t n = s != nullptr ? std::strlen(s) : 0;
  return {s != nullptr ? s : "", static_cast<std::uint16_t>(n > 0xFFFF ? 0xFFFF : n)};
}

// FrontPages and EndPages count only as item objects.
KeldoRTItem* ItemArgument(RsxMethodCall* call, int place) {
  if (call->count <= place) return nullptr;
  const RsxValue* v = RsxTarget(call->args[place]);
  if (v == nullptr || (v->type & rsx_type::kObject) == 0 || v->v.object == nullptr) return nullptr;
  auto* object = static_cast<RSXBase*>(v->v.object);
  return object->classNumber() == class_number::kItem ? static_cast<KeldoRTItem*>(object) : nullptr;
}

// FrontPages and EndPages at `place` and after it.
CollectionPages PagesArguments(RsxMethodCall* call, int place) {
  CollectionPages pages;
  pages.frontPages = ItemArgument(call, place);
  pages.endPages = ItemArgument(call, place + 1);
  return pages;
}

// HTMLHeaders, Properties (the MIME options) and HTMLProperties from
// `place` on, for an XHTML export.
CollectionMimeTexts MimeTextsArguments(KeldoCollection* c, RsxMethodCall* call, int place) {
  CollectionMimeTexts texts;
  // No header lets the export build one: UTF-8, quoted-printable in mail.
  texts.mailHeaders = OrNone(MethodArgText(c, call, place));
  texts.htmlType = kXhtml;
  const Options mime = OptionsOf(MethodArgText(c, call, place + 1));
  const Options html = OptionsOf(MethodArgText(c, call, place + 2));
  texts.mimeOptions = mime.text;
  texts.mimeOptionsLength = mime.length;
  texts.htmlOptions = html.text;
  texts.htmlOptionsLength = html.length;
  return texts;
}

void SetBoolean(RsxMethodCall* call, bool b) { RsxSetBoolean(call->args[0], b); }

// The script's file name: an empty one is refused with 20017.
const char* RequiredFileName(KeldoCollection* c, RsxMethodCall* call) {
  const char* name = MethodArgText(c, call, 1);
  if (!IsEmptyText(name)) return name;
  c->errorCode = script_error::kArgumentInvalid;
  return nullptr;
}

// Platform text back to the script as a String.
void SetTextResult(KeldoCollection* c, RsxMethodCall* call, const char* text, std::size_t length) {
  const std::string host = TranslatedCopy(c->session(), text, length, true);
  SetStringResult(c->session(), call, host.data(), static_cast<std::uint32_t>(host.size()));
}

// An export's text back to the script: UTF-8 (JSON and XML) is the
// script's own set and goes as it is, whole; text the run wrote in another
// set is brought into the platform's set first, so that it is translated
// once, not read as platform text.
void SetExportTextResult(KeldoCollection* c, RsxMethodCall* call, const char* text, std::size_t length) {
  if (c->exportCharset == kCharsetUtf8) {
    SetStringResult(c->session(), call, text, static_cast<std::uint32_t>(length));
    return;
  }
  CharsetConverter converter;
  if (c->exportCharset == 0 || CharsetConverterOpen(c->exportCharset, &converter) != 0) {
    SetTextResult(c, call, text, length);
    return;
  }
  // A character takes at most three platform bytes for each byte it has.
  std::string platform(length * 3 + 4, '\0');
  auto size = static_cast<std::uint32_t>(platform.size());
  const Status status =
      CharsetConvert(converter, kConvToPlatform, text, static_cast<std::uint32_t>(length), platform.data(), &size);
  CharsetConverterFree(&converter);
  if (status != 0) SetTextResult(c, call, text, length);
  else SetTextResult(c, call, platform.data(), size);
}

// --- exports to files ---------------------------------------------------

using DataFileExport = bool (*)(KeldoCollection*, const char*, const char*, const char*, const char*, const char*,
                                std::uint16_t, std::uintptr_t);

// Pathname, [ItemList], [Properties], [LinkedItemList].
void ExportData(KeldoCollection* c, RsxMethodCall* call, DataFileExport engine) {
  SetBoolean(call, false);
  const char* path = RequiredFileName(c, call);
  if (path == nullptr) return;
  const char* items = OrNone(MethodArgText(c, call, 2));
  const Options o = OptionsOf(MethodArgText(c, call, 3));
  const char* linked = OrNone(MethodArgText(c, call, 4));
  c->status = 0;
  SetBoolean(call, engine(c, path, kXhtml, items, linked, o.text, o.length, 0));
}

}  // namespace

void KeldoCollection::ExportToCSV(KeldoCollection* c, RsxMethodCall* call) {
  ExportData(c, call, &ExportCollectionToCsvFile);
}

void KeldoCollection::ExportToJSON(KeldoCollection* c, RsxMethodCall* call) {
  ExportData(c, call, &ExportCollectionToJsonFile);
}

void KeldoCollection::ExportToXML(KeldoCollection* c, RsxMethodCall* call) {
  ExportData(c, call, &ExportCollectionToXmlFile);
}

// Filename, HTMLHeaders, Properties (the MIME options), HTMLProperties,
// [FrontPages], [EndPages].
void KeldoCollection::ExportToEMLOrMHT(KeldoCollection* c, RsxMethodCall* call, bool mht) {
  SetBoolean(call, false);
  const char* name = RequiredFileName(c, call);
  if (name == nullptr) return;
  const CollectionMimeTexts texts = MimeTextsArguments(c, call, 2);
  const CollectionPages pages = PagesArguments(call, 5);
  c->status = 0;
  const auto engine = mht ? &ExportCollectionToMhtFile : &ExportCollectionToEmlFile;
  SetBoolean(call, engine(c, name, texts, pages));
}

namespace {
// The dispatcher's two entries of the shared body: the flag by the member.
void ExportToEML(KeldoCollection* c, RsxMethodCall* call) { KeldoCollection::ExportToEMLOrMHT(c, call, false); }
void ExportToMHT(KeldoCollection* c, RsxMethodCall* call) { KeldoCollection::ExportToEMLOrMHT(c, call, true); }
}  // namespace

// Filename, [Properties], [FrontPages], [EndPages].
void KeldoCollection::ExportToEPub(KeldoCollection* c, RsxMethodCall* call) {
  SetBoolean(call, false);
  const char* name = RequiredFileName(c, call);
  if (name == nullptr) return;
  const Options o = OptionsOf(MethodArgText(c, call, 2));
  KeldoRTItem* front = ItemArgument(call, 3);
  KeldoRTItem* end = ItemArgument(call, 4);
  c->status = 0;
  SetBoolean(call, ExportCollectionToEpubFile(c, name, kXhtml, o.text, o.length, nullptr, front, end));
}

// Filename, HTML_Type, [Properties], [FrontPages], [EndPages].
void KeldoCollection::ExportToHTML(KeldoCollection* c, RsxMethodCall* call) {
  SetBoolean(call, false);
  const char* name = RequiredFileName(c, call);
  if (name == nullptr) return;
  const char* type = OrDefault(MethodArgText(c, call, 2), kXhtml);
  const Options o = OptionsOf(MethodArgText(c, call, 3));
  const CollectionPages pages = PagesArguments(call, 4);
  c->status = 0;
  SetBoolean(call, ExportCollectionToHtmlFile(c, name, type, o.text, o.length, pages));
}

// Pathname, then the HTML type ("HTML" when empty) and the view name in
// the places the member table names ViewName and HTML_Type, [ItemList],
// [Properties].
void KeldoCollection::ExportAsView(KeldoCollection* c, RsxMethodCall* call) {
  SetBoolean(call, false);
  const char* path = RequiredFileName(c, call);
  if (path == nullptr) return;
  const char* type = OrDefault(MethodArgText(c, call, 2), "HTML");
  const char* view = OrNone(MethodArgText(c, call, 3));
  const char* items = OrNone(MethodArgText(c, call, 4));
  const Options o = OptionsOf(MethodArgText(c, call, 5));
  c->status = 0;
  SetBoolean(call, ExportCollectionAsViewFile(c, path, type, 0, view, items, o.text, o.length));
}

namespace {

// --- generators ---------------------------------------------------------

// The zero-filled output block of a generator; without one the status
// word is 263 and the error 20014.
class OutputBlock {
 public:
  explicit OutputBlock(KeldoCollection* c)
      : session_(c->session()),
        block_(KeldoAllocateSmallBlock(session_, __LINE__, "coll", kCollectionOutputBlock, 1)) {
    if (block_ == nullptr || block_->data == nullptr) {
      c->status = lib::kNoMemory;
      c->errorCode = script_error::kApiError;
    }
  }
  ~OutputBlock() {
    if (block_ != nullptr) KeldoReleaseBlock(session_, block_);
  }
  OutputBlock(const OutputBlock&) = delete;
  OutputBlock& operator=(const OutputBlock&) = delete;
  char* data() const { return block_ != nullptr ? static_cast<char*>(block_->data) : nullptr; }

 private:
  KeldoSession* session_;
  KeldoBlock* block_;
};

using DataTextExport = void (*)(KeldoCollection*, const char*, const char*, const char*, const char*,
                                std::uint16_t, char*, std::uintptr_t, CollectionTextCallback, std::string*);

// [ItemList], [Properties], [LinkedItemList].
void GenerateData(KeldoCollection* c, RsxMethodCall* call, DataTextExport engine) {
  const char* items = OrNone(MethodArgText(c, call, 1));
  const Options o = OptionsOf(MethodArgText(c, call, 2));
  const char* linked = OrNone(MethodArgText(c, call, 3));
  c->status = 0;
  c->exportCharset = 0;
  std::string text;
  engine(c, kXhtml, items, linked, o.text, o.length, nullptr, 0, nullptr, &text);
  SetExportTextResult(c, call, text.data(), text.size());
}

}  // namespace

void KeldoCollection::GenerateCSV(KeldoCollection* c, RsxMethodCall* call) {
  GenerateData(c, call, &GenerateCollectionCsv);
}

void KeldoCollection::GenerateJSON(KeldoCollection* c, RsxMethodCall* call) {
  GenerateData(c, call, &GenerateCollectionJson);
}

void KeldoCollection::GenerateXML(KeldoCollection* c, RsxMethodCall* call) {
  GenerateData(c, call, &GenerateCollectionXml);
}

namespace {

std::size_t Written(std::uint32_t length) {
  return length < kCollectionOutputBlock ? length : kCollectionOutputBlock;
}

}  // namespace

// HTMLType, [Properties], [FrontPages], [EndPages].
void KeldoCollection::GenerateHTML(KeldoCollection* c, RsxMethodCall* call) {
  const char* type = OrDefault(MethodArgText(c, call, 1), kXhtml);
  const Options o = OptionsOf(MethodArgText(c, call, 2));
  const CollectionPages pages = PagesArguments(call, 3);
  OutputBlock block(c);
  if (block.data() == nullptr) return;
  c->status = 0;
  std::uint32_t length = 0;
  GenerateCollectionHtml(c, type, o.text, o.length, block.data(), &length, pages);
  SetTextResult(c, call, block.data(), Written(length));
}

// HTMLHeaders, Properties (the MIME options), HTMLProperties, [FrontPages],
// [EndPages].
void KeldoCollection::GenerateMHT(KeldoCollection* c, RsxMethodCall* call) {
  const CollectionMimeTexts texts = MimeTextsArguments(c, call, 1);
  const CollectionPages pages = PagesArguments(call, 4);
  OutputBlock block(c);
  if (block.data() == nullptr) return;
  c->status = 0;
  std::uint32_t length = 0;
  GenerateCollectionMht(c, texts, block.data(), &length, nullptr, pages);
  SetTextResult(c, call, block.data(), Written(length));
}

namespace {

// --- single documents ---------------------------------------------------

// ItemList counts only as a non-empty String.
const char* ItemListArgument(KeldoCollection* c, RsxMethodCall* call, int place) {
  if (call->count <= place) return nullptr;
  const RsxValue* v = RsxTarget(call->args[place]);
  if (v == nullptr || (v->type & ~rsx_type::kByRef) != rsx_type::kString) return nullptr;
  return OrNone(MethodArgText(c, call, place));
}

// The engine's heap text as the String result; none without a text.
void SetDocumentResult(KeldoCollection* c, RsxMethodCall* call, char* text) {
  if (text == nullptr) return;
  SetExportTextResult(c, call, text, std::strlen(text));
  std::free(text);
}

using DocumentById = char* (*)(KeldoCollection*, const char*, const char*, const char*, std::uint16_t);

// UNID, [ItemList], [Properties]; an absent or empty UNID gives none.
void DocumentByUnid(KeldoCollection* c, RsxMethodCall* call, DocumentById engine) {
  const char* unid = MethodArgText(c, call, 1);
  if (IsEmptyText(unid)) return;
  const char* items = ItemListArgument(c, call, 2);
  const Options o = OptionsOf(MethodArgText(c, call, 3));
  c->status = 0;
  SetDocumentResult(c, call, engine(c, unid, items, o.text, o.length));
}
}  // namespace

void KeldoCollection::GetDocByUNID(KeldoCollection* c, RsxMethodCall* call) {
  DocumentByUnid(c, call, &RenderDocByUnid);
}

void KeldoCollection::GetNextDoc(KeldoCollection* c, RsxMethodCall* call) { DocumentByUnid(c, call, &RenderNextDoc); }

// [ItemList], [Properties].
void KeldoCollection::GetFirstDoc(KeldoCollection* c, RsxMethodCall* call) {
  const char* items = ItemListArgument(c, call, 1);
  const Options o = OptionsOf(MethodArgText(c, call, 2));
  c->status = 0;
  SetDocumentResult(c, call, RenderFirstDoc(c, items, o.text, o.length));
}

namespace {

// --- RenderingImproved --------------------------------------------------

constexpr std::uint16_t kFirstCounterElement = 2;  // Properties is element 1

// Element `index` is there when the count is greater than it. A Long gives
// its value, a Long by reference its variable's; anything else 0.
std::uint32_t CounterArgument(const RsxMethodCall* call, std::uint16_t index) {
  if (call->count <= index) return 0;
  const RsxValue& v = call->args[index];
  if (v.type == rsx_type::kLong) return static_cast<std::uint32_t>(v.v.longValue);
  if (v.type == (rsx_type::kByRef | rsx_type::kLong) && v.v.ref != nullptr)
    return static_cast<std::uint32_t>(v.v.ref->v.longValue);
  return 0;
}

}  // namespace

void KeldoCollection::RenderingImproved(KeldoCollection* c, RsxMethodCall* call) {
  RsxSetLong(call->args[0], 0);
  const char* options = OrEmpty(MethodArgText(c, call, 1));
  c->status = 0;
  char filter[kRenderingFeatureCount + 1];
  std::memset(filter, 'Y', kRenderingFeatureCount);
  filter[kRenderingFeatureCount] = '\0';
  char* value = c->session()->WorkText;
  if (GetOption(options, "Filter=", value) != 0 && value[0] != '\0') {
    const std::size_t n = std::strlen(value);
    std::memcpy(filter, value, n < kRenderingFeatureCount ? n : kRenderingFeatureCount);
  }
  RenderingFeatureCounts counters{};
  for (std::uint16_t k = 0; k < kRenderingFeatureCount; ++k)
    counters[k] = CounterArgument(call, static_cast<std::uint16_t>(kFirstCounterElement + k));
  char word[kOptionShortMax + 1] = {};
  const std::uint32_t perDocument = GetOptionYesNo(options, "DocCountOnly=", word, 0);
  std::uint32_t improved = 0;
  std::uint32_t examined = 0;
  CountRenderingFeatures(c, filter, counters, perDocument, &improved, &examined);
  if (improved != 0) {
    for (std::uint16_t k = 0; k < kRenderingFeatureCount; ++k) {
      const std::uint16_t index = static_cast<std::uint16_t>(kFirstCounterElement + k);
      if (call->count <= index) break;
      RsxValue& v = call->args[index];
      if (v.type == (rsx_type::kByRef | rsx_type::kLong) && v.v.ref != nullptr)
        RsxSetLong(*v.v.ref, static_cast<std::int32_t>(counters[k]));
    }
  }
  RsxSetLong(call->args[0], static_cast<std::int32_t>(improved));
}

namespace {

struct ExportMethodRow {
  std::uint32_t id;
  CollectionMethodBody body;
};

constexpr ExportMethodRow kExportMethods[] = {
    {collection_member::kExportToCSV, &KeldoCollection::ExportToCSV},
    {collection_member::kExportToMailArchive, &ExportToEML},
    {collection_member::kExportToEPub, &KeldoCollection::ExportToEPub},
    {collection_member::kExportToHTML, &KeldoCollection::ExportToHTML},
    {collection_member::kExportToJSON, &KeldoCollection::ExportToJSON},
    {collection_member::kExportToWebArchive, &ExportToMHT},
    {collection_member::kGenerateCSV, &KeldoCollection::GenerateCSV},
    {collection_member::kGenerateHTML, &KeldoCollection::GenerateHTML},
    {collection_member::kGenerateJSON, &KeldoCollection::GenerateJSON},
    {collection_member::kGenerateWebArchive, &KeldoCollection::GenerateMHT},
    {collection_member::kExportToXML, &KeldoCollection::ExportToXML},
    {collection_member::kGenerateXML, &KeldoCollection::GenerateXML},
    {collection_member::kGetDocByUNID, &KeldoCollection::GetDocByUNID},
    {collection_member::kGetFirstDoc, &KeldoCollection::GetFirstDoc},
    {collection_member::kGetNextDoc, &KeldoCollection::GetNextDoc},
    {collection_member::kRenderingImproved, &KeldoCollection::RenderingImproved},
    {collection_member::kExportAsView, &KeldoCollection::ExportAsView},
};

}  // namespace

CollectionMethodBody FindCollectionExportMethod(std::uint32_t memberId) {
  for (const ExportMethodRow& row : kExportMethods)
    if (row.id == memberId) return row.body;
  return nullptr;
}

}  // namespace vorta
