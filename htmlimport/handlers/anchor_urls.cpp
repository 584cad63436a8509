// URL links: the URL under the base path, the colour and style words of
// the link's text runs, and the target frame.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "htmlimport/context/import_context.h"
#include "htmlimport/context/style_value.h"
#include "htmlimport/css/node_queries.h"
#include "htmlimport/handlers/anchor_links.h"
#include "htmlimport/handlers/anchor_work.h"
#include "htmlimport/styles/css_units.h"
#include "htmlimport/context/document_text.h"
#include "platform/core/log.h"
#include "platform/text/ascii_case.h"
#include "richtext/engine/walk/build_common.h"
#include "richtext/engine/walk/build_link.h"

namespace vorta {

namespace {

// Writes an anchor as a URL hotspot and prepares the look of its text. UrlLink resolves the href
// with UrlFromHref, refuses an address that is too long, and leaves the words from UrlFontWords in
// the context's fontColourText for the text runs. It then begins the hotspot, sets hotspotOpen so
// the converter closes it, and adds the target frame. The font words have to be built before that
// flag is set, because the decoration depends on whether another hotspot was already open.
constexpr double kPointsPerPixel = 0.77;
constexpr double kPointsPerPica = 12.0;
// The lower bound for em and pc sizes; px and plain numbers are not raised to it.
constexpr double kSmallestRelativeSize = 2.0;
constexpr double kLargestSize = 65535.0;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string DecorationWords(const StyleValue& decoration, bool hotspotOpen) {
  // A link without a declared decoration is underlined, while a declared value without a known
  // word, such as "overline", adds nothing.
  if (!decoration.has()) return " +Underline";
  const std::string_view value = Trimmed(decoration.view());
  if (AsciiEqualNoCase(value, "none")) return " -Underline -Strikethrough";
  std::string words;
  const bool underline = AsciiContainsNoCase(value, "underline");
  if (underline) words += " +Underline";
  if (AsciiContainsNoCase(value, "line-through")) {
    words += " +Strikethrough";
    // Inside an open hotspot, "line-through" alone has to switch the underline off explicitly.
    if (hotspotOpen && !underline) words += " -Underline";
  }
  return words;
}

// The size in whole points (halves round up), or -1 for none.
long SizePoints(const ImportHtmlContext* context, std::string_view value) {
  // strtod needs terminated text, and end points into this copy, so the copy must live as long as
  // the unit is read.
  const std::string text(Trimmed(value));
  if (text.empty()) return -1;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // Stands as it is for "pt" or for a number without a unit.
  double points = number;
  // No leading number means a keyword such as "large", sized against the current font or, if that
  // has no size, the base size. A font level beyond the stack reads entry 0.
  if (end == text.c_str()) {
    const std::uint8_t current =
        context->fontStack[context->fontLevel < import_html::kFontStackSize ? context->fontLevel : 0].pointSize;
    points = CssFontSizeToPoints(context, text.c_str(), current != 0 ? current : context->basePtSize);
  } else {
    const std::string_view unit = Trimmed(end);
    // 16px gives 12.32 and ends as 12 points; 1.5em on a base of 10 gives 15.
    if (AsciiStartsWithNoCase(unit, "px")) points = number * kPointsPerPixel;
    else if (AsciiStartsWithNoCase(unit, "em"))
      points = std::max(number * context->basePtSize, kSmallestRelativeSize);
    else if (AsciiStartsWithNoCase(unit, "pc")) points = std::max(number * kPointsPerPica, kSmallestRelativeSize);
  }
  // strtod also accepts "inf" and "nan", and converting those to long would be undefined, so they
  // count as no size.
  if (!std::isfinite(points)) return -1;
  return static_cast<long>(std::floor(std::clamp(points, 0.0, kLargestSize) + 0.5));
}

}  // namespace

std::string UrlFromHref(std::string_view href, std::string_view basePath) {
  const std::string base(basePath);
  // A colon anywhere marks the href as complete, as in "mailto:x", and it is kept unchanged.
  if (href.find(':') != std::string_view::npos) return std::string(href);
  // "//host/x" is not rooted, since it names a host. The size test lets a lone "/" pass without
  // reading a second character.
  const bool rooted = !href.empty() && href[0] == '/' && (href.size() == 1 || href[1] != '/');
  // The leading slash is left out of the comparison: with base "app", "/app/x" stays as it is and
  // "/img/x" becomes "app/img/x".
  if (rooted && !AsciiStartsWithNoCase(href.substr(1), basePath)) return base + std::string(href);
  // A relative path is joined without adding a separator. "#top", "?x" and "../x" start with
  // neither letter nor digit and stay unchanged.
  if (!href.empty() && IsAsciiAlnum(href[0])) return base + std::string(href);
  return std::string(href);
}

std::string UrlFontWords(AnchorWork& w) {
  ImportHtmlContext* context = w.context;
  HtmlNode* node = w.node;
  std::string words;
  // The CSS colour wins over the link attribute, and "Blue" stands in when both are missing or
  // empty.
  if (const StyleValue colour = NodeStyle(node, "color", context->ruleStore);
      colour.has() && colour.text()[0] != '\0') {
    words = colour.text();
  } else if (const char* link = GetNodeAttributeValue(node, "link"); link != nullptr && link[0] != '\0') {
    words = link;
  } else {
    words = "Blue";
  }
  words += DecorationWords(NodeStyle(node, "text-decoration", context->ruleStore), context->hotspotOpen != 0);
  if (const StyleValue size = NodeStyle(node, "font-size", context->ruleStore); size.has()) {
    if (const long points = SizePoints(context, size.view()); points >= 0) {
      char text[24];
      // SizePoints stops at 65535, so the longest text is " 65535pt", well within the buffer.
      std::snprintf(text, sizeof text, " %ldpt", points);
      words += text;
    }
  }
  if (const StyleValue style = NodeStyle(node, "font-style", context->ruleStore); style.has()) {
    if (AsciiEqualNoCase(Trimmed(style.view()), "normal")) words += " -italic";
    else if (AsciiEqualNoCase(Trimmed(style.view()), "italic")) words += " +italic";
  }
  if (const StyleValue weight = NodeStyle(node, "font-weight", context->ruleStore); weight.has()) {
    const std::string_view value = Trimmed(weight.view());
    if (AsciiEqualNoCase(value, "normal") || AsciiEqualNoCase(value, "lighter")) words += " -bold";
    else if (AsciiEqualNoCase(value, "bold")) words += " +bold";
  }
  // UrlLink copies the words with their terminator into fontColourText unchecked, so this limit
  // keeps the copy to 64 bytes.
  if (words.size() > anchor_link::kFontWordsMax) words.resize(anchor_link::kFontWordsMax);
  return words;
}

Status UrlLink(AnchorWork& w) {
  ImportHtmlContext* context = w.context;
  const std::string url =
      ImportTextToPlatform(context, UrlFromHref(w.href, context->basePathGiven != 0 ? context->basePath : ""));
  // A URL no link record can hold is refused before anything is written;
  // the text is imported as text, and the log says why the link went.
  if (url.size() > kLinkTargetMax) {
    LogMessage(0, "HTML import: a link's address of %zu bytes is longer than a link holds (%u bytes); its text is "
               "kept without the link",
               url.size(), static_cast<unsigned>(kLinkTargetMax));
    return lib::kRefused;
  }
  const std::string words = UrlFontWords(w);
  std::memcpy(context->fontColourText, words.c_str(), words.size() + 1);
  // A copy, because linkText is a view into the lexer's text and has no terminator of its own.
  const std::string text(w.linkText);
  Status status = BeginUrlHotspot(text.c_str(), static_cast<std::uint32_t>(text.size()), url.c_str(),
                                  static_cast<std::uint32_t>(url.size()), w.state, 1);
  if (status != 0) return status;
  // Set right after the hotspot begins, so that it is still closed if the target frame or the
  // empty run fails.
  context->hotspotOpen = 1;
  if (w.target != nullptr && w.target[0] != '\0')
    status = AppendTargetFrame(w.state, w.target, std::strlen(w.target));
  // A link without text still gets a run, even after a failed target frame; the earlier error is
  // the one returned.
  if (w.linkText.empty()) {
    const Status run = AppendEmptyDefaultRun(w);
    if (status == 0) status = run;
  }
  return status;
}

}  // namespace vorta
