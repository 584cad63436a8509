#include "render/links/package_links.h"

#include "files/codecs/url_text.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/text/xlate.h"
#include "render/base/context_checks.h"
#include "render/base/utilities.h"
#include "render/base/output_text.h"
#include "render/styles/html_attributes.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {

namespace {

// The page's top, which every page of a package starts with.
constexpr char kTopAnchor[] = "_TOP_";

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

std::string PackageFragmentHref(RenderContext* c, RenderWork* w, std::string_view fragment) {
  for (const std::string& name : {std::string(fragment), ToPlatform(PercentDecoded(FromPlatform(fragment)))}) {
    const std::string id = PageElementId(c, AnchorId(name));
    if (id.empty() || !PageHasAnchor(c, w, id)) continue;
    // Appended, not prefixed: g++ 12 takes a prefix insert for an
    // overlapping copy at -O2 and above and warns.
    std::string href(1, '#');
    href += UrlText(id);
    return href;
  }
  return {};
}

std::string PackageHref(RenderContext* c, RenderWork* w, std::string_view url) {
  return url.starts_with('#') ? PackageFragmentHref(c, w, url.substr(1)) : PackageUrlText(url);
}

}  // namespace vorta
