#include "render/images/graphic.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "files/codecs/url_text.h"
#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/session.h"
#include "foundation/elements/properties/record_signatures.h"
#include "render/forms/form_text.h"
#include "render/images/picture_group.h"
#include "render/images/resource_reference.h"
#include "render/base/context_checks.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/styles/border_style.h"
#include "render/styles/html_attributes.h"
#include "render/text/text_convert.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {

namespace {

bool EndsGroup(const RecordNode* r) { return r->signature == SigEnd || IsTextRunSignature(r->signature); }
bool Logging(const RenderContext* c) { return (c->flags4 & rf4::kLogImprovements) != 0; }
bool FontTags(const RenderContext* c) { return (c->flags1 & rf1::kStandardFontTags) != 0; }

// Records that belong to a picture: skipped with a dropped attachment icon.
bool IsPictureRecord(std::uint16_t s) {
  using namespace picture_sig;
  return s == kPicture || s == kImageHeader || s == kImageSegment || s == kImageReference || s == kBitmapHeader ||
         s == kBitmapSegment || s == kGraphicData || s == SigCaption || s == kColorTable || s == kPatternTable;
}

bool IconDropped(const RenderContext* c, const RenderWork* w) {
  if (w->attachmentInHotspot == 0) return false;
  const bool caption = (c->flags6 & rf6::kAttachCaption) != 0;
  const bool plim = (c->flags5 & rf5::kPlimLinksPreset) != 0;
  if (caption && !IsMimeRun(c) && !IsEpubRun(c) && !plim) return false;
  const std::uint16_t mode = c->attachmentHandling;
  const bool noImage = c->attachmentLinkWithoutImage != 0;
  return (mode == attachment_handling::kByReference && !caption) || (mode == attachment_handling::kByName && noImage) ||
         (mode == attachment_handling::kDefault && (IsEpubRun(c) || (c->flags2 & rf2::kMireldaPreset) != 0)) ||
         (mode == attachment_handling::kDisk && noImage);
}

bool StopsSuppressedRun(std::uint16_t s) {
  return s == SigAltTextRun || IsHotspotEndSignature(s) || IsTableCellSignature(s) || IsTableEndSignature(s);
}

// Moves the cursor to the record before the one that ends the picture's
// run, so that the loop goes on there. At the chain's end the cursor stays
// on the last record: stepping back would hand the loop the picture again.
void SkipSuppressed(RenderContext* c) {
  RecordNode*& cur = c->run.currentRecord;
  RecordNode* r = cur;
  while (r->next != nullptr && !EndsGroup(r)) {
    r = r->next;
    if (EndsGroup(r) || StopsSuppressedRun(r->signature)) {
      cur = r->previous;
      return;
    }
  }
  cur = r;
}

void Gather(RenderContext* c, RenderWork* w, PictureGroup* g) {
  for (const RecordNode* r = g->graphic; r != nullptr && !EndsGroup(r); r = r->next) {
    switch (r->signature) {
      case picture_sig::kImageHeader:
        g->imageHeader = r;
        g->imageType = RecordWord(r, 8);
        break;
      case picture_sig::kBitmapHeader: g->bitmapHeader = r; break;
      case picture_sig::kImageReference: g->imageReference = r; break;
      case SigAltText: g->altText = r; break;
      case SigCaption: g->caption = r; break;
      case SigBorder:
        g->border = r;
        if (Logging(c)) ++w->improvementCount;
        break;
      case picture_sig::kVerticalAlign: g->verticalAlign = r; break;
      case picture_sig::kFloat: g->floatRecord = r; break;
      case SigImageMap: g->imageMap = r; break;
      case SigHtmlAttributes:
      case SigCellHtmlAttributes: {
        g->attributes = r;
        const std::string_view other = ReadHtmlAttributes(r).other;
        if (r->signature == SigHtmlAttributes && !other.empty())
          g->attributeText = (c->flags3 & rf3::kQuoteParams) != 0 ? AutoQuoteAttributes(other) : std::string(other);
        break;
      }
      default: break;
    }
  }
}

// The map record after the group's END: the next record, or the first in
// a BEGIN group of maps.
const RecordNode* MapAfter(const RecordNode* end) {
  const RecordNode* n = end != nullptr ? end->next : nullptr;
  if (n == nullptr) return nullptr;
  if (n->signature == SigImageMap) return n;
  if (n->signature != SigBegin || ConstructOf(n) != SigImageMap) return nullptr;
  for (const RecordNode* r = n->next; r != nullptr && r->signature != SigEnd; r = r->next)
    if (r->signature == SigImageMap) return r;
  return nullptr;
}

const RecordNode* GroupEnd(const RecordNode* graphic) {
  const RecordNode* r = graphic;
  while (r != nullptr && !EndsGroup(r)) r = r->next;
  return r;
}

const RecordNode* ImageResourceReference(const PictureGroup& g) {
  for (const RecordNode* r = g.graphic; r != nullptr && !EndsGroup(r); r = r->next)
    if (IsImageResourceReference(r)) return r;
  return nullptr;
}

// Takes an option out of the attribute text once it is written.
void DropOption(PictureGroup* g, const char* name) {
  RemoveOption(g->attributeText.data(), name);
  g->attributeText.resize(std::strlen(g->attributeText.c_str()));
  g->attributeText.erase(0, g->attributeText.find_first_not_of(' '));
}

// The option value of the attribute text, or false.
bool AttributeValue(const PictureGroup& g, const char* name, char* value) {
  return !g.attributeText.empty() && GetOption(g.attributeText.c_str(), name, value) != 0;
}

void AddStyle(RenderWork* w, const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  w->imageStyle += text;
}

// Height or width from the attribute text, the graphic record or the
// bitmap header, the first that has one.
void WriteSide(RenderContext* c, RenderWork* w, PictureGroup* g, const char* name, std::uint32_t graphicAt,
               std::uint32_t bitmapAt, bool* written) {
  if (*written) return;
  char value[kOptionValueMax + 1];
  std::string option = std::string(name) + "=";
  const RecordNode* graphic = g->graphic;
  const std::uint16_t destination = RecordWord(graphic, graphicAt);
  const std::uint16_t pixels = RecordWord(g->bitmapHeader, bitmapAt);
  if (AttributeValue(*g, option.c_str(), value)) {
    EmitFormat(c, " %s=\"%s\"", name, value);
    // Written once: the attribute text goes out again with the other attributes.
    DropOption(g, option.c_str());
  } else if (RecordWord(graphic, 24) != 0 && destination != 0) {
    const bool inPixels = graphic->length > 27 && (graphic->data[27] & 1) != 0;
    if (inPixels) {
      EmitFormat(c, " %s=\"%d\"", name, destination);
      AddStyle(w, (std::string(name) + ":%.0fpx;").c_str(), destination);
    } else {
      EmitFormat(c, " %s=\"%d\"", name, destination / 15);
      AddStyle(w, (std::string(name) + ":%3.1fin;").c_str(), static_cast<float>(destination) / 1440.0f);
    }
  } else if (pixels != 0) {
    EmitFormat(c, " %s=\"%d\"", name, pixels);
    AddStyle(w, (std::string(name) + ":%.0fpx;").c_str(), pixels);
  } else {
    return;
  }
  *written = true;
}

// An imported picture whose page gave no size carries the import's class
// mark of the sides it did not know ("NBase;" neither, "WBase<n>;" only
// the width, "HBase<n>;" only the height): the placeholder size its
// records hold is no size of the picture, so those sides are not written
// and the picture shows at its own size.
void SkipUnknownSides(PictureGroup* g) {
  if (g->attributes == nullptr) return;
  const std::string_view cls = ReadHtmlAttributes(g->attributes).cls;
  if (cls.find("NBase;") != std::string_view::npos) g->heightWritten = g->widthWritten = true;
  else if (cls.find("WBase") != std::string_view::npos) g->heightWritten = true;
  else if (cls.find("HBase") != std::string_view::npos) g->widthWritten = true;
}

// A header's shown size, unless the attribute text gives one.
void WriteShown(RenderContext* c, const PictureGroup& g, const char* name, std::uint16_t value, bool* written) {
  if (*written || value == 0) return;
  char scratch[kOptionValueMax + 1];
  if (!AttributeValue(g, (std::string(name) + "=").c_str(), scratch)) EmitFormat(c, " %s=\"%d\"", name, value);
  *written = true;
}

void WriteAlt(RenderContext* c, const RecordNode* r) {
  const std::string_view text = RecordText(r, 12, RecordWord(r, 4));
  Emit(c, " alt=\"");
  const char* blank = c->blankAltText;
  const bool blanked = blank != nullptr && text == std::string_view(blank);
  if (!blanked && !text.empty())
    WriteTextAsHtmlAt(c, text.data(), static_cast<std::uint16_t>(text.size()), 0, 0, 0, 0, 0);
  Emit(c, "\"");
}

void WriteBorder(RenderContext* c, RenderWork* w, const PictureGroup& g, const RecordNode* r) {
  const bool shadow = (RecordWord(r, 24) & 1) != 0;
  // A page of a package says it all in the style: its XHTML has no border,
  // vspace or hspace on a picture.
  const bool epub = IsEpubRun(c);
  if (g.borderWritten) {
    // the server's bitmap source already has its border attribute
  } else if (epub) {
    if (RecordWord(r, 8) == 0 && !shadow) w->imageStyle += "border:none;";
  } else if (RecordWord(r, 8) == 0 && !shadow) {
    Emit(c, " border=\"0\"");
  } else {
    EmitFormat(c, " border=\"%d\"", RecordWord(r, 12));
  }
  const std::uint16_t top = RecordWord(r, 36), left = RecordWord(r, 38), bottom = RecordWord(r, 40),
                      right = RecordWord(r, 42);
  const int vertical = top > bottom ? top : bottom, horizontal = left > right ? left : right;
  if (Logging(c)) w->improvementCount = static_cast<std::uint16_t>(w->improvementCount + (vertical != 0) + (horizontal != 0));
  if (epub && (vertical != 0 || horizontal != 0)) {
    w->imageStyle += "margin:" + std::to_string(vertical) + "px " + std::to_string(horizontal) + "px;";
  } else {
    if (vertical != 0) EmitFormat(c, " vspace=\"%d\"", vertical);
    if (horizontal != 0) EmitFormat(c, " hspace=\"%d\"", horizontal);
  }
  if (WriteBorderStyle(r, c, 0) == 0 && c->run.session->ScratchText[0] != '\0') {
    if (Logging(c)) ++w->improvementCount;
    w->imageStyle += c->run.session->ScratchText;
  }
}

void WritePictureAttributes(RenderContext* c, RenderWork* w, PictureGroup* g, const RecordNode* r) {
  char* scratch = c->run.session->ScratchText;
  scratch[0] = '\0';
  std::string own = g->attributeText;
  WriteHtmlAttributes(r, c, own.data(), scratch, kSessionTextSize);
  if (ReadHtmlAttributes(r).style.empty() || (c->flags3 & rf3::kWebMode) == 0) return;
  std::string style = scratch;
  while (!style.empty() && style.back() == ' ') style.pop_back();
  if (style.empty()) return;
  if (style.back() != ';') style += ';';
  w->imageStyle += style;
}

void WriteAlignment(RenderContext* c, RenderWork* w, const PictureGroup& g) {
  const bool rtl = w->block.rightToLeft != 0;
  if (g.floatRecord != nullptr) {
    const bool left = (RecordWord(g.floatRecord, 2) == 1) != rtl;
    if (IsEpubRun(c)) w->imageStyle += left ? "float:left;" : "float:right;";
    else Emit(c, left ? " align='left'" : " align='right'");
    w->floatClearPending = 1;
    if (!IsEpubRun(c)) return;
  }
  if (g.verticalAlign == nullptr) return;
  w->floatClearPending = 1;
  const std::uint16_t v = RecordWord(g.verticalAlign, 2);
  const char* word = v == 1 ? "middle" : v == 2 ? "top" : v == 5 ? "bottom" : nullptr;
  if (word == nullptr) return;
  if (IsEpubRun(c)) w->imageStyle += std::string("vertical-align:") + word + ";";
  else EmitFormat(c, " align='%s'", word);
}

void WriteDefaults(RenderContext* c, RenderWork* w, const PictureGroup& g, bool borderMet) {
  if (!borderMet) {
    if (!FontTags(c)) w->imageStyle += "border:none;";
    else if (!g.borderWritten) Emit(c, " border=\"0\"");
  }
  char value[kOptionValueMax + 1];
  for (const char* name : {"height", "width"}) {
    const bool written = name[0] == 'h' ? g.heightWritten : g.widthWritten;
    if (written) continue;
    if (AttributeValue(g, (std::string(name) + "=").c_str(), value)) EmitFormat(c, " %s=\"%s\"", name, value);
    else if (FontTags(c)) EmitFormat(c, " %s=\"100\"", name);
    else w->imageStyle += std::string(name) + ":100px;";
  }
}

// Closes the caption wrapper the attachment opened; a file named or
// referenced as text opened none.
void WriteCaptionEnd(RenderContext* c, RenderWork* w, const PictureGroup& g) {
  if ((c->flags6 & rf6::kAttachCaption) == 0 || w->attachmentInHotspot == 0 ||
      IsTagOpen(c, 0, CaptionClosing(c), false) == 0)
    return;
  const std::string& label = w->attachmentLabelHtml;
  if (FigureCaption(c))
    EmitFormat(c, "</a><figcaption>%s</figcaption></figure>", label.c_str());  // a caption is the figure's own child
  else if (!label.empty() && g.caption != nullptr)
    EmitFormat(c, "<br%s>%s</a></td></tr></table>", EmptyTagEnd(c), label.c_str());
  else
    Emit(c, "</a></td></tr></table>");
  w->attachmentInHotspot = 0;
}

// Takes back a tag whose source cannot be made, while it is still pending.
void RemoveTag(RenderContext* c, std::uint32_t start) {
  if (PendingLength(c) >= start + 4 && std::strncmp(c->run.outputBuffer + start, "<img", 4) == 0) {
    c->run.outputPosition = c->run.outputBuffer + start;
    *c->run.outputPosition = '\0';
  } else {
    EmitFormat(c, "\"%s>", EmptyTagEnd(c));  // already delivered: closed empty
  }
}

bool GivesUp(const RenderContext* c, const PictureGroup& g) {
  if (g.graphic->next == nullptr) return true;
  // A package page cannot hold a picture without a source.
  return g.imageHeader == nullptr && g.bitmapHeader == nullptr && g.imageReference == nullptr &&
         (c->imageHandling != image_handling::kDefault || IsEpubRun(c));
}

// The picture loop: the tag's attributes in record order. False when the
// tag was given up.
bool WritePictureRecords(RenderContext* c, RenderWork* w, PictureGroup* g, std::uint32_t tagStart, bool* borderMet) {
  for (const RecordNode* r = g->graphic; r != nullptr && !EndsGroup(r); r = r->next) {
    switch (r->signature) {
      case picture_sig::kPicture:
        if (r != g->graphic) break;
        if (!g->srcComplete && GivesUp(c, *g)) {
          RemoveTag(c, tagStart);
          return false;
        }
        if (!g->srcComplete) {
          if (!g->srcBegun) Emit(c, " src=\"");
          g->srcBegun = true;
          WritePictureSource(c, g);
        }
        if (w->attachmentInHotspot != 0 && IsMimeRun(c)) g->heightWritten = g->widthWritten = true;
        SkipUnknownSides(g);
        WriteSide(c, w, g, "height", 10, 26, &g->heightWritten);
        WriteSide(c, w, g, "width", 8, 24, &g->widthWritten);
        break;
      case picture_sig::kBitmapHeader:
        WriteShown(c, *g, "height", RecordWord(r, 10), &g->heightWritten);
        WriteShown(c, *g, "width", RecordWord(r, 8), &g->widthWritten);
        break;
      case picture_sig::kImageHeader:
        WriteShown(c, *g, "height", RecordWord(r, 12), &g->heightWritten);
        WriteShown(c, *g, "width", RecordWord(r, 10), &g->widthWritten);
        break;
      case SigAltText: WriteAlt(c, r); break;
      case SigBorder:
        *borderMet = true;
        WriteBorder(c, w, *g, r);
        break;
      case SigHtmlAttributes:
      case SigCellHtmlAttributes: WritePictureAttributes(c, w, g, r); break;
      default: break;
    }
  }
  return true;
}

}  // namespace

