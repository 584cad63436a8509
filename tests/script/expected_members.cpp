#include "tests/script/expected_members.h"

#include <cstdlib>
#include <string_view>

namespace vorta::testing {
namespace {

struct Row {
  int classNumber;
  char kind;
  std::uint32_t id;
  const char* name;
  const char* params;
  const char* type;
  const char* flags;
};

constexpr Row kRows[] = {
#include "tests/script/expected_member_rows.inc"
};

// The type notation of the tables and the word each stands for.
struct Notation {
  std::string_view text;
  std::uint32_t word;
};
constexpr Notation kNotations[] = {
    {"none", 0xa},
    {"Variant", 0x800},
    {"Variant opt", 0x880},
    {"Integer", 0x801},
    {"Integer opt", 0x881},
    {"Integer ref", 0x1},
    {"Integer (word 0x1)", 0x1},
    {"Long", 0x802},
    {"Long opt", 0x882},
    {"Long ref", 0x2},
    {"Single", 0x803},
    {"Double ref", 0x4},
    {"String", 0x806},
    {"String opt", 0x886},
    {"String ref", 0x6},
    {"String (word 0x6)", 0x6},
    {"KeldoSession", 0x18209},
    {"KeldoRTItem", 0x28209},
    {"KeldoRTItem opt", 0x28289},
    {"KeldoRTChunk", 0x38209},
    {"KeldoRTComparison", 0x48209},
    {"KeldoCollection", 0x58209},
};
constexpr std::uint32_t kSelfWord = 0xffff8209;

bool Word(std::string_view text, std::uint32_t* out) {
  for (const Notation& n : kNotations) {
    if (n.text == text) {
      *out = n.word;
      return true;
    }
  }
  return false;
}

std::vector<std::string_view> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + sep.size();
  }
}

bool ReadName(std::string_view cell, ExpectedMember* m) {
  constexpr std::string_view kRecord = " (record name `";
  constexpr std::string_view kNone = "no registered name (record name `";
  auto quoted = [](std::string_view s, std::string* out) {
    if (s.size() < 2 || s.front() != '`' || s.back() != '`') return false;
    *out = std::string(s.substr(1, s.size() - 2));
    return true;
  };
  if (cell.starts_with(kNone) && cell.ends_with("`)")) {
    m->recordName = std::string(cell.substr(kNone.size(), cell.size() - kNone.size() - 2));
    return true;
  }
  const std::size_t at = cell.find(kRecord);
  if (at == std::string_view::npos) {
    if (!quoted(cell, &m->registeredName)) return false;
    m->recordName = m->registeredName;
    return true;
  }
  if (!cell.ends_with("`)")) return false;
  m->recordName = std::string(cell.substr(at + kRecord.size(), cell.size() - at - kRecord.size() - 2));
  return quoted(cell.substr(0, at), &m->registeredName);
}

bool ReadParams(std::string_view cell, ExpectedMember* m) {
  if (cell == "-") return true;
  const std::size_t colon = cell.find(" unnamed: ");
  if (colon != std::string_view::npos && cell.substr(0, colon).find_first_not_of("0123456789") == std::string_view::npos) {
    const std::vector<std::string_view> types = Split(cell.substr(colon + 10), ", ");
    if (types.size() != static_cast<std::size_t>(std::atoi(std::string(cell.substr(0, colon)).c_str()))) return false;
    m->unnamed = true;
    for (std::string_view t : types) {
      std::uint32_t w;
      if (!Word(t, &w)) return false;
      m->types.push_back(w);
    }
    return true;
  }
  for (std::string_view p : Split(cell, ", ")) {
    const std::size_t at = p.rfind(": ");
    std::uint32_t w;
    if (at == std::string_view::npos || !Word(p.substr(at + 2), &w)) return false;
    m->paramNames.emplace_back(p.substr(0, at));
    m->types.push_back(w);
  }
  return true;
}

}  // namespace

std::vector<ExpectedMember> ExpectedMembers(std::uint16_t classNumber, char kind, std::string* error) {
  std::vector<ExpectedMember> out;
  for (const Row& r : kRows) {
    if (r.classNumber != classNumber || r.kind != kind) continue;
    ExpectedMember m;
    m.classNumber = classNumber;
    m.kind = kind;
    m.id = r.id;
    m.flags = std::strtoull(r.flags, nullptr, 16);
    bool ok = ReadName(r.name, &m);
    if (kind == 'P') {
      std::uint32_t w = 0;
      ok = ok && Word(r.type, &w);
      m.types.push_back(w);
    } else if (kind == 'M') {
      std::uint32_t result = 0;
      ok = ok && Word(r.type, &result);
      m.types = {result, kSelfWord};
      ok = ok && ReadParams(r.params, &m);
    } else {
      ok = ok && ReadParams(r.params, &m);
    }
    if (!ok) {
      if (error != nullptr) *error += "unreadable row " + std::to_string(r.id) + "\n";
      continue;
    }
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace vorta::testing
