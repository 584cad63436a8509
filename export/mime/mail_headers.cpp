#include "export/mime/mail_headers.h"

#include <array>
#include <string>
#include <string_view>

#include "export/mime/mail_text.h"
#include "files/codecs/mimeword.h"
#include "platform/store/core/item.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

constexpr std::size_t kValueRoom = 200;    // a value as text, its NUL included
constexpr std::size_t kHeaderNameMax = 64;
constexpr std::size_t kNameRoom = 256;
constexpr std::size_t kWordBytes = 45;     // UTF-8 bytes per encoded word: 72 characters
constexpr std::uint16_t kSummaryFlag = 4;

constexpr std::array<std::uint16_t, 7> kHeaderTypes = {
    item_type::kNumber, item_type::kNumberRange, item_type::kTime,      item_type::kTimeRange,
    item_type::kText,   item_type::kTextList,    item_type::kRfc822Text};

// The mail items the exporter writes itself.
constexpr std::array<std::string_view, 8> kSkipped = {"From",    "SendTo",       "CopyTo",   "BlindCopyTo",
                                                      "Subject", "ReceivedDate", "Received", "Received_SPF"};

bool IsHeaderType(std::uint16_t type) {
  for (std::uint16_t t : kHeaderTypes)
    if (t == type) return true;
  return false;
}

bool IsSkipped(std::string_view name) {
  for (std::string_view s : kSkipped)
    if (AsciiEqualNoCase(name, s)) return true;
  return false;
}

bool IsPlainHeaderByte(unsigned char c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n'; }

// Each line break (CR LF, CR or LF) as a line feed and a blank, so that
// the rest continues the header.
void AppendFolded(std::string_view text, std::string* out) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c != '\r' && c != '\n') {
      *out += c;
      continue;
    }
    if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    *out += "\n ";
  }
}

// UTF-8 text as encoded words of whole characters, folded between words.
void AppendEncodedWords(std::string_view utf8, std::string* out) {
  char word[128];
  std::string piece;
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t end = at + kWordBytes < utf8.size() ? at + kWordBytes : utf8.size();
    while (end > at + 1 && end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    piece.assign(utf8.substr(at, end - at));
    if (at != 0) *out += "\n ";
    if (EncodeMimeHeaderWord(nullptr, piece.c_str(), word, sizeof word, 0, 1, 0) != nullptr) *out += word;
    at = end;
  }
}

// A value (platform text) as header text: folded when it is plain ASCII,
// else encoded words.
void AppendHeaderValue(std::string_view value, std::string* out) {
  std::string utf8;
  AppendPlatformAsUtf8(value, &utf8);
  for (char c : utf8) {
    if (!IsPlainHeaderByte(static_cast<unsigned char>(c))) {
      AppendEncodedWords(utf8, out);
      return;
    }
  }
  AppendFolded(utf8, out);
}

// The header name of an "X_" item: "_" as "-", cut to 64 characters; a
// byte a header name cannot hold becomes "-" too.
std::string HeaderName(std::string_view itemName) {
  std::string name(itemName.substr(0, kHeaderNameMax));
  for (char& c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '_' || c == ':' || b <= 0x20 || b >= 0x7F) c = '-';
  }
  return name;
}

}  // namespace

Status WriteItemHeaders(NoteHandle note, const char* itemName, std::uint16_t type, std::uint16_t flags,
                        std::FILE* stream) {
  if (itemName == nullptr || stream == nullptr || !IsHeaderType(type)) return 0;
  const std::string_view name(itemName);
  const bool ownHeader = AsciiStartsWithNoCase(name, "X_");
  if (!ownHeader && IsSkipped(name)) return 0;

  char raw[kValueRoom] = {};
  const std::uint16_t length = ItemGetTextJoined(note, name, raw, sizeof raw, ',');
  const std::string_view value(raw, WholeCharacters(std::string_view(raw, length), length));

  std::string line;
  if (ownHeader) {
    line = HeaderName(name) + ": ";
    AppendHeaderValue(value, &line);
    if (flags != 0) line += ";\n flags=" + std::to_string(flags);
  } else {
    line = "X-Raziz-Item: ";
    AppendHeaderValue(value, &line);
    line += ";\n ";
    if (flags != 0) line += "flags=" + std::to_string(flags) + "; ";
    line += "name=";
    AppendHeaderValue(name, &line);
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stream);
  return 0;
}

Status WriteAllItemHeaders(NoteHandle note, std::FILE* stream) {
  BlockId item{};
  Status status = ItemInfo(note, nullptr, 0, &item, nullptr, nullptr, nullptr);
  while (status == 0) {
    char name[kNameRoom] = {};
    std::uint16_t flags = 0, type = 0;
    if (ItemQuery(note, item, name, sizeof name, nullptr, &flags, &type, nullptr, nullptr) == 0)
      WriteItemHeaders(note, name, type, static_cast<std::uint16_t>(flags & ~kSummaryFlag), stream);
    status = ItemInfoNext(note, item, nullptr, 0, &item, nullptr, nullptr, nullptr);
  }
  return 0;
}

}  // namespace vorta
