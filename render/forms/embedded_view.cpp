// The embedded view handler: a view placed in rich text, as a div holding
// the view's rows, which the collection layer writes.
#include <string>
#include <string_view>

#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/engine/fields/formula_eval.h"
#include "render/forms/form_text.h"
#include "render/forms/forms.h"
#include "render/base/formula_text.h"
#include "render/base/records.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/styles/border_style.h"
#include "render/text/text_convert.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kHotspotEmbeddedView = 19;
constexpr std::uint16_t kSigEmbeddedView = 0xFFED;
constexpr std::uint32_t kDataIsFormula = 0x10;
constexpr std::size_t kViewNameLimit = 131;
constexpr std::uint32_t kCategoryResult = 132;
constexpr std::uint32_t kFormulaAt = 32;

Status NoExporter(const EmbeddedViewRequest&, std::string*) { return lib::kNotBuilt; }
EmbeddedViewExport g_export = NoExporter;

std::string ViewName(RenderContext* c, const RecordNode* begin) {
  const std::uint16_t length = RecordWord(begin, 12);
  if (16u + length > begin->length) return {};
  const std::uint8_t* data = begin->data + 16;
  if ((RecordLong(begin, 8) & kDataIsFormula) == 0)
    return std::string(reinterpret_cast<const char*>(data), length < kViewNameLimit ? length : kViewNameLimit);
  return StoredFormulaValue(c, data, length, kViewNameLimit);
}

// The restrict-to-category formula's value, without quote characters.
std::string Category(RenderContext* c, const RecordNode* view) {
  const std::uint16_t length = RecordWord(view, 12);
  if (length == 0 || kFormulaAt + length > view->length || c->run.currentNote == 0) return {};
  char result[kCategoryResult] = {};
  const Status s = EvaluateFormula(c->run.session, c->run.currentNote, reinterpret_cast<const char*>(view->data) + kFormulaAt,
                                   length, 0, nullptr, result, sizeof result, 0, 0, 1);
  if (s != 0) return {};
  std::string category;
  for (const char* p = result; *p != '\0' && category.size() < kViewNameLimit; ++p)
    if (*p != '\'' && *p != '"') category += *p;
  return category;
}

void WriteDivStart(RenderContext* c, const RecordNode* begin) {
  Emit(c, "<div");
  WriteGroupRuns(c, begin, true);
  std::string style;
  bool styled = false;
  for (const RecordNode* r = begin->next; r != nullptr && !EndsHotspotGroup(r->signature); r = r->next) {
    if (r->signature == SigControlFrame) {
      styled = true;
      style += ControlSizeDeclarations(r, "min-height");
    } else if (r->signature == SigBorder) {
      styled = true;
      std::uint32_t shadows = 0;
      const bool box = (c->css3Features & render_css3::kBox) != 0, rgba = (c->css3Features & render_css3::kRgba) != 0;
      style += BorderStyleText(r->data, r->length, box, rgba, &shadows);
    }
  }
  if (styled) {
    Emit(c, " style=\"");
    Emit(c, FormText(c, style));
    Emit(c, "\"");
  }
  Emit(c, ">");
}

}  // namespace

void InstallEmbeddedViewExport(EmbeddedViewExport exporter) { g_export = exporter != nullptr ? exporter : NoExporter; }

Status ProcessXMLEmbeddedView(RenderContext* c, std::uint16_t) {
  const RecordNode* begin = c->run.currentRecord;
  if (begin == nullptr || begin->signature != SigHotspotBegin || RecordWord(begin, 4) != kHotspotEmbeddedView ||
      RecordWord(begin, 12) == 0)
    return 0;
  const RecordNode* view = nullptr;
  for (const RecordNode* r = begin->next; r != nullptr && !EndsHotspotGroup(r->signature); r = r->next)
    if (r->signature == kSigEmbeddedView) {
      view = r;
      break;
    }
  if (view == nullptr) return 0;
  const std::string name = ViewName(c, begin);
  WriteDivStart(c, begin);

  EmbeddedViewRequest request;
  request.context = c;
  const ItemBase* item = c->run.renderItem;
  if (item != nullptr) {
    request.server = item->server != nullptr ? item->server : "";
    request.databasePath = item->filePath != nullptr ? item->filePath : "";
    request.database = item->dbHandle;
  }
  request.viewName = name;
  const std::string category = Category(c, view);
  request.category = category;
  if (HasIndexedOption(c->optionNames, c->optionLengths, c->optionCount, "MaxToAdd=") == 0)
    request.extraOptions = " MaxToAdd=30";
  request.extraOptions += " EmbeddedView=Yes RichTextFields=No FieldTitles=Yes ";
  if (!category.empty()) request.extraOptions += "RestrictToCategory=" + QuoteOptionValue(category) + " ";
  std::string table;
  const Status status = g_export(request, &table);
  Emit(c, table);
  Emit(c, "</div>");
  if (RenderWork* w = RunWork(c)) w->lineStart = 0;
  if (c->run.overflow != 0) return kRenderNoMemory;
  return status;
}

}  // namespace vorta
