// Pictures the platform loads when the document is shown: linked URL
// images and linked attachments, with their option texts.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/base/logging.h"
#include "foundation/base/options.h"
#include "foundation/base/status.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/image_import.h"
#include "htmlimport/handlers/sibling_images.h"
#include "htmlimport/styles/border_options.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/styles/option_text.h"
#include "htmlparse/tree/html_node.h"
#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/builders/build_graphic.h"

namespace vorta {

namespace {

constexpr std::uint16_t kUrlKind = 2;
constexpr std::uint16_t kAttachmentKind = 3;
constexpr std::uint16_t kCellFallbackLimit = 100;

void AppendSize(std::string* out, const char* name, std::uint16_t pixels, bool given) {
  if (pixels != 0 || given) AppendNumberEntry(out, name, pixels, "");
}

void AppendTexts(std::string* out, const ImageDescription& image) {
  if (image.hasAlt) AppendOptionEntry(out, "AltText", image.alt);
  if (image.hasHspace) AppendOptionEntry(out, "HSpace", image.hspace);
  if (image.hasVspace) AppendOptionEntry(out, "VSpace", image.vspace);
  if (image.hasBorder) AppendOptionEntry(out, "Border", image.border);
}

std::uint16_t Scaled(std::uint16_t known, std::uint16_t knownOfUrl, std::uint16_t otherOfUrl) {
  const std::uint32_t value = static_cast<std::uint32_t>(known) * otherOfUrl / knownOfUrl;
  return static_cast<std::uint16_t>(std::min<std::uint32_t>(value, 0xFFFF));
}

// The sides the URL's picture tells, for the sides the element left open.
void SizeFromUrl(ImportHtmlContext* context, ImageDescription& image) {
  if ((image.width != 0 && image.height != 0) || context->retrieveUrlImages == 0) return;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  const char* url = image.src.data();
  if (DebugLevel != 0)
    LogMessage(0, "DBG: About to call GetImageSizeFromURL: url=%s width=%ld  height=%ld", url, 0L, 0L);
  MeasureUrlImage(url, &width, &height);
  if (DebugLevel != 0)
    LogMessage(0, "DBG: Called GetImageSizeFromURL: url=%s width=%ld  height=%ld", url, static_cast<long>(width),
               static_cast<long>(height));
  if (image.width == 0 && image.height == 0) {
    image.width = width;
    image.height = height;
  } else if (image.width == 0 && height != 0) {
    image.width = Scaled(image.height, height, width);
  } else if (image.height == 0 && width != 0) {
    image.height = Scaled(image.width, width, height);
  }
}

// The enclosing cell's width in pixels, 0 when there is none.
std::uint16_t CellWidth(ImportHtmlContext* context, HtmlNode* element, bool* onlyChild) {
  HtmlNode* cell = element->parent;
  while (cell != nullptr && !ElementNamed(cell, "td") && !ElementNamed(cell, "th")) {
    if (ElementNamed(cell, "tr") || ElementNamed(cell, "table")) return 0;
    cell = cell->parent;
  }
  if (cell == nullptr) return 0;
  *onlyChild = cell->content == element && element->next == nullptr;
  const char* attribute = GetNodeAttributeValue(cell, "width");
  if (attribute != nullptr && std::strchr(attribute, '%') == nullptr)
    return static_cast<std::uint16_t>(std::clamp(std::atoi(attribute), 0, 0xFFFF));
  StyleValue css(context, cell, "width");
  if (!css.has() || css.percent()) return 0;
  return CssLengthToPixels(context, css.text(), 0);
}

}  // namespace

std::string LinkedImageOptions(ImportHtmlContext* context, ImageDescription& image) {
  std::string options;
  char load[kOptionValueMax + 1] = {};
  if (context->options != nullptr && GetOption(context->options.get(), "LoadType=", load) != 0)
    AppendOptionEntry(&options, "LoadType", load);
  else
    AppendOptionEntry(&options, "LoadType", "Deferred");
  SizeFromUrl(context, image);
  if (context->tableLevel > 0 && image.width == 0) {
    bool onlyChild = false;
    const std::uint16_t n = CellWidth(context, image.element, &onlyChild);
    if (n != 0 && (n < kCellFallbackLimit || onlyChild)) {
      image.width = n;
      if (image.height == 0) {
        image.height = n;
        AppendOptionEntry(&options, "ImageHTMLClass", "NBase;");
      }
    }
  }
  if (image.width == 0 && image.height == 0) AppendOptionEntry(&options, "ImageHTMLClass", "NBase;");
  else if (image.height == 0) AppendOptionEntry(&options, "ImageHTMLClass", "WBase" + std::to_string(image.width) + ";");
  else if (image.width == 0) AppendOptionEntry(&options, "ImageHTMLClass", "HBase" + std::to_string(image.height) + ";");
  AppendSize(&options, "ImageWidth", image.width, image.widthGiven);
  AppendSize(&options, "ImageHeight", image.height, image.heightGiven);
  // The alt text goes with the picture as it does with a linked attachment.
  if (image.hasAlt) AppendOptionEntry(&options, "AltText", image.alt);
  std::string border;
  CalcBorderSetFromHTML(context, image.element, &border, border_mode::kEverySide);
  options += border;
  return options;
}

Status WriteLinkedImage(OperationState* state, ImportHtmlContext* context, ImageDescription& image) {
  const std::string options = LinkedImageOptions(context, image);
  return BuildLinkedImageRecords(kUrlKind, image.src.data(), options.c_str(), state);
}

Status WriteLinkedAttachmentImage(OperationState* state, const ImageDescription& image) {
  const std::string_view src = image.src;
  const std::size_t at = src.find("$File");
  std::string_view name = src.substr(std::min(src.size(), at + 6));
  name = name.substr(0, name.find('/'));
  std::string options;
  AppendSize(&options, "ImageWidth", image.width, image.widthGiven);
  AppendSize(&options, "ImageHeight", image.height, image.heightGiven);
  AppendTexts(&options, image);
  return BuildLinkedImageRecords(kAttachmentKind, std::string(name).c_str(), options.c_str(), state);
}

}  // namespace vorta
