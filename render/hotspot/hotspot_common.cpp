// Pieces the hotspot kinds share: the begin record, the group's end, the
// depth, anchors and their targets and attributes, and the URL link event.
#include <cstring>

#include "foundation/elements/properties/record_signatures.h"
#include "platform/core/log.h"
#include "render/hotspot/hotspot_call.h"
#include "files/codecs/url_text.h"
#include "render/images/picture_group.h"
#include "render/events/link_events.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/utilities.h"
#include "render/base/output_text.h"
#include "render/styles/html_attributes.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

HotspotBegin ReadHotspotBegin(const RecordNode* r) {
  HotspotBegin b;
  b.type = RecordWord(r, 4);
  b.flags = RecordLong(r, 8);
  const std::uint32_t length = RecordWord(r, 12);
  if (r != nullptr && r->data != nullptr && r->length > 16) {
    const std::uint32_t room = r->length - 16;
    b.data = std::string_view(reinterpret_cast<const char*>(r->data) + 16, length < room ? length : room);
  }
  return b;
}

bool IsHotspotEndRecord(const RecordNode* r) {
  const std::uint16_t s = r->signature;
  return s == SigHotspotEnd || s == SigHotspotEnd2 || s == SigHotspotEnd3;
}

bool EndsHotspotWalk(const RecordNode* r) {
  const std::uint16_t s = r->signature;
  return IsHotspotEndRecord(r) || s == SigTableEnd || s == SigTableEnd2 || s == SigTableCell || s == SigTableCell2;
}

void LowerHotspotDepth(RenderWork* w) {
  if (w->section.hotspotDepth > 0) --w->section.hotspotDepth;
}

void StepPastGroupEnd(RenderContext* c, const HotspotCall& call) {
  RecordNode*& cur = c->run.currentRecord;
  if (call.startedAtBegin && cur != nullptr && cur->signature == SigEnd && ConstructOf(cur) == SigHotspotEnd3)
    cur = cur->next;
}

bool AnchorOpen(RenderContext* c, const HotspotCall& call) {
  return call.anchorOpen || IsTagOpen(c, 0, "</a>", false) != 0;
}

void MarkHotspotStart(RenderContext*, HotspotCall& call) { call.started = true; }

void OpenAnchorFrom(RenderContext* c, HotspotCall& call, std::uint32_t from) {
  const std::uint32_t now = PendingLength(c);
  if (call.started && now >= from) call.openTag.assign(c->run.outputBuffer + from, now - from);
  PushTag(c, 0, "</a>");
  call.anchorOpen = true;
}

bool IsHotspotAttributeRecord(const RecordNode* r, int* groupDepth) {
  if (r->signature == SigBegin) ++*groupDepth;
  else if (r->signature == SigEnd && *groupDepth > 0) --*groupDepth;
  return r->signature == SigHtmlAttributes && *groupDepth == 0;
}

void WriteTargetsAndAttributes(RenderContext* c, HotspotCall& call, const RecordNode* from, bool withTitle) {
  int groupDepth = 0;
  for (const RecordNode* r = from; r != nullptr && !EndsHotspotWalk(r); r = r->next) {
    const bool own = IsHotspotAttributeRecord(r, &groupDepth);
    if (r->signature == hotspot_sig::kFrame) {
      const std::uint32_t n = RecordWord(r, 4);
      const std::string_view name = RecordText(r, 12, n);
      if (IsFrameTargetName(c, name)) {
        EmitFormat(c, " target=\"%s\"", AttributeSafe(name).c_str());
        call.targetWritten = true;
      }
    } else if (own) {
      WriteHtmlAttributes(r, c, nullptr, nullptr, 0, withTitle);
    }
  }
}

std::string RaiseUrlLinkEvent(RenderContext* c, RenderWork* w, std::string_view url) {
  LinkQuery q;
  q.linkType = 2;
  q.repIdOrUrl.assign(url);
  LinkAnswer a;
  if (const Status s = RaiseRunLinkData(c, q, &a); s != 0) {
    KeepHotspotStatus(w, s);
    return {};
  }
  return a.repIdOrUrl;
}

}  // namespace vorta
