// Pop-ups (an abbr element titled with the pop-up text), computed text (a
// formula's value in place of the hotspot's own text) and action hotspots
// (JavaScript events as attributes of an anchor, or a note that the
// action's script is left out).
#include <algorithm>
#include <string>

#include "foundation/elements/properties/record_signatures.h"
#include "render/hotspot/hotspot.h"
#include "render/hotspot/hotspot_call.h"
#include "render/images/picture_group.h"
#include "render/base/formula_text.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/text/text_convert.h"
#include "render/text/text_run.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::size_t kPopupLimit = 65341;
constexpr std::uint16_t kRazizScript = 3, kJavaScript = 4;

// The attribute names of the 21 event kinds, in lower case as XHTML has
// them; any other kind is a click.
constexpr const char* kEventNames[] = {
    "onclick",   "onclick",     "ondblclick", "onmousedown", "onmouseup", "onmouseover", "onmousemove", "onmouseout",
    "onkeypress", "onkeydown",  "onkeyup",    "onfocus",     "onblur",    "onload",      "onunload",    "Header",
    "onsubmit",  "onreset",     "onchange",   "onerror",     "onhelp",    "onselect",
};

const char* EventName(std::uint16_t kind) {
  return kind < sizeof kEventNames / sizeof kEventNames[0] ? kEventNames[kind] : kEventNames[0];
}

bool IsRunOrItsBegin(const RecordNode* r) {
  return IsTextRunSignature(r->signature) || (r->signature == SigBegin && IsTextRunSignature(ConstructOf(r)));
}

// The hotspot's text as the data or a formula's value; empty when the
// formula fails (logged).
std::string PopupText(RenderContext* c, RenderWork* w, const HotspotBegin& b) {
  if ((b.flags & hotspot_flag::kFormula) == 0) {
    std::string_view d = b.data.substr(0, b.data.size() < kPopupLimit ? b.data.size() : kPopupLimit);
    while (!d.empty() && d.back() == '\0') d.remove_suffix(1);
    return std::string(d);
  }
  std::string value(kPopupLimit + 2, '\0');
  const Status s = FormulaValueText(c, b.data.data(), static_cast<std::uint16_t>(b.data.size()), value.data(),
                                    value.size());
  if (s != 0) KeepHotspotStatus(w, s);
  return s != 0 ? std::string() : std::string(value.c_str());
}

// The text as HTML; with breaksAsReferences each line break (a NUL of the
// platform text, or CR LF) is one "&#10;", the reference a title may hold.
std::string Html(RenderContext* c, std::string_view text, bool breaksAsReferences) {
  TextHtmlOptions o;
  o.dropBreaks = !breaksAsReferences;
  o.breaksAsElements = breaksAsReferences;
  o.breakForm = 1;
  std::string lines(text);
  if (breaksAsReferences) std::replace(lines.begin(), lines.end(), '\0', '\n');
  std::string html;
  AppendTextAsHtml(c, lines, o, &html);
  for (std::size_t at = html.find("&#13;"); at != std::string::npos; at = html.find("&#13;", at)) html.erase(at, 5);
  return html;
}

HotspotStep ComputedText(RenderContext* c, RenderWork* w, HotspotCall& call, const HotspotBegin& b) {
  RecordNode*& cur = c->run.currentRecord;
  RecordNode* begin = cur;
  const std::string value = b.data.empty() ? std::string() : PopupText(c, w, b);
  w->substituteActive = 0;
  if (value.empty()) {
    cur = begin->next;
    return HotspotStep::kGoOn;
  }
  RecordNode* run = nullptr;
  for (RecordNode* r = begin->next; r != nullptr && !EndsHotspotWalk(r); r = r->next)
    if (IsRunOrItsBegin(r)) {
      run = r;
      break;
    }
  if (run == nullptr) {
    Emit(c, Html(c, value, false));
    cur = begin->next;
    return HotspotStep::kGoOn;
  }
  w->substituteText = value;
  w->substituteActive = 1;
  cur = run;
  ProcessXMLText(c, begin->signature, 0, 0);
  w->substituteActive = 0;
  w->substituteText.clear();
  if (cur == nullptr || cur == run) cur = run->next;
  if (cur != nullptr && IsHotspotEndRecord(cur)) {
    // The end record is taken here: the depth the begin raised goes too.
    LowerHotspotDepth(w);
    cur = cur->next;
  }
  StepPastGroupEnd(c, call);
  return HotspotStep::kReturn;
}

