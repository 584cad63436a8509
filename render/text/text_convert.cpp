/*
 * Converts whole texts rather than single characters, either to HTML or to the session's output
 * character set. The HTML converters step through the text by PlatformCharLength, offer characters
 * to AppendSpecialChar, and have AppendAsciiChar apply shared rules to the ASCII it declines.
 * AppendTextAsHtml is the core that TextToHtml and WriteTextAsHtmlAt wrap, while
 * TextToHtmlEntities has its own loop and needs no render context. TranslateToOutputCharset writes
 * no markup; it converts bytes and replaces zeros.
 */
#include "render/text/text_convert.h"

#include <cstring>

#include "foundation/base/session.h"
#include "platform/text/charset_ids.h"
#include "render/base/tag_stack.h"
#include "render/base/output_text.h"
#include "render/base/render_work.h"
#include "render/text/char_html.h"

namespace vorta {
namespace {

constexpr std::uint32_t kExportCapacity = 65342;

bool CollectionTextExport(const RenderContext* c) {
  return c->run.exportCollection != nullptr && (c->dataFlags & (render_data::kCsv | render_data::kJson)) != 0;
}

// One character of ASCII by the shared table of the two converters.
void AppendAsciiChar(std::string_view text, std::size_t* i, const TextHtmlOptions& o, const char* nbsp,
                     bool preserveSpaces, std::uint16_t tabWidth, std::string* out) {
  // The caller steps over this character itself; *i is moved here only past further ones that were
  // used up with it.
  const char ch = text[*i];
  switch (ch) {
    case '&': *out += o.raw ? "&" : "&amp;"; break;
    case '<': *out += "&lt;"; break;
    case '>': *out += "&gt;"; break;
    case '"': *out += "&quot;"; break;
    case ' ': {
      const bool next = *i + 1 < text.size();
      // With spaces preserved, a blank becomes non-breaking when another blank follows or the text
      // ends: "a b" keeps its blank, while two blanks between the letters both become
      // non-breaking.
      const bool run = !o.raw && (o.allSpacesNonBreaking || (preserveSpaces && (!next || text[*i + 1] == ' ')));
      if (!run) {
        *out += ' ';
        break;
      }
      *out += nbsp;
      while (*i + 1 < text.size() && text[*i + 1] == ' ') {
        *out += nbsp;
        ++*i;
      }
      break;
    }
    case '\t':
      if (tabWidth == 0) *out += ' ';
      else
        for (std::uint16_t k = 0; k < tabWidth; ++k) *out += nbsp;
      break;
    case '\r':
    case '\n':
      if (o.dropBreaks) break;
      if (!o.breaksAsElements) {
        *out += ch;
        break;
      }
      *out += o.breakForm == 1 ? "&#13;&#10;" : "<br />";
      // CR LF counts as one break, since its second character differs from the first; LF LF gives
      // two.
      if (*i + 1 < text.size() && (text[*i + 1] == '\r' || text[*i + 1] == '\n') && text[*i + 1] != ch) ++*i;
      break;
    case '\0': break;
    default: *out += IsMarkupControl(static_cast<unsigned char>(ch)) ? ' ' : ch;
  }
}

}  // namespace

void AppendTextAsHtml(RenderContext* c, std::string_view text, const TextHtmlOptions& given, std::string* out) {
  TextHtmlOptions o = given;
  if (CollectionTextExport(c)) o.dropBreaks = true;
  RenderWork* w = RunWork(c);
  const CharHtmlOptions chars = CharOptionsOf(c, w != nullptr ? w->symbolFontTable : 0);
  const char* nbsp = c->nbsp != nullptr ? c->nbsp : "&nbsp;";
  const bool preserve = (c->flags1 & rf1::kPreserveSpaces) != 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::uint32_t len = PlatformCharLength(text.substr(i));
    const std::string_view ch = text.substr(i, len);
    if (!AppendSpecialChar(chars, ch, out)) AppendAsciiChar(text, &i, o, nbsp, preserve, c->preserveTabs, out);
    // AppendAsciiChar may already have moved i to the last character it used, so the step of 1
    // lands on the next one.
    i += ch.size() == len ? len : 1;
  }
}

bool TextToHtml(RenderContext* c, std::string_view text, const TextHtmlOptions& o, char* dest, std::size_t capacity) {
  if (dest == nullptr || capacity == 0) return false;
  std::string html;
  AppendTextAsHtml(c, text, o, &html);
  // A cut may fall inside a reference: "&" with a capacity of 4 leaves "&am", and the call returns
  // false.
  const std::size_t n = html.size() < capacity ? html.size() : capacity - 1;
  std::memcpy(dest, html.data(), n);
  dest[n] = '\0';
  return n == html.size() && !o.formula;
}

Status WriteTextAsHtmlAt(RenderContext* c, const char* text, std::uint16_t length, std::uint32_t dropBreaks,
                         std::uint32_t allSpacesNonBreaking, std::uint32_t formula, std::uint32_t breaksAsElements,
                         std::uint32_t breakForm) {
  if (text == nullptr) return kRenderFailed;
  TextHtmlOptions o;
  o.dropBreaks = dropBreaks != 0;
  o.allSpacesNonBreaking = allSpacesNonBreaking != 0;
  o.formula = formula != 0;
  o.breaksAsElements = breaksAsElements != 0;
  o.breakForm = breakForm;
  // In pieces of about 100 characters, so that a long text is delivered
  // while it is written (Emit flushes when the buffer fills).
  std::string_view rest(text, length);
  std::string html;
  while (!rest.empty()) {
    std::size_t n = 0;
    while (n < rest.size() && n < 100) n += PlatformCharLength(rest.substr(n));
    if (n > rest.size()) n = rest.size();
    while (n < rest.size() && rest[n] == ' ') ++n;  // keep space runs whole
    html.clear();
    AppendTextAsHtml(c, rest.substr(0, n), o, &html);
    Emit(c, html);
    if (FlushDue(c)) {
      CloseAutoLink(c);
      RunOutputProtocol(c, 0);
    }
    rest.remove_prefix(n);
  }
  if (c->run.overflow != 0) return kRenderNoMemory;
  return formula != 0 ? kRenderFailed : 0;  // formulas are not evaluated yet
}

