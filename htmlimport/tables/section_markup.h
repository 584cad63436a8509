// The collapsible sections the system's own renderer writes: a header
// with a twistie (a character or an image) and the title, then the
// content. The recogniser gives back the header texts, the title colour
// and font.
#pragma once

#include <cstdint>

namespace vorta {

struct ImportHtmlContext;
struct HtmlNode;

// Sizes of the three text outputs.
constexpr std::uint16_t kSectionFirstTextSize = 64;
constexpr std::uint16_t kSectionTitleSize = 100;
constexpr std::uint16_t kSectionThirdTextSize = 64;

// True when `node` (a div, or a table inside one) starts a section. Every
// output may be null; without a title buffer only the twistie-image
// shapes are accepted.
bool ParseSectionMarkup(ImportHtmlContext* context, HtmlNode* node, char* firstText, char* title, char* thirdText,
                        std::uint32_t* titleFont, std::uint32_t* titleColour);

// The nearest ancestor, the parent first, named `name` (ignoring case).
HtmlNode* FindEnclosingElement(const HtmlNode* node, const char* name);

}  // namespace vorta
