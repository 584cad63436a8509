// Link hotspots: URL links (stored or computed), links whose target is a
// doclink record of the group, target records, doclink records met by the
// walk, and wiki links.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "foundation/base/options.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "render/hotspot/hotspot.h"
#include "render/hotspot/hotspot_call.h"
#include "render/images/picture_group.h"
#include "render/links/doclink.h"
#include "render/links/package_links.h"
#include "render/base/context_checks.h"
#include "render/base/formula_text.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/utilities.h"
#include "render/base/output_text.h"
#include "render/styles/html_attributes.h"
#include "render/text/text_convert.h"
#include "render/text/text_run.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr std::uint16_t kTargetUrl = 1, kTargetLink = 2;
constexpr std::uint32_t kTargetFormula = 0x1;
constexpr std::uint32_t kTargetFixedPart = 28;
constexpr std::size_t kFormulaValueRoom = 65343;

bool LinksSuppressed(const RenderContext* c) { return (c->flags3 & rf3::kSuppressLinks) != 0; }
bool DoclinksDisabled(const RenderContext* c) { return (c->flags2 & rf2::kDisableDoclinks) != 0; }
bool UrlEvents(const RenderContext* c) { return (c->flags1 & rf1::kLinkEventUrl) != 0; }

std::string UpToNul(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  if (text.size() > kHotspotUrlLimit) text = text.substr(0, kHotspotUrlLimit);
  return std::string(text);
}

// The URL of the data: the text itself, or a formula's value. A formula
// that fails gives no URL.
std::string UrlOf(RenderContext* c, RenderWork* w, std::string_view data, bool formula) {
  if (!formula) return UpToNul(data);
  std::string value(kFormulaValueRoom, '\0');
  const Status s = FormulaValueText(c, data.data(), static_cast<std::uint16_t>(data.size()), value.data(), value.size());
  if (s != 0) {
    KeepHotspotStatus(w, s);
    return {};
  }
  return UpToNul(value.c_str());
}

// The href of a URL: the script's answer when the event covers URLs; on a
// page of a package only what a reader can follow from it.
std::string LinkHref(RenderContext* c, RenderWork* w, const std::string& url) {
  if (url.empty()) return {};
  const std::string href = UrlEvents(c) ? RaiseUrlLinkEvent(c, w, url) : url;
  return IsEpubRun(c) && !href.empty() ? PackageHref(c, w, href) : href;
}

// `<a href="...` then the group's targets and attributes and ">".
void WriteHotspotAnchor(RenderContext* c, RenderWork* w, HotspotCall& call, const std::string& href,
                 const RecordNode* group) {
  FlushBefore(c, static_cast<std::uint32_t>(href.size()) * 6 + 4096);
  const std::uint32_t from = PendingLength(c);
  EmitFormat(c, "<a href=\"%s\"", HrefText(c, href).c_str());
  w->insideLink = 1;
  WriteTargetsAndAttributes(c, call, group);
  Emit(c, ">");
  OpenAnchorFrom(c, call, from);
}

void DropTrailingGt(RenderContext* c) {
  const std::uint32_t n = PendingLength(c);
  if (n > c->run.keptLength && c->run.outputBuffer[n - 1] == '>') {
    --c->run.outputPosition;
    *c->run.outputPosition = '\0';
  }
}

// Whether the start tag written from `from` on holds a title already (a
// doclink's comment): an attribute record's title would repeat the
// attribute, which HTML does not allow.
bool StartTagHasTitle(const RenderContext* c, std::uint32_t from) {
  const std::uint32_t n = PendingLength(c);
  if (from >= n) return false;
  return std::string_view(c->run.outputBuffer + from, n - from).find(" title=\"") != std::string_view::npos;
}

bool IsDoclinkRecord(const RecordNode* r) {
  return r->signature == hotspot_sig::kLinkInline || r->signature == hotspot_sig::kLinkReference ||
         r->signature == hotspot_sig::kTarget;
}

// The doclink's anchor start for the record at `r`; false when none was written.
bool DoclinkStart(RenderContext* c, HotspotCall& call, RecordNode* r) {
  RecordNode* keep = c->run.currentRecord;
  c->run.currentRecord = r;
  const std::uint32_t before = PendingLength(c);
  ProcessXMLDoclink(c, call.beginSignature, call.depth, 0, &call.wantsSelfTarget);
  c->run.currentRecord = keep;
  return PendingLength(c) > before && !DoclinksDisabled(c);
}

