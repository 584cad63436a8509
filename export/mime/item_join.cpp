// The values of every item of one name joined into one bounded text.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "export/mime/mail_headers.h"
#include "export/mime/mail_text.h"
#include "foundation/base/le_bytes.h"
#include "foundation/base/status.h"
#include "foundation/base/textlist.h"
#include "platform/store/core/item.h"
#include "platform/time/timedate.h"

namespace vorta {

namespace {

constexpr std::size_t kTimeRoom = 81;   // a time as text, its NUL included
constexpr std::uint32_t kRfc822Descriptor = 16;

// The bounded output: always NUL-ended, appends cut at a character
// boundary where the room ends.
struct JoinOut {
  char* text;
  std::size_t capacity;
  std::size_t used = 0;

  std::size_t Room() const { return capacity - 1 - used; }
  void Append(std::string_view piece) {
    const std::size_t n = WholeCharacters(piece, Room());
    if (n != 0) std::memcpy(text + used, piece.data(), n);
    used += n;
    text[used] = '\0';
  }
};

std::string_view Safe(const char* text) { return text != nullptr ? std::string_view(text) : std::string_view(); }

Status AppendTime(const std::uint8_t* at, JoinOut& out) {
  const TimeDate td{{GetU32(at, 0), GetU32(at, 4)}};
  char text[kTimeRoom];
  std::uint16_t length = 0;
  const Status status = TimeToText(nullptr, td, text, sizeof text, &length);
  if (status == 0) out.Append(std::string_view(text, length));
  return status;
}

// Single times first, then each range as "start - end", all joined by the
// list separator.
Status AppendTimeList(std::span<const std::uint8_t> body, std::string_view separator, JoinOut& out) {
  if (body.size() < 4) return lib::kBadValueLayout;
  const std::size_t times = GetU16(body.data(), 0), ranges = GetU16(body.data(), 2);
  if (body.size() < 4 + times * 8 + ranges * 16) return lib::kBadValueLayout;
  const std::uint8_t* at = body.data() + 4;
  for (std::size_t i = 0; i < times + ranges; ++i) {
    if (i != 0) out.Append(separator);
    if (Status s = AppendTime(at, out); s != 0) return s;
    at += 8;
    if (i < times) continue;
    out.Append(" - ");
    if (Status s = AppendTime(at, out); s != 0) return s;
    at += 8;
  }
  return 0;
}

void AppendNumber(double value, JoinOut& out) {
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%g", value);
  out.Append(std::string_view(text, n > 0 ? static_cast<std::size_t>(n) : 0));
}

// One item's value; only a failing time formatting is a status.
Status AppendValue(std::span<const std::uint8_t> value, const char* listSeparator, const char* defaultText,
                   JoinOut& out) {
  const std::uint16_t type = value.size() >= 2 ? GetU16(value.data(), 0) : 0;
  const std::span<const std::uint8_t> body = value.size() >= 2 ? value.subspan(2) : value;
  switch (type) {
    case item_type::kText:
      out.Append(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
      return 0;
    case item_type::kTextList:
      if (out.Room() > 1 && body.size() >= 2) {
        const std::uint16_t room = static_cast<std::uint16_t>(out.Room() + 1);
        out.used += JoinTextList(body.data(), out.text + out.used, listSeparator, room);
        out.text[out.used] = '\0';
      }
      return 0;
    case item_type::kNumber:
      if (body.size() >= 8) AppendNumber(GetF64(body.data(), 0), out);
      return 0;
    case item_type::kNumberRange:
      // The first number: the first single one, else the first range's start.
      if (body.size() >= 4 + 8 && GetU16(body.data(), 0) + GetU16(body.data(), 2) > 0)
        AppendNumber(GetF64(body.data(), 4), out);
      return 0;
    case item_type::kTime:
      return body.size() >= 8 ? AppendTime(body.data(), out) : lib::kBadValueLayout;
    case item_type::kTimeRange:
      return AppendTimeList(body, Safe(listSeparator), out);
    case item_type::kRfc822Text:
      if (body.size() >= kRfc822Descriptor) {
        const std::size_t length = GetU16(body.data(), 8);
        if (body.size() >= kRfc822Descriptor + length)
          out.Append(std::string_view(reinterpret_cast<const char*>(body.data()) + kRfc822Descriptor, length));
      }
      return 0;
    default:
      out.Append(Safe(defaultText));
      return 0;
  }
}

}  // namespace

Status JoinItemValuesAsText(NoteHandle note, const char* itemName, const char* prefix, const char* listSeparator,
                            const char* itemSeparator, const char* defaultText, char* out,
                            std::uint16_t capacity) {
  if (itemName == nullptr || out == nullptr || capacity == 0 || !ItemExists(note, itemName)) return 0;
  JoinOut text{out, capacity};
  out[0] = '\0';
  const auto nameLength = static_cast<std::uint16_t>(std::strlen(itemName));
  BlockId item{}, value{};
  std::uint32_t valueLength = 0;
  Status status = ItemInfo(note, itemName, nameLength, &item, nullptr, &value, &valueLength);
  for (bool first = true; status == 0 || status == walk::kRestart; first = false) {
    if (!first) text.Append(Safe(itemSeparator));
    text.Append(Safe(prefix));
    const auto* bytes = static_cast<const std::uint8_t*>(ValueLock(value));
    const Status formatted =
        bytes != nullptr ? AppendValue({bytes, valueLength}, listSeparator, defaultText, text) : 0;
    if (bytes != nullptr) ValueUnlock(value);
    if (formatted != 0) return formatted;
    status = ItemInfoNext(note, item, itemName, nameLength, &item, nullptr, &value, &valueLength);
  }
  return status == walk::kEnd ? 0 : status;
}

}  // namespace vorta
