// Collapsible sections, layers and pass-through HTML: the system's own
// section markup becomes a section whose content follows its title, a
// positioned div a layer, and the content of a pass-through span stays
// HTML between a begin and an end record.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/le_bytes.h"
#include "foundation/base/text.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/node_style.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/convert/form_fields.h"
#include "htmlimport/convert/step_records.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/styles/option_text.h"
#include "htmlimport/tables/section_markup.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"
#include "richtext/chunk/runner/chunk_session.h"
#include "richtext/engine/builders/build_section.h"
#include "richtext/engine/walk/build_link.h"
#include "richtext/engine/walk/insert_steps.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

constexpr char kPassthruClass[] = "ZovudOvivozerOVUZ";
constexpr char kSectionClass[] = "RTSection";
constexpr std::size_t kSectionClassLength = sizeof kSectionClass - 1;
constexpr std::size_t kColourTextMax = 29;
// Face 1, plain, palette colour 0, 10 points: the title font before the
// markup names one.
constexpr std::uint32_t kDefaultTitleFont = 0x0A000001;
constexpr std::uint32_t kSectionCloseMode = 1;

bool IsPassthruSpan(const HtmlNode* node) {
  const char* cls = GetNodeAttributeValue(node, "class");
  return cls != nullptr && std::strcmp(cls, kPassthruClass) == 0;
}

const char* ClassOf(const HtmlNode* node) { return GetNodeAttributeValue(node, "class"); }

bool SectionClass(const char* cls) {
  return cls != nullptr && AsciiStartsWithNoCase(cls, std::string_view(kSectionClass, kSectionClassLength));
}

std::string Cut(std::string_view text) { return std::string(text.substr(0, kColourTextMax)); }

// The first colour of the cell's gradient background: after the first
// comma past "linear-gradient(", up to the end of the colour.
std::string GradientColour(const char* background) {
  const char* gradient = background != nullptr ? StrFindNoCase(background, "linear-gradient(") : nullptr;
  if (gradient == nullptr) return std::string();
  const char* comma = std::strchr(gradient, ',');
  if (comma == nullptr) return std::string();
  const char* at = comma + 1;
  while (*at == ' ') ++at;
  std::string text = Cut(at);
  if (!text.empty() && text[0] == '#') {
    // The renderer's own gradients list the colours with commas.
    const std::size_t end = text.find_first_of(";, )");
    if (end != std::string::npos) text.resize(end);
  } else if (AsciiStartsWithNoCase(text, "rgb")) {
    const std::size_t close = text.find(')');
    if (close != std::string::npos) text.resize(close + 1);
  }
  return text;
}

std::string BorderColourText(ConvertFrame& f, const char* cls) {
  ImportHtmlContext* context = f.context;
  HtmlNode* node = f.node;
  HtmlNode* table = FindDescendantWithTag(node->content, gTags.table, 2, 0);
  HtmlNode* cell = table != nullptr && SectionClass(cls) ? FindDescendantWithTag(table, gTags.td, 3, 0) : nullptr;
  std::string text;
  if (cell != nullptr) {
    const StyleValue background = NodeStyle(cell, "background", context->ruleStore);
    text = GradientColour(background.text());
    if (text.empty()) {
      const StyleValue colour = NodeStyle(cell, "background-color", context->ruleStore);
      if (colour.has()) return Cut(colour.view());
    }
  }
  if (!text.empty()) return text;
  // The text first: the ownership mark is known only after the call.
  std::uint32_t owned = 0;
  const char* borderText = GetSectionStyleProperty(node, "border-color", &owned);
  const StyleValue border(borderText, owned);
  if (border.has()) return Cut(border.view());
  HtmlNode* rule = FindDescendantWithTag(node, gTags.hr, 2, 1);
  const char* ruleColour = rule != nullptr ? GetNodeAttributeValue(rule, "color") : nullptr;
  return ruleColour != nullptr ? Cut(ruleColour) : std::string();
}

// The section's option string: border style and colour.
std::string SectionOptions(ConvertFrame& f, bool postReply, std::uint32_t colour) {
  const char* cls = ClassOf(f.node);
  std::string options;
  if (SectionClass(cls)) {
    options = "BorderStyle='#";
    AppendOptionValue(&options, cls + kSectionClassLength);
    options += "' ";
  } else {
    options = postReply ? "BorderStyle='PostReply' " : "BorderStyle='None' ";
  }
  const std::string text = BorderColourText(f, cls);
  if (!text.empty()) {
    options += "BorderColor='";
    AppendOptionValue(&options, text);
    options += "' ";
  } else if (colour != 0) {
    char piece[32];
    std::snprintf(piece, sizeof piece, "BorderColor='#%02x%02x%02x'", colour & 0xFFu, (colour >> 8) & 0xFFu,
                  (colour >> 16) & 0xFFu);
    options += piece;
  } else {
    options += "BorderColor='#008080' ";
  }
  return options;
}