void WriteOutsidePicture(RenderContext* c, std::string_view source, std::string_view altText) {
  // A link holds no other link.
  const RenderWork* w = RunWork(c);
  const bool inLink = (w != nullptr && w->insideLink != 0) || IsTagOpen(c, 0, "</a>", false);
  const std::string href = inLink ? std::string() : PackageUrlText(source);
  const std::string_view text = !altText.empty() ? altText : href.empty() ? std::string_view() : source;
  if (!href.empty()) EmitFormat(c, "<a href=\"%s\">", HrefText(c, href).c_str());
  if (!text.empty()) WriteTextAsHtmlAt(c, text.data(), static_cast<std::uint16_t>(text.size()), 0, 0, 0, 0, 0);
  if (!href.empty()) Emit(c, "</a>");
}

Status ProcessXMLGraphic(RenderContext* c, std::uint16_t kind, std::uint16_t level) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return kRenderNoMemory;
  RecordNode* graphic = c->run.currentRecord;
  if (graphic == nullptr) return 0;
  const std::uint16_t debug = GetDebugLevel(c->run.session);
  if (debug >= 3) LogMessage("PXMLGr - IN");
  if (IconDropped(c, w)) {
    while (c->run.currentRecord->next != nullptr && IsPictureRecord(c->run.currentRecord->next->signature))
      c->run.currentRecord = c->run.currentRecord->next;
    return 0;
  }
  const std::uint16_t attachments = c->attachmentHandling;
  const bool caption = (c->flags6 & rf6::kAttachCaption) != 0;
  if (c->imageHandling == image_handling::kIgnore ||
      (IsMimeRun(c) && w->attachmentInHotspot != 0 &&
       (attachments == attachment_handling::kByName || (attachments == attachment_handling::kByReference && !caption))))
    return 0;
  if ((c->flags3 & rf3::kSuppressImages) != 0 && w->attachmentInHotspot == 0) {
    if (debug != 0) LogMessage("Image suppressed due to SuppressImages setting");
    SkipSuppressed(c);
    return 0;
  }

  PictureGroup g;
  g.graphic = graphic;
  PrepareDatabasePath(c, &g);
  Gather(c, w, &g);
  w->imageStyle.clear();
  char value[kOptionValueMax + 1];
  bool sourceGiven = AttributeValue(g, "src=", value);
  if (IsEpubRun(c) && g.imageHeader == nullptr) {
    // A package holds no picture from outside it: one its page would load
    // from an address (a bitmap beside it is the importer's stand-in)
    // shows as a link to it, or as its text.
    const bool address = g.imageReference != nullptr && RecordWord(g.imageReference, 4) == image_reference::kUrl;
    if (sourceGiven || address) {
      WriteOutsidePicture(c, sourceGiven ? std::string_view(value) : ImageReferenceText(g.imageReference),
                          g.altText != nullptr ? RecordText(g.altText, 12, RecordWord(g.altText, 4)) : "");
      w->lineStart = 0;
      return g.status;
    }
  } else if (sourceGiven && IsEpubRun(c)) {
    // A stored picture goes into the package, whatever its page's source was.
    DropOption(&g, "src=");
    sourceGiven = false;
  }

  const RecordNode* map = g.imageMap;
  if (map == nullptr) {
    const RecordNode* end = GroupEnd(graphic);
    if (end != nullptr && end->signature == SigEnd) map = MapAfter(end);
  }
  if (map != nullptr) {
    if (Logging(c)) ++w->improvementCount;
    if (const Status s = RenderImageMap(c, map, kind, static_cast<std::uint16_t>(level + 1)); s != 0) g.status = s;
  }

  const std::uint32_t tagStart = PendingLength(c);
  Emit(c, "<img");
  if (sourceGiven) {
    EmitFormat(c, " src=\"%s\"", value);
    g.srcBegun = g.srcComplete = true;
    DropOption(&g, "src=");
  }
  if (!g.srcComplete) {
    if (const RecordNode* reference = ImageResourceReference(g)) WriteResourceSource(c, &g, reference);
  }

  bool borderMet = false;
  if (WritePictureRecords(c, w, &g, tagStart, &borderMet)) {
    WriteAlignment(c, w, g);
    WriteDefaults(c, w, g, borderMet);
    if (!w->imageStyle.empty()) {
      Emit(c, " style=\"");
      Emit(c, w->imageStyle);
      Emit(c, "\"");
      w->imageStyle.clear();
    }
    if (map != nullptr) {
      const std::string_view name = RecordText(map, 36, RecordWord(map, 8));
      if (name.empty()) EmitFormat(c, " usemap=\"#%s\"", GeneratedMapName(c, map).c_str());
      else EmitFormat(c, " usemap=\"#%s\"", AttributeSafe(name).c_str());
    }
    EmitFormat(c, "%s>", EmptyTagEnd(c));
    WriteCaptionEnd(c, w, g);
  }
  if (debug >= 3) LogMessage("PXMLGr - OUT");
  w->lineStart = 0;
  return g.status;
}

}  // namespace vorta