void Popup(RenderContext* c, RenderWork* w, HotspotCall& call, const HotspotBegin& b) {
  const std::string text = PopupText(c, w, b);
  if (text.empty()) return;
  const std::string title = Html(c, text, true);
  FlushBefore(c, static_cast<std::uint32_t>(title.size()) + 512);
  Emit(c, "<abbr");
  const bool highlighted = (b.flags & hotspot_flag::kHighlighted) != 0;
  const bool bordered = (b.flags & hotspot_flag::kNoBorder) == 0;
  if (highlighted) Emit(c, " bgcolor=\"#ffff00\"");
  else if (bordered) Emit(c, " bgcolor=\"#c0c0c0\"");
  Emit(c, " title=\"");
  Emit(c, title);
  Emit(c, "\"");
  if ((c->flags1 & rf1::kStandardFontTags) == 0) {
    Emit(c, " style=\"text-decoration: none;");
    if (highlighted) Emit(c, "background-color:#ffff00;");
    else if (bordered) Emit(c, "border:1px solid black;");
    Emit(c, "\"");
  }
  Emit(c, ">");
  PushTag(c, 0, "</abbr>");
  call.popupOpen = true;
}

// The script of an event record: the continuation records that follow it,
// up to the script's length.
void WriteEventScript(RenderContext* c, const RecordNode* event) {
  std::uint32_t left = RecordLong(event, 12);
  std::string script;
  for (const RecordNode* r = event->next; r != nullptr && left > 0 && r->signature == hotspot_sig::kScriptText;
       r = r->next) {
    const std::uint32_t own = RecordWord(r, 6);
    std::uint32_t take = own < left ? own : left;
    if (r->length < 18) break;
    if (take > r->length - 18) take = r->length - 18;
    script.append(reinterpret_cast<const char*>(r->data) + 18, take);
    left -= take;
  }
  const std::string html = Html(c, script, false);
  Emit(c, html);
  if (html.empty() || html.back() != ';') Emit(c, "; ");
  Emit(c, "return false;\"");
}

void ScriptEvents(RenderContext* c, RenderWork* w, HotspotCall& call) {
  const RecordNode* begin = c->run.currentRecord;
  bool opened = false;
  std::uint32_t from = 0;
  for (const RecordNode* r = begin->next; r != nullptr && !EndsHotspotWalk(r); r = r->next) {
    if (r->signature != hotspot_sig::kEvent || RecordWord(r, 10) != kJavaScript) continue;
    if (!opened) {
      FlushBefore(c, 16384);
      from = PendingLength(c);
      Emit(c, "<a href=\"\" ");
      w->insideLink = 1;
      opened = true;
    } else {
      Emit(c, " ");
    }
    EmitFormat(c, "%s=\"", EventName(RecordWord(r, 8)));
    WriteEventScript(c, r);
  }
  if (!opened) return;
  Emit(c, ">");
  OpenAnchorFrom(c, call, from);
}

void DisabledNote(RenderContext* c, RenderWork* w, HotspotCall& call, const HotspotBegin& b) {
  call.started = false;
  std::string note = " (disabled ";
  if ((b.flags & hotspot_flag::kJavaScript) != 0) {
    for (const RecordNode* r = c->run.currentRecord->next; r != nullptr && !EndsHotspotWalk(r); r = r->next) {
      if (r->signature != hotspot_sig::kEvent) continue;
      if (RecordWord(r, 10) == kJavaScript) note += "JavaScript ";
      else if (RecordWord(r, 10) == kRazizScript) note += "RazizScript ";
    }
  } else if ((b.flags & hotspot_flag::kScript) != 0) {
    note += "RazizScript ";
  }
  note += "script)";
  w->disabledScriptNote = note;
}

}  // namespace

HotspotStep RenderPopupHotspot(RenderContext* c, RenderWork* w, HotspotCall& call, const HotspotBegin& b) {
  RecordNode*& cur = c->run.currentRecord;
  const bool computed = (b.flags & hotspot_flag::kComputedText) != 0;
  if (computed && (b.flags & hotspot_flag::kFormula) != 0) return ComputedText(c, w, call, b);
  if (computed && b.type == hotspot_type::kPopup) {
    // Neither its text nor its end is rendered; its depth goes with it.
    while (cur != nullptr && cur->signature != SigHotspotEnd2 && !EndsHotspotWalk(cur)) cur = cur->next;
    if (cur != nullptr && cur->signature == SigHotspotEnd2) {
      LowerHotspotDepth(w);
      cur = cur->next;
    }
    StepPastGroupEnd(c, call);
    return HotspotStep::kReturn;
  }
  if (!computed && !b.data.empty() && !call.popupOpen) Popup(c, w, call, b);
  cur = cur->next;
  return HotspotStep::kGoOn;
}

HotspotStep RenderActionHotspot(RenderContext* c, RenderWork* w, HotspotCall& call, const HotspotBegin& b) {
  RecordNode*& cur = c->run.currentRecord;
  const bool free = !AnchorOpen(c, call) && (c->flags3 & rf3::kSuppressLinks) == 0;
  if ((b.flags & hotspot_flag::kFormula) != 0 && free && WriteWikiLink(c, w, call)) {
  } else if ((c->flags5 & rf5::kPlimLinksPreset) != 0 && free) {
    DisabledNote(c, w, call, b);
  } else if ((b.flags & hotspot_flag::kJavaScript) != 0 && free) {
    ScriptEvents(c, w, call);
  }
  cur = cur->next;
  return HotspotStep::kGoOn;
}

}  // namespace vorta