void SelfTarget(RenderContext* c, HotspotCall& call) {
  if (call.wantsSelfTarget != 0 && !call.targetWritten) Emit(c, " target=\"_self\"");
}

// A link whose target is a doclink record of the group: the anchor, the
// group's runs as its text, and its end.
HotspotStep DoclinkTargetLink(RenderContext* c, RenderWork* w, HotspotCall& call) {
  RecordNode*& cur = c->run.currentRecord;
  call.wantsSelfTarget = 0;
  call.targetWritten = false;
  FlushBefore(c, 8192);
  bool opened = false;
  bool titled = false;
  RecordNode* end = cur->next;
  int groupDepth = 0;
  for (; end != nullptr && !EndsHotspotWalk(end); end = end->next) {
    const bool own = IsHotspotAttributeRecord(end, &groupDepth);
    if (IsDoclinkRecord(end) && !opened) {
      const std::uint32_t from = PendingLength(c);
      opened = DoclinkStart(c, call, end);
      if (opened) {
        DropTrailingGt(c);
        titled = StartTagHasTitle(c, from);
      }
    } else if (end->signature == hotspot_sig::kFrame && opened) {
      const std::string_view name = RecordText(end, 12, RecordWord(end, 4));
      if (IsFrameTargetName(c, name)) {
        EmitFormat(c, " target=\"%s\"", AttributeSafe(name).c_str());
        call.targetWritten = true;
      }
    } else if (own && opened) {
      WriteHtmlAttributes(end, c, nullptr, nullptr, 0, !titled);
    }
  }
  if (opened) {
    SelfTarget(c, call);
    Emit(c, ">");
    w->insideLink = 1;
  }
  for (RecordNode* r = cur->next; r != nullptr && r != end;) {
    if (!IsTextRunSignature(r->signature)) {
      r = r->next;
      continue;
    }
    // The text handler takes the run and those that join it.
    cur = r;
    ProcessXMLText(c, call.beginSignature, 0, 0);
    r = cur != nullptr && cur != r ? cur : r->next;
  }
  cur = end;
  if (cur != nullptr && IsHotspotEndRecord(cur)) {
    LowerHotspotDepth(w);
    cur = cur->next;
  } else if (cur != nullptr && w->section.open[w->section.hotspotDepth] == nullptr) {
    LowerHotspotDepth(w);
  }
  if (opened) Emit(c, "</a>");
  w->insideLink = 0;
  StepPastGroupEnd(c, call);
  return HotspotStep::kReturn;
}

// Text made a string literal of a script inside an attribute.
std::string ScriptString(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == '"' || b == '\'' || b == '\\' || b == '<' || b == '>' || b == '&' || b < 0x20 || b == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

// The title as the query part of an http: URL: spaces as "+", every byte
// outside the unreserved set as %XX.
std::string QueryText(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b == ' ') {
      out += '+';
    } else if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '_' ||
               b == '.' || b == '~') {
      out += ch;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", b);
      out += hex;
    }
  }
  return out;
}

}  // namespace

bool WriteWikiLink(RenderContext* c, RenderWork* w, HotspotCall& call) {
  w->wikiLinkWritten = 0;
  std::string base;
  if (!RunOptionText(c, "ResolveWiki=", &base)) return false;
  const RecordNode* attributes = nullptr;
  for (const RecordNode* r = c->run.currentRecord->next; r != nullptr && !EndsHotspotWalk(r); r = r->next)
    if (r->signature == SigHtmlAttributes) {
      attributes = r;
      break;
    }
  if (attributes == nullptr) return false;
  const HtmlAttributeTexts a = ReadHtmlAttributes(attributes);
  if (a.cls.empty() || a.cls.size() > 8 || !AsciiStartsWithNoCase("WikiLink", a.cls) || a.title.empty()) return false;
  std::string script;
  const bool javaScript = RunOptionText(c, "UseJavaScript=", &script) && !AsciiEqualNoCase(script, "no");
  FlushBefore(c, static_cast<std::uint32_t>(base.size() + a.title.size()) * 8 + 512);
  const std::uint32_t from = PendingLength(c);
  // The record holds the title in the platform's set: a URL's query is the
  // UTF-8 of its characters, and a script's string escapes characters, not
  // the bytes of the set, and goes out as the page's text does.
  const std::string title = FromPlatform(a.title);
  if (!javaScript) {
    const std::string url = "http:" + base + QueryText(title);
    EmitFormat(c, "<a href=\"%s\" class=\"WikiLink\" target=\"_top\">", AttributeSafe(url).c_str());
  } else {
    const std::string code = "var newWin = window.open(\"" + ScriptString(base) +
                             "\"); newWin.document.getElementsByName(\"Subject\")[0].value = \"";
    EmitFormat(c, "<a href=\"\" class=\"WikiLink\" onclick=\"%s", AttributeSafe(code).c_str());
    const std::string value = ToPlatform(ScriptString(title));
    WriteTextAsHtmlAt(c, value.data(), static_cast<std::uint16_t>(std::min<std::size_t>(value.size(), 0xFFFF)), 1, 0, 0,
                      0, 0);
    Emit(c, "&quot;;; return false;\">");
  }
  w->wikiLinkWritten = 1;
  OpenAnchorFrom(c, call, from);
  return true;
}

