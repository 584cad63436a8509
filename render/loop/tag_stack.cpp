/*
 * Keeps track of which tags are still to be closed, as two linked stacks of closing-tag texts with
 * the newest on top. Callers push a closing tag when they write the opening one, and later close
 * down to a named entry, optionally limited by the table or list around it. Only entries of stack
 * 0 are written when popped; the other stack just records nesting. Handlers share the stacks
 * through the run's work state, so an entry left behind affects whoever closes next.
 */
#include "render/loop/tag_stack.h"

#include <cstring>
#include <new>
#include <string_view>

#include "platform/text/ascii_case.h"
#include "render/output/output_text.h"

namespace vorta {
namespace {

// Gives the address of the stack's head, so pushing and popping change it in place. Any number
// other than 0 means the second stack.
OpenTagEntry** Top(RenderContext* c, std::uint16_t stack) {
  RenderWork* w = RunWork(c);
  return w == nullptr ? nullptr : &w->tags[stack == 0 ? 0 : 1];
}

// Exact, unlike the scope tests: a tag must be looked up in the same case it was pushed in.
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

// A cell may close only while its row or table is open, a row only while its table is, and a list
// item, div or paragraph only while no table part is open at all.
bool TableScopeRefuses(const OpenTagEntry* top, std::string_view n) {
  if (AnyNoCase(n, {"</td>", "</th>"})) return !StackHas(top, {"</tr>", "</table>"});
  if (AsciiEqualNoCase(n, "</tr>")) return !StackHas(top, {"</table>"});
  if (AnyNoCase(n, {"</li>", "</div>", "</p>"})) return !StackHas(top, {"</td>", "</th>", "</tr>", "</table>"});
  return false;
}

bool ListScopeRefuses(const OpenTagEntry* top, std::string_view n) {
  if (!AnyNoCase(n, {"</li>", "</ul>", "</ol>", "</div>", "</p>"})) return false;
  // Whichever comes first from the top decides. With td, tr, table and li from the top down,
  // closing li is refused, so a cell cannot end the list its table stands in.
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
  auto* e = new (std::nothrow) OpenTagEntry;
  if (e == nullptr) return kRenderNoMemory;
  e->name = name;
  e->value = value;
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
  // All refusals come before the first pop, so a refused request leaves the stack as it was.
  if (r.mustBeOpen) {
    const OpenTagEntry* e = *top;
    while (e != nullptr && !Same(e->name, n)) e = e->below;
    if (e == nullptr) return 0;
  }
  if (r.tableScope && TableScopeRefuses(*top, n)) return 0;
  if (r.listScope && ListScopeRefuses(*top, n)) return 0;
  const bool newlines = (c->flags1 & (rf1::kCrLf | rf1::kLf)) != 0;
  std::uint32_t result = 0;
  // With b, p and div from the top down, closing p pops b and p and leaves div; keepTarget stops
  // after b. A name that isn't there empties the whole stack unless mustBeOpen is set.
  while (*top != nullptr) {
    OpenTagEntry* e = *top;
    if (r.keepTarget && name != nullptr && Same(e->name, n)) return result;
    *top = e->below;
    if (r.write && stack == 0) {
      if (text != nullptr) {
        *text += e->name;
      } else {
        Emit(c, e->name);
        if (newlines && AnyNoCase(e->name, {"</table>", "</tr>", "</body>", "</ul>", "</ol>", "</div>", "</p>"}))
          Emit(c, "\r\n");
      }
    }
    // Compared before the entry is deleted, because the name lives in it.
    const bool match = name != nullptr && Same(e->name, n);
    delete e;
    result = 1;
    // A null name pops just the top entry.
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
  // The mark is compared by address and stays on the stack; if it is no longer there, everything
  // is popped.
  while (*top != nullptr && *top != mark) {
    OpenTagEntry* e = *top;
    *top = e->below;
    if (text != nullptr) *text += e->name;
    delete e;
  }
}

std::uint32_t IsTagOpen(RenderContext* c, std::uint16_t stack, const char* name, bool topOnly) {
  OpenTagEntry** top = Top(c, stack);
  if (top == nullptr || name == nullptr) return 0;
  for (const OpenTagEntry* e = *top; e != nullptr; e = e->below) {
    if (Same(e->name, name)) return 1;
    if (topOnly) return 0;
  }
  return 0;
}

std::uint16_t GetOpenTagValue(RenderContext* c, std::uint16_t stack, const char* name, bool topOnly) {
  OpenTagEntry** top = Top(c, stack);
  if (top == nullptr || *top == nullptr || name == nullptr) return 0;
  if (topOnly) return Same((*top)->name, name) ? (*top)->value : 0;
  // Entries with value 0 are passed over, so a p with 0 above a p with 3 yields 3, while topOnly
  // yields 0.
  for (const OpenTagEntry* e = *top; e != nullptr; e = e->below)
    if (Same(e->name, name) && e->value != 0) return e->value;
  return 0;
}

std::uint32_t IsTagOpenInScope(RenderContext* c, std::uint16_t stack, const char* name, const char* b1,
                               const char* b2, const char* b3) {
  OpenTagEntry** top = Top(c, stack);
  if (top == nullptr || name == nullptr) return 0;
  for (const OpenTagEntry* e = *top; e != nullptr; e = e->below) {
    // The name is tested before the barriers, so a tag that is also a barrier is still found.
    if (Same(e->name, name)) return 1;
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
  // Cleared before anything is written, so a further call cannot end the same link twice.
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
