/*
 * Supplies the HTML pieces that form writers assemble into elements. Some functions return text
 * and write nothing, so the caller decides where it goes, while CloseRunStyleTags and
 * WriteGroupRuns write straight to the context's output. The context supplies the form flag and
 * the empty-tag ending, and the declarations are built from the bytes of one record.
 */
#include "render/forms/form_text.h"

#include <cstdio>

#include "render/base/records.h"
#include "render/base/output_text.h"
#include "render/base/tag_stack.h"
#include "render/text/text_convert.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

std::string FormText(RenderContext* c, std::string_view text) {
  std::string out;
  TextHtmlOptions o;
  AppendTextAsHtml(c, text, o, &out);
  return out;
}

const char* FormClass(const RenderContext* c) {
  return (c->flags2 & rf2::kOpenFormElement) != 0 ? " class=\"zuzudu-field\"" : "";
}

const char* EmptyTagEnd(const RenderContext* c) { return c->emptyCloser != nullptr ? c->emptyCloser : ""; }

}  // namespace vorta

namespace vorta {

// A style opens only some of these tags, so each is looked up on the tag stack first and closed
// only when found open. "</span>" is not in the list; a caller whose style may open one closes it
// itself.
void CloseRunStyleTags(RenderContext* c) {
  for (const char* tag : {"</font>", "</strong>", "</b>", "</em>", "</i>", "</u>", "</s>", "</strike>", "</sup>", "</sub>"})
    if (IsTagOpen(c, 0, tag, false) != 0) CloseTagsTo(c, 0, tag, CloseRequest{true, true, false, false, false}, nullptr);
}

}  // namespace vorta

namespace vorta {

std::string ControlSizeDeclarations(const RecordNode* r, const char* heightProperty) {
  std::string out;
  char piece[64];
  // Writes a colour only when bit 0x0001 of its flags is set and 0x0008 is clear. The three bytes
  // after the flag word are red, green and blue, so the colour at 44 needs a record of at least 49
  // bytes.
  auto colour = [&](std::uint32_t at, const char* property) {
    const std::uint16_t flags = RecordWord(r, at);
    if ((flags & 0x0001) == 0 || (flags & 0x0008) != 0 || at + 5 > r->length) return;
    std::snprintf(piece, sizeof piece, "%s:rgb(%d,%d,%d);", property, r->data[at + 2], r->data[at + 3], r->data[at + 4]);
    out += piece;
  };
  colour(44, "color");
  colour(38, "background-color");
  const std::uint32_t flags = RecordLong(r, 8);
  const std::uint16_t width = RecordWord(r, 12), height = RecordWord(r, 14);
  // Bit 0x1 makes the width a percentage, where 100 is written as 99% and more than 100 gives no
  // declaration. Without it the width is in twips: 2880 becomes 2.00in, and 100 or less is
  // dropped.
  if ((flags & 0x1) != 0 && width <= 100) {
    std::snprintf(piece, sizeof piece, "width:%u%%;", width == 100 ? 99u : width);
    out += piece;
  } else if ((flags & 0x1) == 0 && width > 100) {
    std::snprintf(piece, sizeof piece, "width:%4.2fin;", static_cast<double>(static_cast<float>(width) / 1440.0f));
    out += piece;
  }
  if ((flags & 0x4000) != 0 && height != 0) {
    std::snprintf(piece, sizeof piece, "%s:%4.2fin;", heightProperty, height / 1440.0);
    out += piece;
  }
  if ((flags & 0x8) != 0) out += "overflow-y:scroll;";
  return out;
}

bool EndsHotspotGroup(std::uint16_t s) {
  return s == SigHotspotEnd || s == SigHotspotEnd2 || s == SigHotspotEnd3 || s == SigTableEnd || s == SigTableEnd2 ||
         s == SigTableCell || s == SigTableCell2;
}

void WriteGroupRuns(RenderContext* c, const RecordNode* begin, bool asValue) {
  bool any = false;
  for (const RecordNode* r = begin->next; r != nullptr && !EndsHotspotGroup(r->signature); r = r->next) {
    if (!IsTextRunSignature(r->signature)) continue;
    // The attribute is opened at the first text run rather than before the loop, so a group
    // without runs leaves no empty value. The closing quote depends on the same flag.
    if (asValue && !any) Emit(c, " value=\"");
    any = true;
    const std::string_view text = RunText(r);
    WriteTextAsHtmlAt(c, text.data(), static_cast<std::uint16_t>(text.size()), 0, 0, 0, 0, asValue ? 1 : 0);
  }
  if (asValue && any) Emit(c, "\"");
}

}  // namespace vorta
