#include "files/codecs/mime_fields.h"

#include <algorithm>

#include "files/codecs/mail_header_read.h"
#include "foundation/base/charsets.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

bool IsFieldBlank(char c) { return c == ' ' || c == '\t'; }
bool IsFieldSpace(char c) { return IsFieldBlank(c) || c == '\r' || c == '\n'; }

// The end of the line at `at` (its LF, or the block's end).
std::size_t FieldLineEnd(std::string_view block, std::size_t at) {
  const std::size_t lf = block.find('\n', at);
  return lf == std::string_view::npos ? block.size() : lf;
}

std::size_t SkipFieldSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && IsFieldSpace(text[at])) ++at;
  return at;
}

// A quoted string from its opening quote at `at`; *end after the closing one.
std::string QuotedValue(std::string_view text, std::size_t at, std::size_t* end) {
  std::string out;
  for (++at; at < text.size() && text[at] != '"'; ++at) {
    const char c = text[at];
    if (c == '\\' && at + 1 < text.size()) {
      out += text[++at];
    } else if (c == '\r' || c == '\n') {
      // A fold: the line break goes, the blanks after it read as one.
      while (at + 1 < text.size() && IsFieldSpace(text[at + 1])) ++at;
      out += ' ';
    } else {
      out += c;
    }
  }
  *end = at < text.size() ? at + 1 : at;
  return out;
}

// RFC 2231 "charset'language'percent-encoded" as UTF-8.
std::string ExtendedParameter(std::string_view value) {
  const std::size_t first = value.find('\'');
  const std::size_t second = first == std::string_view::npos ? first : value.find('\'', first + 1);
  if (second == std::string_view::npos) return std::string(value);
  std::string bytes;
  for (std::size_t i = second + 1; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size() && IsHexDigitChar(value[i + 1]) && IsHexDigitChar(value[i + 2])) {
      bytes += static_cast<char>(HexDigitValue(value[i + 1]) * 16 + HexDigitValue(value[i + 2]));
      i += 2;
    } else {
      bytes += value[i];
    }
  }
  return NamedCharsetToUtf8(value.substr(0, first), bytes);
}

}  // namespace

std::string PartFileName(std::string_view block) {
  const std::string_view disposition = HeaderField(block, "Content-Disposition");
  if (std::string extended = HeaderParameter(disposition, "filename*"); !extended.empty())
    return ExtendedParameter(extended);
  std::string name = HeaderParameter(disposition, "filename");
  if (name.empty()) name = HeaderParameter(HeaderField(block, "Content-Type"), "name");
  return DecodeHeaderValue(name);
}

namespace {

std::string_view DispositionOf(std::string_view block) {
  std::string_view value = HeaderField(block, "Content-Disposition");
  value.remove_prefix(std::min(value.size(), value.find_first_not_of(" \t\r\n")));
  return value;
}

bool HoldsParts(const std::string& type) { return type.starts_with("message/") || type.starts_with("multipart/"); }

}  // namespace

bool IsSentAsFile(std::string_view block) {
  const std::string_view disposition = DispositionOf(block);
  if (!disposition.empty()) return AsciiStartsWithNoCase(disposition, "attachment");
  return HeaderField(block, "Content-ID").empty() && !HoldsParts(MediaType(block)) && !PartFileName(block).empty();
}

bool IsInlineFile(std::string_view block) {
  if (!AsciiStartsWithNoCase(DispositionOf(block), "inline")) return false;
  const std::string type = MediaType(block);
  return !HoldsParts(type) && !type.starts_with("image/") && !PartFileName(block).empty();
}

std::string_view HeaderField(std::string_view block, std::string_view name, bool* found) {
  if (found != nullptr) *found = false;
  for (std::size_t at = 0; at < block.size();) {
    std::size_t end = FieldLineEnd(block, at);
    while (end + 1 < block.size() && IsFieldBlank(block[end + 1])) end = FieldLineEnd(block, end + 1);
    const std::string_view line = block.substr(at, end - at);
    if (AsciiStartsWithNoCase(line, name)) {
      std::size_t colon = name.size();
      while (colon < line.size() && IsFieldBlank(line[colon])) ++colon;
      if (colon < line.size() && line[colon] == ':') {
        if (found != nullptr) *found = true;
        std::string_view value = line.substr(colon + 1);
        if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
        return value;
      }
    }
    at = end + 1;
  }
  return {};
}

std::string MediaType(std::string_view block, std::string_view fallback) {
  bool found = false;
  const std::string_view value = HeaderField(block, "Content-Type", &found);
  if (!found) return std::string(fallback);
  std::size_t at = SkipFieldSpace(value, 0);
  std::size_t end = at;
  while (end < value.size() && value[end] != ';' && !IsFieldSpace(value[end]) && value[end] != '(') ++end;
  std::string type(value.substr(at, end - at));
  for (char& c : type) c = AsciiLower(c);
  const std::size_t slash = type.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == type.size()) return "text/plain";
  return type;
}

std::string HeaderParameter(std::string_view value, std::string_view name) {
  std::string extended;
  std::size_t at = 0;
  // The parameters follow the first ";" that no quotes hold.
  while (at < value.size() && value[at] != ';') {
    if (value[at] == '"') QuotedValue(value, at, &at);
    else ++at;
  }
  while (at < value.size()) {
    at = SkipFieldSpace(value, at + 1);
    std::size_t end = at;
    while (end < value.size() && value[end] != '=' && value[end] != ';' && !IsFieldSpace(value[end])) ++end;
    const std::string_view key = value.substr(at, end - at);
    at = SkipFieldSpace(value, end);
    std::string found;
    bool hasValue = false;
    if (at < value.size() && value[at] == '=') {
      hasValue = true;
      at = SkipFieldSpace(value, at + 1);
      if (at < value.size() && value[at] == '"') {
        found = QuotedValue(value, at, &at);
      } else {
        end = at;
        while (end < value.size() && value[end] != ';' && !IsFieldSpace(value[end])) ++end;
        found = std::string(value.substr(at, end - at));
        at = end;
      }
    }
    if (hasValue && AsciiEqualNoCase(key, name)) return found;
    if (hasValue && key.size() == name.size() + 1 && key.back() == '*' && AsciiStartsWithNoCase(key, name))
      extended = ExtendedParameter(found);
    while (at < value.size() && value[at] != ';') {
      if (value[at] == '"') QuotedValue(value, at, &at);
      else ++at;
    }
  }
  // Else its RFC 2231 form ("boundary*=charset''value").
  return extended;
}

}  // namespace vorta
