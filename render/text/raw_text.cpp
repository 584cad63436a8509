/*
 * Copies the run's records out as text, in two separate walks. RenderPassthruHtml moves the
 * current record itself up to the HTML-end record and sends characters through WriteRaw, which
 * leaves ASCII markup alone and converts the rest for the page. RenderPlainText reads with its own
 * pointer, so the current record stays put, and writes characters without escaping them. Both hand
 * their text to Emit record by record, flush after text when a flush is due, and stop when it
 * fails.
 */
#include "render/text/raw_text.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/data/formula_text.h"
#include "foundation/elements/properties/record_signatures.h"
#include "platform/formula/formula.h"
#include "render/base/context_checks.h"
#include "render/base/formula_text.h"
#include "render/base/records.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/text/char_html.h"
#include "richtext/records/chain/core/signatures.h"

namespace vorta {
namespace {

constexpr std::size_t kFormulaValueLimit = 65342;

bool IsAlphanumeric(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

Status FlushWhenDue(RenderContext* c) {
  if (!FlushDue(c)) return 0;
  CloseAutoLink(c);
  return RunOutputProtocol(c, 0);
}

// A soft line break of pass-through text.
void SoftBreak(RenderContext* c, std::string_view text, std::size_t i, std::string* out) {
  // A blank keeps two words apart: "ab", a zero byte and "cd" become "ab cd". Next to a tag or
  // punctuation no blank is added, and without either line-end flag the break vanishes.
  if (i > 0 && i + 1 < text.size() && IsAlphanumeric(text[i - 1]) && IsAlphanumeric(text[i + 1])) {
    *out += ' ';
  } else if ((c->flags1 & rf1::kLf) != 0) {
    *out += '\n';
  } else if ((c->flags1 & rf1::kCrLf) != 0) {
    *out += "\r\n";
  }
}

// Pass-through text as it is, soft line breaks aside. Its characters beyond
// ASCII are platform text: they go into the page's set as a text run's do,
// once (kept as bytes when the back end translates the page).
Status WriteRaw(RenderContext* c, std::string_view text) {
  const CharHtmlOptions chars = CharOptionsOf(c, 0);
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\0') {
      SoftBreak(c, text, i, &out);
      ++i;
      continue;
    }
    const std::uint32_t len = PlatformCharLength(text.substr(i));
    const std::string_view ch = text.substr(i, len);
    // False means a one-byte ASCII character, copied unescaped so that "<" and "&" still work as
    // markup.
    if (!AppendSpecialChar(chars, ch, &out)) out += ch;
    i += ch.size() == len ? len : 1;
  }
  Emit(c, out);
  return FlushWhenDue(c);
}

// A hotspot that shows a formula's value: hotspot type 1 or 22 with both
// value flags, and a formula after its 16-byte header.
constexpr std::uint32_t kValueFlags = 0x10 | 0x40000;
bool IsFormulaValue(const RecordNode* r) {
  if (r->signature != SigHotspotBeginOld) return false;
  const std::uint16_t type = RecordWord(r, 4);
  // The formula must lie inside the record, since FormulaValue reads it from byte 16 on: with a
  // record length of 40, a formula of 24 bytes passes and one of 25 does not.
  return (type == 1 || type == 22) && (RecordLong(r, 8) & kValueFlags) == kValueFlags && RecordWord(r, 12) != 0 &&
         16u + RecordWord(r, 12) <= r->length;
}

std::string FormulaValue(RenderContext* c, const RecordNode* r) {
  return StoredFormulaValue(c, r->data + 16, RecordWord(r, 12), kFormulaValueLimit);
}

}  // namespace

Status RenderPassthruHtml(RenderContext* c, std::uint16_t) {
  // A reference: each step moves the run's current record, and after a failure it stays on the
  // record that failed.
  RecordNode*& cur = c->run.currentRecord;
  Status status = 0;
  while (cur != nullptr && cur->signature != SigHtmlEnd && !PastLast(c, cur)) {
    if (IsTextRunSignature(cur->signature) && cur->length > 8) {
      status = WriteRaw(c, RunText(cur));
    } else if (IsFormulaValue(cur)) {
      status = WriteRaw(c, FormulaValue(c, cur));
    } else if (cur->signature == SigParagraph && c->run.newlineOnParagraph != 0) {
      Emit(c, "\r\n");
    }
    if (status != 0) return status;
    // The last record of the chain is rendered too; the loop then ends.
    cur = cur->next;
  }
  if (RenderWork* w = RunWork(c)) w->lineStart = 0;
  return status;
}

Status RenderPlainText(RenderContext* c) {
  const RecordNode* last = c->run.lastRecord;
  // With no tab width a tab becomes one blank; otherwise it becomes that many, 80 at most.
  const std::uint16_t tabs = c->preserveTabs > 80 ? 80 : c->preserveTabs;
  const bool roundtrip = (c->flags1 & rf1::kRoundtrip) != 0;
  for (const RecordNode* r = c->run.currentRecord; r != nullptr; r = r->next) {
    if (last != nullptr && r->recordNumber > last->recordNumber) break;
    Status status = 0;
    if (IsTextRunSignature(r->signature)) {
      const std::string_view text = RunText(r);
      std::string out;
      for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t n = PlatformCharLength(text.substr(i));
        // Platform characters of several bytes are copied whole, so a zero or 255 inside one is
        // not taken for a break or a blank.
        if (n > 1) {
          out.append(text.substr(i, n));
        } else if (text[i] == '\0') {
          out += "\r\n";
        } else if (static_cast<unsigned char>(text[i]) == 255) {
          out += ' ';
        } else if (text[i] == '\t') {
          if (tabs == 0) {
            out += ' ';
          } else {
            if (roundtrip) out += "<kbd class='DidozEvi'>";
            out.append(tabs, ' ');
            if (roundtrip) out += "</kbd>";
          }
        } else {
          out += text[i];
        }
        i += n > 0 ? n : 1;
      }
      Emit(c, out);
      status = FlushWhenDue(c);
    } else if (r->signature == SigParagraph) {
      Emit(c, "\r\n");
      status = FlushWhenDue(c);
    } else if (r->signature == SigPicture) {
      // Looks ahead for the picture's alternate text. A text run, a paragraph, a SigPabReference
      // record or the end of the range stops the search; an empty text is passed over and the next
      // one tried.
      for (const RecordNode* a = r->next; a != nullptr && (last == nullptr || a->recordNumber <= last->recordNumber);
           a = a->next) {
        if (a->signature == SigTextRun || a->signature == SigParagraph || a->signature == SigPabReference) break;
        if (a->signature != SigAltText) continue;
        const std::uint16_t length = RecordWord(a, 4);
        if (length == 0) continue;
        std::string alt = "[";
        // Bounded by the stated length and by the record's own end. Only ASCII letters, digits and
        // blanks survive, so "Q1 (new)" is written as "[Q1 new]".
        for (std::uint32_t i = 0; i < length && 12u + i < a->length; ++i) {
          const unsigned char ch = a->data[12 + i];
          if (ch == 255) alt += ' ';
          else if (IsAlphanumeric(static_cast<char>(ch)) || ch == ' ') alt += static_cast<char>(ch);
        }
        Emit(c, alt + "]");
        break;
      }
    }
    if (status != 0) return status;
    if (c->run.overflow != 0) return kRenderNoMemory;
  }
  return 0;
}

}  // namespace vorta
