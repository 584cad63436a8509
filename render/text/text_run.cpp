#include "render/text/text_run.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "foundation/base/options.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/text/ascii_case.h"
#include "render/base/context_checks.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/text/text_run_style.h"
#include "render/text/char_html.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::uint16_t kSigTextProperties = 0xD2;

bool IsRun(const RecordNode* r) { return r != nullptr && IsTextRunSignature(r->signature); }
bool IsRunElement(std::uint16_t s) {
  switch (s) {
    case SigTableCell: case SigTableCell2: case SigTableEnd: case SigTableEnd2: case SigTableBegin:
    case SigTableBegin2: case SigHotspotEnd3: case SigHotspotEnd2: case SigHotspotEnd: case SigHorizontalRule:
    case SigPicture: case SigBegin: case 0xFF91: case 0xFF92:
      return true;
    default:
      return false;
  }
}
void ClearCellFlag(RenderWork* w) {
  if (w->tableDepth < kMaxTableDepth) w->cellJustOpened[w->tableDepth] = 0;
}

// The text-properties record that counts for the run (flags, red, green,
// blue), or null.
const std::uint8_t* TextProperties(const RecordNode* run) {
  const RecordNode* back = run->previous;
  while (IsRun(back)) back = back->previous;
  const RecordNode* counted = nullptr;
  if (back != nullptr && back->signature == SigBegin) {
    for (const RecordNode* r = run->next; r != nullptr; r = r->next) {
      if (r->signature == kSigTextProperties) counted = r;
      else if (!IsRun(r)) break;
    }
  } else if (run->next != nullptr && run->next->signature == kSigTextProperties) {
    counted = run->next;
  }
  return counted != nullptr && counted->length >= 7 ? counted->data + 2 : nullptr;
}

// A zero byte at the end of the text that ends its paragraph gets what the
// paragraph's last line needs before the break.
void LineBreakRule(RenderContext* c, RenderWork* w, const RecordNode* run, std::string_view text, std::size_t i) {
  CloseAutoLink(c);
  if (i + 1 == text.size()) {
    const RecordNode* r = run->next;
    while (r != nullptr && ((IsRun(r) && r->length == 8) || r->signature == SigEnd ||
                            r->signature == kSigTextProperties || r->signature == SigFontOverride))
      r = r->next;
    if (r != nullptr && r->signature == SigParagraph) {
      const RecordNode* p = run->previous;
      const auto hotspotEnd = [](const RecordNode* x) {
        return x != nullptr && x->signature == SigEnd && ConstructOf(x) == SigHotspotEnd3;
      };
      const char* nbsp = c->nbsp != nullptr ? c->nbsp : "&nbsp;";
      if (text.size() == 1 && (hotspotEnd(p) || (p != nullptr && hotspotEnd(p->previous)))) {
        Emit(c, nbsp);
        WriteLineBreak(c, false, false);
      } else if (text.size() == 1 && (p == nullptr || !IsRun(p) || p->length == 8)) {
        Emit(c, nbsp);
      } else {
        WriteLineBreak(c, false, false);
      }
    }
  }
  WriteLineBreak(c, false, false);
  ClearCellFlag(w);
}

void TabRule(RenderContext* c, std::uint32_t column) {
  CloseAutoLink(c);
  const std::uint16_t tabs = c->preserveTabs;
  if (tabs == 0) {
    Emit(c, " ");
    return;
  }
  if (tabs <= 2) {
    const bool roundtrip = (c->flags1 & rf1::kRoundtrip) != 0;
    if (roundtrip) Emit(c, "<kbd class='DidozEvi'>");
    for (std::uint16_t k = 0; k < tabs; ++k) Emit(c, "&#819;");
    if (roundtrip) Emit(c, "</kbd>");
    return;
  }
  const std::uint32_t left = tabs > column ? tabs - column : 0;
  const std::uint32_t count = left < 2 ? 2u * tabs - column : left;
  for (std::uint32_t k = 0; k < count; ++k) Emit(c, "&#8194;");
}

bool IsUrlChar(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
         std::strchr("_-#,.?!=/\\%@';&", ch) != nullptr;
}

