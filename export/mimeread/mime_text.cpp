#include "export/mimeread/mime_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "export/item/export_args.h"
#include "export/mimeread/mime_alternatives.h"
#include "export/mimeread/mime_part_view.h"
#include "files/attach/attachments.h"
#include "files/codecs/base64.h"
#include "files/codecs/mail_header_read.h"
#include "files/codecs/mime_fields.h"
#include "foundation/base/charsets.h"
#include "foundation/base/options.h"
#include "foundation/base/status.h"
#include "files/codecs/transfer_decode.h"
#include "htmlparse/streams/declared_charset.h"
#include "htmlparse/streams/entities.h"
#include "platform/core/log.h"
#include "platform/store/content/mime_part.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"
#include "platform/text/charset_ids.h"
#include "platform/text/converter.h"
#include "render/text/char_html.h"

namespace vorta {

namespace {

constexpr std::uint16_t kAsciiId = 31;
constexpr std::size_t kCharsetNameMax = 20;
constexpr std::size_t kObjectNameMax = 2047;
// Encoded bytes enough for the first 1,024 a <meta> is looked for in.
constexpr std::size_t kMetaLookBytes = 2048;
constexpr char kModule[] = "rtproc4";

enum class Encoding { None, QuotedPrintable, Base64, Binary };
enum class Mode { RawText, HtmlFromPlain, Html };

// The decoded text, grown as it needs (entities and conversions lengthen
// it), handed over as a heap block with a NUL after it.
class TextOut {
 public:
  TextOut() = default;
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;
  ~TextOut() { std::free(data_); }
  bool Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return true;
    // Growing by half at least keeps a text built in pieces linear.
    capacity = std::max(capacity, capacity_ + capacity_ / 2);
    char* grown = static_cast<char*>(std::realloc(data_, capacity));
    if (grown == nullptr) return false;
    data_ = grown;
    capacity_ = capacity;
    return true;
  }
  bool Put(char c) {
    if (size_ + 1 >= capacity_ && !Reserve(capacity_ * 2 + 64)) return Fail();
    data_[size_++] = c;
    return true;
  }
  bool Put(std::string_view text) {
    if (size_ + text.size() + 1 >= capacity_ && !Reserve((capacity_ + text.size()) * 2 + 64)) return Fail();
    std::memcpy(data_ + size_, text.data(), text.size());
    size_ += text.size();
    return true;
  }
  bool failed() const { return failed_; }
  std::size_t size() const { return size_; }
  char* data() { return data_; }
  void Resize(std::size_t size) { size_ = size; }
  char* Release() {
    if (!Reserve(size_ + 2)) return nullptr;
    data_[size_] = '\0';
    char* out = data_;
    data_ = nullptr;
    capacity_ = size_ = 0;
    return out;
  }

 private:
  bool Fail() {
    failed_ = true;
    return false;
  }
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  bool failed_ = false;
};

struct HeaderFacts {
  Encoding encoding = Encoding::None;
  bool utf8 = true;
  bool ascii = false;
  bool utf8Handling() const { return utf8 || ascii; }
};

// The value of the header block's own Content-Transfer-Encoding header
// (folded lines included); a later header never sets the encoding.
Encoding ReadTransferEncoding(std::string_view header) {
  constexpr std::string_view kName = "Content-transfer-encoding";
  const std::size_t at = AsciiFindNoCase(header, kName);
  if (at == std::string_view::npos) return Encoding::None;
  std::size_t from = at + kName.size();
  std::size_t end = from;
  while (end < header.size()) {
    if (header[end] == '\n' && (end + 1 >= header.size() || (header[end + 1] != ' ' && header[end + 1] != '\t')))
      break;
    ++end;
  }
  const std::string_view value = header.substr(from, end - from);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::string_view rest = value.substr(i);
    if (AsciiStartsWithNoCase(rest, "quoted-printable")) return Encoding::QuotedPrintable;
    if (AsciiStartsWithNoCase(rest, "base64")) return Encoding::Base64;
    if (AsciiStartsWithNoCase(rest, "binary")) return Encoding::Binary;
  }
  return Encoding::None;
}

