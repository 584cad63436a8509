// The image handler of the HTML import: an img (or v:imagedata) element
// becomes a picture, a resource reference, an attachment's picture, a copy
// of a graphic already in rich text, or a linked image; its client-side
// image map becomes regions or a hotspot. ConvertHtmlImage (element_handlers.h)
// runs the stages declared here.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/status.h"

namespace vorta {

struct ImportHtmlContext;
struct OperationState;
struct HtmlNode;
struct ImageRecordOptions;

// What the element says about its picture, read once per element.
struct ImageDescription {
  HtmlNode* element = nullptr;
  std::uint16_t width = 0;  // pixels; 0 unknown
  std::uint16_t height = 0;
  bool widthGiven = false;
  bool heightGiven = false;
  // A suffix of the src attribute's value (leading blanks removed), so it
  // ends in the value's NUL; the element outlives the handler's call.
  std::string_view src;
  bool hasAlt = false, hasAlign = false, hasHspace = false, hasVspace = false, hasBorder = false;
  std::string alt, align, hspace, vspace, border, usemap;
  bool hasUsemap = false;
  std::uint16_t borderWidth = 0;
  std::string borderOptions;  // the drawn-sides border set

  const char* Alt() const { return hasAlt ? alt.c_str() : nullptr; }
  const char* Align() const { return hasAlign ? align.c_str() : nullptr; }
  const char* Hspace() const { return hasHspace ? hspace.c_str() : nullptr; }
  const char* Vspace() const { return hasVspace ? vspace.c_str() : nullptr; }
  const char* Border() const { return hasBorder ? border.c_str() : nullptr; }
  // The layout the picture records take; the border width only when asked.
  ImageRecordOptions RecordOptions(bool withBorder) const;
  // Alt, align, hspace, vspace or a border set: the picture is wrapped.
  bool Wrapped() const { return !borderOptions.empty() || hasAlt || hasAlign || hasHspace || hasVspace; }
};

// Stage 1: the element's size, alignment, spacing, border, alt and src.
void ReadImageDescription(ImportHtmlContext* context, HtmlNode* element, ImageDescription* image);

// Image types by name ending (".gif", ".jpg"/".jpeg", ".png") and, for a
// name without one, by the bytes' signature; 0 for neither.
std::uint16_t ImageTypeFromName(std::string_view name);
std::uint16_t ImageTypeFromBytes(std::span<const std::uint8_t> bytes);

// Writes the bytes as an inline picture (wrapped in BEGIN and END with its
// border record when the element asks for it). Bytes of no known type
// write nothing and give lib::kInvalid.
Status WriteInlinePicture(OperationState* state, ImportHtmlContext* context, const ImageDescription& image,
                          std::span<const std::uint8_t> bytes, std::uint16_t type);

// Stage 2: the sources in their order; the first that applies decides.
// *stop is set when the element's image map must not be converted (an
// option text that could not be allocated).
Status ConvertImageSource(OperationState* state, ImportHtmlContext* context, ImageDescription& image,
                          bool* stop);

// The last source: a graphic of a note's rich text named by its element
// address, copied with the element's size, alt, border, alignment and
// spacing. True when one was found and written (*status: the last call's).
bool CopyAddressedGraphic(OperationState* state, ImportHtmlContext* context, const ImageDescription& image,
                          Status* status);

// A picture the platform loads from the URL, with the element's options:
// the load type, the class hint of the sides left open, the sides (from
// the URL's picture or the enclosing cell when the element has none) and
// the border set. The sides found are kept in `image`.
std::string LinkedImageOptions(ImportHtmlContext* context, ImageDescription& image);
Status WriteLinkedImage(OperationState* state, ImportHtmlContext* context, ImageDescription& image);
// A picture of an attachment named after "$File" in src, linked.
Status WriteLinkedAttachmentImage(OperationState* state, const ImageDescription& image);

// Whether `node` or an element below it is an image map: a picture finds
// its map by name anywhere in the tree.
bool HoldsImageMap(const HtmlNode* node);
// Stage 3: the element's client-side image map.
Status ConvertHtmlImageMap(OperationState* state, ImportHtmlContext* context, std::string_view usemap,
                           Status status);

}  // namespace vorta
