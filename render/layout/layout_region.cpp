// Layout regions: a fixed area whose text boxes, fields and graphics stand
// at absolute positions.
#include <string>
#include <string_view>

#include "foundation/elements/properties/record_signatures.h"
#include "render/forms/forms.h"
#include "render/images/graphic.h"
#include "render/layout/layout.h"
#include "render/base/records.h"
#include "render/base/output_text.h"
#include "render/base/pab_tables.h"
#include "render/hotspot/hotspot.h"
#include "render/base/render_work.h"
#include "render/base/direction.h"
#include "render/text/text_run_style.h"
#include "render/text/text_convert.h"
#include "render/text/text_run.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kSigLayoutEnd = 185;
constexpr std::uint16_t kSigLayoutText = 184;
constexpr std::uint16_t kSigLayoutField = 186;
constexpr std::uint16_t kSigLayoutGraphic = 192;
constexpr std::uint32_t kTextAt = 44;
constexpr std::uint32_t kCentred = 0x20000000, kRight = 0x40000000, kMiddle = 0x80000000;
constexpr std::uint32_t kLeftToRight = 0x01000000, kRightToLeft = 0x02000000;
constexpr std::uint32_t kNoBorder = 0x10000000, kBorder = 0x00000001;
constexpr std::uint16_t kColourGiven = 0x1, kTransparent = 0x4 | 0x8;
constexpr std::uint32_t kPageMargin = 1440;

// Twips at 96 pixels to the inch; a left edge past the first inch (the
// page margin) counts from it.
std::uint32_t Px(std::uint32_t t) { return (3u * t * 32u) / 1440u; }
std::uint32_t Off(std::uint32_t t) { return ((3u * t - 4320u) * 32u) / 1440u; }

bool IsLayoutElement(std::uint16_t s) { return s == kSigLayoutText || s == kSigLayoutField || s == kSigLayoutGraphic; }
bool IsBeginOf(const RecordNode* r, std::uint16_t construct) {
  return r->signature == SigBegin && ConstructOf(r) == construct;
}

struct Element {
  const RecordNode* record;
  std::uint32_t left, top, width, height;
  std::uint16_t background;
  std::uint32_t style;
  std::uint8_t red, green, blue;
};

Element ReadElement(const RecordNode* r) {
  Element e{r, RecordWord(r, 4), RecordWord(r, 6), RecordWord(r, 8), RecordWord(r, 10), RecordWord(r, 18),
            RecordLong(r, 24), 0, 0, 0};
  if (r->data != nullptr && r->length >= 23) {
    e.red = r->data[20];
    e.green = r->data[21];
    e.blue = r->data[22];
  }
  return e;
}

const char* Brace(const char* text) { return text != nullptr ? text : ""; }

class RegionWriter {
 public:
  RegionWriter(RenderContext* c, std::uint16_t depth) : c_(c), depth_(depth) {}

  Status run() {
    RecordNode* r = c_->run.currentRecord;
    const RecordNode* region = r;
    regionLeft_ = RecordWord(region, 2);
    for (; r != nullptr && r->signature != kSigLayoutEnd; r = r->next) {
      switch (r->signature) {
        case SigLayoutRegion: openRegion(r); break;
        case kSigLayoutField: field(r); break;
        case kSigLayoutGraphic: graphic(r); break;
        case kSigLayoutText: text(r); break;
        default: break;
      }
    }
    for (; open_ > 0; --open_) Emit(c_, "</div>");
    c_->run.currentRecord = r != nullptr ? r->next : nullptr;
    return status_;
  }

 private:
  void keep(Status s) {
    if (status_ == 0) status_ = s;
  }

  // An element whose paragraph the loop marked is left out whole.
  bool skipped(const RecordNode* element) {
    for (const RecordNode* r = element->next; r != nullptr; r = r->next) {
      const std::uint16_t s = r->signature;
      if (s == SigParagraph || IsLayoutElement(s) || s == kSigLayoutEnd) return false;
      if (s == SigPabReference && IsPabIdEmitted(c_, RecordWord(r, 2)) != 0) return true;
      if (s == SigPabDefinition && IsPabIdEmitted(c_, RecordWord(r, 4)) != 0) return true;
    }
    return false;
  }