bool TextToHtmlEntities(KeldoSession*, std::uint16_t charset, std::string_view text, char* dest, std::size_t capacity,
                        bool dropBreaks, bool allSpacesNonBreaking, bool raw) {
  if (dest == nullptr || capacity == 0) return false;
  // The new text goes after what dest already holds; without a NUL within the capacity there is no
  // end to append to, and the call refuses.
  const std::size_t start = strnlen(dest, capacity);
  if (start >= capacity) return false;
  CharHtmlOptions chars;
  chars.charset = charset;
  chars.preferNumeric = true;
  TextHtmlOptions o;
  o.dropBreaks = dropBreaks;
  o.allSpacesNonBreaking = allSpacesNonBreaking;
  std::string html;
  // Printable ASCII that no rule turns into a reference goes as it stands,
  // a stretch at a time.
  const auto plain = [&](char b) {
    return b >= 0x20 && b <= 0x7D && b != '&' && b != '<' && b != '>' && b != '"' && (b != ' ' || !allSpacesNonBreaking);
  };
  for (std::size_t i = 0; i < text.size();) {
    if (plain(text[i])) {
      std::size_t n = 1;
      while (i + n < text.size() && plain(text[i + n])) ++n;
      html.append(text.substr(i, n));
      i += n;
      continue;
    }
    const std::uint32_t len = PlatformCharLength(text.substr(i));
    const std::string_view ch = text.substr(i, len);
    if (!AppendSpecialChar(chars, ch, &html)) {
      // With raw, ASCII stays as it stands, markup characters included; characters beyond ASCII
      // were already converted by the call above. Otherwise a tab becomes one blank, the tab width
      // passed being 0.
      if (raw) html += ch;
      else AppendAsciiChar(text, &i, o, "&#160;", false, 0, &html);
    }
    i += ch.size() == len ? len : 1;
  }
  // The NUL is counted: 3 bytes present and 6 new ones fit a capacity of 10, but 7 new ones do
  // not, and dest is then left untouched.
  if (start + html.size() + 1 > capacity) return false;
  std::memcpy(dest + start, html.data(), html.size());
  dest[start + html.size()] = '\0';
  return true;
}

void TranslateToOutputCharset(KeldoSession* session, std::string_view text, char* dest, std::uint32_t* length,
                              std::uint16_t mode) {
  const std::uint32_t capacity = length != nullptr && *length != 0 ? *length : kExportCapacity;
  if (dest == nullptr) return;
  // The whole capacity is cleared, so dest must really be that large; with a null or zero length
  // that means 65,342 bytes. The NUL after the result also comes from here.
  std::memset(dest, 0, capacity);
  const CharsetConverter* conv =
      session != nullptr && session->state != nullptr ? session->state->outputConverter : nullptr;
  std::string out;
  auto translate = [&](std::string_view piece) {
    if (piece.empty()) return;
    std::string buffer(piece.size() * 4 + 8, '\0');
    std::uint32_t n = static_cast<std::uint32_t>(buffer.size());
    // n goes in as the buffer's size and comes back as the length written. With no valid
    // converter, or when the conversion fails, the piece is kept unconverted.
    if (conv != nullptr && conv->valid() &&
        CharsetConvert(*conv, kConvFromPlatform, piece.data(), static_cast<std::uint32_t>(piece.size()),
                       buffer.data(), &n) == st::kOk)
      out.append(buffer.data(), n);
    else
      out.append(piece);
  };
  if (mode == zero_mode::kKeep || text.find('\0') == std::string_view::npos) {
    translate(text);
  } else {
    std::size_t from = 0;
    // Runs one past the end so that the last piece is translated too: "ab", a zero byte and "cd"
    // in kLf mode give "ab", a line feed and "cd".
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != '\0') {
        // Steps over whole characters, so a zero byte inside one is not taken for a separator; the
        // loop itself adds the last 1.
        i += PlatformCharLength(text.substr(i)) - 1;
        continue;
      }
      translate(text.substr(from, i - from));
      if (i < text.size()) {
        if (mode == zero_mode::kLf) out += '\n';
        else if (mode == zero_mode::kCrLf) out += "\r\n";
        else if (mode == zero_mode::kSpace) out += ' ';
      }
      from = i + 1;
    }
  }
  // One zero byte at the end is dropped and not counted in *length; a result of a single byte is
  // left alone.
  if (out.size() > 1 && out.back() == '\0') out.pop_back();
  const std::size_t n = out.size() < capacity ? out.size() : capacity - 1;
  std::memcpy(dest, out.data(), n);
  if (length != nullptr) *length = static_cast<std::uint32_t>(n);
}

void TranslateToOutputCharsetRaw(KeldoSession* session, std::string_view text, char* dest, std::uint32_t* length) {
  TranslateToOutputCharset(session, text, dest, length, zero_mode::kKeep);
}

}  // namespace vorta
