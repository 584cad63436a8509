/*
 * Converts stored item values to formula values and formula results back to stored bytes.
 * FormulaDecodeItem picks a reader by item type and fills the vector that belongs to the value's
 * kind; rich text, note references and compiled formulas all come out as texts.
 * FormulaEncodeResult goes the other way, writing a type word and then the single or the list
 * form, and FormulaResultToHandle puts those bytes into a memory handle. The list and rich-text
 * readers check counts and lengths against the bytes present before they read. Nothing is kept
 * between calls.
 */
#include "platform/formula/value.h"

#include <cstdio>
#include <cstring>

#include "platform/formula/compiled.h"
#include "platform/formula/formula.h"
#include "platform/store/base/bytes.h"
#include "platform/store/core/item.h"

namespace vorta {
namespace {

constexpr std::uint16_t kValueSigTextRun = 0xFF85;
// Compared with the low byte alone, because the high byte of this signature holds the record's
// length.
constexpr std::uint8_t kValueSigParagraph = 0x81;

using store::ByteWriter;
using store::GetF64;
using store::GetU16;
using store::GetU32;

TimeDate GetTd(const std::uint8_t* p) {
  TimeDate td;
  td.w[0] = GetU32(p);
  td.w[1] = GetU32(p + 4);
  return td;
}

void PutTd(ByteWriter& out, const TimeDate& td) {
  out.U32(td.w[0]);
  out.U32(td.w[1]);
}

// The plain text of rich-text records: text runs, a line break between
// paragraphs and for a zero byte inside a run.
Status CompositeText(const std::uint8_t* data, std::size_t len, std::string* out) {
  std::size_t pos = 0;
  bool paragraphSeen = false;
  while (pos + 2 <= len) {
    const std::uint16_t sig = GetU16(data + pos);
    const std::uint8_t high = static_cast<std::uint8_t>(sig >> 8);
    std::size_t recLen = 0;
    std::size_t header = 0;
    // The high byte tells where the length is: 0xFF puts a u16 after the signature, 0x00 a u32,
    // and any other value is the length itself. So 0x0281 is a paragraph record of 2 bytes in all.
    if (high == 0xFF) {
      if (pos + 4 > len) return st::kFormulaBadItem;
      recLen = GetU16(data + pos + 2);
      header = 4;
    } else if (high == 0x00) {
      if (pos + 6 > len) return st::kFormulaBadItem;
      recLen = GetU32(data + pos + 2);
      header = 6;
    } else {
      recLen = high;
      header = 2;
    }
    // The length includes the header, so a smaller one is malformed. Refusing it also keeps pos
    // moving, without which a zero length would loop forever. The loop test makes sure that len -
    // pos cannot wrap.
    if (recLen < header || recLen > len - pos) return st::kFormulaBadItem;
    if (sig == kValueSigTextRun) {
      // Four more fixed bytes follow the 4-byte header, so the characters start at offset 8: a
      // recLen of 13 gives 5 of them.
      if (recLen < 8) return st::kFormulaBadItem;
      for (std::size_t k = pos + 8; k < pos + recLen; ++k) {
        out->push_back(data[k] == 0 ? '\n' : static_cast<char>(data[k]));
      }
    } else if ((sig & 0xFF) == kValueSigParagraph && high != 0x00 && high != 0xFF) {
      // The break is written before the second and later paragraphs, so a single paragraph gains
      // none.
      if (paragraphSeen) out->push_back('\n');
      paragraphSeen = true;
    }
    // Records start at even offsets: one of 13 bytes moves pos by 14. After an odd last record pos
    // may pass len by one, which ends the loop; a lone trailing byte is ignored.
    pos += recLen + (recLen % 2);
  }
  return st::kOk;
}

std::string UnidTextAt(const std::uint8_t* p) {
  char buf[40];
  // Within each 8-byte half the second word is printed first. The 32 digits and the terminator
  // take 33 of the 40 bytes.
  std::snprintf(buf, sizeof buf, "%08X%08X%08X%08X", GetU32(p + 4), GetU32(p), GetU32(p + 12), GetU32(p + 8));
  return buf;
}

// u16 count, u16 range count, then entries and range pairs of `size` bytes.
template <typename T, typename Read>
Status DecodeRangeList(const std::uint8_t* data, std::size_t len, std::size_t size, Read read,
                       std::vector<T>* entries, std::vector<T>* ranges) {
  if (len < 4) return st::kFormulaBadItem;
  const std::size_t count = GetU16(data);
  const std::size_t rangeCount = GetU16(data + 2);
  // The u16 counts are widened first, so the sum cannot overflow for the 8-byte entries used here.
  // With 2 entries and 1 range it is 4 + 16 + 16 = 36 bytes; extra bytes are ignored.
  if (len < 4 + count * size + rangeCount * 2 * size) return st::kFormulaBadItem;
  const std::uint8_t* p = data + 4;
  for (std::size_t k = 0; k < count; ++k, p += size) entries->push_back(read(p));
  for (std::size_t k = 0; k < rangeCount * 2; ++k, p += size) ranges->push_back(read(p));
  return st::kOk;
}

}  // namespace

// Looks only at the vector of the current kind. A value holding just a range counts 0, so
// HasRanges has to be asked as well before it is taken for empty.
std::size_t FormulaValue::Count() const {
  switch (kind) {
    case FormulaKind::Text:
      return texts.size();
    case FormulaKind::Number:
      return numbers.size();
    case FormulaKind::Time:
      return times.size();
    case FormulaKind::Error:
      return 0;
  }
  return 0;
}

// Numbers and time-dates count 8 bytes each, and a text its length plus 2: the texts "ab" and "c"
// give 4 + 3 = 7.
std::size_t FormulaValue::Bytes() const {
  std::size_t n = 8 * (numbers.size() + times.size() + numberRanges.size() + timeRanges.size());
  for (const auto& t : texts) n += t.size() + 2;
  return n;
}

FormulaValue FormulaValue::Text(std::string text) {
  FormulaValue v;
  v.kind = FormulaKind::Text;
  v.texts.push_back(std::move(text));
  return v;
}
FormulaValue FormulaValue::Number(double n) {
  FormulaValue v;
  v.kind = FormulaKind::Number;
  v.numbers.push_back(n);
  return v;
}
FormulaValue FormulaValue::Time(const TimeDate& td) {
  FormulaValue v;
  v.kind = FormulaKind::Time;
  v.times.push_back(td);
  return v;
}
FormulaValue FormulaValue::Error(Status status) {
  FormulaValue v;
  v.kind = FormulaKind::Error;
  v.error = status;
  return v;
}
// Unlike the factories for single values, this adds no entry, so Count is 0 until the caller
// pushes some.
FormulaValue FormulaValue::Empty(FormulaKind kind) {
  FormulaValue v;
  v.kind = kind;
  return v;
}

// The value is reset first, so nothing of an earlier one survives. A text list that fails midway
// leaves the entries read so far, so the status decides whether the value counts.
Status FormulaDecodeItem(std::uint16_t type, const std::uint8_t* data, std::size_t len,
                         FormulaValue* out) {
  *out = FormulaValue{};
  switch (type) {
    case item_type::kError:
      *out = FormulaValue::Text("");
      return st::kOk;
    case item_type::kText:
      *out = FormulaValue::Text(std::string(reinterpret_cast<const char*>(data), len));
      return st::kOk;
    case item_type::kTextList: {
      if (len < 2) return st::kFormulaBadItem;
      const std::size_t count = GetU16(data);
      if (len < 2 + 2 * count) return st::kFormulaBadItem;
      // The texts start after the count and the whole table of lengths. With 2 texts of 3 and 1
      // bytes, pos goes from 6 to 9 to 10.
      std::size_t pos = 2 + 2 * count;
      out->kind = FormulaKind::Text;
      for (std::size_t k = 0; k < count; ++k) {
        const std::size_t n = GetU16(data + 2 + 2 * k);
        // pos never exceeds len, so the subtraction cannot wrap.
        if (n > len - pos) return st::kFormulaBadItem;
        out->texts.emplace_back(reinterpret_cast<const char*>(data + pos), n);
        pos += n;
      }
      // A stored list without entries becomes one empty text, so a decoded text value has at least
      // one entry. Number and time lists are left empty instead.
      if (out->texts.empty()) out->texts.emplace_back();
      return st::kOk;
    }
    case item_type::kNumber:
      if (len < 8) return st::kFormulaBadItem;
      *out = FormulaValue::Number(GetF64(data));
      return st::kOk;
    case item_type::kNumberRange:
      out->kind = FormulaKind::Number;
      return DecodeRangeList(data, len, 8, GetF64, &out->numbers, &out->numberRanges);
    case item_type::kTime:
      if (len < 8) return st::kFormulaBadItem;
      *out = FormulaValue::Time(GetTd(data));
      return st::kOk;
    case item_type::kTimeRange:
      out->kind = FormulaKind::Time;
      return DecodeRangeList(data, len, 8, GetTd, &out->times, &out->timeRanges);
    case item_type::kRfc822Text: {
      if (len < 16) return st::kFormulaBadItem;
      const std::size_t n = GetU16(data + 8);
      // The text starts after 16 fixed bytes; bytes beyond its stated length are ignored.
      if (n > len - 16) return st::kFormulaBadItem;
      *out = FormulaValue::Text(std::string(reinterpret_cast<const char*>(data + 16), n));
      return st::kOk;
    }
    case item_type::kComposite: {
      std::string text;
      if (Status s = CompositeText(data, len, &text); s != st::kOk) return s;
      *out = FormulaValue::Text(std::move(text));
      return st::kOk;
    }
    case item_type::kNoteRefs: {
      if (len < 2) return st::kFormulaBadItem;
      const std::size_t count = GetU16(data);
      if (len < 2 + 16 * count) return st::kFormulaBadItem;
      out->kind = FormulaKind::Text;
      for (std::size_t k = 0; k < count; ++k) out->texts.push_back(UnidTextAt(data + 2 + 16 * k));
      if (out->texts.empty()) out->texts.emplace_back();
      return st::kOk;
    }
    case item_type::kFormula: {
      CompiledForm form;
      // The value is the formula's text, not its result. Whatever the parser reports, the caller
      // sees kFormulaBadItem.
      if (CompiledParse({data, len}, &form) != st::kOk) return st::kFormulaBadItem;
      *out = FormulaValue::Text(std::move(form.text));
      return st::kOk;
    }
    default:
      return st::kFormulaFieldType;
  }
}

// Bytes collect in a local writer and reach the output only at the end, so a failure leaves it
// empty. An error value yields its own status and no bytes.
Status FormulaEncodeResult(const FormulaValue& v, std::vector<std::uint8_t>* out) {
  out->clear();
  if (v.IsError()) return v.error;
  // The single form has no room for ranges, so one number with a range is still written as a list.
  // A plain number takes 2 + 8 = 10 bytes, two numbers 2 + 4 + 16 = 22.
  const bool list = v.Count() != 1 || v.HasRanges();
  ByteWriter w;
  switch (v.kind) {
    case FormulaKind::Text:
      if (!list) {
        w.U16(item_type::kText);
        w.Text(v.texts[0]);
        break;
      }
      if (v.texts.size() > kFormulaMaxEntries) return st::kFormulaListTooLarge;
      w.U16(item_type::kTextList);
      w.U16(static_cast<std::uint16_t>(v.texts.size()));
      for (const auto& t : v.texts) {
        // Each length is stored as a u16, so a longer text would be cut short by the cast. This
        // limit applies to list entries, not to a single text.
        if (t.size() > 0xFFFF) return st::kFormulaListTooLarge;
        w.U16(static_cast<std::uint16_t>(t.size()));
      }
      // A second pass, because the reader expects all lengths before the first text.
      for (const auto& t : v.texts) w.Text(t);
      break;
    case FormulaKind::Number:
      if (!list) {
        w.U16(item_type::kNumber);
        w.F64(v.numbers[0]);
        break;
      }
      // Ranges are held flat as low and high, so half the vector's size is the number of pairs.
      // Both counts must fit a u16.
      if (v.numbers.size() > kFormulaMaxEntries || v.numberRanges.size() / 2 > kFormulaMaxEntries) {
        return st::kFormulaListTooLarge;
      }
      w.U16(item_type::kNumberRange);
      w.U16(static_cast<std::uint16_t>(v.numbers.size()));
      w.U16(static_cast<std::uint16_t>(v.numberRanges.size() / 2));
      for (double d : v.numbers) w.F64(d);
      for (double d : v.numberRanges) w.F64(d);
      break;
    case FormulaKind::Time:
      if (!list) {
        w.U16(item_type::kTime);
        PutTd(w, v.times[0]);
        break;
      }
      if (v.times.size() > kFormulaMaxEntries || v.timeRanges.size() / 2 > kFormulaMaxEntries) {
        return st::kFormulaListTooLarge;
      }
      w.U16(item_type::kTimeRange);
      w.U16(static_cast<std::uint16_t>(v.times.size()));
      w.U16(static_cast<std::uint16_t>(v.timeRanges.size() / 2));
      for (const auto& td : v.times) PutTd(w, td);
      for (const auto& td : v.timeRanges) PutTd(w, td);
      break;
    case FormulaKind::Error:
      return st::kFormulaCorrupt;
  }
  *out = std::move(w.data());
  return st::kOk;
}

Status FormulaResultToHandle(const FormulaValue& value, MemHandle* out, std::uint32_t* len) {
  std::vector<std::uint8_t> bytes;
  if (Status s = FormulaEncodeResult(value, &bytes); s != st::kOk) return s;
  if (Status s = MemFromBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()), out);
      s != st::kOk) {
    return s;
  }
  // The length is optional, and is written only once the handle has been made.
  if (len != nullptr) *len = static_cast<std::uint32_t>(bytes.size());
  return st::kOk;
}

std::string FormulaNumberText(double n) {
  char buf[40];
  // Fifteen digits hide binary rounding, so 0.1 + 0.2 gives "0.3". The exponent form starts at
  // 1e+15. The longest result, with sign, point and exponent, fits well within the buffer.
  std::snprintf(buf, sizeof buf, "%.15g", n);
  return buf;
}

}  // namespace vorta
