// Shared helpers of the formula tests: an in-memory note, item value
// builders in stored form, and a readable form of typed results.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/memory.h"
#include "platform/core/settings.h"
#include "platform/formula/formula.h"
#include "platform/formula/note_access.h"
#include "platform/time/timedate.h"
#include "tests/support/platform_seams.h"

namespace vorta {

// Item values (the bytes after the type word).
struct Bytes {
  std::string b;
  // Writes the low 16 bits, low byte first, so 0x0281 becomes 81 02. Higher bits are dropped
  // without notice, which limits list counts and text lengths to 65535.
  Bytes& u16(std::size_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>((v >> 8) & 0xFF));
    return *this;
  }
  Bytes& u32(std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    return *this;
  }
  // Shifts the bit pattern out low byte first, the order in which DescribeResult puts a double
  // together again.
  Bytes& f64(double d) {
    const auto v = std::bit_cast<std::uint64_t>(d);
    for (int k = 0; k < 8; ++k) b.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    return *this;
  }
  // Word 0 goes before word 1; DescribeTime reads them back in that order.
  Bytes& td(const TimeDate& t) { return u32(t.w[0]).u32(t.w[1]); }
  Bytes& raw(std::string_view s) {
    b.append(s);
    return *this;
  }
};

// Writes the count, then all the lengths, then the texts with nothing between them. {"red",
// "green"} gives the words 2, 3, 5 and then "redgreen", 14 bytes in all.
inline std::string TextListValue(const std::vector<std::string>& entries) {
  Bytes v;
  v.u16(entries.size());
  for (const auto& e : entries) v.u16(e.size());
  for (const auto& e : entries) v.raw(e);
  return v.b;
}

// `ranges` is a flat list of low and high ends, so it must hold an even number of values. One
// number and the range {2, 5} give the counts 1 and 1 followed by three doubles, 28 bytes.
inline std::string NumberListValue(const std::vector<double>& n, const std::vector<double>& ranges = {}) {
  Bytes v;
  v.u16(n.size()).u16(ranges.size() / 2);
  for (double d : n) v.f64(d);
  for (double d : ranges) v.f64(d);
  return v.b;
}

// Has the layout of a number list with 8-byte times as entries; the range count is fixed at 0.
inline std::string TimeListValue(const std::vector<TimeDate>& t) {
  Bytes v;
  v.u16(t.size()).u16(0);
  for (const auto& x : t) v.td(x);
  return v.b;
}

// Rich text: a paragraph record and a text run per paragraph.
inline std::string RichTextValue(const std::vector<std::string>& paragraphs) {
  Bytes v;
  for (const auto& p : paragraphs) {
    v.u16(0x0281);  // paragraph, byte form, length 2
    // The length word counts its own 8-byte header (signature, length and the 32-bit word) as well
    // as the text: "Hello" gives 13.
    v.u16(0xFF85).u16(8 + p.size()).u32(0x0A000001).raw(p);
    // Pads odd text with one byte that the length does not count, so that the next record starts
    // at an even offset.
    if (p.size() % 2 != 0) v.raw(std::string(1, '\0'));
  }
  return v.b;
}

// Without a time the hour is passed on as -1. A failed conversion is recorded by EXPECT_EQ, since
// ASSERT_EQ cannot be used in a function that returns a value, and the caller still gets `td`.
inline TimeDate MakeTd(int y, int mo, int d, int h = -1, int mi = 0, int s = 0) {
  TimeParts p;
  p.year = y;
  p.month = mo;
  p.day = d;
  p.hour = h;
  p.minute = mi;
  p.second = s;
  TimeDate td;
  EXPECT_EQ(TimeFromParts(p, &td), st::kOk);
  return td;
}

// Stands in for a stored note wherever formulas read through FormulaNoteAccess. Items stay in the
// order they were added, and names may repeat; ReadItem decides what a repeated name yields.
class FakeNote final : public FormulaNoteAccess {
 public:
  struct Item {
    std::string name;
    std::uint16_t type;
    std::string data;
  };
  std::vector<Item> items;
  NoteId id = 0x2A;
  OriginatorId oid;
  TimeDate created = MakeTd(2020, 1, 2, 3, 4, 5);
  TimeDate modified = MakeTd(2021, 6, 7, 8, 9, 10);
  std::string server, path = "mail/ann.rzd";

  // Adds without replacing an item of the same name, and returns the note so that calls can be
  // chained. `data` is the value without its type word.
  FakeNote& Add(std::string name, std::uint16_t type, std::string data) {
    items.push_back({std::move(name), type, std::move(data)});
    return *this;
  }
  FakeNote& Text(std::string name, std::string text) { return Add(std::move(name), 0x0500, std::move(text)); }
  FakeNote& Number(std::string name, double d) { return Add(std::move(name), 0x0300, Bytes().f64(d).b); }
  FakeNote& Time(std::string name, const TimeDate& t) { return Add(std::move(name), 0x0400, Bytes().td(t).b); }

