#include "htmlimport/convert/form_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/base/le_bytes.h"
#include "foundation/base/status.h"
#include "foundation/elements/colors/colors.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/paragraph_option_reads.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/styles/paragraph_spacing.h"
#include "htmlimport/context/document_text.h"
#include "htmlparse/tree/html_node.h"
#include "platform/text/ascii_case.h"
#include "platform/text/xlate.h"
#include "richtext/engine/builders/build_layer.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/engine/builders/popup_text.h"
#include "richtext/records/chain/core/item_state.h"
#include "richtext/records/chain/writer/record_writer.h"
#include "richtext/records/para/pab_definition.h"

namespace vorta {

namespace {

constexpr std::uint16_t SigFieldHotspot = 0xFFAD;
constexpr std::uint16_t SigControlSize = 0xFFEA;
constexpr std::uint16_t SigFieldControl = 0xFFF7;
constexpr std::uint16_t kHotspotLength = 16;
constexpr std::uint16_t kControlType = 28;
constexpr std::uint32_t kControlLength = 64;
constexpr std::uint32_t kFieldControlLength = 36;
constexpr std::uint32_t kStyleFlags = 1034;
constexpr std::uint32_t kWidthPercent = 0x0001;
constexpr std::uint32_t kHeightAbsolute = 0x4000;
constexpr std::uint32_t kTextareaFlag = 0x0001;
constexpr std::uint32_t kPasswordFlag = 0x0004;
constexpr std::size_t kValueLimit = 2048;       // an input value this long or longer is dropped
constexpr std::uint32_t kValueCapacity = 4095;  // the converted value
constexpr std::size_t kValueSource = 16384;     // source bytes read: their output passes the capacity

const char* const kLayerProperties[] = {"position", "left", "top", "right", "bottom", "width",
                                        "height", "background-color", nullptr};

// Line breaks become the zero bytes that separate lines in a text run: CR LF
// and lone CR or LF one each.
std::string FieldLines(std::string_view source) {
  std::string out;
  out.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n') ++i;
    out.push_back(source[i] == '\r' || source[i] == '\n' ? '\0' : source[i]);
  }
  return out;
}

std::string_view RawValue(const ImportHtmlContext* context, HtmlNode* node, bool textarea) {
  if (textarea) {
    if (node->content == nullptr || context->lexer == nullptr) return {};
    HtmlNode* text = FindTextNodeAfter(node, nullptr, 0);
    return text != nullptr ? NodeSpan(context->lexer, text) : std::string_view();
  }
  const char* value = GetNodeAttributeValue(node, "value");
  if (value == nullptr) return {};
  const std::string_view v(value);
  return v.size() >= kValueLimit ? std::string_view() : v;
}

// The value in the platform's set, at most 4,095 bytes and cut at a
// character.
std::string ConvertedText(std::string_view raw) {
  raw = raw.substr(0, kValueSource);
  const std::string lines = FieldLines(raw);
  std::string out(kValueCapacity, '\0');
  std::uint32_t n = ConvertDocumentText(import_html::kUtf8Charset, lines, out.data(), kValueCapacity);
  if (n == 0) {
    n = static_cast<std::uint32_t>(std::min<std::size_t>(lines.size(), kValueCapacity));
    std::memcpy(out.data(), lines.data(), n);
  }
  out.resize(n);
  return out;
}

std::string FieldValue(const ImportHtmlContext* context, HtmlNode* node, bool textarea) {
  return ConvertedText(RawValue(context, node, textarea));
}

std::uint16_t Twips(double inches) {
  return static_cast<std::uint16_t>(std::clamp(inches * 1440.0, 0.0, 65535.0));
}

void FieldSize(ImportHtmlContext* context, HtmlNode* node, std::uint8_t* control) {
  std::uint32_t style = kStyleFlags;
  const StyleValue width = NodeStyle(node, "width", context->ruleStore);
  std::uint16_t w = 0;
  if (width.has() && width.view().find('%') != std::string_view::npos) {
    const long n = std::strtol(width.c_str(), nullptr, 10);
    w = n <= 0 || n > 100 ? 100 : static_cast<std::uint16_t>(n);
    style |= kWidthPercent;
  } else {
    w = Twips(CssLengthToInches(context, width.has() ? width.c_str() : nullptr, 1.0));
  }
  const StyleValue height = NodeStyle(node, "height", context->ruleStore);
  std::uint16_t h = 0;
  if (height.has()) {
    const long n = std::strtol(height.c_str(), nullptr, 10);
    // As the import always has: 100% is no percentage, it is read as a length.
    if (height.view().find('%') != std::string_view::npos && n < 100) {
      h = n <= 0 ? 100 : static_cast<std::uint16_t>(n);
    } else {
      h = Twips(CssLengthToInches(context, height.c_str(), 0.25));
      style |= kHeightAbsolute;
    }
  }
  PutU32(control, 8, style);
  PutU16(control, 12, w);
  PutU16(control, 14, h);
}

// A colour value of the control record: index word, then red, green, blue.
void FieldColour(ImportHtmlContext* context, HtmlNode* node, const char* property, std::uint8_t* at) {
  const StyleValue text = NodeStyle(node, property, context->ruleStore);
  if (!text.has()) return;
  std::uint16_t index = 0;
  std::uint32_t rgb = 0;
  if (ParseColor(text.c_str(), &index, &rgb, nullptr) != 0) return;
  PutU16(at, 0, index);
  at[2] = static_cast<std::uint8_t>(rgb);
  at[3] = static_cast<std::uint8_t>(rgb >> 8);
  at[4] = static_cast<std::uint8_t>(rgb >> 16);
}

const std::uint8_t* ItemTextHeader(OperationState* state) {
  ItemBase* item = StateItem(state);
  return item != nullptr && item->state != nullptr ? item->state->defaultText : nullptr;
}

void AppendQuotedOption(std::string& options, const char* name, const char* value) {
  if (value == nullptr) return;
  const char quote = QuoteFor(value);
  options += name;
  options += quote;
  options += value;
  options += quote;
  options += ' ';
}

// An input a browser shows as no field: a hidden one shows nothing, a
// button its label (its value, else the label browsers give the kind).
enum class InputShape { Field, Hidden, Button };

InputShape ShapeOf(HtmlNode* node, const char** label) {
  const char* type = GetNodeAttributeValue(node, "type");
  if (type == nullptr) return InputShape::Field;
  if (AsciiEqualNoCase(type, "hidden")) return InputShape::Hidden;
  static constexpr struct {
    const char* type;
    const char* label;
  } kButtons[] = {{"submit", "Submit"}, {"reset", "Reset"}, {"button", ""}, {"image", ""}};
  for (const auto& b : kButtons) {
    if (!AsciiEqualNoCase(type, b.type)) continue;
    const char* value = GetNodeAttributeValue(node, "value");
    if (value == nullptr && AsciiEqualNoCase(type, "image")) value = GetNodeAttributeValue(node, "alt");
    *label = value != nullptr ? value : b.label;
    return InputShape::Button;
  }
  return InputShape::Field;
}

}  // namespace