// The length of an address prefix that starts a link at `i`, or 0.
std::size_t LinkPrefixAt(std::string_view text, std::size_t i, bool inHotspot) {
  if (i + 10 >= text.size()) return 0;
  for (std::string_view prefix : {"mailto:", "skype:", "http://", "https://"}) {
    if (inHotspot && prefix[0] != 's') continue;
    if (!AsciiStartsWithNoCase(text.substr(i), prefix)) continue;
    const char next = text[i + prefix.size()];
    if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9'))
      return prefix.size();
  }
  return 0;
}

// Where the next address that starts a link begins, at `from` or after
// it (the text's end when none does). Every prefix holds a colon four to
// six bytes after its start, so one scan for colons finds them all.
std::size_t NextAddressAt(std::string_view text, std::size_t from, bool inHotspot) {
  std::size_t checked = from;
  for (std::size_t colon = text.find(':', from + 4); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
    for (std::size_t at = std::max(checked, colon >= 6 ? colon - 6 : 0); at + 4 <= colon; ++at)
      if (LinkPrefixAt(text, at, inHotspot) != 0) return at;
    checked = colon - 3;
  }
  return text.size();
}

// The bytes a stretch writes as they stand: printable ASCII but the
// markup characters, and the blank unless blanks are kept.
constexpr std::array<bool, 256> PlainBytes(bool keepBlanks) {
  std::array<bool, 256> plain{};
  for (int b = 0x20; b <= 0x7D; ++b) plain[b] = true;
  plain['&'] = plain['<'] = plain['>'] = plain['"'] = false;
  plain[' '] = !keepBlanks;
  return plain;
}
constexpr std::array<bool, 256> kPlainBytes = PlainBytes(false);
constexpr std::array<bool, 256> kPlainBytesKeepingBlanks = PlainBytes(true);

// Starts an automatic link: the start tag, then the prefix as the first
// bytes of the address. The pending text is delivered first, so that no
// flush falls inside the link.
// An address that cannot be written whole between two flushes is no link.
bool StartAutoLink(RenderContext* c, RenderWork* w, std::string_view prefix, std::string_view rest) {
  std::size_t length = 0;
  while (length < rest.size() && IsUrlChar(rest[length])) ++length;
  // Href and link text, each at worst an entity per byte, and the tags.
  const std::uint32_t need = static_cast<std::uint32_t>(length * 10 + 4200);
  const std::uint32_t room = c->run.outputCapacity != 0 ? ((c->run.outputCapacity + 4) / 4) * 3 : c->run.outputLimit;
  if (need > room) return false;
  if (PendingLength(c) > 0 && (FlushDue(c, need) || FlushDue(c, 1024))) RunOutputProtocol(c, 0);
  std::string tag = "<a href=\"";
  static thread_local char extra[4096];
  if (prefix[0] == 'h' || prefix[0] == 'H') {
    if (GetIndexedOptionValue(c->optionNames, c->optionLengths, c->optionCount, "ExtraURLHotspotParams=", extra,
                              sizeof extra - 1) != 0)
      tag = std::string("<a ") + extra + " href=\"";
  }
  Emit(c, tag);
  w->pendingLinkStart = c->run.outputPosition;
  Emit(c, prefix);
  return true;
}