  // The first item of the name sets the type. For an unknown name `data` ends up empty and `type`
  // is left unwritten.
  Status ReadItem(std::string_view name, std::uint16_t* type, std::string* data) override {
    bool found = false;
    data->clear();
    for (const auto& it : items) {
      if (!Same(it.name, name)) continue;
      // Later items of the same name count only if both they and the first are of type 0x0001, the
      // rich text type; their bytes are then joined in order. Two text items "a" and "b" read as
      // just "a". `*type` is looked at only after a first match has set it.
      if (found && (it.type != 0x0001 || *type != 0x0001)) continue;
      if (!found) *type = it.type;
      found = true;
      data->append(it.data);
    }
    return found ? st::kOk : st::kItemNotFound;
  }
  bool HasItem(std::string_view name) override {
    for (const auto& it : items) {
      if (Same(it.name, name)) return true;
    }
    return false;
  }
  NoteId Id() override { return id; }
  Status Originator(OriginatorId* out) override {
    *out = oid;
    return st::kOk;
  }
  Status Created(TimeDate* out) override {
    *out = created;
    return st::kOk;
  }
  Status Modified(TimeDate* out) override {
    *out = modified;
    return st::kOk;
  }
  Status DbName(std::string* s, std::string* p) override {
    *s = server;
    *p = path;
    return st::kOk;
  }

 private:
  // Compares names without regard to case. The size check comes first because the loop indexes `b`
  // by the length of `a`; the casts are needed because tolower is undefined for negative char
  // values.
  static bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
        return false;
      }
    }
    return true;
  }
};

// Short names of the statuses, for tables of cases.
inline std::string StatusName(Status s) {
  struct Name {
    Status code;
    const char* name;
  };
  static const Name kNames[] = {
      {st::kFormulaUnknownFunction, "UnknownFunction"}, {st::kFormulaMissingParen, "MissingParen"},
      {st::kFormulaMissingOperand, "MissingOperand"},   {st::kFormulaUnexpected, "Unexpected"},
      {st::kFormulaUnterminatedText, "UnterminatedText"}, {st::kFormulaBadNumber, "BadNumber"},
      {st::kFormulaBadTime, "BadTime"},                 {st::kFormulaArgCount, "ArgCount"},
      {st::kFormulaBadAssignment, "BadAssignment"},     {st::kFormulaBadKeyword, "BadKeyword"},
      {st::kFormulaTooLong, "TooLong"},                 {st::kFormulaTooDeep, "TooDeep"},
      {st::kFormulaMissingSemicolon, "MissingSemicolon"}, {st::kFormulaFieldNameExpected, "FieldNameExpected"},
      {st::kFormulaCorrupt, "Corrupt"},                 {st::kFormulaNoColumnName, "NoColumnName"},
      {st::kFormulaWrongType, "WrongType"},             {st::kFormulaDivideByZero, "DivideByZero"},
      {st::kFormulaBadValue, "BadValue"},               {st::kFormulaNotNumber, "NotNumber"},
      {st::kFormulaErrorValue, "ErrorValue"},           {st::kFormulaFieldType, "FieldType"},
      {st::kFormulaBadItem, "BadItem"},                 {st::kFormulaNoDocument, "NoDocument"},
      {st::kFormulaLimit, "Limit"},                     {st::kFormulaListTooLarge, "ListTooLarge"},
      {st::kFormulaActionNotAllowed, "ActionNotAllowed"},
  };
  for (const auto& n : kNames) {
    if (n.code == s) return n.name;
  }
  // A status without a row still gives a distinct text, its number. ClosedNoteIsRefused relies on
  // this for kBadHandle.
  return "status " + std::to_string(s);
}

// Takes the 8 bytes of a time. They are copied out because `p` may be unaligned: in a single time
// result they start at offset 2.
inline std::string DescribeTime(const std::uint8_t* p) {
  TimeDate td;
  std::memcpy(&td.w[0], p, 4);
  std::memcpy(&td.w[1], p + 4, 4);
  // Low 24 bits of zero in word 1 are taken as a time without a date, so only the clock part is
  // shown.
  if ((td.w[1] & 0xFFFFFF) == 0) {
    char buf[32];
    // Word 0 counts hundredths of a second here: 3600000 gives 36000 seconds, shown as [10:00:00].
    const unsigned secs = td.w[0] / 100;
    std::snprintf(buf, sizeof buf, "[%02u:%02u:%02u]", secs / 3600, secs / 60 % 60, secs % 60);
    return buf;
  }
  char buf[96];
  std::uint16_t len = 0;
  TimeFormat f;
  f.structure = 3;
  if (TimeToText(&f, td, buf, sizeof buf, &len) != st::kOk) return "[bad time]";
  return "[" + std::string(buf, len) + "]";
}

inline std::string DescribeNumber(double d) {
  char buf[40];
  // Fifteen significant digits hide binary rounding noise: 0.1 prints as 0.1, and 300 prints
  // without a decimal point.
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return buf;
}