Status ConvertHtmlInputField(OperationState* state, ImportHtmlContext* context, HtmlNode* node, std::uint16_t) {
  const bool textarea = ElementNamed(node, "textarea");
  if (!textarea && !ElementNamed(node, "input")) return 0;
  if (context == nullptr || state == nullptr) return lib::kMissing;
  const char* label = nullptr;
  const InputShape shape = textarea ? InputShape::Field : ShapeOf(node, &label);
  if (shape == InputShape::Hidden) return 0;
  if (shape == InputShape::Button) {
    const std::string text = ConvertedText(label);
    if (text.empty()) return 0;
    return AppendImportText(text.data(), static_cast<std::uint32_t>(text.size()), CurrentTextTemplate(state, context),
                            nullptr, context);
  }
  // The field's hotspot is its own: a link the field stands in keeps its
  // open hotspot, and a link after the field opens one.
  const std::uint32_t hotspotBefore = context->hotspotOpen;
  AppendBeginRecord(SigFieldHotspot, 0, &state->writer);
  std::uint8_t hotspot[kHotspotLength] = {};
  PutU16(hotspot, 0, SigFieldHotspot);
  PutU16(hotspot, 2, kHotspotLength);
  PutU16(hotspot, 4, kControlType);
  PutU32(hotspot, 8, kHotspotFlags);
  AppendRecord(hotspot, SigFieldHotspot, kHotspotLength, &state->writer);
  context->hotspotOpen = 1;

  const std::string value = FieldValue(context, node, textarea);
  AppendImportText(value.data(), static_cast<std::uint32_t>(value.size()), ItemTextHeader(state), nullptr, context);

  std::uint8_t control[kControlLength] = {};
  PutU16(control, 0, SigControlSize);
  PutU16(control, 2, kControlLength);
  PutU16(control, 4, kControlType);
  FieldSize(context, node, control);
  PutU16(control, 38, 9);  // background: white
  control[40] = control[41] = control[42] = 0xFF;
  PutU16(control, 44, 1);  // text: black
  FieldColour(context, node, "background-color", control + 38);
  FieldColour(context, node, "color", control + 44);
  AppendRecord(control, SigControlSize, kControlLength, &state->writer);

  std::uint8_t field[kFieldControlLength] = {};
  PutU16(field, 0, SigFieldControl);
  PutU16(field, 2, kFieldControlLength);
  std::uint32_t flags = textarea ? kTextareaFlag : 0;
  const char* type = GetNodeAttributeValue(node, "type");
  if (!textarea && type != nullptr && AsciiEqualNoCase(type, "password")) flags |= kPasswordFlag;
  PutU32(field, 4, flags);
  PutU16(field, 22, 100);
  AppendRecord(field, SigFieldControl, kFieldControlLength, &state->writer);
  const Status ended = AppendHotspotEnd(state, SigHotspotEnd3, 0);
  context->hotspotOpen = hotspotBefore;
  return ended;
}

Status ConvertHtmlLayer(OperationState* state, ImportHtmlContext* context, HtmlNode* node, std::uint16_t) {
  if (context == nullptr || state == nullptr || node == nullptr) return lib::kMissing;
  const std::int32_t z = GetNodeStyleNumber(node, "z-index", context->ruleStore, 0);
  std::string options;
  AppendStyleOptions(node, kLayerProperties, context->ruleStore, &options);
  // The values are the document's text; the builder reads its options in
  // the host's set.
  for (const auto& [key, attribute] : {std::pair{"LayerHTMLClass=", "class"}, std::pair{"LayerHTMLID=", "id"}}) {
    const char* value = GetNodeAttributeValue(node, attribute);
    if (value != nullptr) AppendQuotedOption(options, key, FromPlatform(ImportTextToPlatform(context, value)).c_str());
  }
  ApplyParagraphSpacing(ParagraphSpacingFromHTML(context, node), &state->paragraphSettings);
  context->lastStatus = 0;
  return BuildLayerRecords(static_cast<std::uint16_t>(std::clamp(z, 0, 65535)), state, options.c_str(), nullptr);
}

}  // namespace vorta
