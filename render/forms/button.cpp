// The button handler: a button's label as a disabled HTML button, or as a
// bracketed text on a grey ground with TextButtons=.
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/base/session.h"
#include "render/forms/form_text.h"
#include "render/forms/forms.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/text/text_run_style.h"
#include "render/text/char_html.h"
#include "render/text/text_run.h"
#include "richtext/item/properties/style_mappings.h"
#include "richtext/records/scan/scan_signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kSigFaceColour = 0x72;
constexpr std::uint16_t kSuppressFonts = 0x20;
constexpr std::uint32_t kLabelAt = 16;
// The label is copied into the session's work buffer; a longer one is cut.
constexpr std::size_t kLabelLimit = kConvertTextSize - 1;

// A colour record right after the button or the one after that; the
// nearer one wins.
const std::uint8_t* ColourAfter(const RecordNode* button, std::uint16_t signature) {
  const RecordNode* r = button->next;
  for (int k = 0; k < 2 && r != nullptr; ++k, r = r->next)
    if (r->signature == signature && r->data != nullptr && r->length >= 7) return r->data + 2;
  return nullptr;
}

void Repeat(RenderContext* c, const char* text, std::uint32_t count) {
  for (std::uint32_t k = 0; k < count; ++k) Emit(c, text);
}

// A tab in the label: en spaces to the next tab stop, or the em spaces of
// a mail header line.
void LabelTab(RenderContext* c, std::string_view label, std::uint32_t column, bool headerTabs) {
  const std::uint16_t tabs = c->preserveTabs;
  if (tabs == 0) {
    Emit(c, " ");
    return;
  }
  if (tabs <= 2) {
    const bool roundtrip = (c->flags1 & rf1::kRoundtrip) != 0;
    if (roundtrip) Emit(c, "<kbd class='DidozEvi'>");
    Repeat(c, "&#8194;", tabs);
    if (roundtrip) Emit(c, "</kbd>");
    return;
  }
  if (headerTabs) {
    if (label.size() >= 6 && (label.starts_with("From:") || label.starts_with("Date:"))) return Repeat(c, "&#8195;", 5);
    if (label.size() >= 4 && label.starts_with("To:")) return Repeat(c, "&#8195;", 6);
    if (label.size() >= 8 && label.starts_with("Subject:")) return Repeat(c, "&#8195;", 4);
  }
  const std::uint32_t left = tabs > column ? tabs - column : 0;
  Repeat(c, "&#8194;", left <= 1 ? 2u * tabs - column : left);
}

void WriteButtonLabel(RenderContext* c, RenderWork* w, std::string_view label, std::uint8_t face) {
  const CharHtmlOptions chars = CharOptionsOf(c, w->symbolFontTable);
  const bool preserve = (c->flags1 & rf1::kPreserveSpaces) != 0;
  const char* nbsp = c->nbsp != nullptr ? c->nbsp : "&nbsp;";
  const std::uint16_t tabs = c->preserveTabs;
  const bool headerTabs = w->section.replyHeaderMode != 0;
  std::uint32_t column = 0;
  std::string special;
  for (std::size_t i = 0; i < label.size();) {
    const std::string_view ch = label.substr(i, PlatformCharLength(label.substr(i)));
    const char b = ch[0];
    special.clear();
    if (AppendSpecialChar(chars, ch, &special)) {
      Emit(c, special);
    } else if (b == ' ') {
      const bool spaceNext = i + 1 < label.size() && label[i + 1] == ' ';
      if (!preserve || (i + 1 < label.size() && !spaceNext && face != kFixedPitchFace)) {
        Emit(c, " ");
      } else {
        Emit(c, nbsp);
        for (; i + 1 < label.size() && label[i + 1] == ' '; ++i) Emit(c, nbsp);
      }
    } else if (b == '\t') {
      LabelTab(c, label, column, headerTabs);
      column = 0;
    } else {
      Emit(c, FormText(c, ch));
    }
    if (FlushDue(c)) RunOutputProtocol(c, 0);
    if (tabs > 2 && b != '\t' && ++column == tabs) column = 0;
    i += ch.size();
  }
}

}  // namespace

Status ProcessXMLButton(RenderContext* c, std::uint16_t) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return kRenderNoMemory;
  const RecordNode* r = c->run.currentRecord;
  if (r == nullptr || r->signature != SigButton || r->data == nullptr || r->length < kLabelAt) return 0;
  const std::uint8_t* font = r->data + 12;
  const std::uint32_t start = PendingLength(c);
  const OpenTagEntry* mark = w->tags[0];
  const StyleMapping* paragraph = w->block.activeMapping;
  if (paragraph == nullptr || (paragraph->flags & kSuppressFonts) == 0) {
    TextRunStyleArgs style;
    style.font = font;
    style.textProperties = ColourAfter(r, SigColor);
    style.buttonColor = ColourAfter(r, kSigFaceColour);
    style.button = true;
    WriteTextRunStyle(c, style);
  }
  DropRepeatedStyle(c, start, mark);
  std::string_view label(reinterpret_cast<const char*>(r->data) + kLabelAt, r->length - kLabelAt);
  label = label.substr(0, std::min(label.find('\0'), kLabelLimit));
  const bool textButtons = (c->flags6 & rf6::kTextButtons) != 0;
  if (textButtons) Emit(c, "[");
  WriteButtonLabel(c, w, label, font[0]);
  const bool noteModes = (c->flags5 & rf5::kPlimLinksPreset) != 0 || (c->flags2 & rf2::kMireldaPreset) != 0;
  if (noteModes) {
    const char* note = label.empty() ? "(disabled button)" : " (disabled)";
    if (IsTagOpen(c, 0, "</i>", false) != 0) EmitFormat(c, "%s", note);
    else EmitFormat(c, "<i>%s</i>", note);
  }
  if (textButtons) Emit(c, "]");
  CloseRunStyleTags(c);
  if (!textButtons) {
    if (IsTagOpen(c, 0, "</button>", false) != 0) CloseTagsTo(c, 0, "</button>", kWriteFound, nullptr);
  } else if (IsTagOpen(c, 0, "</span>", true) != 0) {
    CloseTagsTo(c, 0, "</span>", kWriteFound, nullptr);
    if (IsTagOpen(c, 0, "</div>", true) != 0) CloseTagsTo(c, 0, "</div>", kWriteFound, nullptr);
  }
  w->lineStart = 0;
  return c->run.overflow != 0 ? kRenderNoMemory : 0;
}

}  // namespace vorta
