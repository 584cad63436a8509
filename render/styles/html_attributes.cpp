/*
 * Writes an attribute record into a start tag that is still open, as escaped and quoted pairs.
 * ReadHtmlAttributes cuts the record into views of its own data, so they hold only as long as the
 * record does. WriteHtmlAttributes emits them and puts the free attributes last, either quoted by
 * AutoQuoteAttributes or stripped of the table's private keys in a writable copy. Ids already used
 * are remembered in the run's shared work.
 */
#include "render/styles/html_attributes.h"

#include <cstring>
#include <vector>

#include "foundation/base/options.h"
#include "render/base/records.h"
#include "render/base/utilities.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/text/text_convert.h"

namespace vorta {

namespace {

constexpr std::uint32_t kTextsAt = 26;
// Settings of the table and the picture that travel with the attributes
// and never reach the HTML.
constexpr const char* kPseudoAttributes[] = {"Caption=",  "VortaDataTable=", "VortaTH=", "VortaTHEAD=",
                                             "VortaTBODY=", "VortaTFOOT=",   "src="};

bool IsQuote(char c) { return c == '"' || c == '\''; }

// The start text brings the blank, the name and the opening quote. An empty text writes nothing,
// so no attribute with an empty value appears.
void WriteQuoted(RenderContext* c, const char* start, std::string_view text) {
  if (text.empty()) return;
  Emit(c, start);
  WriteTextAsHtmlAt(c, text.data(), static_cast<std::uint16_t>(text.size()), 1, 0, 0, 0, 0);
  Emit(c, "\"");
}

void WriteOther(RenderContext* c, const char* text) {
  if (text[0] == ' ') Emit(c, text);
  else EmitFormat(c, " %s", text);
}

}  // namespace

HtmlAttributeTexts ReadHtmlAttributes(const RecordNode* r) {
  HtmlAttributeTexts t;
  if (r == nullptr || r->data == nullptr || r->length < kTextsAt) return t;
  std::string_view* order[] = {&t.id, &t.cls, &t.style, &t.title, &t.other, &t.name};
  constexpr std::uint32_t kLengthAt[] = {4, 6, 8, 10, 12, 14};
  std::uint32_t at = kTextsAt;
  for (std::size_t i = 0; i < std::size(order); ++i) {
    std::uint32_t n = RecordWord(r, kLengthAt[i]);
    // Cutting the length keeps the position from passing the record's end, so the subtraction
    // cannot wrap: in a record of 40 bytes a first length of 20 is cut to 14 and the later texts
    // come out empty.
    if (n > r->length - at) n = r->length - at;
    *order[i] = std::string_view(reinterpret_cast<const char*>(r->data) + at, n);
    at += n;
  }
  return t;
}

std::string AutoQuoteAttributes(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  bool open = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    // width=5 alt="x" becomes width="5" alt="x": the blank closes the first value, while the
    // second "=" already has its quote and is copied as it stands.
    if (ch == '=' && (i + 1 >= text.size() || !IsQuote(text[i + 1]))) {
      out += "=\"";
      open = true;
    } else if (ch == '<') {
      out += "&lt;";
    } else if (ch == '>') {
      out += "&gt;";
    } else if (open && ch == ' ') {
      out += "\" ";
      open = false;
    } else if (open && IsQuote(ch)) {
      out += "&quot;";
    } else {
      out += ch;
    }
  }
  if (open) out += '"';
  return out;
}

Status WriteHtmlAttributes(const RecordNode* record, RenderContext* c, char* other, char* style,
                           std::size_t styleCapacity, bool withTitle) {
  if (record == nullptr || c == nullptr) return 0;
  const HtmlAttributeTexts t = ReadHtmlAttributes(record);
  // A page holds each id once: a second element of the id has none.
  const std::string id = t.id.empty() ? std::string() : PageElementId(c, t.id);
  RenderWork* w = RunWork(c);
  if (w == nullptr || id.empty() || w->idsWritten.insert(id).second) WriteQuoted(c, " id=\"", id);
  WriteQuoted(c, " name=\"", t.name);
  WriteQuoted(c, " class=\"", t.cls);
  if (!t.style.empty() && (c->flags3 & rf3::kWebMode) != 0) {
    if (style == nullptr) {
      WriteQuoted(c, " style=\"", t.style);
    } else {
      TextHtmlOptions o;
      o.dropBreaks = true;
      TextToHtml(c, t.style, o, style, styleCapacity);
    }
  }
  if (withTitle) WriteQuoted(c, " title=\"", t.title);
  if (t.other.empty()) return 0;
  if (other == nullptr && (c->flags3 & rf3::kQuoteParams) != 0) {
    Emit(c, " ");
    Emit(c, AutoQuoteAttributes(t.other));
    return 0;
  }
  std::vector<char> copy;
  // The options are removed in place, so the record's text is copied first and given the NUL that
  // a view lacks.
  if (other == nullptr) {
    copy.assign(t.other.begin(), t.other.end());
    copy.push_back('\0');
    other = copy.data();
  }
  for (const char* pseudo : kPseudoAttributes) {
    if (other[0] == '\0') break;
    RemoveOption(other, pseudo);
  }
  WriteOther(c, other);
  return 0;
}

}  // namespace vorta