// "charset=" into the option text; an unquoted name also ends at ";" and
// at white space.
void ReadCharset(std::string_view header, HeaderFacts* facts) {
  std::string& option = MimeCharsetOption();
  option.clear();
  constexpr std::string_view kName = "charset=";
  std::size_t at = AsciiFindNoCase(header, kName);
  if (at == std::string_view::npos) return;
  facts->utf8 = false;
  at += kName.size();
  char quote = '\0';
  if (at < header.size() && (header[at] == '\'' || header[at] == '"')) quote = header[at++];
  option = "Charset='";
  std::size_t taken = 0;
  bool ended = false;
  for (; at < header.size(); ++at) {
    const char c = header[at];
    if (c == '\r' || c == '\n' || c == '\'' || c == '"' || c == '<' || c == '>' ||
        (quote == '\0' && (c == ' ' || c == '\t' || c == ';'))) {
      ended = true;
      break;
    }
    if (taken == kCharsetNameMax) break;
    option += c;
    ++taken;
  }
  if (ended || at == header.size()) option += '\'';
  if (AsciiFindNoCase(option, "ascii") != std::string_view::npos) facts->ascii = true;
  else if (AsciiFindNoCase(option, "utf") != std::string_view::npos && option.find("16") == std::string::npos)
    facts->utf8 = true;
}

