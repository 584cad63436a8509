// The state of one hotspot call and the pieces the hotspot handler's kinds
// share: links and targets, pop-ups and actions, attachments. Internal to
// render/hotspot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/status.h"
#include "render/base/render_work.h"
#include "richtext/records/chain/core/record_chain.h"
#include "script/rendering/render_context.h"

namespace vorta {

namespace hotspot_type {
constexpr std::uint16_t kPopup = 1, kAction = 2, kButton = 3, kFile = 4, kFile2 = 10, kLink = 11;
constexpr std::uint16_t kSection = 12, kSection2 = 13, kEmbeddedView = 19, kMouseOverPopup = 22;
constexpr std::uint16_t kControl = 28, kControl2 = 35;
}  // namespace hotspot_type

namespace hotspot_flag {
constexpr std::uint32_t kDoclinkTarget = 0x1, kNoBorder = 0x8, kFormula = 0x10, kScript = 0x100;
constexpr std::uint32_t kUrl = 0x1000, kComputedText = 0x40000, kHighlighted = 0x100000, kJavaScript = 0x200000;
}  // namespace hotspot_flag

namespace hotspot_sig {
constexpr std::uint16_t kSectionBar = 0xFFAC, kTarget = 0xFFF6, kFrame = 0xFFF2, kEvent = 0xFFF9;
constexpr std::uint16_t kScriptText = 0xFFDC, kButton = 0xFFAB, kLinkReference = 0xFF91, kLinkInline = 0xFF92;
constexpr std::uint16_t kTextPropertyBegin = 0x6F, kTextPropertyEnd = 0x6E;
}  // namespace hotspot_sig

// The longest URL or target text taken from a record.
constexpr std::size_t kHotspotUrlLimit = 4095;

struct HotspotCall {
  std::uint16_t beginSignature = 0;
  std::uint16_t depth = 0;
  bool startedAtBegin = false;
  bool started = false;  // the hotspot's markup has begun (hotspotStart)
  bool begun = false;    // a begin record was taken
  bool anchorOpen = false;
  bool popupOpen = false;
  bool targetWritten = false;
  std::uint32_t wantsSelfTarget = 0;
  // The anchor's start tag as written, so that an anchor a paragraph end
  // closed opens again with the same tag.
  std::string openTag;
  // An attachment's caption wrapper with its anchor: closed by the icon's
  // graphic, else at the hotspot end.
  std::string captionClosing;
  Status status = 0;
};

// What a kind's step leaves the call to do.
enum class HotspotStep { kGoOn, kReturn };

// The begin record's fields.
struct HotspotBegin {
  std::uint16_t type = 0;
  std::uint32_t flags = 0;
  std::string_view data;  // within the record
};
HotspotBegin ReadHotspotBegin(const RecordNode* record);

// Records of a hotspot's group end here: hotspot ends, table ends and cells.
bool EndsHotspotWalk(const RecordNode* record);
// Whether the record of a hotspot's walk is the hotspot's own attribute
// record, not one of a picture or other group inside it; `groupDepth`
// (0 at the walk's start) follows the groups' BEGIN and END records.
bool IsHotspotAttributeRecord(const RecordNode* record, int* groupDepth);
bool IsHotspotEndRecord(const RecordNode* record);
void LowerHotspotDepth(RenderWork* work);
// A call that began at a BEGIN record steps past the END of its hotspot end.
void StepPastGroupEnd(RenderContext* c, const HotspotCall& call);
// Text after the output position is dropped; the position is where writing goes on.
void MarkHotspotStart(RenderContext* c, HotspotCall& call);

// Remembers the text written since `from` (a pending length) as the
// anchor's start tag and marks the anchor open with "</a>" pushed.
void OpenAnchorFrom(RenderContext* c, HotspotCall& call, std::uint32_t from);

// Links (URL, doclink target, target records, wiki).
HotspotStep RenderLinkHotspot(RenderContext* c, RenderWork* work, HotspotCall& call, const HotspotBegin& begin);
HotspotStep RenderTargetRecord(RenderContext* c, RenderWork* work, HotspotCall& call);
HotspotStep RenderDoclinkRecord(RenderContext* c, RenderWork* work, HotspotCall& call);
// A wiki link for the current record, when its attribute record names one;
// true when it was written.
bool WriteWikiLink(RenderContext* c, RenderWork* work, HotspotCall& call);
// The frame targets and attribute records of the group, inside a start tag;
// without `withTitle` no title, since the tag has one.
void WriteTargetsAndAttributes(RenderContext* c, HotspotCall& call, const RecordNode* from,
                               bool withTitle = true);

// Pop-ups, computed text and actions.
HotspotStep RenderPopupHotspot(RenderContext* c, RenderWork* work, HotspotCall& call, const HotspotBegin& begin);
HotspotStep RenderActionHotspot(RenderContext* c, RenderWork* work, HotspotCall& call, const HotspotBegin& begin);

// Attachments.
HotspotStep RenderAttachmentHotspot(RenderContext* c, RenderWork* work, HotspotCall& call,
                                    const HotspotBegin& begin);

// An anchor is open, of this call or of a hotspot around it: links do
// not nest.
bool AnchorOpen(RenderContext* c, const HotspotCall& call);

// A failure the render goes on after: logged and kept in the run.
Status KeepHotspotStatus(RenderWork* work, Status status);

// The link event for a URL: the script's answer (empty when it gave none,
// or when no event can be raised; that case is logged and kept).
std::string RaiseUrlLinkEvent(RenderContext* c, RenderWork* work, std::string_view url);

}  // namespace vorta
