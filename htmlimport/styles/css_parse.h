// The style-sheet parser: one forward scan of style-sheet text into the
// rules of a CSS rule store, written for the simple selectors imported HTML
// carries (element names, one id or class per simple selector, descendant
// chains, the before and after pseudo-elements, :link). Any other selector
// is refused together with its block; the rest of the text is still read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/status.h"

namespace vorta {

struct ImportHtmlContext;
struct RenderContext;

namespace css_parse {
constexpr std::size_t kSelectorTextSize = 4096;  // longer selectors are refused with their block
constexpr std::size_t kPartSize = 128;           // each selector part keeps at most 127 characters
constexpr std::size_t kAtKeywordSize = 128;
}  // namespace css_parse

// Fills the import context's rule store, or with no context the render
// context's store; the target store exists after the call (made empty when
// missing). Reads at most `length` bytes (no terminating zero needed);
// lengths above 65,535 are cut to it. 0, or lib::kNoMemory when the store
// cannot be made.
Status ParseCssText(ImportHtmlContext* context, RenderContext* render, const char* text, std::uint32_t length);

// A letter, then letters and digits, copied into `buffer` (cut to its
// size, always terminated); the position after it. No letter at `pos`: the
// position unchanged and an empty buffer.
std::size_t ReadCssIdentifier(std::size_t pos, const char* text, std::size_t length, char* buffer,
                              std::size_t size);
// Past an at-rule body: one character, then up to and past the next ";",
// or past the next "}" when a "{" comes first.
std::size_t SkipCssAtRule(std::size_t pos, const char* text, std::size_t length);

}  // namespace vorta
