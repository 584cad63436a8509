#include "render/base/tag_stack.h"

#include <cstring>
#include <new>
#include <string_view>

#include "platform/text/ascii_case.h"
#include "render/base/output_text.h"

namespace vorta {
namespace {

OpenTagEntry** Top(RenderContext* c, std::uint16_t stack) {
  RenderWork* w = RunWork(c);
  return w == nullptr ? nullptr : &w->tags[stack == 0 ? 0 : 1];
}

// By InlineTag.
constexpr std::string_view kInlineClosings[kInlineClosingKinds] = {
    "</span>", "</font>", "</strong>", "</b>", "</em>", "</i>", "</u>", "</s>", "</strike>", "</sup>", "</sub>", "</a>"};

int InlineKind(std::string_view n) {
  if (n.size() < 4 || n.size() > 9 || n[0] != '<' || n[1] != '/' || n.back() != '>') return -1;
  const auto is = [&](std::size_t at, const char* letters) {
    for (std::size_t k = 0; letters[k] != '\0'; ++k)
      if (n[at + k] != letters[k]) return false;
    return true;
  };
  switch (n.size()) {
    case 4:
      switch (n[2]) {
        case 'b': return 3;
        case 'i': return 5;
        case 'u': return 6;
        case 's': return 7;
        case 'a': return 11;
        default: return -1;
      }
    case 5: return is(2, "em") ? 4 : -1;
    case 6: return !is(2, "su") ? -1 : n[4] == 'p' ? 9 : n[4] == 'b' ? 10 : -1;
    case 7: return is(2, "span") ? 0 : is(2, "font") ? 1 : -1;
    case 9: return is(2, "strong") ? 2 : is(2, "strike") ? 8 : -1;
    default: return -1;
  }
}

// Takes the top entry off the stack; the caller frees it with Recycle.
OpenTagEntry* Pop(RenderWork* w, OpenTagEntry** top) {
  OpenTagEntry* e = *top;
  *top = e->below;
  if (top == &w->tags[0] && e->inlineKind >= 0) --w->inlineOpen[e->inlineKind];
  return e;
}

void Recycle(RenderWork* w, OpenTagEntry* e) {
  e->below = w->spareTags;
  w->spareTags = e;
}

bool Same(std::string_view a, std::string_view b) { return a == b; }
bool AnyNoCase(std::string_view name, std::initializer_list<std::string_view> list) {
  for (std::string_view x : list)
    if (AsciiEqualNoCase(name, x)) return true;
  return false;
}
bool StackHas(const OpenTagEntry* e, std::initializer_list<std::string_view> list) {
  for (; e != nullptr; e = e->below)
    if (AnyNoCase(e->name, list)) return true;
  return false;
}

bool TableScopeRefuses(const OpenTagEntry* top, std::string_view n) {
  if (AnyNoCase(n, {"</td>", "</th>"})) return !StackHas(top, {"</tr>", "</table>"});
  if (AsciiEqualNoCase(n, "</tr>")) return !StackHas(top, {"</table>"});
  if (AnyNoCase(n, {"</li>", "</div>", "</p>"})) return !StackHas(top, {"</td>", "</th>", "</tr>", "</table>"});
  return false;
}

bool ListScopeRefuses(const OpenTagEntry* top, std::string_view n) {
  if (!AnyNoCase(n, {"</li>", "</ul>", "</ol>", "</div>", "</p>"})) return false;
  for (const OpenTagEntry* e = top; e != nullptr; e = e->below) {
    if (AsciiEqualNoCase(e->name, n)) return false;
    if (AnyNoCase(e->name, {"</td>", "</th>", "</tr>", "</table>"})) return true;
  }
  return false;
}

}  // namespace

Status PushOpenTag(RenderContext* c, std::uint16_t stack, const char* name, std::uint16_t value) {
  OpenTagEntry** top = Top(c, stack);
  if (top == nullptr || name == nullptr) return kRenderNoMemory;
  RenderWork* w = c->run.work;
  OpenTagEntry* e = w->spareTags;
  if (e != nullptr) {
    w->spareTags = e->below;
  } else {
    e = new (std::nothrow) OpenTagEntry;
    if (e == nullptr) return kRenderNoMemory;
  }
  e->name = name;
  e->value = value;
  e->inlineKind = stack == 0 ? static_cast<std::int8_t>(InlineKind(e->name)) : -1;
  if (e->inlineKind >= 0) ++w->inlineOpen[e->inlineKind];
  e->below = *top;
  *top = e;
  return 0;
}

Status PushTag(RenderContext* c, std::uint16_t stack, const char* name) { return PushOpenTag(c, stack, name, 0); }

std::uint32_t CloseTagsTo(RenderContext* c, std::uint16_t stack, const char* name, CloseRequest r,
                          std::string* text) {
  OpenTagEntry** top = Top(c, stack);
  if (top == nullptr || *top == nullptr) return 0;
  if (name == nullptr && (r.mustBeOpen || r.keepTarget || r.tableScope || r.listScope)) return 0;
  const std::string_view n = name != nullptr ? std::string_view(name) : std::string_view();
  RenderWork* w = c->run.work;
  if (r.mustBeOpen) {
    if (const int kind = stack == 0 ? InlineKind(n) : -1; kind >= 0 && w->inlineOpen[kind] == 0) return 0;
    const OpenTagEntry* e = *top;
    while (e != nullptr && !Same(e->name, n)) e = e->below;
    if (e == nullptr) return 0;
  }
  if (r.tableScope && TableScopeRefuses(*top, n)) return 0;
  if (r.listScope && ListScopeRefuses(*top, n)) return 0;
  const bool newlines = (c->flags1 & (rf1::kCrLf | rf1::kLf)) != 0;
  std::uint32_t result = 0;
  while (*top != nullptr) {
    if (r.keepTarget && name != nullptr && Same((*top)->name, n)) return result;
    OpenTagEntry* e = Pop(w, top);
    if (r.write && stack == 0) {
      if (text != nullptr) {
        *text += e->name;
      } else {
        Emit(c, e->name);
        if (newlines && AnyNoCase(e->name, {"</table>", "</tr>", "</body>", "</ul>", "</ol>", "</div>", "</p>"}))
          Emit(c, "\r\n");
      }
    }
    const bool match = name != nullptr && Same(e->name, n);
    Recycle(w, e);
    result = 1;
    if (name == nullptr || *top == nullptr || match) return 1;
  }
  return result;
}

std::uint32_t CloseOpenTags(RenderContext* c, std::uint16_t stack, const char* name, CloseRequest r) {
  return CloseTagsTo(c, stack, name, r, nullptr);
}

void CloseTagsAbove(RenderContext* c, std::uint16_t stack, const OpenTagEntry* mark, std::string* text) {
  OpenTagEntry** top = Top(c, stack);
  if (top == nullptr) return;
  RenderWork* w = c->run.work;
  while (*top != nullptr && *top != mark) {
    OpenTagEntry* e = Pop(w, top);
    if (text != nullptr) *text += e->name;
    Recycle(w, e);
  }
}

std::uint32_t IsTagOpen(RenderContext* c, std::uint16_t stack, std::string_view n, bool topOnly) {
  OpenTagEntry** top = Top(c, stack);
  if (top == nullptr || n.data() == nullptr) return 0;
  if (topOnly) return *top != nullptr && Same((*top)->name, n) ? 1 : 0;
  if (const int kind = stack == 0 ? InlineKind(n) : -1; kind >= 0) return c->run.work->inlineOpen[kind] != 0 ? 1 : 0;
  for (const OpenTagEntry* e = *top; e != nullptr; e = e->below)
    if (Same(e->name, n)) return 1;
  return 0;
}

std::string_view InlineClosing(InlineTag tag) { return kInlineClosings[static_cast<std::size_t>(tag)]; }

bool IsInlineTagOpen(RenderContext* c, InlineTag tag) {
  const RenderWork* w = RunWork(c);
  return w != nullptr && w->inlineOpen[static_cast<std::size_t>(tag)] != 0;
}

std::uint16_t GetOpenTagValue(RenderContext* c, std::uint16_t stack, const char* name, bool topOnly) {
  OpenTagEntry** top = Top(c, stack);
  if (top == nullptr || *top == nullptr || name == nullptr) return 0;
  const std::string_view n(name);
  if (topOnly) return Same((*top)->name, n) ? (*top)->value : 0;
  for (const OpenTagEntry* e = *top; e != nullptr; e = e->below)
    if (Same(e->name, n) && e->value != 0) return e->value;
  return 0;
}

std::uint32_t IsTagOpenInScope(RenderContext* c, std::uint16_t stack, const char* name, const char* b1,
                               const char* b2, const char* b3) {
  OpenTagEntry** top = Top(c, stack);
  if (top == nullptr || name == nullptr) return 0;
  const std::string_view n(name);
  for (const OpenTagEntry* e = *top; e != nullptr; e = e->below) {
    if (Same(e->name, n)) return 1;
    for (const char* b : {b1, b2, b3})
      if (b != nullptr && Same(e->name, b)) return 0;
  }
  return 0;
}

std::uint32_t IsTagOpenInScopeOf(RenderContext* c, std::uint16_t stack, const char* name, const char* barrier,
                                 const char* b2) {
  if (barrier == nullptr) return 0;
  return IsTagOpenInScope(c, stack, name, barrier, b2, nullptr);
}

void CloseAutoLink(RenderContext* c) {
  RenderWork* w = RunWork(c);
  if (w == nullptr || w->pendingLinkStart == nullptr || c->run.outputPosition == nullptr) return;
  char* start = w->pendingLinkStart;
  w->pendingLinkStart = nullptr;
  char* end = c->run.outputPosition;
  if (start > end || start < c->run.outputBuffer) {
    // The start went out with a flush: the anchor still has to end.
    Emit(c, "\"></a>");
    return;
  }
  // The address text (already escaped in the href) is written again as the
  // link's text: take a copy, since the writes move the buffer.
  const std::string address(start, static_cast<std::size_t>(end - start));
  Emit(c, "\">");
  Emit(c, address);
  Emit(c, "</a>");
}

}  // namespace vorta