// `"a"`, `"a" : "b"`, `1.5`, `1 : 2`, `[25/12/2020 10:00:00]`; ranges as `a..b`.
inline std::string DescribeResult(const std::uint8_t* p, std::size_t len) {
  auto u16 = [&](std::size_t at) { return static_cast<std::size_t>(p[at] | (p[at + 1] << 8)); };
  auto f64 = [&](std::size_t at) {
    std::uint64_t v = 0;
    // Goes from the highest byte down, so that p[at] ends up as the lowest byte.
    for (int k = 7; k >= 0; --k) v = (v << 8) | p[at + k];
    return std::bit_cast<double>(v);
  };
  const std::size_t type = u16(0);
  std::string out;
  // An empty `out` marks the first entry. This works for empty texts too, as they arrive with
  // their quotes.
  auto join = [&](const std::string& s) { out += (out.empty() ? "" : " : ") + s; };
  switch (type) {
    case 0x0500:
      return "\"" + std::string(reinterpret_cast<const char*>(p + 2), len - 2) + "\"";
    case 0x0501: {
      const std::size_t n = u16(2);
      // Texts start after the type word, the count and n lengths: at offset 8 for two entries.
      std::size_t pos = 4 + 2 * n;
      for (std::size_t k = 0; k < n; ++k) {
        const std::size_t l = u16(4 + 2 * k);
        join("\"" + std::string(reinterpret_cast<const char*>(p + pos), l) + "\"");
        pos += l;
      }
      return out;
    }
    case 0x0300:
      return DescribeNumber(f64(2));
    case 0x0301: {
      const std::size_t n = u16(2), r = u16(4);
      for (std::size_t k = 0; k < n; ++k) join(DescribeNumber(f64(6 + 8 * k)));
      for (std::size_t k = 0; k < r; ++k) {
        // Ranges follow the n single values, 16 bytes each. With n = 1 the first range has its
        // ends at offsets 14 and 22.
        join(DescribeNumber(f64(6 + 8 * n + 16 * k)) + ".." + DescribeNumber(f64(14 + 8 * n + 16 * k)));
      }
      return out;
    }
    case 0x0400:
      return DescribeTime(p + 2);
    case 0x0401: {
      const std::size_t n = u16(2), r = u16(4);
      for (std::size_t k = 0; k < n; ++k) join(DescribeTime(p + 6 + 8 * k));
      for (std::size_t k = 0; k < r; ++k) {
        join(DescribeTime(p + 6 + 8 * n + 16 * k) + ".." + DescribeTime(p + 14 + 8 * n + 16 * k));
      }
      return out;
    }
    default:
      return "type " + std::to_string(type);
  }
}

// After a compile failure `eval` keeps its initial kOk, so a test must look at `compile` or
// `result` to tell the cases apart.
struct EvalOutcome {
  Status compile = st::kOk;
  std::uint16_t errorPos = 0;
  Status eval = st::kOk;
  std::string result;  // DescribeResult, or "!Name" of the failure
  bool select = false;
  bool modified = false;
};

// Compiles and evaluates against `note` (null: no note).
inline EvalOutcome RunFormula(std::string_view text, FormulaNoteAccess* note = nullptr) {
  EvalOutcome o;
  MemHandle compiled = 0;
  std::uint16_t len = 0;
  o.compile = FormulaCompile(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, &compiled,
                             &len, &o.errorPos);
  if (o.compile != st::kOk) {
    // Gives texts such as "compile!MissingParen@5", with the error position last.
    o.result = "compile!" + StatusName(o.compile) + "@" + std::to_string(o.errorPos);
    return o;
  }
  ComputeHandle c = 0;
  {
    // The block releases the lock before the handle is freed below.
    const MemLockGuard lock(compiled);
    EXPECT_EQ(FormulaStart(lock.get(), len, &c), st::kOk);
  }
  MemFree(compiled);  // a computation keeps its own copy
  MemHandle result = 0;
  std::uint32_t resultLen = 0;
  // Starts as true so that the check after the call shows that evaluation has written false.
  bool del = true;
  o.eval = FormulaEvaluateAccess(c, note, &result, &resultLen, &o.select, &del, &o.modified);
  EXPECT_FALSE(del);
  if (o.eval != st::kOk) {
    // A failed evaluation must leave no result behind; the handle stays 0.
    EXPECT_EQ(result, 0u);
    o.result = "!" + StatusName(o.eval);
  } else {
    const MemLockGuard lock(result);
    o.result = DescribeResult(lock.as<const std::uint8_t>(), resultLen);
  }
  if (result != 0) MemFree(result);
  EXPECT_EQ(FormulaEnd(c), st::kOk);
  return o;
}

// A fixed clock and zone, so that time results repeat.
class FormulaClock : public ::testing::Test {
 protected:
  void SetUp() override {
    EnvSetOverride("TimeZone", "0");
    EnvSetOverride("TimeDST", "0");
    TimeSetTestClock(1608890400);  // 25/12/2020 10:00:00 UTC
  }
  void TearDown() override {
    // Undoes the clock and the overrides so that they do not carry over into later tests of the
    // same process.
    TimeSetTestClock(0);
    EnvClearOverrides();
  }
};

}  // namespace vorta
