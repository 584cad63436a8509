/*
 * Scans style-sheet text once from front to back and stores a rule for a selector it can read.
 * ScanStep chooses by the current character between skipping and ReadSelector, which finds the
 * selector's end, has SplitSelector build a chain and hands it with the block to AddRule. The
 * scanning steps share just the text and the address of the store pointer, and return the position
 * to go on from. That position can lie past the end of the text when a closing mark is absent, so
 * it has to be tested with "<" and not "!=".
 */
#include "htmlimport/styles/css_parse.h"

#include <string_view>

#include "foundation/base/status.h"
#include "htmlimport/context/import_context.h"
#include "htmlimport/css/css_rules.h"
#include "platform/text/ascii_case.h"
#include "script/rendering/render_context.h"

namespace vorta {

namespace {

constexpr std::size_t kMaxText = 65535;

bool IsSelectorBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The store the text fills: the import's, else the renderer's.
CssRuleStore** TargetStore(ImportHtmlContext* context, RenderContext* render) {
  // The import context wins when both are given. The address of the pointer is returned so that
  // EnsureStore can put a new store in its place.
  if (context != nullptr) return &context->ruleStore;
  return render != nullptr ? &render->styleRules : nullptr;
}

bool EnsureStore(CssRuleStore** store) {
  if (*store == nullptr) *store = NewCssRuleStore();
  return *store != nullptr;
}

// Position of `needle` at or after `from`, or the length.
std::size_t FindFrom(std::string_view text, std::string_view needle, std::size_t from) {
  // A `from` past the end also gives the length. Callers add 1 or 2 to the result, so an
  // unfinished block or comment lands past the end and stops the scan.
  const std::size_t at = from < text.size() ? text.find(needle, from) : std::string_view::npos;
  return at == std::string_view::npos ? text.size() : at;
}

// Tests how the word begins, so ":beforehand" passes too; MakeSimple later compares the whole
// word. In "::before" a second colon follows the first, so that selector is refused.
bool PseudoWordAt(std::string_view text, std::size_t colon) {
  const std::string_view rest = text.substr(colon + 1);
  return AsciiStartsWithNoCase(rest, "link") || AsciiStartsWithNoCase(rest, "before") ||
         AsciiStartsWithNoCase(rest, "after");
}

// Where a selector starting at `pos` stops: at ",", "{", the end, or the
// first character a selector may not hold.
std::size_t SelectorStop(std::string_view text, std::size_t pos) {
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    // Characters such as "-", "_", ">" and "*" end the run: ".my-box{" stops at the "-", which
    // ReadSelector does not accept as an end, so the selector is refused.
    if (IsAsciiAlnum(c) || IsSelectorBlank(c) || c == '.' || c == '#') continue;
    if (c == ':' && PseudoWordAt(text, pos)) continue;
    break;
  }
  return pos;
}

// Past a refused selector and its block (or its comma).
std::size_t SkipRefused(std::string_view text, std::size_t pos) {
  while (pos < text.size() && text[pos] != ',' && text[pos] != '{' && text[pos] != '}') ++pos;
  if (pos >= text.size()) return pos;
  if (text[pos] == '{') return FindFrom(text, "}", pos) + 1;
  if (text[pos] == ',') {
    ++pos;
    if (pos < text.size() && IsAsciiLetter(text[pos])) ++pos;
  }
  return pos;
}

std::string_view Run(std::string_view text, std::size_t* pos) {
  const std::size_t start = *pos;
  while (*pos < text.size() && IsAsciiAlnum(text[*pos])) ++*pos;
  return text.substr(start, *pos - start);
}

// `next` is read first because the node is gone after the delete. A null chain is fine.
void FreeChain(CssSelector* chain) {
  while (chain != nullptr) {
    CssSelector* next = chain->next;
    DeleteCssSelector(chain, css::kFreeObject);
    chain = next;
  }
}

// Views into the scanned text, so they must not outlive it.
struct SimpleParts {
  std::string_view element, id, cls, pseudo;
};

// One simple selector from `pos` (past its blanks); false when a part is
// too long.
bool ReadSimple(std::string_view text, std::size_t* pos, SimpleParts* parts) {
  *parts = {};
  parts->element = Run(text, pos);
  while (*pos < text.size() && !IsSelectorBlank(text[*pos])) {
    const char c = text[(*pos)++];
    const std::string_view run = Run(text, pos);
    if (c == ':') {
      parts->pseudo = run;
    } else if (c == '#' || c == '.') {
      // An id or class counts when the end, a blank or ":" follows. In "p.a.b" the "a" is followed
      // by "." and dropped, so the class is "b".
      const bool ends = *pos >= text.size() || IsSelectorBlank(text[*pos]) || text[*pos] == ':';
      if (ends) (c == '#' ? parts->id : parts->cls) = run;
    }
    // Dropped runs are checked as well: 127 characters pass, 128 refuse the whole selector. The
    // element's length is tested at the return.
    if (run.size() >= css_parse::kPartSize) return false;
  }
  while (*pos < text.size() && IsSelectorBlank(text[*pos])) ++*pos;
  return parts->element.size() < css_parse::kPartSize;
}

// An id takes precedence over a class. ":link" adds no condition, so "a:link" gives the same
// selector as "a".
CssSelector* MakeSimple(const SimpleParts& p) {
  CssSelector* s = NewCssSelector(p.element, css::kParent);
  if (s == nullptr) return nullptr;
  if (!p.id.empty()) AddSelectorCondition(s, "id", p.id, css::kId);
  else if (!p.cls.empty()) AddSelectorCondition(s, "class", p.cls, css::kClass);
  if (AsciiEqualNoCase(p.pseudo, "before")) AddSelectorCondition(s, "before", std::nullopt, css::kBefore);
  else if (AsciiEqualNoCase(p.pseudo, "after")) AddSelectorCondition(s, "after", std::nullopt, css::kAfter);
  return s;
}

// The chain of the selector text, rightmost simple selector first; null
// for none. *refused when the text breaks a limit.
CssSelector* SplitSelector(std::string_view text, bool* refused) {
  CssSelector* chain = nullptr;
  std::size_t pos = 0;
  while (pos < text.size() && IsSelectorBlank(text[pos])) ++pos;
  while (pos < text.size()) {
    SimpleParts parts;
    const std::size_t before = pos;
    if (!ReadSimple(text, &pos, &parts)) {
      *refused = true;
      FreeChain(chain);
      return nullptr;
    }
    if (pos == before) ++pos;  // a stray ":" without a word
    // A lone pseudo word such as ":link" makes no node, so the result can be null without a
    // refusal.
    if (parts.element.empty() && parts.id.empty() && parts.cls.empty()) continue;
    CssSelector* s = MakeSimple(parts);
    if (s == nullptr) continue;
    // New nodes go in front: "div p" gives div first, then p with `next` pointing to div.
    s->next = chain;
    chain = s;
  }
  return chain;
}

// The chain takes the block after `stop`; the position after the block.
std::size_t AddRule(std::string_view text, std::size_t stop, CssSelector* chain, CssRuleStore** store) {
  // This call takes over `chain`: each path out frees it or leaves it to the new rule.
  const std::size_t open = FindFrom(text, "{", stop);
  const std::size_t close = FindFrom(text, "}", open);
  if (open >= text.size() || close >= text.size()) {
    FreeChain(chain);
    return close + 1;
  }
  // Both braces are left out; "p{}" has open 1 and close 2, which gives an empty text.
  const std::string_view declarations = text.substr(open + 1, close - open - 1);
  if (*store != nullptr)
    if (const CssRule* equal = FindCssRule(*store, chain, false)) {
      // An equal selector keeps its one rule and gains the new declarations, so the chain built
      // for the lookup is freed. This path raises the change count itself.
      AppendRuleDeclarations(const_cast<CssRule*>(equal), declarations);
      ++(*store)->changes;
      FreeChain(chain);
      return close + 1;
    }
  CssRule* rule = NewCssRule();
  if (rule == nullptr || !EnsureStore(store)) {
    // The rule does not hold the chain yet, so both are released separately; deleting a null rule
    // does nothing.
    delete rule;
    FreeChain(chain);
    return close + 1;
  }
  rule->selector = chain;
  SetRuleDeclarations(rule, declarations);
  AddCssRule(*store, rule);
  return close + 1;
}

// A selector from `pos` with its block; the position to go on from.
std::size_t ReadSelector(std::string_view text, std::size_t pos, CssRuleStore** store) {
  const std::size_t stop = SelectorStop(text, pos);
  if (stop >= text.size() || (text[stop] != ',' && text[stop] != '{')) return SkipRefused(text, stop);
  if (stop - pos >= css_parse::kSelectorTextSize) return SkipRefused(text, stop);
  bool refused = false;
  CssSelector* chain = SplitSelector(text.substr(pos, stop - pos), &refused);
  if (refused) return SkipRefused(text, stop);
  // With no chain the scan goes on at the "{" or ","; a "{" then has its block skipped by
  // SkipBlock.
  if (chain == nullptr) return stop;
  return AddRule(text, stop, chain, store);
}

// Past a block's text: up to its "}" or to the character after a ">".
std::size_t SkipBlock(std::string_view text, std::size_t pos) {
  // Serves blocks that no selector claimed: in "*{color:red}" the "*" is stepped over and the "{"
  // leads here.
  for (++pos; pos < text.size(); ++pos) {
    if (text[pos] == '}') return pos;
    if (text[pos] == '>') return pos + 1;
  }
  return pos;
}

// The brackets are let in although SelectorStop halts on them at once, so ReadSelector passes an
// attribute selector to SkipRefused.
bool StartsSelector(char c) { return IsAsciiLetter(c) || c == '#' || c == '.' || c == ':' || c == '[' || c == ']'; }

// One step of the main scan from `pos`.
std::size_t ScanStep(std::string_view text, std::size_t pos, CssRuleStore** store) {
  // The result must lie beyond `pos`, or the loop in ParseCssText would not end.
  const char c = text[pos];
  const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
  switch (c) {
    case ' ': case '\t': case '\n': case '\r': return pos + 1;
    case '<': return next == '!' ? FindFrom(text, "->", pos) + 2 : pos + 1;
    case '/': return next == '*' ? FindFrom(text, "*/", pos + 2) + 2 : pos + 1;
    case '@': {
      char keyword[css_parse::kAtKeywordSize];
      ReadCssIdentifier(pos + 1, text.data(), text.size(), keyword, sizeof keyword);
      return SkipCssAtRule(pos, text.data(), text.size());
    }
    case '}': case ',': return pos + 1;
    case '{': return SkipBlock(text, pos);
    default: break;
  }
  return StartsSelector(c) ? ReadSelector(text, pos, store) : pos + 1;
}

}  // namespace

