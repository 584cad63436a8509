// The first two steps of the output protocol: translation into the output
// character set and the transfer or syntax encoding of the pending text.
// Both rewrite the text after the kept part through the session's scratch
// buffer.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "files/codecs/base64.h"
#include "foundation/base/markup_cut.h"
#include "foundation/base/session.h"
#include "platform/text/charset_ids.h"
#include "platform/text/converter.h"
#include "platform/text/platform_set.h"
#include "render/base/context_checks.h"
#include "render/base/output_text.h"
#include "render/output/output_steps.h"
#include "script/classes/error_table.h"

namespace vorta {
namespace {

// Compared with csvWritten, which also counts the opening quote and the second byte of each
// doubled quote.
constexpr std::uint32_t kCsvFieldLimit = 32667;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// A bounded writer into the scratch buffer.
struct Out {
  char* data;
  std::uint32_t capacity;
  std::uint32_t length = 0;
  bool full = false;
  void put(char ch) {
    // One byte is held back: a capacity of 4 takes three characters. Further characters are
    // dropped, and EncodeOutputStep turns `full` into the run's overflow mark.
    if (length + 1 >= capacity) {
      full = true;
      return;
    }
    data[length++] = ch;
  }
  void put(std::string_view s) {
    for (char ch : s) put(ch);
  }
};

// The scratch buffer: the session's, or a local one without a session.
struct EncodeScratch {
  std::string local;
  char* data = nullptr;
  std::uint32_t size = 0;
  // With a session, both steps write into the same shared buffer, so a result must be copied back
  // with PutBack before the next step begins.
  explicit EncodeScratch(RenderContext* c) {
    KeldoSession* s = c->run.session;
    if (s != nullptr && s->state != nullptr) {
      data = reinterpret_cast<char*>(s->state->outputBuffer);
      size = static_cast<std::uint32_t>(kWorkBufferSize);
    } else {
      local.assign(kWorkBufferSize, '\0');
      data = local.data();
      size = static_cast<std::uint32_t>(local.size());
    }
    // Every writer keeps its own length: no clearing of the whole buffer
    // for each piece.
  }
};

// The view points into the output buffer itself; it is stale once PutBack has written there.
std::string_view NewText(const RenderContext* c) {
  const std::uint32_t pending = PendingLength(c);
  const std::uint32_t kept = c->run.keptLength < pending ? c->run.keptLength : pending;
  return {c->run.outputBuffer + kept, pending - kept};
}

// Replaces the new text by `n` bytes of `src`, cut to the buffer.
void PutBack(RenderContext* c, const char* src, std::uint32_t n) {
  RenderRunState& run = c->run;
  const std::uint32_t size = OutputBufferSize(c);
  // The extra byte is for the terminator. With a size of 100 and 40 bytes kept, 70 new bytes are
  // cut to 59, and the overflow is recorded.
  if (run.keptLength + n + 1 > size) {
    n = size > run.keptLength + 1 ? size - run.keptLength - 1 : 0;
    run.overflow = 1;
  }
  char* at = run.outputBuffer + run.keptLength;
  std::memmove(at, src, n);
  at[n] = '\0';
  run.outputPosition = at + n;
}

// Byte length of the character at `p`: in the output set once translated
// (UTF-8 sequences; one byte for the single-byte sets), else in the
// platform set.
std::uint32_t CharLength(const RenderContext* c, std::string_view text, std::size_t i) {
  const auto b = static_cast<std::uint8_t>(text[i]);
  std::uint32_t len = 1;
  if ((c->flags1 & rf1::kTranslate) != 0) {
    if (c->charset == kCharsetUtf8) len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
  } else {
    len = kLeadLengths[b];
  }
  // A sequence cut off by the end of the piece is shortened to what is there, so callers can index
  // all `len` bytes.
  return static_cast<std::uint32_t>(std::min<std::size_t>(len, text.size() - i));
}

// "=XX" of a byte.
void PutQuoted(Out* out, std::uint8_t b) {
  out->put('=');
  out->put(kHexDigits[b >> 4]);
  out->put(kHexDigits[b & 0xF]);
}

void EncodeQuotedPrintable(const RenderContext* c, std::string_view t, Out* out) {
  const std::string_view lineEnd = WritesToFile(c) ? "\n" : "\r\n";
  for (std::size_t i = 0; i < t.size();) {
    // Printable ASCII is one character in every set and stays as it is.
    const auto plain = static_cast<std::uint8_t>(t[i]);
    // An 'F' is left out here because it may begin "From ", which is tested further down; '='
    // needs its own handling too.
    if (plain >= 0x20 && plain <= 0x7E && plain != '=' && plain != 'F') {
      out->put(static_cast<char>(plain));
      ++i;
      continue;
    }
    const std::uint32_t len = CharLength(c, t, i);
    if (len > 1) {
      for (std::uint32_t k = 0; k < len; ++k) {
        PutQuoted(out, static_cast<std::uint8_t>(t[i + k]));
        // The NUL marks a possible break point after each quoted byte; SplitOutputLines erases
        // these marks before it measures lines.
        out->put('\0');
      }
      i += len;
      continue;
    }
    const auto ch = static_cast<std::uint8_t>(t[i]);
    if (ch == '\t') {
      // A tab becomes as many blanks as preserveTabs says, or one blank when that is zero.
      const unsigned spaces = c->preserveTabs != 0 ? c->preserveTabs : 1;
      for (unsigned k = 0; k < spaces; ++k) out->put(' ');
    } else if (ch == 'F' && t.size() - i >= 5 && t.substr(i, 5) == "From ") {
      out->put("=46rom");
      // Only the four letters are passed over; the blank after them is written by the next round.
      i += 4;
      continue;
    } else if (ch == 0) {
      out->put(lineEnd);
    } else if (ch == '\r' || ch == '\n') {
      out->put(lineEnd);
      // A CR LF pair counts as one line end, so the LF is stepped over here.
      if (ch == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else if (ch == '=' && i + 1 < t.size() && (t[i + 1] == '\r' || t[i + 1] == '\n')) {
      // An '=' directly before a line end is already a soft break and must not be quoted; the next
      // round writes the line end.
      out->put('=');
    } else if ((ch >= 0x21 && ch <= 0x7E && ch != '=') || ch == ' ') {
      out->put(static_cast<char>(ch));
    } else {
      PutQuoted(out, ch);
    }
    ++i;
  }
}

void EncodeFormula(RenderContext* c, std::string_view t, Out* out) {
  // The opening quote is written with the first piece only. Clearing valueClosed lets
  // FlushOutputStep add the closing quote on a final flush.
  if (c->run.valueStartPending != 0) {
    out->put('"');
    c->run.valueStartPending = 0;
    c->run.valueClosed = 0;
  }
  for (char ch : t) {
    if (ch == '"') out->put('\\');
    out->put(ch);
  }
}

void EncodeCsv(RenderContext* c, std::string_view t, Out* out) {
  RenderRunState& run = c->run;
  if (run.valueStartPending != 0) {
    out->put('"');
    run.valueStartPending = 0;
    run.valueClosed = 0;
    // The opening quote already takes one byte of the cell's limit.
    run.csvWritten = 1;
  }
  const bool limit = (c->dataFlags & render_data::kCsvFieldLimit) != 0;
  // Once the limit was met, later pieces add nothing more while the error stands.
  if (limit && run.collectionError == script_error::kCsvFieldLimit) return;
  // The bytes of the text the cell still has room for (a quote takes two);
  // a cut there steps back to a whole character and a whole reference.
  std::size_t keep = t.size();
  if (limit) {
    std::uint32_t written = run.csvWritten;
    for (std::size_t i = 0; i < t.size(); ++i) {
      // The test comes before the byte is counted. At 32666 a quote is still accepted and brings
      // the count to 32668; the cut then falls on the byte after it. Text that ends there sets no
      // error.
      if (written >= kCsvFieldLimit) {
        keep = MarkupCutEnd(t, i);
        run.collectionError = script_error::kCsvFieldLimit;
        break;
      }
      written += t[i] == '"' ? 2 : 1;
    }
  }
  for (std::size_t i = 0; i < keep; ++i) {
    if (t[i] == '"') {
      out->put('"');
      ++run.csvWritten;
    }
    out->put(t[i]);
    ++run.csvWritten;
  }
}

void EncodeJson(RenderContext* c, std::string_view t, Out* out) {
  RenderRunState& run = c->run;
  // Only a collection export gets its opening quote here, and only once per value.
  if (run.valueStartPending != 0 && run.exportCollection != nullptr) {
    out->put('"');
    run.valueStartPending = 0;
  }
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(t[i]);
    switch (ch) {
      case '"':
        // A quote goes out without a backslash only as the very first character of a value.
        // valueStarted carries that knowledge from one piece to the next.
        if (i != 0 || run.valueStarted != 0) out->put('\\');
        out->put('"');
        break;
      case '/': out->put("\\/"); break;
      case '\\': out->put("\\\\"); break;
      case '\b': out->put("\\b"); break;
      case '\t': out->put("\\t"); break;
      case '\n': out->put("\\n"); break;
      case '\f': out->put("\\f"); break;
      case '\r': out->put("\\r"); break;
      default:
        if (ch < 0x20) {
          out->put("\\u00");
          out->put(kHexDigits[ch >> 4]);
          out->put(kHexDigits[ch & 0xF]);
        } else {
          out->put(static_cast<char>(ch));
        }
    }
  }
  if (!t.empty()) run.valueStarted = 1;
}

void EncodeIcs(RenderContext* c, std::string_view t, Out* out) {
  RenderRunState& run = c->run;
  if (run.valueStartPending != 0) {
    run.icsColumn = c->dialect != render_dialect::kPlain ? 30 : 13;
    run.valueStartPending = 0;
  }
  // A reference into the run, so that a line begun in one piece is folded at the right column in
  // the next.
  std::uint32_t& col = run.icsColumn;
  const bool plain = c->dialect == render_dialect::kPlain;
  for (std::size_t i = 0; i < t.size();) {
    const std::uint32_t len = CharLength(c, t, i);
    const auto ch = static_cast<std::uint8_t>(t[i]);
    // The fold is written before the character that would go too far. At column 71 a letter still
    // fits and the next one is folded; codes 8 to 13 fold one column sooner, since a line feed is
    // written as two characters. A colon is exempt because it starts a new line itself below.
    if (len == 1 && ((col > 71 && ch != ':') || (col > 70 && ch >= 8 && ch <= 13))) {
      out->put("\r\n ");
      // The blank after the line end belongs to the fold and takes the first column.
      col = 1;
    }
    if (len > 1) {
      if (col > 71) {
        out->put("\r\n ");
        col = 1;
      }
      // A multi-byte character is never split by a fold, and counts as one column whatever its
      // byte length.
      out->put(t.substr(i, len));
      ++col;
      i += len;
      continue;
    }
    switch (ch) {
      // A text value escapes only the line break; a tab stands as itself,
      // and a value takes no other control: a blank, as markup writes it.
      case '\t': out->put('\t'); ++col; break;
      case '\n': out->put("\\n"); col += 2; break;
      case '\r':
        if (run.outputFile == nullptr) out->put("\\r");
        break;
      // The colon is always moved to a folded line, where the blank and the colon fill two
      // columns.
      case ':': out->put("\r\n :"); col = 2; break;
      case ',':
      case ';':
      case '\\':
        // Only the plain dialect puts a backslash before these three characters; the others get
        // them unchanged.
        if (plain) {
          out->put('\\');
          ++col;
        }
        out->put(static_cast<char>(ch));
        ++col;
        break;
      default: out->put(ch < 0x20 || ch == 0x7F ? ' ' : static_cast<char>(ch)); ++col;
    }
    ++i;
  }
}

void EncodeBase64(RenderContext* c, std::string_view t, std::uint32_t final, Out* out) {
  RenderRunState& run = c->run;
  // Bytes held back by the previous piece come first, so the encoded stream is the same however
  // the text was divided.
  std::string data(reinterpret_cast<const char*>(run.base64Carry), run.base64CarryLength);
  data.append(t);
  run.base64CarryLength = 0;
  const bool toFile = c->mimeMode != 0 && WritesToFile(c);
  std::size_t whole = data.size();
  if (final == 0) {
    // Three bytes make four base64 characters, so whole groups need no padding in mid-stream; 57
    // bytes make a full line of 76 characters. For a file, a piece of 100 bytes encodes 57 and
    // carries 43. The final call has no such rounding and encodes all that is left.
    const std::size_t unit = toFile ? 57 : 3;
    whole -= data.size() % unit;
    run.base64CarryLength = static_cast<std::uint16_t>(data.size() - whole);
    std::memcpy(run.base64Carry, data.data() + whole, run.base64CarryLength);
  }
  if (whole == 0) return;
  if (toFile) {
    std::FILE* f = run.partFile != nullptr ? run.partFile : run.outputFile;
    // The file gets the encoded text directly and `out` stays empty, so PutBack then removes the
    // raw text from the output buffer.
    Base64Encode(nullptr, 0, data.data(), static_cast<std::uint32_t>(whole), f, base64_mode::kLf, 1);
    return;
  }
  const std::uint32_t n =
      Base64Encode(out->data, out->capacity, data.data(), static_cast<std::uint32_t>(whole), nullptr, 0, 0);
  // There was input, so a result of zero bytes is taken as a buffer that was too small.
  if (n == 0) out->full = true;
  out->length = n;
}

}  // namespace

Status TranslateOutputStep(RenderContext* c, std::uint32_t) {
  if (c->run.outputBuffer == nullptr) return 0;
  const std::string_view text = NewText(c);
  if (text.empty()) return 0;
  CharsetConverter conv;
  // Without a converter for the set the text is left as it stands and the run goes on; a charset
  // of zero means Latin-1.
  if (CharsetConverterOpen(c->charset != 0 ? c->charset : kCharsetLatin1, &conv) != st::kOk) return 0;
  EncodeScratch scratch(c);
  // Goes in as the room available and comes back as the number of bytes to put back.
  std::uint32_t length = scratch.size - 1;
  // Markup keeps what the output set lacks as character references.
  const bool markup = c->dialect == render_dialect::kHtml || c->dialect == render_dialect::kXhtml;
  const std::uint16_t flags = markup ? kConvFromPlatform | kConvCharRefs : kConvFromPlatform;
  if (CharsetConvert(conv, flags, text.data(), static_cast<std::uint32_t>(text.size()), scratch.data,
                     &length) != st::kOk) {
    c->run.overflow = 1;  // the text stays untranslated
    return 0;
  }
  PutBack(c, scratch.data, length);
  return 0;
}

Status EncodeOutputStep(RenderContext* c, std::uint32_t final) {
  if (c->run.outputBuffer == nullptr) return 0;
  // Empty text does not end this step, unlike translation: a final call may still have to write
  // the base64 carry, or the opening quote of an empty value.
  const std::string_view text = NewText(c);
  const std::uint32_t f = c->dataFlags;
  if ((f & kEncodingModes) == 0) return 0;
  EncodeScratch scratch(c);
  Out out{scratch.data, scratch.size};
  // The order decides when several modes are set, and only the first match runs. CSV without a
  // collection export falls through to JSON and then ICS.
  if ((f & render_data::kBase64) != 0) EncodeBase64(c, text, final, &out);
  else if ((f & render_data::kQuotedPrintable) != 0) EncodeQuotedPrintable(c, text, &out);
  else if ((f & render_data::kFormulaLanguage) != 0) EncodeFormula(c, text, &out);
  else if ((f & render_data::kCsv) != 0 && c->run.exportCollection != nullptr) EncodeCsv(c, text, &out);
  else if ((f & render_data::kJson) != 0) EncodeJson(c, text, &out);
  else if ((f & render_data::kIcs) != 0) EncodeIcs(c, text, &out);
  else return 0;
  if (out.full) c->run.overflow = 1;
  // Runs for a length of zero as well, because text that went into the carry or a file must leave
  // the output buffer.
  PutBack(c, scratch.data, out.length);
  return 0;
}

}  // namespace vorta
