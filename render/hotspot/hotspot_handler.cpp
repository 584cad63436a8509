// The hotspot handler's frame: the walk over one hotspot's records, the
// nesting depth, the kinds that hand over to other handlers, content
// through the record loop, and the hotspot end that closes what the call
// opened.
#include "render/hotspot/hotspot.h"

#include "foundation/base/logging.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/core/log.h"
#include "render/hotspot/hotspot_call.h"
#include "render/links/doclink.h"
#include "render/base/context_checks.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/text_property.h"
#include "render/base/utilities.h"
#include "render/base/output_text.h"
#include "render/para/section.h"
#include "render/forms/forms.h"
#include "richtext/records/chain/core/signatures.h"
#include "script/rendering/render_hooks.h"

namespace vorta {

namespace {

// Records the record loop renders for the hotspot, one at a time so that
// an anchor a paragraph end closes can open again.
bool IsSingleContent(std::uint16_t s) {
  return s == SigParagraph || s == SigPabReference || s == SigPabDefinition || IsTextRunSignature(s);
}
bool IsContent(std::uint16_t s) {
  return IsSingleContent(s) || s == SigPicture || s == SigTableBegin || s == SigTableBegin2 || s == SigTableExtension;
}

void Trace(const RenderWork* w, const char* text) {
  if (w->hotspotDebug > 2) LogMessage(0, "%s", text);
}

void RaiseDepth(RenderWork* w) {
  SectionState& st = w->section;
  if (st.hotspotDepth + 1 < kHotspotDepths) ++st.hotspotDepth;
  else st.hotspotDepth = kHotspotDepths - 1;
  st.open[st.hotspotDepth] = nullptr;
}

// A 0xFF7E hotspot has content unless only short runs and target records
// lie before its end. The end record found, or null.
bool HasContent(const RecordNode* begin, const RecordNode** endOut) {
  *endOut = nullptr;
  for (const RecordNode* r = begin->next; r != nullptr; r = r->next) {
    const std::uint16_t s = r->signature;
    if (s == SigHotspotEnd3) {
      *endOut = r;
      return false;
    }
    if (s == SigHotspotBegin) {
      const std::uint16_t type = RecordWord(r, 4);
      if (type == hotspot_type::kSection || type == hotspot_type::kSection2 || type == hotspot_type::kButton)
        return true;
      continue;
    }
    if (IsTextRunSignature(s)) {
      if (r->length > 8) return true;
      continue;
    }
    if ((s == SigBegin || s == SigEnd) && IsTextRunSignature(ConstructOf(r))) continue;
    if (s == hotspot_sig::kTarget || s == SigColor || s == SigHotspotBegin3 || s == hotspot_sig::kFrame) continue;
    return true;
  }
  return true;
}

// Past a run of hotspot end records and END records, stopping on an END of
// a hotspot end.
void SkipEndRun(RecordNode*& cur, bool withControls) {
  while (cur != nullptr) {
    const std::uint16_t s = cur->signature;
    if (s == SigEnd) {
      const std::uint16_t ended = ConstructOf(cur);
      if (ended == SigHotspotEnd2 || ended == SigHotspotEnd3) return;
    } else if (!IsHotspotEndSignature(s) && !(withControls && (s == SigControlFrame || s == SigEmbeddedControl))) {
      return;
    }
    cur = cur->next;
  }
}

// Buttons: each button record of the group through the button handler.
HotspotStep ButtonHotspot(RenderContext* c, RenderWork* w, HotspotCall& call, std::uint16_t signature) {
  RecordNode*& cur = c->run.currentRecord;
  while (cur != nullptr && !EndsHotspotWalk(cur)) {
    if (cur->signature == hotspot_sig::kButton) {
      RecordNode* at = cur;
      const Status s = ProcessXMLButton(c, signature);
      if ((c->flags4 & rf4::kLogImprovements) != 0) ++w->improvementCount;
      if (s != 0) {
        call.status = s;
        return HotspotStep::kGoOn;
      }
      if (c->run.currentRecord == at) cur = cur->next;
      continue;
    }
    cur = cur->next;
  }
  if (cur == nullptr || !IsHotspotEndSignature(cur->signature)) return HotspotStep::kGoOn;
  SkipEndRun(cur, false);
  LowerHotspotDepth(w);
  if (signature == SigHotspotBeginOld) return HotspotStep::kGoOn;
  StepPastGroupEnd(c, call);
  return HotspotStep::kReturn;
}

// Embedded controls and views: their handler, then past the group.
HotspotStep EmbeddedHotspot(RenderContext* c, RenderWork* w, HotspotCall& call, std::uint16_t signature,
                            std::uint16_t type) {
  const Status s = type == hotspot_type::kEmbeddedView ? ProcessXMLEmbeddedView(c, signature)
                                                       : ProcessXMLEmbeddedCtl(c, signature);
  if ((c->flags4 & rf4::kLogImprovements) != 0) ++w->improvementCount;
  if (s != 0) KeepHotspotStatus(w, s);
  RecordNode*& cur = c->run.currentRecord;
  while (cur != nullptr && !EndsHotspotWalk(cur)) cur = cur->next;
  if (signature == SigHotspotBegin) SkipEndRun(cur, true);
  LowerHotspotDepth(w);
  StepPastGroupEnd(c, call);
  return HotspotStep::kReturn;
}

// Sections: the bar of the group is rendered when the walk reaches it.
void SectionHotspot(RenderContext* c, RenderWork* w) {
  RecordNode*& cur = c->run.currentRecord;
  const RecordNode* bar = nullptr;
  for (const RecordNode* r = cur->next; r != nullptr && r->signature != SigHotspotEnd3; r = r->next)
    if (r->signature == hotspot_sig::kSectionBar) {
      bar = r;
      break;
    }
  w->section.open[w->section.hotspotDepth] = bar;
  cur = cur->next;
}

HotspotStep CurrentForm(RenderContext* c, RenderWork* w, HotspotCall& call) {
  RecordNode*& cur = c->run.currentRecord;
  MarkHotspotStart(c, call);
  RaiseDepth(w);
  const HotspotBegin b = ReadHotspotBegin(cur);
  switch (b.type) {
    case hotspot_type::kSection:
    case hotspot_type::kSection2: SectionHotspot(c, w); return HotspotStep::kGoOn;
    case hotspot_type::kButton: return ButtonHotspot(c, w, call, SigHotspotBegin);
    case hotspot_type::kControl:
    case hotspot_type::kControl2:
    case hotspot_type::kEmbeddedView: return EmbeddedHotspot(c, w, call, SigHotspotBegin, b.type);
    case hotspot_type::kLink: return RenderLinkHotspot(c, w, call, b);
    case hotspot_type::kAction: return RenderActionHotspot(c, w, call, b);
    default: cur = cur->next; return HotspotStep::kGoOn;
  }
}

HotspotStep OlderForm(RenderContext* c, RenderWork* w, HotspotCall& call) {
  RecordNode*& cur = c->run.currentRecord;
  if (cur->previous != nullptr && cur->previous->signature != SigHotspotBegin) RaiseDepth(w);
  const HotspotBegin b = ReadHotspotBegin(cur);
  switch (b.type) {
    case hotspot_type::kPopup:
    case hotspot_type::kMouseOverPopup: return RenderPopupHotspot(c, w, call, b);
    case hotspot_type::kFile:
    case hotspot_type::kFile2: return RenderAttachmentHotspot(c, w, call, b);
    case hotspot_type::kButton: return ButtonHotspot(c, w, call, SigHotspotBeginOld);
    case hotspot_type::kControl:
    case hotspot_type::kEmbeddedView: return EmbeddedHotspot(c, w, call, SigHotspotBeginOld, b.type);
    default: cur = cur->next; return HotspotStep::kGoOn;
  }
}

HotspotStep ThirdForm(RenderContext* c, HotspotCall& call) {
  RecordNode*& cur = c->run.currentRecord;
  const RecordNode* end = nullptr;
  if (!HasContent(cur, &end) && end != nullptr) {
    cur = end->next;
    StepPastGroupEnd(c, call);
    return HotspotStep::kReturn;
  }
  MarkHotspotStart(c, call);
  cur = cur->next;
  return HotspotStep::kGoOn;
}

void HotspotEnd(RenderContext* c, RenderWork* w, HotspotCall& call) {
  Trace(w, "PXMLH - #5");
  w->wikiLinkWritten = 0;
  if (call.popupOpen && IsTagOpen(c, 0, "</abbr>", false) != 0)
    CloseOpenTags(c, 0, "</abbr>", CloseRequest{true, true});
  if (call.anchorOpen && IsTagOpen(c, 0, "</a>", false) != 0) CloseOpenTags(c, 0, "</a>", CloseRequest{true, true});
  if (!call.captionClosing.empty() && IsTagOpen(c, 0, call.captionClosing.c_str(), false) != 0)
    CloseOpenTags(c, 0, call.captionClosing.c_str(), CloseRequest{w->attachmentInHotspot != 0, true});
  w->section.attachmentBlockOpen = w->attachmentInHotspot;
  w->section.anchorOpen = 0;
  CloseHotspotSections(c);
  // Only the table-styled form keeps a section open in its depth's slot.
  if (w->section.hotspotDepth < kHotspotDepths) w->section.open[w->section.hotspotDepth] = nullptr;
  w->section.attachmentBlockOpen = 0;
  LowerHotspotDepth(w);
  w->attachmentInHotspot = 0;
  w->insideLink = 0;
  RecordNode*& cur = c->run.currentRecord;
  if (cur->signature == SigHotspotEnd2 && cur->next != nullptr && cur->next->signature == SigHotspotEnd2)
    cur = cur->next;
  cur = cur->next;
  if (cur != nullptr && cur->signature == SigEnd) cur = cur->next;
}

// Content through the record loop; true when the hotspot's group ended.
bool Content(RenderContext* c, HotspotCall& call) {
  RecordNode* at = c->run.currentRecord;
  const bool anchorWasOpen = IsTagOpen(c, 0, "</a>", false) != 0;
  RecordNode* last = c->run.lastRecord;
  if (IsSingleContent(at->signature) && (last == nullptr || at->recordNumber < last->recordNumber))
    c->run.lastRecord = at;
  const Status s = ProcessXMLStream(c, call.beginSignature, static_cast<std::uint16_t>(call.depth + 1), 0);
  c->run.lastRecord = last;
  if (s != 0) call.status = s;
  RecordNode* cur = c->run.currentRecord;
  if (cur == at && s == 0) c->run.currentRecord = cur = at->next;
  if (call.beginSignature != 0 && call.depth > 0 && cur != nullptr && cur->previous != nullptr &&
      cur->previous->signature == SigEnd && SameRecordKind(call.beginSignature, ConstructOf(cur->previous)))
    return true;
  if (anchorWasOpen && call.anchorOpen && !call.openTag.empty() &&
      IsTagOpen(c, 0, "</a>", false) == 0) {
    // The loop closed the anchor (a paragraph end): open it again, or take
    // back a closing tag that followed the start tag directly.
    const std::string_view pending(c->run.outputBuffer + c->run.keptLength,
                                   PendingLength(c) - c->run.keptLength);
    const std::string empty = call.openTag + "</a>";
    if (pending.ends_with(empty)) {
      c->run.outputPosition -= 4;
      *c->run.outputPosition = '\0';
    } else {
      Emit(c, call.openTag);
    }
    PushTag(c, 0, "</a>");
  }
  return false;
}

}  // namespace

Status KeepHotspotStatus(RenderWork* w, Status s) {
  if (s != 0) {
    w->handlerStatus = s;
    LogMessage(s, "Renderer: hotspot part not rendered");
  }
  return s;
}

Status ProcessXMLHotspot(RenderContext* c, std::uint16_t beginSignature, std::uint16_t depth) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return kRenderNoMemory;
  w->hotspotDebug = GetDebugLevel(c->run.session);
  Trace(w, "PXMLH - IN");
  w->attachmentInHotspot = 0;
  HotspotCall call;
  call.beginSignature = beginSignature;
  call.depth = depth;
  RecordNode*& cur = c->run.currentRecord;
  if (cur != nullptr && cur->signature == SigBegin) {
    call.startedAtBegin = true;
    cur = cur->next;
  }
  while (call.status == 0 && cur != nullptr && !PastLast(c, cur)) {
    const std::uint16_t s = cur->signature;
    HotspotStep step = HotspotStep::kGoOn;
    if (s == SigHotspotBegin3) {
      step = ThirdForm(c, call);
    } else if (s == hotspot_sig::kSectionBar) {
      call.status = RenderSection(c, depth);
    } else if ((s == SigHotspotBegin || s == SigHotspotBeginOld) && call.begun && depth < kMaxNesting &&
               !(s == SigHotspotBeginOld && cur->previous != nullptr && cur->previous->signature == SigHotspotBegin)) {
      // A hotspot inside this one is a call of its own, with its own end.
      call.status = ProcessXMLHotspot(c, s, static_cast<std::uint16_t>(depth + 1));
    } else if (s == SigHotspotBegin) {
      call.begun = true;
      step = CurrentForm(c, w, call);
    } else if (s == SigHotspotBeginOld) {
      call.begun = true;
      step = OlderForm(c, w, call);
    } else if (s == hotspot_sig::kTarget) {
      step = RenderTargetRecord(c, w, call);
    } else if (s == hotspot_sig::kLinkReference || s == hotspot_sig::kLinkInline) {
      step = RenderDoclinkRecord(c, w, call);
    } else if (IsHotspotEndSignature(s)) {
      HotspotEnd(c, w, call);
      return 0;
    } else if (s == SigBegin) {
      const std::uint16_t construct = ConstructOf(cur);
      if (construct == hotspot_sig::kLinkReference || construct == hotspot_sig::kLinkInline ||
          construct == hotspot_sig::kSectionBar)
        cur = cur->next;
      else if (Content(c, call))
        return 0;
    } else if (IsContent(s)) {
      if (Content(c, call)) return 0;
    } else if (s == SigEnd) {
      const std::uint16_t ended = ConstructOf(cur);
      if (ended != hotspot_sig::kLinkReference && ended != hotspot_sig::kLinkInline &&
          ended != hotspot_sig::kSectionBar && !IsTextRunSignature(ended))
        return 0;
      cur = cur->next;
    } else if (IsTableEndSignature(s)) {
      if (depth > 0) return 0;
      cur = cur->next;
    } else if (IsTableCellSignature(s)) {
      w->lineStart = 1;
      cur = cur->next;
    } else if (s == hotspot_sig::kTextPropertyBegin) {
      // A language the note does not name costs the language only.
      call.status = BeginTextProperty(c, RecordLong(cur, 4));
      cur = cur->next;
    } else if (s == hotspot_sig::kTextPropertyEnd) {
      w->textPropertyActive = 0;
      cur = cur->next;
    } else {
      cur = cur->next;
    }
    if (step == HotspotStep::kReturn) return 0;
  }
  Trace(w, "PXMLH - OUT");
  StepPastGroupEnd(c, call);
  w->lineStart = 0;
  return call.status;
}

}  // namespace vorta