HotspotStep RenderLinkHotspot(RenderContext* c, RenderWork* w, HotspotCall& call, const HotspotBegin& b) {
  RecordNode*& cur = c->run.currentRecord;
  if (AnchorOpen(c, call) || LinksSuppressed(c)) {
    cur = cur->next;
    return HotspotStep::kGoOn;
  }
  if ((b.flags & hotspot_flag::kUrl) != 0) {
    const std::string href = LinkHref(c, w, UrlOf(c, w, b.data, (b.flags & hotspot_flag::kFormula) != 0));
    if (!href.empty()) WriteHotspotAnchor(c, w, call, href, cur->next);
    cur = cur->next;
    return HotspotStep::kGoOn;
  }
  if ((b.flags & hotspot_flag::kDoclinkTarget) != 0) return DoclinkTargetLink(c, w, call);
  cur = cur->next;
  return HotspotStep::kGoOn;
}

HotspotStep RenderTargetRecord(RenderContext* c, RenderWork* w, HotspotCall& call) {
  RecordNode*& cur = c->run.currentRecord;
  const std::uint32_t flags = RecordLong(cur, 4);
  const std::uint16_t kind = RecordWord(cur, 8);
  if (kind == kTargetUrl && !AnchorOpen(c, call) && !LinksSuppressed(c)) {
    const std::uint32_t at = kTargetFixedPart + RecordWord(cur, 14) + RecordWord(cur, 16);
    const std::string_view text = RecordText(cur, at, RecordWord(cur, 12));
    const std::string href = LinkHref(c, w, UrlOf(c, w, text, (flags & kTargetFormula) != 0));
    if (!href.empty()) WriteHotspotAnchor(c, w, call, href, cur->next);
  } else if (kind == kTargetLink) {
    w->insideLink = 1;
    if (w->hotspotDebug > 2) LogMessage(0, "PXMLH - About to ProcessXMLDoclink #2");
    if (!AnchorOpen(c, call) && !WriteWikiLink(c, w, call) &&
        !LinksSuppressed(c)) {
      FlushBefore(c, 8192);
      const std::uint32_t from = PendingLength(c);
      if (DoclinkStart(c, call, cur)) {
        DropTrailingGt(c);
        WriteTargetsAndAttributes(c, call, cur->next, !StartTagHasTitle(c, from));
        SelfTarget(c, call);
        Emit(c, ">");
        OpenAnchorFrom(c, call, from);
      }
    }
  }
  cur = cur->next;
  return HotspotStep::kGoOn;
}

HotspotStep RenderDoclinkRecord(RenderContext* c, RenderWork* w, HotspotCall& call) {
  RecordNode*& cur = c->run.currentRecord;
  if (!AnchorOpen(c, call) && !LinksSuppressed(c)) {
    if (w->hotspotDebug > 2) LogMessage(0, "PXMLH - About to ProcessXMLDoclink #3");
    FlushBefore(c, 8192);
    const std::uint32_t from = PendingLength(c);
    if (DoclinkStart(c, call, cur)) {
      if (call.wantsSelfTarget != 0) {
        DropTrailingGt(c);
        SelfTarget(c, call);
        Emit(c, ">");
        call.wantsSelfTarget = 0;
      }
      OpenAnchorFrom(c, call, from);
    }
  }
  cur = cur->next;
  return HotspotStep::kGoOn;
}

}  // namespace vorta
