// The open-tag stacks: every start tag whose element a later record closes
// has its closing text pushed here, and closing by name writes every closing
// text above it in order. Stack 0 is the main stack; any other selector is
// the second stack.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/status.h"
#include "render/base/render_work.h"

namespace vorta {

constexpr char kCloseAll[] = "*";

// 0, or 263 when the entry cannot be made (nothing is pushed).
Status PushOpenTag(RenderContext* c, std::uint16_t stack, const char* name, std::uint16_t value);
Status PushTag(RenderContext* c, std::uint16_t stack, const char* name);

struct CloseRequest {
  bool write = false;
  bool mustBeOpen = false;
  bool keepTarget = false;
  bool tableScope = false;
  bool listScope = false;
};
// Writes what it pops; the named tag must be open.
constexpr CloseRequest kWriteFound{true, true, false, false, false};
// The same, stopping at an open list.
constexpr CloseRequest kCloseInList{true, true, false, false, true};

// Pops down to `name` (see the flags); popped texts go to `text` when given
// (appended, no line breaks) or to the output. 1 when something was popped.
std::uint32_t CloseTagsTo(RenderContext* c, std::uint16_t stack, const char* name, CloseRequest request,
                          std::string* text);
std::uint32_t CloseOpenTags(RenderContext* c, std::uint16_t stack, const char* name, CloseRequest request);
// Closes `name` on the main stack unless an open list comes first.
inline std::uint32_t CloseInList(RenderContext* c, const char* name) {
  return CloseOpenTags(c, 0, name, kCloseInList);
}
// Pops every entry above `mark`, appending their texts to `text`.
void CloseTagsAbove(RenderContext* c, std::uint16_t stack, const OpenTagEntry* mark, std::string* text);
// Whether a closing text is on the stack (at its top only, with topOnly).
// The inline closings of text runs are answered from the main stack's
// counts, without a walk.
std::uint32_t IsTagOpen(RenderContext* c, std::uint16_t stack, std::string_view name, bool topOnly);

// The inline closings of text runs, which the main stack counts as they
// are pushed and popped.
enum class InlineTag : std::uint8_t {
  kSpan, kFont, kStrong, kBold, kEm, kItalic, kUnderline, kS, kStrike, kSup, kSub, kAnchor
};
// Its closing text ("</span>" for kSpan).
std::string_view InlineClosing(InlineTag tag);
// Whether the main stack holds the tag's closing, from its count.
bool IsInlineTagOpen(RenderContext* c, InlineTag tag);
std::uint16_t GetOpenTagValue(RenderContext* c, std::uint16_t stack, const char* name, bool topOnly);
std::uint32_t IsTagOpenInScope(RenderContext* c, std::uint16_t stack, const char* name, const char* b1,
                               const char* b2, const char* b3);
std::uint32_t IsTagOpenInScopeOf(RenderContext* c, std::uint16_t stack, const char* name,
                                 const char* barrier, const char* b2);
// Finishes an automatic link whose anchor start tag is still open.
void CloseAutoLink(RenderContext* c);

}  // namespace vorta
