// The client-side image map an img names: its linked areas become the
// picture's regions; the click code of an area without a link is offered
// to the script, whose answer may make the picture a hotspot.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/options.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/image_import.h"
#include "htmlparse/tree/html_node.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/object/chunk_events.h"
#include "richtext/chunk/object/rtchunk.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/builders/build_image_map.h"
#include "richtext/engine/walk/op_state.h"

namespace vorta {

namespace {

// The map named `name` (whole, ignoring case): each level's siblings
// first, then their subtrees in turn.
bool IsMap(const HtmlNode* n) { return ElementNamed(n, "map"); }

HtmlNode* FindMap(HtmlNode* first, std::string_view name) {
  for (HtmlNode* n = first; n != nullptr; n = n->next) {
    if (!IsMap(n)) continue;
    const char* value = GetNodeAttributeValue(n, "name");
    if (value != nullptr && AsciiEqualNoCase(value, name)) return n;
  }
  for (HtmlNode* n = first; n != nullptr; n = n->next)
    if (HtmlNode* found = n->content != nullptr ? FindMap(n->content, name) : nullptr) return found;
  return nullptr;
}

bool IsArea(const HtmlNode* node) { return node != nullptr && node->element != nullptr && ElementNamed(node, "area"); }

// A linked polygon area without a point, which browsers ignore: it makes
// no region and is passed over as if it were not there.
bool IsEmptyPolygon(const HtmlNode* area) {
  return IsArea(area) && GetNodeAttributeValue(area, "href") != nullptr &&
         !MapRegionHasPoints(GetNodeAttributeValue(area, "shape"), GetNodeAttributeValue(area, "coords"));
}

Status WriteRegion(OperationState* state, ImportHtmlContext* context, HtmlNode* area, const char* href, bool first) {
  const HtmlNode* next = area->next;
  while (IsEmptyPolygon(next)) next = next->next;
  const bool last = !IsArea(next);
  return BuildImageMapRecords(GetNodeAttributeValue(area, "shape"), GetNodeAttributeValue(area, "coords"), href,
                              GetNodeAttributeValue(area, "id"), GetNodeAttributeValue(area, "target"), first ? 1 : 0,
                              last ? 1 : 0, context->options.get(), state);
}

// The area's click code through the script's ReplaceHTMLScripting handler;
// only code the handler lets through becomes the picture's hotspot.
Status OfferClickCode(OperationState* state, ImportHtmlContext* context, HtmlNode* area, Status status) {
  char named[kOptionValueMax + 1] = {};
  const char* options = context->options.get();
  const bool option = options != nullptr && GetOption(options, "UseForOnClick=", named) != 0 && named[0] != '\0';
  const std::string attribute = option ? named : "onclick";
  const char* code = GetNodeAttributeValue(area, attribute);
  KeldoRTChunk* chunk = state->chunk;
  if (code == nullptr || chunk == nullptr) return status;
  if (RaiseReplaceHTMLScripting(chunk, area->element, attribute.c_str(), "Javascript", code, options) == 0)
    return status;
  // The handler's answers: the code's type, the code, the hotspot's
  // properties and, in EventRetString4 only, the area's coordinates. The
  // chunk's picture becomes the hotspot when the import is done.
  ChunkSessionState* handOver = ChunkSessionOf(chunk->session());
  if (handOver == nullptr) return status;
  const auto text = [&](int slot) {
    const char* answer = chunk->eventRetStrings[slot];
    return std::string(answer != nullptr ? answer : "");
  };
  handOver->clickCodes.push_back({text(0), text(1), text(2), text(3)});
  return status;
}

}  // namespace

bool HoldsImageMap(const HtmlNode* node) {
  if (IsMap(node)) return true;
  for (const HtmlNode* child = node->content; child != nullptr; child = child->next)
    if (HoldsImageMap(child)) return true;
  return false;
}

Status ConvertHtmlImageMap(OperationState* state, ImportHtmlContext* context, std::string_view usemap, Status status) {
  if (!usemap.starts_with("#") || context->tree == nullptr) return status;
  HtmlNode* top = context->tree;
  HtmlNode* map = FindMap(top->content, usemap.substr(1));
  if (map == nullptr) return status;
  bool first = true;
  for (HtmlNode* area = map->content; area != nullptr; area = area->next) {
    if (!IsArea(area) || IsEmptyPolygon(area)) continue;
    if (const char* href = GetNodeAttributeValue(area, "href")) {
      // A linked region takes no click script; the regions follow their
      // picture, so the insertion point stays where the picture left it.
      HotspotFlag = 0;
      status = WriteRegion(state, context, area, href, first);
      first = false;
    } else {
      status = OfferClickCode(state, context, area, status);
    }
  }
  return status;
}

}  // namespace vorta
