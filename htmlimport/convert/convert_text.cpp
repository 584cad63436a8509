// The converter's text nodes and small inline steps: style text, links,
// tab runs of the renderer's kbd elements, form fields, definition lists
// and abbreviations as pop-ups.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/session_channels.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/convert/convert_frame.h"
#include "htmlimport/convert/convert_support.h"
#include "htmlimport/convert/form_fields.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/handlers/text_fonts.h"
#include "htmlimport/styles/css_parse.h"
#include "htmlparse/tree/attribute_dictionary.h"
#include "htmlparse/tree/html_node.h"
#include "htmlparse/tree/tag_dictionary.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/builders/build_hotspot.h"

namespace vorta {

namespace {

constexpr char kTabClass[] = "DidozEvi";
constexpr std::uint32_t kTabRunLimit = 4095;   // tabs in one run: the small text scratch
// The pop-up text goes to the builder through the session's work text; it
// is cut to what the builder's hotspot record takes.
constexpr std::size_t kPopupTextLimit = std::min<std::size_t>(kConvertTextSize, kHotspotDataLimit);

bool IsTabKbd(const HtmlNode* node) {
  if (node == nullptr || node->tag != gTags.kbd) return false;
  const char* cls = GetNodeAttributeValue(node, "class");
  return cls != nullptr && std::strcmp(cls, kTabClass) == 0;
}

// The title with &nbsp;, &#13; and &#10; (any case) as the characters they
// stand for, cut to the pop-up's room.
std::string PopupText(std::string_view title) {
  struct Escape {
    std::string_view text;
    char value;
  };
  static constexpr Escape kEscapes[] = {{"&nbsp;", ' '}, {"&#13;", '\r'}, {"&#10;", '\n'}};
  std::string out;
  out.reserve(std::min(title.size(), kPopupTextLimit));
  std::size_t i = 0;
  while (i < title.size() && out.size() < kPopupTextLimit) {
    bool replaced = false;
    for (const Escape& e : kEscapes) {
      if (AsciiEqualNoCase(title.substr(i, e.text.size()), e.text)) {
        out.push_back(e.value);
        i += e.text.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out.push_back(title[i++]);
  }
  return out;
}

}  // namespace

void AppendImportLineBreak(ConvertFrame& f) {
  static constexpr char kBreak[1] = {'\0'};
  SetStepStatus(f.context, AppendImportText(kBreak, 1, CurrentTextTemplate(f.op, f.context), nullptr, f.context));
}

StepEnd ConvertTextNode(ConvertFrame& f) {
  ImportHtmlContext* context = f.context;
  HtmlNode* node = f.node;
  if (DebugLevel >= 3) LogMessage(0, "TextNode in");
  if (node->end != 0 && (context->inHead == 0 || context->inStyleBlock != 0)) {
    if (context->inStyleBlock != 0) {
      if (context->lexer != nullptr && node->start < node->end && node->end <= context->lexer->bufferSize)
        SetStepStatus(context,
                      ParseCssText(context, nullptr, context->lexer->buffer + node->start, node->end - node->start));
    } else if (context->suppressAnchorText == 0) {
      SetStepStatus(context, CalcFontFromHTML(f.op, context, node));
      if (node->start < node->end) context->insertPoint = context->lastAppended;
    }
  }
  if (DebugLevel >= 3) LogMessage(0, "TextNode out");
  return StepEnd::kTail;
}

void PrebuildTextRecords(OperationState*, ImportHtmlContext* ctx, HtmlNode* first, std::uint16_t) {
  if (ctx == nullptr || ctx->lexer == nullptr) return;
  // Depth first without recursion: down to the first child, else on to
  // the next sibling of the nearest node that has one, never above `first`.
  const HtmlNode* top = first != nullptr ? first->parent : nullptr;
  HtmlNode* n = first;
  while (n != nullptr) {
    if (n->type == NodeText && n->end != 0 && n->start <= n->end && n->end <= ctx->lexer->bufferSize)
      n->firstRecord = MakeTextRecordNode(ctx, ctx->lexer->buffer + n->start, n->end - n->start, nullptr,
                                          ctx->rightToLeft);
    if (n->content != nullptr) {
      n = n->content;
      continue;
    }
    while (n != nullptr && n->next == nullptr) {
      n = n->parent;
      if (n == top) return;
    }
    if (n != nullptr) n = n->next;
  }
}

StepEnd ConvertStyleStart(ConvertFrame& f) {
  const HtmlAttrValue* type = FindNodeAttribute(f.node, "type");
  if (type != nullptr && type->value != nullptr && !AsciiEqualNoCase(type->value, "text/css")) return StepEnd::kTail;
  f.context->inStyleBlock = 1;
  return StepEnd::kTail;
}

StepEnd ConvertAnchorStart(ConvertFrame& f) {
  if (f.context->hotspotOpen != 0 &&
      (FindNodeAttributeNoCase(f.node, "name") == nullptr || FindNodeAttributeNoCase(f.node, "href") != nullptr))
    return StepEnd::kTail;
  SetStepStatus(f.context, ConvertHtmlAnchor(f.op, f.context, f.node, static_cast<std::uint16_t>(f.level + 1)));
  return StepEnd::kTail;
}

StepEnd ConvertTabRunStart(ConvertFrame& f) {
  if (f.context->inPassthru != 0 || !IsTabKbd(f.node)) return StepEnd::kTail;
  std::uint32_t count = 1;
  while (IsTabKbd(f.node->next)) {
    f.node = f.node->next;
    ++count;
  }
  // A long run goes out in several text runs of the scratch's size.
  char tabs[kTabRunLimit];
  std::memset(tabs, '\t', sizeof tabs);
  const std::uint8_t* font = CurrentTextTemplate(f.op, f.context);
  while (count > 0) {
    const std::uint32_t piece = std::min(count, kTabRunLimit);
    SetStepStatus(f.context, AppendImportText(tabs, piece, font, nullptr, f.context));
    count -= piece;
  }
  return StepEnd::kSkipChildren;
}

// A text area's text is its field's value: it is not converted again after
// the field.
StepEnd ConvertFormFieldStart(ConvertFrame& f) {
  SetStepStatus(f.context, ConvertHtmlInputField(f.op, f.context, f.node, static_cast<std::uint16_t>(f.level + 1)));
  return IsTag(f.node, gTags.textarea) ? StepEnd::kSkipChildren : StepEnd::kTail;
}

StepEnd ConvertDefinitionListStart(ConvertFrame& f) {
  AppendImportLineBreak(f);
  return StepEnd::kTail;
}

// A term or its meaning after another starts a line of its own: the
// list's text reads as it shows, not run together.
StepEnd ConvertDefinitionTermStart(ConvertFrame& f) {
  if (f.node->prev != nullptr) AppendImportLineBreak(f);
  return StepEnd::kTail;
}

StepEnd ConvertAbbreviationStart(ConvertFrame& f) {
  const char* title = GetNodeAttributeValue(f.node, "title");
  if (title == nullptr) return StepEnd::kTail;
  const std::string popup = PopupText(title);
  const StyleValue border(f.context, f.node, "border-left-width", "border", 1);
  const bool bordered = border.has() && std::atoi(border.c_str()) > 0;
  const char* options = bordered ? "LeaveHotspotUnfinished='Yes' AddBorder='yes'" : "LeaveHotspotUnfinished='Yes'";
  // The title is the hotspot's pop-up text, not visible text: the
  // element's content is what the hotspot shows.
  KeldoSession* session = f.op->session;
  SetConversionBytes(session, popup.data(), popup.size());
  SetStepStatus(f.context, BuildButtonRecords(kHotspotPopup, bordered ? 4 : 12, nullptr, 0, options, f.op));
  ClearConversionBytes(session);
  return StepEnd::kTail;
}

}  // namespace vorta
