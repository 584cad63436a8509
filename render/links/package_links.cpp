#include "render/links/package_links.h"

#include "files/codecs/url_text.h"
#include "foundation/elements/properties/record_signatures.h"
#include "render/hotspot/hotspot_call.h"
#include "platform/text/xlate.h"
#include "render/loop/context_checks.h"
#include "render/loop/tag_stack.h"
#include "render/loop/utilities.h"
#include "render/output/output_text.h"
#include "render/styles/html_attributes.h"
#include "render/text/text_convert.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

namespace {

// The page's top, which every page of a package starts with.
constexpr char kTopAnchor[] = "_TOP_";

bool NameStart(unsigned char b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b >= 0x80; }
bool NamePart(unsigned char b) { return NameStart(b) || (b >= '0' && b <= '9') || b == '-' || b == '.'; }

// Whether the page has an anchor or element of the id (its top always).
bool PageHasAnchor(RenderContext* c, RenderWork* w, const std::string& id) {
  if (id == kTopAnchor) return true;
  if (w->pageAnchorsRead == 0) {
    w->pageAnchorsRead = 1;
    const RecordNode* r = c->run.currentRecord;
    while (r != nullptr && r->previous != nullptr) r = r->previous;
    // Named anchors and the ids elements bring in their attributes.
    for (; r != nullptr; r = r->next) {
      std::string_view id;
      std::string anchor;
      if (r->signature == SigAnchor) id = anchor = AnchorRecordId(r);
      else if (r->signature == SigHtmlAttributes) id = ReadHtmlAttributes(r).id;
      if (!id.empty()) w->pageAnchorIds.insert(PageElementId(c, id));
    }
  }
  return w->pageAnchorIds.count(id) != 0;
}

}  // namespace

std::string PageElementId(const RenderContext* c, std::string_view id) {
  if (!IsEpubRun(c) || id.empty()) return std::string(id);
  std::string name = FromPlatform(id);
  for (char& ch : name)
    if (!NamePart(static_cast<unsigned char>(ch))) ch = '_';
  if (name.empty() || !NameStart(static_cast<unsigned char>(name[0]))) name.insert(name.begin(), '_');
  return ToPlatform(name);
}

std::string PackageFragmentHref(RenderContext* c, RenderWork* w, std::string_view fragment) {
  for (const std::string& name : {std::string(fragment), ToPlatform(PercentDecoded(FromPlatform(fragment)))}) {
    const std::string id = PageElementId(c, AnchorId(name));
    if (!id.empty() && PageHasAnchor(c, w, id)) return "#" + UrlText(id);
  }
  return {};
}

std::string PackageHref(RenderContext* c, RenderWork* w, std::string_view url) {
  return url.starts_with('#') ? PackageFragmentHref(c, w, url.substr(1)) : PackageUrlText(url);
}

void WriteOutsidePicture(RenderContext* c, std::string_view source, std::string_view altText) {
  // A link holds no other link.
  const RenderWork* w = RunWork(c);
  const bool inLink = (w != nullptr && w->insideLink != 0) || IsTagOpen(c, 0, "</a>", false);
  const std::string href = inLink ? std::string() : PackageUrlText(source);
  const std::string_view text = !altText.empty() ? altText : href.empty() ? std::string_view() : source;
  if (!href.empty()) EmitFormat(c, "<a href=\"%s\">", HrefText(c, href).c_str());
  if (!text.empty()) WriteTextAsHtmlAt(c, text.data(), static_cast<std::uint16_t>(text.size()), 0, 0, 0, 0, 0);
  if (!href.empty()) Emit(c, "</a>");
}

}  // namespace vorta
