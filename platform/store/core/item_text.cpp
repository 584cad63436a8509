/*
 * Turns stored item values into text and packs or unpacks the body of text lists. ValueEntries
 * reads the type word and splits the value into texts, handing numbers, times and note references
 * to ScalarEntries; ValueText joins the result, and NoteItemText does the same for an item looked
 * up by name. BuildTextList writes the layout that ParseTextList reads back. Counts and lengths
 * stored in a value are checked against its size before the bytes they cover are read, and nothing
 * is kept between calls.
 */
#include "platform/store/core/item_text.h"

#include <cstdio>

#include "platform/store/base/bytes.h"
#include "platform/store/base/store_status.h"
#include "platform/store/core/item.h"
#include "platform/time/timedate.h"

namespace vorta::store {
namespace {

std::string NumberText(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

std::string TimeText(const std::uint8_t* p) {
  TimeFormat format;
  char buf[96];
  std::uint16_t len = 0;
  // A time that cannot be formatted gives an empty text, so it still takes its place among the
  // entries.
  if (TimeToText(&format, GetTimeDate(p), buf, sizeof buf, &len) != st::kOk) return {};
  return std::string(buf, len);
}

// Entries of number (768/769), time (1024/1025) and reference (4) values.
bool ScalarEntries(std::uint16_t type, std::span<const std::uint8_t> body,
                   std::vector<std::string>* out) {
  const std::uint8_t* p = body.data();
  const std::size_t n = body.size();
  switch (type) {
    case item_type::kNumber:
      if (n < 8) return false;
      out->push_back(NumberText(GetF64(p)));
      return true;
    case item_type::kTime:
      if (n < 8) return false;
      out->push_back(TimeText(p));
      return true;
    case item_type::kNumberRange:
    case item_type::kTimeRange: {
      if (n < 4) return false;
      std::size_t count = GetU16(p), ranges = GetU16(p + 2);
      // Single values take 8 bytes and ranges 16, after two 16-bit counts: 2 values and 1 range
      // need 4 + 16 + 16 = 36 bytes.
      if (n < 4 + count * 8 + ranges * 16) return false;
      const bool number = type == item_type::kNumberRange;
      const std::uint8_t* q = p + 4;
      for (std::size_t i = 0; i < count; ++i, q += 8)
        out->push_back(number ? NumberText(GetF64(q)) : TimeText(q));
      for (std::size_t i = 0; i < ranges; ++i, q += 16)
        out->push_back(number ? NumberText(GetF64(q)) + " - " + NumberText(GetF64(q + 8))
                              : TimeText(q) + " - " + TimeText(q + 8));
      return true;
    }
    case item_type::kNoteRefs: {
      if (n < 2) return false;
      std::size_t count = GetU16(p);
      if (n < 2 + count * 16) return false;
      for (std::size_t i = 0; i < count; ++i) out->push_back(UnidText(GetUnid(p + 2 + 16 * i)));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// The entries are views into body and hold only as long as it does. On false, entries read before
// the bad one may remain in the vector.
bool ParseTextList(std::span<const std::uint8_t> body, std::vector<std::string_view>* entries) {
  entries->clear();
  if (body.size() < 2) return false;
  std::size_t count = GetU16(body.data());
  if (body.size() < 2 + 2 * count) return false;
  // The texts follow the length table without gaps: two entries of 3 and 2 bytes start at 6 and 9
  // and end at 11.
  std::size_t pos = 2 + 2 * count;
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t len = GetU16(body.data() + 2 + 2 * i);
    if (pos + len > body.size()) return false;
    entries->emplace_back(reinterpret_cast<const char*>(body.data() + pos), len);
    pos += len;
  }
  return true;
}

Status BuildTextList(const std::vector<std::string_view>& entries, std::vector<std::uint8_t>* body) {
  std::size_t total = 2 + 2 * entries.size();
  for (auto e : entries) total += e.size();
  // The total covers the count and the length table too. Within this limit each single length fits
  // 16 bits, so the casts below lose nothing.
  if (entries.size() > 0xFFFF || total > 0xFFFF) return st::kListFull;
  ByteWriter w;
  w.U16(static_cast<std::uint16_t>(entries.size()));
  for (auto e : entries) w.U16(static_cast<std::uint16_t>(e.size()));
  for (auto e : entries) w.Text(e);
  body->swap(w.data());
  return st::kOk;
}

bool ValueEntries(std::span<const std::uint8_t> value, std::vector<std::string>* out) {
  out->clear();
  if (value.size() < 2) return false;
  std::uint16_t type = GetU16(value.data());
  std::span<const std::uint8_t> body = value.subspan(2);
  if (type == item_type::kText) {
    out->emplace_back(reinterpret_cast<const char*>(body.data()), body.size());
    return true;
  }
  if (type == item_type::kTextList) {
    std::vector<std::string_view> entries;
    if (!ParseTextList(body, &entries)) return false;
    for (auto e : entries) out->emplace_back(e);
    return true;
  }
  if (type == item_type::kRfc822Text) {
    // Descriptor of 16 stored bytes; the native text length is at offset 8.
    if (body.size() < 16) return false;
    std::size_t len = GetU16(body.data() + 8);
    if (body.size() < 16 + len) return false;
    out->emplace_back(reinterpret_cast<const char*>(body.data() + 16), len);
    return true;
  }
  return ScalarEntries(type, body, out);
}

bool ValueText(std::span<const std::uint8_t> value, char sep, bool firstOnly, std::string* out) {
  out->clear();
  std::vector<std::string> entries;
  if (!ValueEntries(value, &entries)) return false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i != 0) {
      if (firstOnly) break;
      *out += sep;
    }
    *out += entries[i];
  }
  // A list without entries is still a success, with an empty text.
  return true;
}

std::string NoteItemText(NoteRecord& note, std::string_view name, char sep) {
  long i = FindItem(note, name);
  std::string text;
  // An absent item and a type without a text form both end as an empty text.
  if (i >= 0) ValueText(ValueBytes(note.items[static_cast<std::size_t>(i)]), sep, false, &text);
  return text;
}

}  // namespace vorta::store