  void openRegion(const RecordNode* r) {
    const std::uint32_t left = RecordWord(r, 2);
    EmitFormat(c_, "<div class=\"RTLayout\" style=\"%s", Brace(c_->braceOpen));
    if (left < kPageMargin) Emit(c_, "position:relative;top:0px;left:0px;z-index:1; ");
    else EmitFormat(c_, "position:relative;top:0px;left:%upx;z-index:1; ", Off(left));
    Emit(c_, (RecordLong(r, 8) & 0x8) != 0 ? "background-color:rgb(240,240,240);" : "background-color:rgb(255,255,255);");
    EmitFormat(c_, "width:%upx;height:%upx; ", Px(RecordWord(r, 4)), Px(RecordWord(r, 6)));
    EmitFormat(c_, "%s\">", Brace(c_->braceClose));
    ++open_;
  }

  void placed(const Element& e) {
    const bool outlook = (c_->flags5 & rf5::kOutlook) != 0;
    if (!outlook && e.left < kPageMargin) EmitFormat(c_, "position:absolute;top:%upx;left:0px;z-index:2; ", Px(e.top));
    else if (!outlook) EmitFormat(c_, "position:absolute;top:%upx;left:%upx;z-index:2; ", Px(e.top), Off(e.left));
    else if (e.left < kPageMargin) Emit(c_, "position:absolute;top:auto;left:0px;z-index:2;");
    else EmitFormat(c_, "position:absolute;top:auto;left:%upx;z-index:2;", Off(e.left));
    if (outlook) EmitFormat(c_, "width:%upx;", Px(e.width));
    else EmitFormat(c_, "width:%upx;height:%upx; ", Px(e.width), Px(e.height));
  }

  void fontStyle(const Element& e) {
    if (e.record->data == nullptr || e.record->length < 16) return;
    TextRunStyleArgs style;
    style.font = e.record->data + 12;
    style.keepInBuffer = true;
    style.propertiesOnly = true;
    std::string kept;
    WriteTextRunStyle(c_, style, &kept);
    if (!kept.empty()) EmitFormat(c_, " %s ", kept.c_str());
  }

  void alignment(const Element& e) {
    if ((e.style & kCentred) != 0) Emit(c_, "text-align:center; ");
    else if ((e.style & kRight) != 0) Emit(c_, "text-align:right; ");
    if ((e.style & kMiddle) != 0) Emit(c_, "vertical-align:middle; ");
    if (!DirectionInStyles(c_)) return;
    if ((e.style & kLeftToRight) != 0) Emit(c_, "direction: ltr;");
    else if ((e.style & kRightToLeft) != 0) Emit(c_, "direction: rtl;");
  }

  // The element's direction where the styles may not hold it.
  std::string dir(const Element& e) const {
    const bool ltr = (e.style & kLeftToRight) != 0;
    return DirAttribute(c_, !ltr && (e.style & kRightToLeft) != 0, ltr);
  }

  void closeElement() {
    Emit(c_, "</div>");
  }

  // What renders an element's content: the first of these records after
  // it, before the next paragraph or element.
  enum class Content { kNone, kKeyword, kField, kText, kPicture, kHotspot };
  static Content ContentOf(const RecordNode* x, bool graphic) {
    const std::uint16_t s = x->signature;
    if (IsTextRunSignature(s)) return Content::kText;
    if (!graphic && s == SigKeywordField) return Content::kKeyword;
    if (!graphic && (s == SigField || s == SigFieldExtension || s == SigFieldExtension2 || IsBeginOf(x, SigField)))
      return Content::kField;
    if (graphic && (s == SigPicture || IsBeginOf(x, SigPicture))) return Content::kPicture;
    if (graphic && (s == SigHotspotBegin || IsBeginOf(x, SigHotspotBegin))) return Content::kHotspot;
    return Content::kNone;
  }

  void content(const RecordNode* element, bool graphic) {
    const std::uint16_t deeper = static_cast<std::uint16_t>(depth_ + 1);
    for (RecordNode* x = element->next; x != nullptr; x = x->next) {
      const std::uint16_t s = x->signature;
      if (s == SigParagraph || s == kSigLayoutText || s == kSigLayoutField || s == kSigLayoutEnd ||
          (graphic && s == kSigLayoutGraphic))
        return;
      const Content kind = ContentOf(x, graphic);
      if (kind == Content::kNone) continue;
      RecordNode*& cur = c_->run.currentRecord;
      // A picture or hotspot group is handed over at its first record.
      cur = s == SigBegin && kind != Content::kField ? x->next : x;
      if (cur == nullptr) return;
      switch (kind) {
        case Content::kKeyword: keep(RenderKeywordField(c_, x, keyword_container::kNone, 2)); break;
        case Content::kField: keep(RenderFieldRecord(c_, kSigLayoutField)); break;
        case Content::kText: keep(ProcessXMLText(c_, SigLayoutRegion, 1, 1)); break;
        case Content::kPicture: keep(ProcessXMLGraphic(c_, kSigLayoutGraphic, deeper)); break;
        case Content::kHotspot: keep(ProcessXMLHotspot(c_, kSigLayoutGraphic, deeper)); break;
        case Content::kNone: break;
      }
      return;
    }
  }

