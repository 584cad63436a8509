// Layers: a positioned div around the layer's own content.
#include <cstring>
#include <string>

#include "foundation/elements/properties/css_length.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/core/log.h"
#include "render/layout/layout.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/styles/html_attributes.h"
#include "richtext/records/chain/core/signatures.h"
#include "richtext/records/scan/scan_signatures.h"
#include "script/rendering/render_hooks.h"

namespace vorta {
namespace {

constexpr std::uint16_t kSigLayerBackground = 114;

bool EndsLayerHead(const RecordNode* r) { return r->signature == SigEnd || r->signature == SigParagraph; }
bool IsLayerEnd(const RecordNode* r) { return r->signature == SigEnd && ConstructOf(r) == SigLayer; }

std::string Length(const RecordNode* r, std::uint32_t at) {
  std::string out;
  if (r->data != nullptr && at + kCssLengthSize <= r->length) FormatCssLength(ReadCssLength(r->data + at), out);
  return out;
}

// A declaration of a length the record gives; none for one it does not
// (an empty value is no CSS).
void AddLength(std::string* style, const char* name, const std::string& value) {
  if (!value.empty()) *style += std::string(name) + ": " + value + "; ";
}

void WriteStyle(RenderContext* c, const RecordNode* first) {
  std::string style;
  char piece[96];
  for (const RecordNode* r = first->next; r != nullptr && !EndsLayerHead(r); r = r->next) {
    if (r->signature == SigPositioning) {
      const std::uint8_t scheme = r->length > 2 ? r->data[2] : 1;
      style += "position: ";
      style += scheme == 0 ? "static; " : scheme == 2 ? "relative; " : scheme == 3 ? "fixed; " : "absolute; ";
      AddLength(&style, "top", Length(r, 8));
      AddLength(&style, "left", Length(r, 32));
      std::snprintf(piece, sizeof piece, "z-index: %ld; ", static_cast<long>(static_cast<std::int32_t>(RecordLong(r, 4))));
      style += piece;
    } else if (r->signature == kSigBoxSize) {
      AddLength(&style, "width", Length(r, 8));
      AddLength(&style, "height", Length(r, 32));
    } else if (r->signature == kSigLayerBackground && (RecordWord(r, 2) & 1) != 0 && r->length >= 7) {
      std::snprintf(piece, sizeof piece, "background-color: rgb(%d,%d,%d); ", r->data[4], r->data[5], r->data[6]);
      style += piece;
    }
  }
  EmitFormat(c, " style=\"%s", c->braceOpen != nullptr ? c->braceOpen : "");
  Emit(c, style);
  EmitFormat(c, "%s\">", c->braceClose != nullptr ? c->braceClose : "");
}

bool OnStack(const RenderWork* w, const OpenTagEntry* entry) {
  for (const OpenTagEntry* e = w->tags[0]; e != nullptr; e = e->below)
    if (e == entry) return true;
  return false;
}

}  // namespace

Status ProcessXMLLayer(RenderContext* c, std::uint16_t, std::uint16_t depth) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return kRenderNoMemory;
  RecordNode*& cur = c->run.currentRecord;
  if (cur == nullptr || !(cur->signature == SigLayer || (cur->signature == SigBegin && ConstructOf(cur) == SigLayer)))
    return 0;
  const RecordNode* first = cur;
  Emit(c, "<div");
  for (const RecordNode* r = first->next; r != nullptr && !EndsLayerHead(r); r = r->next)
    if (r->signature == SigHtmlAttributes) {
      WriteHtmlAttributes(r, c, nullptr, nullptr, 0);
      break;
    }
  WriteStyle(c, first);
  RecordNode* start = first->next;
  while (start != nullptr && !EndsLayerHead(start)) start = start->next;
  if (start != nullptr && start->signature == SigEnd && !IsLayerEnd(start)) start = start->next;
  bool content = false;
  RecordNode* end = start;
  for (; end != nullptr && !IsLayerEnd(end); end = end->next) {
    const std::uint16_t sig = end->signature;
    if (end == start && sig == SigParagraph) continue;
    if (sig != SigPabReference && sig != SigPabDefinition && sig != SigFontOverride && sig != SigColor) content = true;
  }
  if (!content) {
    cur = end != nullptr ? end->next : nullptr;
    if (end != nullptr && w->layerDepth > 0) --w->layerDepth;
    Emit(c, "</div>");
    w->lineStart = 0;
    return c->run.overflow != 0 ? kRenderNoMemory : 0;
  }
  // The div's end is on the stack while the content renders: the loop
  // closes it at the layer's END, or it is closed here with whatever the
  // content left open inside it.
  PushTag(c, 0, "</div>");
  const OpenTagEntry* own = w->tags[0];
  cur = start;
  const Status status = ProcessXMLStream(c, SigLayer, depth, 0);
  if (OnStack(w, own)) {
    std::string text;
    CloseTagsAbove(c, 0, own->below, &text);
    Emit(c, text);
  }
  w->lineStart = 0;
  return c->run.overflow != 0 ? kRenderNoMemory : status;
}

}  // namespace vorta