// Writes one record's text by the character rules.
void WriteRunText(RenderContext* c, RenderWork* w, const RecordNode* run, std::string_view text,
                  const std::uint8_t* font) {
  const CharHtmlOptions chars = CharOptionsOf(c, w->symbolFontTable);
  const bool preserve = (c->flags1 & rf1::kPreserveSpaces) != 0;
  const char* nbsp = c->nbsp != nullptr ? c->nbsp : "&nbsp;";
  const std::uint16_t tabs = c->preserveTabs;
  const bool urlHotspots = (c->flags1 & rf1::kUrlHotspots) != 0;
  // A byte that is a character of its own and written as it stands, but
  // for the letter that starts an address, which starts a link instead.
  // A kept blank goes as it stands where another character follows it,
  // unless the face is of fixed pitch.
  const std::array<bool, 256>& plainBytes = preserve ? kPlainBytesKeepingBlanks : kPlainBytes;
  const bool blankAsItStands = preserve && font[0] != kFixedPitchFace;
  const auto plain = [&](std::size_t at) {
    return plainBytes[static_cast<std::uint8_t>(text[at])] ||
           (blankAsItStands && text[at] == ' ' && at + 1 < text.size() && text[at + 1] != ' ');
  };
  const bool inHotspot = w->insideLink != 0;
  std::size_t nextAddress = urlHotspots ? NextAddressAt(text, 0, inHotspot) : text.size();
  std::uint32_t column = 0;
  std::string special;
  for (std::size_t i = 0; i < text.size();) {
    // A stretch of plain bytes goes out in one piece, cut where the check
    // after each character would flush, so that the flushes fall as they do
    // character by character.
    if (nextAddress < i) nextAddress = NextAddressAt(text, i, inHotspot);
    if (chars.symbolTable == 0 && w->pendingLinkStart == nullptr && i != nextAddress && plain(i)) {
      const std::size_t stop = std::min(text.size(), nextAddress);
      std::size_t end = i + 1;
      while (end < stop && plain(end)) ++end;
      const std::size_t n = std::min(end - i, BytesToFlush(c));
      Emit(c, text.substr(i, n));
      if (tabs > 2) column = static_cast<std::uint32_t>((column + n) % tabs);
      i += n;
      if (FlushDue(c)) RunOutputProtocol(c, 0);
      continue;
    }
    const std::uint32_t len = PlatformCharLength(text.substr(i));
    const std::string_view ch = text.substr(i, len);
    special.clear();
    const char b = ch[0];
    const bool linkOpen = w->pendingLinkStart != nullptr;
    if (linkOpen && ch.size() == 1 && !IsUrlChar(b) && static_cast<unsigned char>(b) < 0x80) CloseAutoLink(c);
    std::size_t prefix = 0;
    if (!linkOpen && urlHotspots && std::strchr("MmSsHh", b) != nullptr && b != '\0')
      prefix = LinkPrefixAt(text, i, inHotspot);
    if (prefix != 0 && StartAutoLink(c, w, text.substr(i, prefix), text.substr(i))) {
      i += prefix;
      continue;
    }
    if (AppendSpecialChar(chars, ch, &special)) {
      Emit(c, special);
    } else if (b == '&') {
      Emit(c, "&amp;");
    } else if (b == '<') {
      CloseAutoLink(c);
      Emit(c, "&lt;");
    } else if (b == '>') {
      CloseAutoLink(c);
      Emit(c, "&gt;");
    } else if (b == '"') {
      CloseAutoLink(c);
      Emit(c, "&quot;");
    } else if (b == '\0') {
      LineBreakRule(c, w, run, text, i);
    } else if (b == ' ') {
      CloseAutoLink(c);
      const bool next = i + 1 < text.size();
      if (!preserve || (next && text[i + 1] != ' ' && font[0] != kFixedPitchFace)) {
        Emit(c, " ");
      } else {
        Emit(c, nbsp);
        while (i + 1 < text.size() && text[i + 1] == ' ') {
          Emit(c, nbsp);
          ++i;
        }
      }
    } else if (b == '\t') {
      TabRule(c, column);
      column = 0;
    } else if (ch.size() == 1 && IsMarkupControl(static_cast<unsigned char>(b))) {
      Emit(c, " ");
    } else {
      Emit(c, ch);
    }
    if (FlushDue(c)) {
      // A link ends whole before its text is delivered.
      CloseAutoLink(c);
      RunOutputProtocol(c, 0);
    }
    if (tabs > 2 && b != '\t' && ++column == tabs) column = 0;
    i += ch.size();
  }
}

}  // namespace

void DropRepeatedStyle(RenderContext* c, std::uint32_t start, const OpenTagEntry* mark) {
  const std::uint32_t after = PendingLength(c);
  const std::uint32_t n = after > start ? after - start : 0;
  char* at = c->run.outputBuffer + start;
  if (n > 0 && start >= n && std::memcmp(at - n, at, n) == 0) {
    CloseTagsAbove(c, 0, mark, nullptr);
    std::memset(at, 0, n);
    c->run.outputPosition = at;
  }
}

bool IsBlankRun(const RecordNode* run) {
  for (char ch : RunText(run))
    if (ch != ' ' && ch != '\t') return false;
  return true;
}