  void field(const RecordNode* r) {
    if (skipped(r)) return;
    const Element e = ReadElement(r);
    EmitFormat(c_, "<div class=\"RTLayoutFld\"%s style=\"%s", dir(e).c_str(), Brace(c_->braceOpen));
    placed(e);
    fontStyle(e);
    if ((e.background & kTransparent) != 0 || (e.background & kColourGiven) != 0)
      Emit(c_, "background-color:transparent; ");
    alignment(e);
    EmitFormat(c_, "%s\">", Brace(c_->braceClose));
    content(r, false);
    closeElement();
  }

  void graphic(const RecordNode* r) {
    if (skipped(r)) return;
    const Element e = ReadElement(r);
    EmitFormat(c_, "<div class=\"RTLayoutImg\" style=\"%s", Brace(c_->braceOpen));
    placed(e);
    fontStyle(e);
    if ((e.background & kTransparent) != 0) Emit(c_, "background-color:transparent; ");
    else if ((e.background & kColourGiven) != 0) EmitFormat(c_, "background-color:rgb(%d,%d,%d); ", e.red, e.green, e.blue);
    EmitFormat(c_, "%s\">", Brace(c_->braceClose));
    content(r, true);
    closeElement();
  }

  void text(const RecordNode* r) {
    const bool skip = skipped(r);
    const Element e = ReadElement(r);
    if (!skip) {
      EmitFormat(c_, "<div class=\"RTLayoutTxt\"%s style=\"%s", dir(e).c_str(), Brace(c_->braceOpen));
      const std::uint32_t left = e.left < kPageMargin ? Px(e.left) : (e.left - kPageMargin + regionLeft_) * 96u / 1440u;
      EmitFormat(c_, "position:absolute;top:%upx;left:%upx;z-index:2; ", Px(e.top), left);
      EmitFormat(c_, "width:%upx;height:%upx; ", Px(e.width), Px(e.height));
      fontStyle(e);
      if ((e.background & kColourGiven) != 0 && (e.background & kTransparent) == 0)
        EmitFormat(c_, "background-color:rgb(%d,%d,%d); ", e.red, e.green, e.blue);
      alignment(e);
      if ((e.style & kNoBorder) == 0 && (e.style & kBorder) != 0) Emit(c_, "border:1px solid black;");
      EmitFormat(c_, "%s\">", Brace(c_->braceClose));
      const std::uint32_t length = r->length & 0xFFFF;
      if (length > kTextAt)
        WriteTextAsHtmlAt(c_, reinterpret_cast<const char*>(r->data) + kTextAt,
                          static_cast<std::uint16_t>(length - kTextAt), 0, 0, 0, 1, 0);
    }
    for (RecordNode* x = r->next; x != nullptr; x = x->next) {
      const std::uint16_t s = x->signature;
      if (s == SigParagraph || s == kSigLayoutText || s == kSigLayoutField || s == kSigLayoutEnd) break;
      if (!IsTextRunSignature(s)) continue;
      c_->run.currentRecord = x;
      if (!skip && r->length == kTextAt && x->length > 8) {
        const std::string_view run = RunText(x);
        WriteTextAsHtmlAt(c_, run.data(), static_cast<std::uint16_t>(run.size()), 0, 0, 0, 1, 0);
      }
      break;
    }
    if (!skip) closeElement();
  }

  RenderContext* c_;
  std::uint16_t depth_;
  std::uint32_t regionLeft_ = 0;
  std::uint32_t open_ = 0;
  Status status_ = 0;
};

}  // namespace

Status RenderLayoutRegion(RenderContext* c, std::uint16_t depth) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return kRenderNoMemory;
  const RecordNode* r = c->run.currentRecord;
  if (r == nullptr || r->signature != SigLayoutRegion) return 0;
  const Status status = RegionWriter(c, depth).run();
  w->lineStart = 0;
  return c->run.overflow != 0 ? kRenderNoMemory : status;
}

}  // namespace vorta
