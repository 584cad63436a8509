// The embedded control handler: an embedded control of rich text as a
// disabled form element.
#include <string>
#include <string_view>

#include "foundation/base/datetext.h"
#include "foundation/base/options.h"
#include "foundation/elements/properties/record_signatures.h"
#include "render/forms/form_text.h"
#include "render/forms/forms.h"
#include "render/base/records.h"
#include "render/base/context_checks.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/text/text_convert.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kTypeEdit = 0, kTypeDropDown = 1, kTypeListBox = 2, kTypeDateTime = 3;
constexpr std::uint16_t kTypeTimeZone = 6, kTypeColour = 7;
constexpr std::uint32_t kMultiple = 0x0001;  // multi-line edit, multiple selection
constexpr std::size_t kZoneTextLimit = 100;

struct ControlGroup {
  const RecordNode* control = nullptr;
  const RecordNode* keyword = nullptr;
  const RecordNode* size = nullptr;
  const RecordNode* run = nullptr;
};

// The records before the first embedded-control record (the last of each
// kind), and that record.
ControlGroup ScanGroup(const RecordNode* begin) {
  ControlGroup g;
  for (const RecordNode* r = begin->next; r != nullptr && !EndsHotspotGroup(r->signature); r = r->next) {
    if (r->signature == SigEmbeddedControl) {
      g.control = r;
      break;
    }
    if (r->signature == SigKeywordField) g.keyword = r;
    else if (r->signature == SigControlFrame) g.size = r;
    else if (IsTextRunSignature(r->signature)) g.run = r;
  }
  return g;
}

std::string SizeStyle(const ControlGroup& g, const char* other) {
  char text[96];
  if (g.size == nullptr) {
    std::snprintf(text, sizeof text, " style=\"width:96px;%s\" />", other);
  } else {
    std::snprintf(text, sizeof text, " style=\"width:%upx;height:%upx;%s\" />", TwipsToPixels(RecordWord(g.size, 12)),
                  TwipsToPixels(RecordWord(g.size, 14) - 60), other);
  }
  return text;
}

// "GMT" and the zone's offset from its Z= setting; without one the text
// as it is.
std::string ZoneText(std::string_view text) {
  const std::string settings(text.substr(0, kZoneTextLimit));
  char value[kOptionValueMax + 1] = {};
  if (GetOption(settings.c_str(), "Z=", value) == 0) return settings;
  return GmtZoneText(value);
}

Status ControlColour(RenderContext* c, const ControlGroup& g) {
  const std::string_view text = RunText(g.run);
  EmitFormat(c, "<input type=\"color\" disabled=\"disabled\" value=\"#%s\"%s",
             FormText(c, text.substr(2, 6)).c_str(), FormClass(c));
  Emit(c, SizeStyle(g, "padding:0;"));
  return 0;
}

Status TimeZone(RenderContext* c, const ControlGroup& g) {
  const std::string_view text = RunText(g.run);
  if (text.empty()) return 0;
  EmitFormat(c, "<input type=\"text\" disabled=\"disabled\" value=\"%s\"%s", FormText(c, ZoneText(text)).c_str(),
             FormClass(c));
  Emit(c, SizeStyle(g, ""));
  return 0;
}

// The first control-size record of the group.
const RecordNode* GroupSize(const RecordNode* begin) {
  for (const RecordNode* r = begin->next; r != nullptr && !EndsHotspotGroup(r->signature); r = r->next)
    if (r->signature == SigControlFrame) return r;
  return nullptr;
}

}  // namespace

Status ProcessXMLEmbeddedCtl(RenderContext* c, std::uint16_t) {
  const RecordNode* begin = c->run.currentRecord;
  if (begin == nullptr || begin->signature != SigHotspotBegin) return 0;
  const std::uint16_t hotspotType = RecordWord(begin, 4);
  if (hotspotType != 28 && hotspotType != 35) return 0;
  const ControlGroup g = ScanGroup(begin);
  if (g.control == nullptr) return 0;
  const std::uint16_t type = RecordWord(g.control, 16);
  const std::uint32_t style = RecordLong(g.control, 4);
  if (type == kTypeDropDown && g.keyword != nullptr)
    return RenderKeywordField(c, g.keyword, keyword_container::kDropDown, 0);
  if (type == kTypeListBox && g.keyword != nullptr)
    return RenderKeywordField(c, g.keyword, keyword_container::kListBox, (style & kMultiple) != 0 ? 2 : 1);
  if (!(type == kTypeDateTime && g.keyword == nullptr)) {
    if (type == kTypeColour && g.run != nullptr && g.run->length > 15) return ControlColour(c, g);
    if (type == kTypeTimeZone && g.run != nullptr && g.run->length > 8) return TimeZone(c, g);
    if (type != kTypeEdit) return lib::kInvalid;
  }
  // A page of a package shows the control's text: a book's XHTML 1.1 has
  // no form controls, and a reader fills in none.
  if (IsEpubRun(c)) {
    WriteGroupRuns(c, begin, false);
    if (RenderWork* w = RunWork(c)) w->lineStart = 0;
    return c->run.overflow != 0 ? kRenderNoMemory : 0;
  }
  const bool textArea = type == kTypeEdit && (style & kMultiple) != 0;
  if (textArea) EmitFormat(c, "<textarea readonly=\"readonly\"%s rows=\"1\" cols=\"60\"", FormClass(c));
  else EmitFormat(c, "<input type=\"text\" disabled=\"disabled\"%s", FormClass(c));
  if (!textArea) WriteGroupRuns(c, begin, true);
  if (const RecordNode* size = GroupSize(begin)) EmitFormat(c, " style=\"%s\"", ControlSizeDeclarations(size, "height").c_str());
  if (textArea) {
    Emit(c, ">");
    WriteGroupRuns(c, begin, false);
    Emit(c, "</textarea>");
  } else {
    Emit(c, " />");
  }
  if (RenderWork* w = RunWork(c)) w->lineStart = 0;
  return c->run.overflow != 0 ? kRenderNoMemory : 0;
}

}  // namespace vorta