Status ProcessXMLText(RenderContext* c, std::uint16_t groupKind, std::int32_t blankParagraph, std::int32_t) {
  RenderWork* w = RunWork(c);
  if (w == nullptr) return kRenderNoMemory;
  RecordNode*& cur = c->run.currentRecord;
  if (cur == nullptr) return 0;
  bool onBegin = false;
  if (cur->signature == SigBegin) {
    onBegin = true;
    cur = cur->next;
    if (cur == nullptr) return 0;
  }
  bool empty = true;
  for (const RecordNode* r = cur->previous; r != nullptr; r = r->previous) {
    if (IsRun(r) && r->length > 8) {
      empty = false;
      break;
    }
    if (r->signature == SigPabReference) break;
  }
  while (!IsRun(cur) && cur->signature != SigEnd && !PastLast(c, cur) && cur->next != nullptr) cur = cur->next;
  if (empty) {
    for (const RecordNode* r = cur->next; r != nullptr; r = r->next) {
      if (IsRun(r) && r->length > 8) {
        empty = false;
        break;
      }
      if (IsRunElement(r->signature)) {
        empty = false;
        const std::uint16_t s = r->signature;
        if ((s == SigTableCell || s == SigTableCell2 || s == SigTableEnd || s == SigTableEnd2) && IsRun(cur) &&
            cur->length == 8 && cur->previous != nullptr && cur->previous->signature == SigPabReference) {
          WriteLineBreak(c, false, false);
          ClearCellFlag(w);
        }
        break;
      }
      if (r->signature == SigPabReference) break;
    }
  }
  bool write = IsRun(cur);
  if (write && cur->length > 8) empty = false;
  // A run without text of its own is passed over, unless a computed
  // text's value stands in for it (its builder writes such a run).
  if (write && cur->length <= 8 && !empty && w->substituteActive == 0) {
    cur = cur->next;
    write = false;
  }
  if (write) {
    const std::uint8_t* font = StyleFontOf(cur);
    TextRunStyleArgs style;
    style.font = font;
    style.textProperties = TextProperties(cur);
    style.rightToLeft = cur->signature == SigAltTextRun;
    style.noDecoration = empty;
    const std::uint32_t start = PendingLength(c);
    const OpenTagEntry* mark = w->tags[0];
    WriteTextRunStyle(c, style);
    DropRepeatedStyle(c, start, mark);
    // A computed-text hotspot's value stands in for the runs' own text.
    const bool substitute = w->substituteActive != 0;
    std::string_view text = substitute ? std::string_view(w->substituteText) : RunText(cur);
    if (!substitute && blankParagraph != 0 && IsBlankRun(cur)) text = std::string_view("\0", 1);
    if (!text.empty()) ClearCellFlag(w);
    if (FlushDue(c, static_cast<std::uint32_t>(text.size()))) {
      CloseAutoLink(c);
      RunOutputProtocol(c, 0);
    }
    for (;;) {
      WriteRunText(c, w, cur, text, font);
      while (IsRun(cur->next) && cur->next->length == 8 && std::memcmp(RunFont(cur->next), RunFont(cur), 4) == 0 &&
             cur->next->next != nullptr)
        cur = cur->next;
      CloseAutoLink(c);
      RecordNode* next = cur->next;
      if (!IsRun(next) || std::memcmp(RunFont(next), RunFont(cur), 4) != 0 || PastLast(c, next)) break;
      cur = next;
      text = substitute ? std::string_view() : RunText(cur);
    }
    CloseAutoLink(c);
    if (!w->disabledScriptNote.empty()) {
      Emit(c, w->disabledScriptNote);
      w->disabledScriptNote.clear();
    }
    using enum InlineTag;
    for (InlineTag tag : {kFont, kStrong, kBold, kEm, kItalic, kUnderline, kS, kStrike, kSup, kSub})
      if (IsInlineTagOpen(c, tag)) CloseTagsTo(c, 0, InlineClosing(tag).data(), kWriteFound, nullptr);
    cur = cur->next;
  }
  if (groupKind == SigTextRun || groupKind == SigAltTextRun)
    while (cur != nullptr && cur->signature != SigEnd) cur = cur->next;
  if (IsInlineTagOpen(c, InlineTag::kSpan)) CloseTagsTo(c, 0, "</span>", kWriteFound, nullptr);
  if (onBegin && cur != nullptr && cur->signature == SigEnd) cur = cur->next;
  w->lineStart = 0;
  return 0;
}

}  // namespace vorta