// A div with CSS positioning is a layer unless it is hidden; the block
// start ends there either way.
bool ConvertLayerStart(ConvertFrame& frame) {
  ImportHtmlContext* context = frame.context;
  if (!HasCssPositioning(context, frame.node, 0)) return false;
  const StyleValue visibility = NodeStyle(frame.node, "visibility", context->ruleStore);
  if (!AsciiStartsWithNoCase(visibility.view(), "hid"))
    SetStepStatus(context,
                  ConvertHtmlLayer(frame.op, context, frame.node, static_cast<std::uint16_t>(frame.level + 1)));
  return true;
}

// A div of section markup: the section's head, then the content after its
// title. True (the block start ends) when the header had a first text.
bool ConvertSectionStart(ConvertFrame& frame) {
  ImportHtmlContext* context = frame.context;
  OperationState* op = frame.op;
  frame.section.opened = false;
  char first[kSectionFirstTextSize] = {};
  char title[kSectionTitleSize] = {};
  char third[kSectionThirdTextSize] = {};
  std::uint32_t font = kDefaultTitleFont;
  std::uint32_t colour = 0;
  if (!ParseSectionMarkup(context, frame.node, first, title, third, &font, &colour)) return false;
  first[sizeof first - 1] = title[sizeof title - 1] = third[sizeof third - 1] = '\0';

  std::string fullTitle;
  if (third[0] != '\0') fullTitle = std::string(first) + "---" + third + "---" + title;
  else if (first[0] != '\0') fullTitle = std::string(first) + "---" + title;
  else fullTitle = title;
  const std::string options = SectionOptions(frame, third[0] != '\0', colour);

  std::uint8_t titleFont[4];
  PutU32(titleFont, 0, font);
  ChunkSessionState* handOver = ChunkSessionOf(op->session);
  const char* savedOptions = handOver != nullptr ? handOver->matchProperties : nullptr;
  const char* savedTitle = op->text1;
  if (handOver != nullptr) handOver->matchProperties = options.c_str();
  op->text1 = fullTitle.c_str();
  const Status status = BuildSectionRecords(op, reinterpret_cast<const char*>(titleFont), colour);
  op->text1 = savedTitle;
  if (handOver != nullptr) handOver->matchProperties = savedOptions;
  frame.section.opened = status == 0;
  // The builder ends with the paragraph the section's body starts in: the
  // content goes there, inside the section after its title.
  context->insertPoint = context->lastAppended;
  return first[0] != '\0';
}

}  // namespace

bool ConvertLayerOrSection(ConvertFrame& frame) {
  frame.section.opened = false;
  return ConvertLayerStart(frame) || ConvertSectionStart(frame);
}

void ConvertSectionEnd(ConvertFrame& frame) {
  // Only a section this div's start wrote is closed: a stray end would
  // close a hotspot of the enclosing content.
  if (!frame.section.opened) return;
  frame.section.opened = false;
  OperationState* op = frame.op;
  int depth = 1;
  for (const RecordNode* r = frame.context->lastAppended; r != nullptr; r = r->previous) {
    if (r->signature == SigHotspotEnd3) ++depth;
    else if (r->signature == SigHotspotBegin) --depth;
    else if (r->signature == SigPabReference && depth == 0 && r->length >= 4) {
      SetCurrentPabId(op, GetU16(r->data, 2));
      break;
    }
  }
  CloseImportHotspot(op, SigHotspotEnd3, kSectionCloseMode);
}

StepEnd ConvertPassthruStart(ConvertFrame& frame) {
  ImportHtmlContext* context = frame.context;
  // A span written as an empty-element tag gets no end step to close it.
  if (context->inPassthru != 0 || frame.node->type != NodeStartTag || !IsPassthruSpan(frame.node))
    return StepEnd::kTail;
  context->inPassthru = 1;
  WritePassThroughMarker(frame.op, SigHtmlBegin);
  return StepEnd::kTail;
}

void ConvertPassthruEnd(ConvertFrame& frame) {
  ImportHtmlContext* context = frame.context;
  if (context->inPassthru == 0 || !IsPassthruSpan(frame.node)) return;
  context->inPassthru = 0;
  for (const HtmlNode* up = frame.node->parent; up != nullptr; up = up->parent) {
    if (!IsTag(up, gTags.span) || FindNodeAttributeNoCase(up, "class") == nullptr) continue;
    if (IsPassthruSpan(up)) context->inPassthru = 1;
    break;
  }
  if (context->inPassthru == 0) WritePassThroughMarker(frame.op, SigHtmlEnd);
}

}  // namespace vorta
