#include <cstdint>
#include <string>

#include "foundation/base/logging.h"
#include "foundation/elements/properties/record_signatures.h"
#include "render/images/graphic.h"
#include "render/images/picture_group.h"
#include "render/base/context_checks.h"
#include "render/base/records.h"
#include "render/base/utilities.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/styles/html_attributes.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

bool EndsMap(const RecordNode* r) { return r->signature == SigEnd || r->signature == SigParagraph; }
bool BeginsArea(const RecordNode* r) { return r->signature == SigBegin && ConstructOf(r) == SigMapArea; }
std::int32_t Signed(const RecordNode* r, std::uint32_t at) { return static_cast<std::int32_t>(RecordLong(r, at)); }

void WriteShape(RenderContext* c, const RecordNode* area) {
  const long left = Signed(area, 32), top = Signed(area, 36), right = Signed(area, 40), bottom = Signed(area, 44);
  switch (RecordWord(area, 8)) {
    case 1: EmitFormat(c, " shape=\"rect\" coords=\"%ld,%ld,%ld,%ld\"", left, top, right, bottom); break;
    case 2: {
      const long x = (left + right) / 2, y = (top + bottom) / 2;
      EmitFormat(c, " shape=\"circle\" coords=\"%ld,%ld,%ld\"", x, y, right - x);
      break;
    }
    case 3: {
      // A page's polygon has three points at least: a shorter one repeats
      // its last point, which keeps the area where the region put it.
      Emit(c, " shape=\"poly\" coords=\"");
      const std::uint16_t count = RecordWord(area, 32);
      long x = 0, y = 0;
      std::uint32_t i = 0;
      for (; i < count && 34 + 8 * (i + 1) <= area->length; ++i) {
        x = Signed(area, 34 + 8 * i);
        y = Signed(area, 38 + 8 * i);
        EmitFormat(c, "%s%ld,%ld", i == 0 ? "" : ",", x, y);
      }
      for (; i < 3; ++i) EmitFormat(c, "%s%ld,%ld", i == 0 ? "" : ",", x, y);
      Emit(c, "\"");
      break;
    }
    case 4: Emit(c, " shape=\"default\""); break;
    default: break;
  }
}

void WriteQuotedSafe(RenderContext* c, const char* start, std::string_view text) {
  Emit(c, start);
  Emit(c, AttributeSafe(text));
  Emit(c, "\"");
}

// The link records of one area, up to the next area or the map's end.
// Returns the record the scan stopped at (null at the chain's end). A link
// area without an alternate text takes its address as one: a reader of
// the page has to know where the area leads.
const RecordNode* WriteAreaLinks(RenderContext* c, const RecordNode* area) {
  const RecordNode* r = area->next;
  std::string_view href;
  bool alt = false;
  for (; r != nullptr && !EndsMap(r) && r->signature != SigMapArea && !BeginsArea(r); r = r->next) {
    switch (r->signature) {
      case SigHtmlAttributes: WriteHtmlAttributes(r, c, nullptr, nullptr, 0); break;
      case picture_sig::kResourceReference:
        if (RecordWord(r, 8) == 1) {
          href = RecordText(r, 28u + RecordWord(r, 14) + RecordWord(r, 16), RecordWord(r, 12));
          WriteQuotedSafe(c, " href=\"", href);
        }
        break;
      case SigAltText:
        WriteQuotedSafe(c, " alt=\"", RecordText(r, 12, RecordWord(r, 4)));
        alt = true;
        break;
      case picture_sig::kAreaTarget: {
        const std::string_view target = RecordText(r, 12, RecordWord(r, 4));
        if (IsFrameTargetName(c, target)) WriteQuotedSafe(c, " target=\"", target);
        break;
      }
      default: break;
    }
  }
  // XHTML 1.0 asks every area for an alternate text; HTML allows one only
  // beside a link.
  const bool xhtml10 = c->dialect == render_dialect::kXhtml && (c->flags5 & rf5::kEpubPage) == 0;
  if (!href.empty() && !alt) WriteQuotedSafe(c, " alt=\"", href);
  else if (!alt && xhtml10) Emit(c, " alt=\"\"");
  return r;
}

}  // namespace

Status RenderImageMap(RenderContext* c, const RecordNode* start, std::uint16_t, std::uint16_t) {
  if (GetDebugLevel(c->run.session) >= 3) LogMessage("PXMLL - IN");
  const RecordNode* map = nullptr;
  if (start != nullptr && start->signature == SigImageMap) {
    map = start;
  } else if (start != nullptr && start->signature == SigBegin && ConstructOf(start) == SigImageMap) {
    for (const RecordNode* r = start->next; r != nullptr && r->signature != SigEnd; r = r->next)
      if (r->signature == SigImageMap) {
        map = r;
        break;
      }
  }
  if (map == nullptr) return 0;
  const std::string_view own = RecordText(map, 36, RecordWord(map, 8));
  const std::string name = own.empty() ? GeneratedMapName(c, map) : AttributeSafe(own);
  // XHTML 1.1 names a map by its id alone; HTML needs the name.
  if (IsEpub2Page(c)) EmitFormat(c, "<map id=\"%s\">", name.c_str());
  else EmitFormat(c, "<map name=\"%s\" id=\"%s\">", name.c_str(), name.c_str());

  const RecordNode* r = map->next;
  while (r != nullptr && !EndsMap(r)) {
    const RecordNode* area = nullptr;
    const bool grouped = BeginsArea(r);
    if (r->signature == SigMapArea) {
      area = r;
    } else if (grouped) {
      const RecordNode* q = r->next;
      for (; q != nullptr && !EndsMap(q); q = q->next)
        if (q->signature == SigMapArea) {
          area = q;
          break;
        }
      if (area == nullptr) {
        r = q != nullptr ? q->next : r->next;
        continue;
      }
    } else {
      r = r->next;
      continue;
    }
    Emit(c, "<area style=\"cursor:pointer;\"");
    WriteShape(c, area);
    const RecordNode* stop = WriteAreaLinks(c, area);
    EmitFormat(c, "%s>", c->emptyCloser != nullptr ? c->emptyCloser : "");
    // A grouped area's END is its own; any other stop is looked at again.
    r = stop != nullptr && grouped && stop->signature == SigEnd ? stop->next : stop;
  }
  Emit(c, "</map>");
  if (RenderWork* w = RunWork(c); w != nullptr) w->lineStart = 0;
  return 0;
}

}  // namespace vorta