std::size_t ReadCssIdentifier(std::size_t pos, const char* text, std::size_t length, char* buffer,
                              std::size_t size) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  if (text == nullptr || pos >= length || !IsAsciiLetter(text[pos])) return pos;
  std::size_t kept = 0;
  // The position runs to the identifier's end even when the buffer is full: "media" with a size of
  // 4 leaves "med" and moves on by 5.
  for (; pos < length && IsAsciiAlnum(text[pos]); ++pos)
    if (buffer != nullptr && kept + 1 < size) buffer[kept++] = text[pos];
  if (buffer != nullptr && size > 0) buffer[kept] = '\0';
  return pos;
}

std::size_t SkipCssAtRule(std::size_t pos, const char* text, std::size_t length) {
  if (text == nullptr || pos >= length) return length;
  const std::string_view view(text, length);
  const std::size_t semicolon = FindFrom(view, ";", pos + 1);
  const std::size_t open = FindFrom(view, "{", pos + 1);
  // In "@import x;" read from 0, the semicolon is at 9 and the result is 10. With neither mark
  // both positions equal the length, and the result is one past it.
  if (open < semicolon) return FindFrom(view, "}", open) + 1;
  return semicolon + 1;
}

Status ParseCssText(ImportHtmlContext* context, RenderContext* render, const char* text, std::uint32_t length) {
  CssRuleStore** store = TargetStore(context, render);
  if (store == nullptr) return lib::kMissing;
  if (text != nullptr) {
    const std::string_view view(text, length < kMaxText ? length : kMaxText);
    for (std::size_t pos = 0; pos < view.size();) pos = ScanStep(view, pos, store);
  }
  return EnsureStore(store) ? 0 : lib::kNoMemory;
}

}  // namespace vorta
