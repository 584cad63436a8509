// Layout of one structure, computed at compile time from its field list.
//
// A field list is a blank-separated list of fields, each written
// [name:][count*]kind. Kinds:
//   b  u8        w  u16        d  u32        q  f64
//   aN N bytes (text or opaque bytes, no alignment)
//   fN N filler bytes (kept in both forms; fixes a stored offset)
//   font  4-byte font id (a4)
//   color colour value: u16 flags, red, green, blue, spare byte
//   css   CSS length: u16 flags, 3 u16, f64 value, u8 unit, u8, 3 u16
//   td    time-date: two u32
//   link  note link: replica id, view id, note id as ten u32
// Names only document the field.
//
// Memory form: each scalar at the next multiple of its size, the total
// rounded up to the largest alignment. Stored form: the same fields packed
// without gaps. A layout is kept as the runs of bytes that are contiguous in
// both forms, so converting is a handful of copies per structure.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vorta {

struct OdsRun {
  std::uint16_t memOffset = 0;
  std::uint16_t storedOffset = 0;
  std::uint16_t length = 0;
};

constexpr std::size_t kOdsMaxRuns = 8;

struct OdsLayout {
  bool valid = false;
  std::uint16_t memSize = 0;
  std::uint16_t storedSize = 0;
  std::uint8_t runCount = 0;
  std::array<OdsRun, kOdsMaxRuns> runs{};
};

namespace ods_detail {

struct Builder {
  OdsLayout out;
  std::uint32_t mem = 0;
  std::uint32_t stored = 0;
  std::uint32_t align = 1;
  bool ok = true;

  constexpr void Add(std::uint32_t size, std::uint32_t alignment) {
    if (alignment > align) align = alignment;
    const std::uint32_t at = (mem + alignment - 1) / alignment * alignment;
    if (out.runCount > 0) {
      OdsRun& last = out.runs[out.runCount - 1];
      if (last.memOffset + last.length == at) {
        last.length = static_cast<std::uint16_t>(last.length + size);
        mem = at + size;
        stored += size;
        return;
      }
    }
    if (out.runCount == kOdsMaxRuns) {
      ok = false;
      return;
    }
    out.runs[out.runCount++] = OdsRun{static_cast<std::uint16_t>(at),
                                      static_cast<std::uint16_t>(stored),
                                      static_cast<std::uint16_t>(size)};
    mem = at + size;
    stored += size;
  }

  // A nested structure starts at its own alignment.
  constexpr void AlignTo(std::uint32_t alignment) {
    if (alignment > align) align = alignment;
    mem = (mem + alignment - 1) / alignment * alignment;
  }

  // One kind token; false when it is not a kind.
  constexpr bool AddKind(std::string_view kind) {
    if (kind == "b") {
      Add(1, 1);
    } else if (kind == "w") {
      Add(2, 2);
    } else if (kind == "d") {
      Add(4, 4);
    } else if (kind == "q") {
      Add(8, 8);
    } else if (kind == "font") {
      Add(4, 1);
    } else if (kind == "td") {
      Add(4, 4);
      Add(4, 4);
    } else if (kind == "color") {
      Add(2, 2);
      Add(4, 1);
    } else if (kind == "css") {
      AlignTo(8);
      Add(8, 2);
      Add(8, 8);
      Add(8, 2);
    } else if (kind == "link") {
      for (int i = 0; i < 10; ++i) Add(4, 4);
    } else if (kind.size() > 1 && (kind[0] == 'a' || kind[0] == 'f')) {
      std::uint32_t n = 0;
      if (!ParseNumber(kind.substr(1), &n) || n == 0) return false;
      Add(n, 1);
    } else {
      return false;
    }
    return true;
  }

  static constexpr bool ParseNumber(std::string_view s, std::uint32_t* n) {
    if (s.empty()) return false;
    std::uint32_t v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + static_cast<std::uint32_t>(c - '0');
      if (v > 65535) return false;
    }
    *n = v;
    return true;
  }

  constexpr bool AddToken(std::string_view token) {
    if (const auto colon = token.find(':'); colon != std::string_view::npos) {
      if (colon == 0) return false;
      token = token.substr(colon + 1);
    }
    std::uint32_t count = 1;
    if (const auto star = token.find('*'); star != std::string_view::npos) {
      if (!ParseNumber(token.substr(0, star), &count) || count == 0) return false;
      token = token.substr(star + 1);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      if (!AddKind(token)) return false;
    }
    return true;
  }
};

}  // namespace ods_detail

constexpr OdsLayout ComputeOdsLayout(std::string_view fields) {
  ods_detail::Builder b;
  std::size_t pos = 0;
  while (b.ok && pos < fields.size()) {
    if (fields[pos] == ' ') {
      ++pos;
      continue;
    }
    std::size_t end = fields.find(' ', pos);
    if (end == std::string_view::npos) end = fields.size();
    if (!b.AddToken(fields.substr(pos, end - pos))) b.ok = false;
    pos = end;
  }
  const std::uint32_t memSize = (b.mem + b.align - 1) / b.align * b.align;
  if (!b.ok || b.out.runCount == 0 || memSize > 65535) return OdsLayout{};
  b.out.memSize = static_cast<std::uint16_t>(memSize);
  b.out.storedSize = static_cast<std::uint16_t>(b.stored);
  b.out.valid = true;
  return b.out;
}

}  // namespace vorta