// A count of base64 characters that leaves one over (a byte takes two).
bool CanBeBase64(std::string_view body) {
  std::size_t count = 0;
  for (const char c : body) count += (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
  return count % 4 != 1;
}

// The continuation bytes that a UTF-8 lead byte announces, 0 for none.
int Utf8Continuations(std::uint8_t byte) {
  if (byte >= 194 && byte <= 223) return 1;
  if (byte >= 224 && byte <= 239) return 2;
  if (byte >= 240 && byte <= 244) return 3;
  return 0;
}

// The byte-by-byte decode of one part's body.
class BodyDecoder {
 public:
  BodyDecoder(NoteHandle note, Mode mode, const HeaderFacts& facts, bool allowRemote, TextOut* out)
      : note_(note), mode_(mode), facts_(facts), allowRemote_(allowRemote), out_(out) {}

  Status Run(std::string_view body) {
    switch (facts_.encoding) {
      case Encoding::None: Plain(body); break;
      // A body of a length no base64 has is its text as it stands.
      case Encoding::Base64: CanBeBase64(body) ? Base64(body) : Plain(body); break;
      case Encoding::QuotedPrintable: QuotedPrintable(body); break;
      case Encoding::Binary: Binary(body); break;
    }
    if (out_->failed()) return lib::kNoMemory;
    return refused_ ? lib::kRemoteImages : 0;
  }

 private:
  bool raw() const { return mode_ == Mode::RawText; }
  bool stopped() const { return refused_ || out_->failed(); }

  // A byte that starts no character of UTF-8: as markup its reference,
  // as plain text the windows-1252 character the page shows for it.
  void Entity(std::uint8_t byte) {
    if (IsUndefinedWindows1252(byte)) {
      out_->Put(raw() ? "\xEF\xBF\xBD" : "&#65533;");
      return;
    }
    if (raw()) {
      out_->Put(Utf8OrWindows1252(std::string_view(reinterpret_cast<const char*>(&byte), 1)));
      return;
    }
    if (const char* name = EntityName(byte); name != nullptr) {
      out_->Put('&');
      out_->Put(name);
      out_->Put(';');
      return;
    }
    char numeric[16];
    std::snprintf(numeric, sizeof numeric, "&#%u;", static_cast<unsigned>(byte));
    out_->Put(numeric);
  }

  // A reference to an outside image, seen at "src=" while they are not
  // allowed: allowed from then on when the note says so, else the part is
  // refused.
  void RemoteTest(std::string_view body, std::size_t at, std::string_view assign) {
    if (allowRemote_ || body.size() - at < 12) return;
    if (!AsciiStartsWithNoCase(body.substr(at), assign)) return;
    std::size_t value = at + assign.size();
    if (value < body.size() && (body[value] == '"' || body[value] == '\'')) ++value;
    if (AsciiStartsWithNoCase(body.substr(value), "cid:")) return;
    char delayed[4] = {};
    ItemGetText(note_, "$DelayedImagesOK", delayed, sizeof delayed);
    if (AsciiEqualNoCase(delayed, "ok")) allowRemote_ = true;
    else refused_ = true;
  }

  // Plain text read as HTML keeps its markup characters as text; a
  // control character markup cannot carry goes as a blank where each byte
  // below 128 is its character (a set such as ISO-2022-JP shifts with ESC).
  void Copy(std::string_view body, std::size_t at, std::string_view assign) {
    const char c = body[at];
    if (c == 's' || c == 'S') RemoteTest(body, at, assign);
    if (!raw() && facts_.utf8Handling() && IsMarkupControl(static_cast<unsigned char>(c)))
      out_->Put(' ');
    else if (mode_ == Mode::HtmlFromPlain && (c == '<' || c == '>' || c == '&'))
      out_->Put(c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&amp;");
    else
      out_->Put(c);
  }

  // A CR of a text without transfer encoding or in base64: CR in raw
  // text, else a space (and "<br />" when plain text is read as HTML);
  // returns the bytes consumed.
  std::size_t LineBreak(std::string_view text, std::size_t at) {
    if (raw()) {
      out_->Put('\r');
      return 1;
    }
    out_->Put(' ');
    if (mode_ == Mode::HtmlFromPlain) out_->Put("<br />");
    return at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
  }

  // The rules shared by every text byte; true when the byte was taken.
  bool Utf8Byte(std::string_view text, std::size_t* at) {
    const auto byte = static_cast<std::uint8_t>(text[*at]);
    if (pending_ > 0) {
      --pending_;
      out_->Put(static_cast<char>(byte));
      ++*at;
      return true;
    }
    if (byte < 0x80 || !facts_.utf8Handling()) return false;
    return Utf8Lead(text, at, byte);
  }

  // A byte of 128 or more: a byte-order mark passed over, or the lead of a
  // well-formed character, whose continuations follow as they are.
  [[gnu::noinline]] bool Utf8Lead(std::string_view text, std::size_t* at, std::uint8_t byte) {
    if (byte == 0xEF && text.substr(*at).starts_with("\xEF\xBB\xBF")) {
      *at += 3;
      return true;
    }
    if (const int more = Utf8Continuations(byte); more > 0 && Utf8CharAt(text.substr(*at)) == std::size_t(more) + 1) {
      pending_ = more;
      out_->Put(static_cast<char>(byte));
      ++*at;
      return true;
    }
    return false;
  }

  // The character a byte of a quoted-printable body starts: the byte and
  // the bytes that follow it once decoded (escapes undone, soft line
  // breaks passed over), as many as UTF-8 may take.
  static std::size_t QuotedCharAt(std::uint8_t lead, std::string_view body, std::size_t at) {
    char bytes[4] = {static_cast<char>(lead)};
    std::size_t count = 1;
    while (count < sizeof bytes && at < body.size()) {
      if (body[at] != '=') {
        bytes[count++] = body[at++];
      } else if (at + 1 < body.size() && (body[at + 1] == '\r' || body[at + 1] == '\n')) {
        at += body[at + 1] == '\r' && at + 2 < body.size() && body[at + 2] == '\n' ? 3 : 2;
      } else if (at + 2 < body.size() && IsHexDigitChar(body[at + 1]) && IsHexDigitChar(body[at + 2])) {
        bytes[count++] = static_cast<char>(HexDigitValue(body[at + 1]) * 16 + HexDigitValue(body[at + 2]));
        at += 3;
      } else {
        break;
      }
    }
    return Utf8CharAt(std::string_view(bytes, count));
  }

  void Plain(std::string_view body) {
    if (!out_->Reserve(2 * body.size() + 2)) return;
    for (std::size_t at = 0; at < body.size() && !stopped();) {
      const auto byte = static_cast<std::uint8_t>(body[at]);
      if (raw() && facts_.utf8 && pending_ == 0 && byte == 0xC2 && at + 1 < body.size() &&
          static_cast<std::uint8_t>(body[at + 1]) == 0xA0) {
        at += 2;
        continue;
      }
      if (Utf8Byte(body, &at)) continue;
      if (byte == '\r') {
        at += LineBreak(body, at);
      } else if (byte == '\t') {
        out_->Put("   ");
        ++at;
      } else if (facts_.utf8Handling() && byte >= 128) {
        Entity(byte);
        ++at;
      } else {
        Copy(body, at++, "src=");
      }
    }
  }

  void Base64(std::string_view body) {
    TextOut decoded;
    const std::size_t room = body.size() * 3 / 4 + 4;
    if (!decoded.Reserve(room)) {
      out_->Put(std::string_view());
      return;
    }
    const std::uint32_t count = Base64Decode(body.data(), reinterpret_cast<std::uint8_t*>(decoded.data()),
                                             static_cast<std::uint32_t>(body.size()),
                                             static_cast<std::uint32_t>(room));
    const std::string_view text(decoded.data(), count);
    if (!out_->Reserve(text.size() + text.size() / 2 + 2)) return;
    for (std::size_t at = 0; at < text.size() && !stopped();) {
      const auto byte = static_cast<std::uint8_t>(text[at]);
      if (raw() && facts_.utf8 && pending_ == 0 && byte == 0xC2 && at + 1 < text.size() &&
          static_cast<std::uint8_t>(text[at + 1]) == 0xA0) {
        out_->Put(' ');
        at += 2;
        continue;
      }
      if (Utf8Byte(text, &at)) continue;
      if (byte == '\r') {
        at += LineBreak(text, at);
      } else if (byte == 0xA0) {
        out_->Put(raw() ? " " : "&nbsp;");
        ++at;
      } else if (facts_.utf8Handling() && byte >= 128) {
        Entity(byte);
        ++at;
      } else {
        Copy(text, at++, "src=");
      }
    }
  }

  // One "=XX" escape at `at` (its value known); returns the bytes consumed.
  std::size_t Escape(std::string_view body, std::size_t at, std::uint8_t value) {
    if (pending_ > 0) {
      --pending_;
      out_->Put(static_cast<char>(value));
      return 3;
    }
    if (facts_.utf8Handling()) {
      if (const int more = Utf8Continuations(value);
          more > 0 && QuotedCharAt(value, body, at + 3) == std::size_t(more) + 1) {
        pending_ = more;
        out_->Put(static_cast<char>(value));
        return 3;
      }
    }
    if (value == 0xA0) {
      out_->Put(raw() ? " " : "&nbsp;");
    } else if (facts_.utf8Handling() && value >= 128) {
      Entity(value);
    } else if (value == '\r' && AsciiStartsWithNoCase(body.substr(at + 3), "=0A")) {
      if (raw()) out_->Put('\r');
      return 6;
    } else {
      out_->Put(static_cast<char>(value));
    }
    return 3;
  }

  void QuotedPrintable(std::string_view body) {
    if (!out_->Reserve(2 * body.size() + 2)) return;
    std::size_t at = 0;
    if (body.size() > 9 && AsciiStartsWithNoCase(body, "=EF=BB=BF")) at = 9;
    while (at < body.size() && !stopped()) {
      const char c = body[at];
      if (c == '=') {
        // A soft line break; a stored text may end its lines in LF alone.
        if (at + 1 < body.size() && (body[at + 1] == '\r' || body[at + 1] == '\n')) {
          at += body[at + 1] == '\r' && at + 2 < body.size() && body[at + 2] == '\n' ? 3 : 2;
          continue;
        }
        if (at + 2 < body.size() && IsHexDigitChar(body[at + 1]) && IsHexDigitChar(body[at + 2])) {
          const auto value = static_cast<std::uint8_t>(HexDigitValue(body[at + 1]) * 16 + HexDigitValue(body[at + 2]));
          at += Escape(body, at, value);
          continue;
        }
        // A broken escape stands as it is.
        out_->Put('=');
        ++at;
        continue;
      }
      const auto byte = static_cast<std::uint8_t>(c);
      if (pending_ > 0) {
        --pending_;
        out_->Put(c);
        ++at;
      } else if (facts_.utf8Handling() && byte >= 128) {
        // An 8-bit byte the encoder let through reads as an escaped one.
        if (const int more = Utf8Continuations(byte);
            more > 0 && QuotedCharAt(byte, body, at + 1) == std::size_t(more) + 1) {
          pending_ = more;
          out_->Put(c);
        } else {
          Entity(byte);
        }
        ++at;
      } else if (c == '\r') {
        if (raw()) {
          out_->Put('\r');
          ++at;
        } else {
          out_->Put(' ');
          at += at + 1 < body.size() && body[at + 1] == '\n' ? 2 : 1;
        }
      } else if (c == '\t') {
        out_->Put("   ");
        ++at;
      } else {
        Copy(body, at++, "src=3D");
      }
    }
  }

  void Binary(std::string_view body) {
    if (!out_->Reserve(2 * body.size() + 2)) return;
    for (std::size_t at = 0; at < body.size(); ++at) {
      if (body[at] != '\r') {
        out_->Put(body[at]);
        continue;
      }
      if (raw()) out_->Put('\r');
      if (at + 1 < body.size() && body[at + 1] == '\n') ++at;
    }
  }

  NoteHandle note_;
  Mode mode_;
  HeaderFacts facts_;
  bool allowRemote_;
  TextOut* out_;
  int pending_ = 0;
  bool refused_ = false;
};

// The decoded text in the charset the option names, made UTF-8 (a set of
// no known name as UTF-8 or windows-1252).
Status ConvertToUtf8(TextOut* text) {
  char value[kOptionValueMax + 1] = {};
  const std::string& option = MimeCharsetOption();
  if (GetOption(option.c_str(), "Charset=", value) == 0) return 0;
  const std::uint16_t id = CharsetIdFromName(value, 0);
  if (id == kCharsetUtf8 || id == kAsciiId) return 0;
  // Zero bytes carry nothing here.
  char* end = std::remove(text->data(), text->data() + text->size(), '\0');
  const std::string converted =
      NamedCharsetToUtf8(value, std::string_view(text->data(), static_cast<std::size_t>(end - text->data())));
  text->Resize(0);
  if (!text->Put(converted)) return lib::kNoMemory;
  MimeCharsetOption() = "CharEncoding='utf8' ";
  return 0;
}

// The body as stored, or the attached object it names.
struct Body {
  std::string_view text;
  std::uint8_t* owned = nullptr;
  ~Body() { std::free(owned); }
};

void LocateBody(NoteHandle note, const MimePartView& part, Body* body) {
  body->text = part.body;
  if (!part.bodyInFile()) return;
  const std::string_view stored = part.body.substr(0, std::min(part.body.size(), kObjectNameMax));
  if (stored.find('<') != std::string_view::npos) return;
  const std::string name(stored.substr(0, stored.find('\0')));
  std::uint32_t length = 0;
  if (ReadAttachmentToMemory(note, name.c_str(), &body->owned, &length, false) != 0) {
    body->owned = nullptr;
    body->text = {};
    return;
  }
  body->text = std::string_view(reinterpret_cast<const char*>(body->owned), length);
}

// The set an HTML part's own <meta> names within its first bytes, as a
// browser looks for it; empty for another type or none.
std::string MetaCharset(std::string_view header, std::string_view body, Encoding encoding) {
  if (!AsciiEqualNoCase(MediaType(header), "text/html")) return {};
  const TransferEncoding transfer = encoding == Encoding::Base64            ? TransferEncoding::kBase64
                                    : encoding == Encoding::QuotedPrintable ? TransferEncoding::kQuotedPrintable
                                                                            : TransferEncoding::kIdentity;
  return PrescanMetaCharset(DecodeTransferBody(body.substr(0, std::min(body.size(), kMetaLookBytes)), transfer));
}

}  // namespace

std::string& MimeCharsetOption() {
  static std::string option;
  return option;
}

std::string MimeImportKeywords(const char* keywords) {
  std::string result = keywords != nullptr ? keywords : "";
  char value[kOptionValueMax + 1] = {};
  if (GetOption(result.c_str(), "CharEncoding=", value) != 0 || GetOption(result.c_str(), "Charset=", value) != 0 ||
      GetOption(MimeCharsetOption().c_str(), "Charset=", value) == 0)
    return result;
  if (!result.empty()) result += ' ';
  return result + "Charset='" + value + "'";
}

Status DecodeMimeTextPart(NoteHandle note, std::span<const std::uint8_t> value, const char* wantedType,
                          std::uint32_t allowRemote, std::uint32_t htmlFromPlain, char** text,
                          std::uint32_t* length) {
  if (text != nullptr) *text = nullptr;
  if (length != nullptr) *length = 0;
  if (text == nullptr || length == nullptr) return lib::kInvalid;
  MimePartView part;
  if (!ReadMimePartView(value, &part) || part.fields.partType != kMimePartBody) return lib::kMissing;
  // A file of the message is none of its text, whatever its type.
  if ((part.fields.flags & kMimePartFileIsOwn) != 0 || IsAttachmentPart(part)) return lib::kMissing;
  const std::string_view header = part.hasHeader() ? part.header : std::string_view();
  bool plain = false;
  if (!EmptyText(wantedType)) {
    // The type is its Content-Type's alone: a part without one is plain
    // text. A file shown in place is none of the text.
    if (!AsciiEqualNoCase(MediaType(header), wantedType) || IsInlineFile(header)) return lib::kMissing;
    plain = AsciiEqualNoCase(wantedType, "text/plain");
  }
  HeaderFacts facts;
  facts.encoding = ReadTransferEncoding(header);
  ReadCharset(header, &facts);
  Body body;
  LocateBody(note, part, &body);
  if (MimeCharsetOption().empty()) {
    // A page whose part names no set is read in the set its <meta> names.
    const std::string meta = MetaCharset(header, body.text, facts.encoding);
    if (!meta.empty()) ReadCharset("charset=\"" + meta + "\"", &facts);
  }
  const Mode mode = !plain ? Mode::Html : htmlFromPlain != 0 ? Mode::HtmlFromPlain : Mode::RawText;
  TextOut out;
  BodyDecoder decoder(note, mode, facts, allowRemote != 0, &out);
  Status status = decoder.Run(body.text);
  if (status == 0 && facts.encoding != Encoding::Binary) status = ConvertToUtf8(&out);
  if (status == lib::kNoMemory) LogMessage(lib::kNoMemory, "Out of memory at %d in %s", __LINE__, kModule);
  if (status != 0) return status;
  const std::size_t size = out.size();
  char* result = out.Release();
  if (result == nullptr) {
    LogMessage(lib::kNoMemory, "Out of memory at %d in %s", __LINE__, kModule);
    return lib::kNoMemory;
  }
  *text = result;
  *length = static_cast<std::uint32_t>(size);
  return 0;
}

namespace {

struct TextWalk {
  const char* wanted;
  std::uint32_t allowRemote, htmlFromPlain;
  char** text;
  std::uint32_t* length;
  bool joinAll = false;  // plain text: every part of the type, in order
  // Joined as the page of the message: the HTML parts too, each
  // alternative but the shown one passed over.
  bool htmlToo = false;
  std::vector<bool> hidden;
  std::string joined;
  Status result = walk::kEnd;
  Status lastFailure = 0;
  bool otherTypeSeen = false;
  bool firstNotMime = false;
  bool visited = false;
};

// A further text part starts on a line of its own.
void Join(TextWalk* walk, std::string_view part);

// What an HTML document shows: the content of its body (after its head
// when it has no body element).
std::string_view BodyContent(std::string_view html) {
  std::size_t from = AsciiFindNoCase(html, "<body");
  if (from != std::string_view::npos) {
    from = html.find('>', from);
    from = from == std::string_view::npos ? html.size() : from + 1;
  } else {
    from = AsciiFindNoCase(html, "</head>");
    from = from == std::string_view::npos ? 0 : from + 7;
  }
  std::size_t to = html.size();
  for (std::size_t at = from; (at = AsciiFindNoCase(html, "</body", at)) != std::string_view::npos; ++at) to = at;
  return html.substr(from, to - from);
}

// Plain text as the HTML a plain part is read into.
std::string PlainAsHtml(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// A message inside the message begins with its sender, subject and date
// as short lines of its own.
void JoinMessageHeaders(TextWalk* walk, const MimePartView& part) {
  std::string block;
  for (const char* name : {"From", "Subject", "Date"}) {
    bool found = false;
    const std::string_view raw = HeaderField(part.header, name, &found);
    if (!found) continue;
    std::string line = std::string(name) + ": " + DecodeHeaderValue(raw);
    if (walk->htmlFromPlain != 0) line = PlainAsHtml(line) + " <br />";
    else line += "\r\n";
    block += line;
  }
  if (!block.empty()) Join(walk, block);
}

void Join(TextWalk* walk, std::string_view part) {
  std::string& joined = walk->joined;
  if (!joined.empty() && joined.back() != '\n' && joined.back() != '\r')
    joined += walk->htmlFromPlain != 0 ? " <br />" : "\r\n";
  joined += part;
}

bool VisitTextPart(const MimePartVisit& visit, void* context) {
  auto* walk = static_cast<TextWalk*>(context);
  walk->visited = true;
  if (visit.type != item_type::kMimePart) {
    if (visit.index == 0) {
      walk->firstNotMime = true;
      return false;
    }
    return true;
  }
  if (walk->joinAll) {
    MimePartView part;
    if (ReadMimePartView(visit.value, &part) && part.fields.partType == kMimePartMessage && part.hasHeader()) {
      JoinMessageHeaders(walk, part);
      return true;
    }
  }
  if (walk->htmlToo && visit.index < walk->hidden.size() && walk->hidden[visit.index]) return true;
  Status status = DecodeMimeTextPart(visit.note, visit.value, walk->wanted, walk->allowRemote, walk->htmlFromPlain,
                                     walk->text, walk->length);
  bool html = false;
  if (status == lib::kMissing && walk->htmlToo) {
    status = DecodeMimeTextPart(visit.note, visit.value, "text/html", walk->allowRemote, walk->htmlFromPlain,
                                walk->text, walk->length);
    html = status == 0;
    if (status == lib::kMissing) walk->otherTypeSeen = true;
  }
  if (status == 0) {
    walk->result = 0;
    if (!walk->joinAll) return false;
    const std::string_view text(*walk->text, *walk->length);
    Join(walk, html ? BodyContent(text) : text);
    std::free(*walk->text);
    *walk->text = nullptr;
    *walk->length = 0;
    return true;
  }
  if (status == lib::kMissing) walk->otherTypeSeen = true;
  else walk->lastFailure = status;
  return true;
}

bool VisitForMessage(const MimePartVisit& visit, void* context) {
  MimePartView part;
  if (visit.type == item_type::kMimePart && ReadMimePartView(visit.value, &part) &&
      part.fields.partType == kMimePartMessage) {
    *static_cast<bool*>(context) = true;
    return false;
  }
  return true;
}

// Whether the message holds messages of its own (forwards, returned
// mail, digests): their texts are read in order with the message's.
bool HoldsMessages(NoteHandle note, const char* itemName) {
  bool found = false;
  WalkMimeParts(note, itemName, &VisitForMessage, &found);
  return found;
}

// The joined parts as the reader's result block.
Status HandOverJoined(TextWalk* walk) {
  TextOut out;
  if (!out.Put(walk->joined)) return lib::kNoMemory;
  *walk->length = static_cast<std::uint32_t>(walk->joined.size());
  *walk->text = out.Release();
  return *walk->text != nullptr ? 0 : lib::kNoMemory;
}

}  // namespace

Status ReadMimeTextPart(NoteHandle note, const char* itemName, const char* wantedType, std::uint32_t allowRemote,
                        std::uint32_t htmlFromPlain, char** text, std::uint32_t* length) {
  if (text == nullptr || length == nullptr) return lib::kInvalid;
  *text = nullptr;
  *length = 0;
  const char* wanted = wantedType != nullptr ? wantedType : "";
  // One HTML part would stand for the whole: the parts of every message,
  // in order, are read instead, each alternative as it would be alone.
  bool htmlToo = false;
  if (AsciiEqualNoCase(wanted, "text/html") && htmlFromPlain != 0 && HoldsMessages(note, itemName)) {
    wanted = "text/plain";
    htmlToo = true;
  }
  for (int pass = 0; pass < 2; ++pass) {
    TextWalk walk{wanted, allowRemote, htmlFromPlain, text, length, AsciiEqualNoCase(wanted, "text/plain"), htmlToo, {}, {}};
    if (htmlToo) walk.hidden = HiddenAlternativeParts(note, itemName);
    const Status ended = WalkMimeParts(note, itemName, &VisitTextPart, &walk);
    // No item of the name: no text, and nothing wrong.
    if (!walk.visited) return ended == walk::kEnd ? 0 : ended;
    if (walk.firstNotMime) return lib::kMissing;
    if (walk.result == 0) return walk.joinAll ? HandOverJoined(&walk) : 0;
    if (ended != 0 && ended != walk::kEnd) return ended;
    if (!walk.otherTypeSeen) return walk.lastFailure != 0 ? walk.lastFailure : walk::kEnd;
    if (pass == 1 || !AsciiEqualNoCase(wanted, "text/html")) return lib::kMissing;
    wanted = "text/plain";
  }
  return lib::kMissing;
}

}  // namespace vorta
