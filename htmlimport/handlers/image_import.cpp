// ConvertHtmlImage: the element's description, its source, its image map.
#include "htmlimport/handlers/image_import.h"

#include <algorithm>
#include <cstring>

#include "files/zip/zipstor.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/logging.h"
#include "foundation/base/session.h"
#include "foundation/base/status.h"
#include "foundation/base/text.h"
#include "foundation/elements/properties/option_readers.h"
#include "foundation/elements/properties/record_fields.h"
#include "htmlimport/context/import_chain.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/element_handlers.h"
#include "htmlimport/styles/border_options.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/context/document_text.h"
#include "htmlparse/tree/html_node.h"
#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/records/record_kinds.h"
#include "richtext/engine/walk/op_state.h"
#include "richtext/records/chain/core/record_chain.h"
#include "richtext/records/para/image_records.h"
#include "richtext/records/para/image_size.h"

namespace vorta {

namespace {

constexpr std::uint16_t kPictureConstruct = SigPicture;  // BEGIN and END of a picture group
constexpr std::uint16_t kDefaultLength = 100;  // a length that does not convert
constexpr std::uint16_t kImageTraceLevel = 2;

const char* ImportProductName(const ImportHtmlContext* context) {
  return context->session != nullptr && context->session->productName[0] != '\0' ? context->session->productName
                                                                                 : "Vorta";
}

// True while the session has an archive open. PrepareSource then leaves both the address and the
// base path as they are.
bool PackageOpen(const ImportHtmlContext* context) {
  return context->session != nullptr && context->session->state != nullptr &&
         context->session->state->packageArchive != nullptr;
}

// A length of pixels the picture takes whatever holds it: a number, not
// auto, inherit or a share of the container.
bool IsOwnLength(const char* text) {
  while (*text == ' ') ++text;
  // "12px" and ".5in" pass; "auto", "50%" and "-3" do not. Leading blanks are skipped first.
  return (IsAsciiDigit(*text) || *text == '.') && std::strchr(text, '%') == nullptr;
}

// The CSS length, else the attribute; 0 when neither is there. A CSS value
// that is no length of the picture's own (height:auto beside a height
// attribute, say) gives way to the attribute, and with none the side is
// unknown.
void ReadSide(ImportHtmlContext* context, HtmlNode* node, const char* name, std::uint16_t* pixels, bool* given) {
  // With neither a style nor an attribute the caller's values stay untouched, so the side remains
  // not given.
  StyleValue value(context, node, name, name, 0);
  if (!value.has()) return;
  const char* text = value.text();
  if (!IsOwnLength(text)) {
    // height:auto beside height="40" gives 40 pixels. A CSS 50% with no usable attribute leaves
    // the side unknown. A result of 0 counts as given just when the context allows zero sizes and
    // the text starts with a digit.
    text = GetNodeAttributeValue(node, name);
    if (text == nullptr || !IsOwnLength(text)) return;
  }
  *pixels = CssLengthToPixels(context, text, kDefaultLength);
  *given = *pixels != 0 || (context->allowZeroSize != 0 && IsAsciiDigit(text[0]));
}

// Tells an absent attribute from an empty one: alt="" returns true with an empty string, a missing
// alt returns false.
bool ReadAttribute(HtmlNode* node, const char* name, std::string* out) {
  const char* value = GetNodeAttributeValue(node, name);
  if (value == nullptr) return false;
  out->assign(value);
  return true;
}

bool IsSquareWrap(const HtmlNode* node) {
  if (!ElementNamed(node, "w:wrap")) return false;
  const char* type = GetNodeAttributeValue(node, "type");
  return type != nullptr && AsciiEqualNoCase(type, "square");
}

// VML pictures float left when a square text wrap follows them; other
// pictures take their side from the CSS float around them.
void ReadAlignment(ImportHtmlContext* context, ImageDescription* image) {
  HtmlNode* node = image->element;
  // An align attribute already read keeps its value here, and the picture goes on to the CSS float
  // instead.
  if (ElementNamed(node, "v:imagedata") && !image->hasAlign) {
    const HtmlNode* next = node->next;
    // The wrap may be the next sibling or the one after it, so one other node can stand between. A
    // w:wrap of another type directly behind the picture ends the look-ahead.
    const bool wrapped =
        IsSquareWrap(next) || (next != nullptr && !ElementNamed(next, "w:wrap") && IsSquareWrap(next->next));
    if (wrapped) {
      image->align = "left";
      image->hasAlign = true;
    }
    return;
  }
  StyleValue side(context, node, "float", nullptr, 1);
  if (!side.has()) return;
  // Left is tried first, so it wins in a value that contains both words. Other values, such as
  // none, leave the align attribute in force.
  const char* found = StrFindNoCase(side.text(), "left") != nullptr    ? "left"
                      : StrFindNoCase(side.text(), "right") != nullptr ? "right"
                                                                       : nullptr;
  if (found == nullptr) return;
  image->align = found;
  image->hasAlign = true;
}

void PrepareSource(ImportHtmlContext* context, ImageDescription* image) {
  std::string_view& src = image->src;
  const std::size_t lead = src.find_first_not_of(" \r\n");
  // Just the front of the view is cut, so its end stays at the attribute's terminator. The trace
  // in ConvertHtmlImage prints data() as a C string and depends on that.
  src.remove_prefix(lead == std::string_view::npos ? src.size() : lead);
  if (src.empty()) return;
  const bool package = PackageOpen(context);
  // An editor's page lives two levels below the server root.
  if ((context->importFlags & import_html::kEditorFlag) != 0 && !package) {
    // One character less than the prefix is removed, to keep the slash: "../../a.gif" and
    // "../a.gif" both become "/a.gif".
    if (src.starts_with("../../")) src.remove_prefix(5);
    else if (src.starts_with("../")) src.remove_prefix(2);
  }
  // Changes the context's own base path, so the forward slashes remain for the elements that
  // follow.
  if (!package) std::replace(context->basePath, context->basePath + std::strlen(context->basePath), '\\', '/');
}

// The first picture record written after `before` (null: the chain's start).
RecordNode* FirstPictureAfter(const ImportHtmlContext* context, const RecordNode* before) {
  // The last record written is the insertion point or, without one, the chain's tail. If it is
  // still `before`, the source wrote nothing.
  const RecordNode* last = context->insertPoint != nullptr ? context->insertPoint : context->chainTail;
  if (last == before) return nullptr;
  for (RecordNode* n = before != nullptr ? before->next : context->chainHead; n != nullptr; n = n->next) {
    if (n->signature == SigPicture) return n;
    // Tested after the signature, so the last record can itself be the picture. Records behind the
    // insertion point were there earlier and are not searched.
    if (n == last) break;
  }
  return nullptr;
}

}  // namespace

// Order matters: the align attribute is read before ReadAlignment, which may replace it or give
// way to it, and src before PrepareSource trims it.
void ReadImageDescription(ImportHtmlContext* context, HtmlNode* element, ImageDescription* image) {
  image->element = element;
  ReadSide(context, element, "width", &image->width, &image->widthGiven);
  ReadSide(context, element, "height", &image->height, &image->heightGiven);
  if (const char* src = GetNodeAttributeValue(element, "src")) image->src = src;
  image->hasUsemap = ReadAttribute(element, "usemap", &image->usemap);
  image->hasAlign = ReadAttribute(element, "align", &image->align);
  image->hasAlt = ReadAttribute(element, "alt", &image->alt);
  // The alt text is document text: the records hold it in the platform set.
  if (image->hasAlt) image->alt = DocumentTextToPlatform(context->charsetId, image->alt);
  // The substitute is for an alt that is present but empty. An element with no alt attribute keeps
  // hasAlt false.
  if (image->hasAlt && image->alt.empty() && !context->blankAltString.empty()) image->alt = context->blankAltString;
  image->hasHspace = ReadAttribute(element, "hspace", &image->hspace);
  image->hasVspace = ReadAttribute(element, "vspace", &image->vspace);
  image->hasBorder = ReadAttribute(element, "border", &image->border);
  // Clamped to what 16 bits hold: "-2" gives 0, "70000" gives 65535, and a text that is no number
  // gives 0.
  if (image->hasBorder) image->borderWidth = static_cast<std::uint16_t>(std::clamp(std::atoi(image->border.c_str()), 0, 0xFFFF));
  ReadAlignment(context, image);
  PrepareSource(context, image);
}

ImageRecordOptions ImageDescription::RecordOptions(bool withBorder) const {
  ImageRecordOptions o;
  o.width = width;
  o.height = height;
  o.altText = Alt();
  o.alignment = Align();
  o.hspace = Hspace();
  o.vspace = Vspace();
  // Left unset for a caller that writes its own border record, as WriteInlinePicture does.
  if (withBorder) o.borderWidth = Border();
  return o;
}

// Compares the ending without regard to case: "photo.JPG" is a JPEG. A query behind the name, as
// in "a.gif?x=1", hides the ending and gives 0.
std::uint16_t ImageTypeFromName(std::string_view name) {
  const auto has = [&](std::string_view ending) {
    return name.size() >= ending.size() && AsciiEqualNoCase(name.substr(name.size() - ending.size()), ending);
  };
  if (has(".gif")) return image_type::kGif;
  if (has(".jpeg") || has(".jpg")) return image_type::kJpeg;
  if (has(".png")) return image_type::kPng;
  return 0;
}

// The size is checked before the compare, so empty or short data gives 0. "GIF8" covers both
// GIF87a and GIF89a.
std::uint16_t ImageTypeFromBytes(std::span<const std::uint8_t> bytes) {
  const auto starts = [&](std::initializer_list<std::uint8_t> head) {
    return bytes.size() >= head.size() && std::equal(head.begin(), head.end(), bytes.begin());
  };
  if (starts({'G', 'I', 'F', '8'})) return image_type::kGif;
  if (starts({0xFF, 0xD8, 0xFF})) return image_type::kJpeg;
  if (starts({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return image_type::kPng;
  return 0;
}

Status WriteInlinePicture(OperationState* state, ImportHtmlContext* context, const ImageDescription& image,
                          std::span<const std::uint8_t> bytes, std::uint16_t type) {
  // The type is settled before anything is written, so data of an unknown kind leaves no open
  // BEGIN in the chain.
  if (type == 0) type = ImageTypeFromBytes(bytes);
  if (type == 0) return lib::kInvalid;
  const bool wrapped = image.Wrapped();
  if (wrapped) {
    if (Status s = AppendImportBegin(kPictureConstruct, kGroupVersion, context); s != 0) return s;
  }
  // The border record follows the picture's own records.
  Status status = ImageBufferToRecords(bytes.data(), static_cast<std::uint32_t>(bytes.size()), type, &state->writer,
                                       image.RecordOptions(false), wrapped);
  // A wrapped picture goes on even when its records failed: the border and the END must still
  // follow, or the BEGIN would stay open. A failure there replaces the earlier status.
  if (!wrapped) return status;
  std::uint8_t record[border::kSize] = {};
  PutU16(record, 0, SigBorder);
  PutU16(record, 2, border::kSize);
  // The result of parsing goes to the context alone. The border record is written either way and
  // does not change the returned status.
  context->lastStatus = ParseBorderOptions(context->session, SigBorder, record, image.borderOptions.c_str(), 1);
  if (Status s = AppendImportRecord(record, SigBorder, border::kSize, context); s != 0) status = s;
  if (Status s = AppendImportEnd(kPictureConstruct, kGroupVersion, context); s != 0) status = s;
  return status;
}

Status ConvertHtmlImage(OperationState* state, ImportHtmlContext* context, HtmlNode* node, std::uint16_t) {
  if (state == nullptr || context == nullptr || node == nullptr) return lib::kInvalid;
  ImageDescription image;
  ReadImageDescription(context, node, &image);
  // A picture without an address is not an error: nothing is written and the import goes on.
  if (image.src.empty()) return 0;
  CalcBorderSetFromHTML(context, node, &image.borderOptions, border_mode::kDrawnSides);
  if (DebugLevel > kImageTraceLevel) LogMessage(0, "%s: Resolving image address '%s'", ImportProductName(context), image.src.data());
  bool stop = false;
  // Must be taken before the source is converted; FirstPictureAfter uses it to tell the new
  // records from the old ones.
  const RecordNode* before = context->insertPoint != nullptr ? context->insertPoint : context->chainTail;
  Status status = ConvertImageSource(state, context, image, &stop);
  // The source conversion can end the work here, and then neither the picture node nor the image
  // map is touched.
  if (stop) return status;
  // The image map's regions attach to the picture just written.
  context->builder.graphicNode[0] = FirstPictureAfter(context, before);
  // The map receives the picture's status, and what it returns takes that status's place.
  if (image.hasUsemap) status = ConvertHtmlImageMap(state, context, image.usemap, status);
  return status;
}

}  // namespace vorta
