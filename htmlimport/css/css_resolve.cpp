#include "htmlimport/css/css_resolve.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "htmlparse/clean/style_props.h"
#include "htmlparse/runtime/cleaner_runtime.h"
#include "platform/text/ascii_case.h"

namespace vorta {

namespace {

using std::string_view;

// Copy bounds of owned results.
constexpr std::size_t kNameLimit = 119;
constexpr std::size_t kWordLimit = 31;
constexpr std::size_t kSideLimit = 15;
constexpr std::size_t kHashLimit = 7;
constexpr std::size_t kBackgroundLimit = 131;

constexpr std::array<string_view, 4> kSides = {"top", "right", "bottom", "left"};
constexpr std::array<string_view, 5> kPositionWords = {"center", "top", "left", "right", "bottom"};
constexpr std::array<string_view, 3> kWidthWords = {"thick", "thin", "medium"};

struct Result {
  const char* text = nullptr;
  std::uint32_t owned = 0;
};

Result None() { return {}; }
Result Borrowed(const char* value) { return {value, 0}; }
Result Owned(string_view text, std::size_t limit) {
  char area[kBackgroundLimit + 1] = {};
  const std::size_t n = text.size() < limit ? text.size() : limit;
  if (n != 0) std::memcpy(area, text.data(), n);
  char* copy = CleanerStrDup(area);
  return copy != nullptr ? Result{copy, 1} : None();
}
Result OwnedEmpty() { return Owned({}, 0); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsValueBlank(char c) { return c == ' '; }

// The first four words of a value (only the space separates them).
struct Words {
  std::array<string_view, 4> w{};
  std::size_t count = 0;
};
Words SplitWords(string_view value) {
  Words words;
  std::size_t at = 0;
  while (words.count < 4) {
    while (at < value.size() && IsValueBlank(value[at])) ++at;
    if (at == value.size()) break;
    std::size_t end = at;
    while (end < value.size() && !IsValueBlank(value[end])) ++end;
    words.w[words.count++] = value.substr(at, end - at);
    at = end;
  }
  return words;
}
// Missing parts filled in as the four-part shorthands do.
bool FourParts(string_view value, std::array<string_view, 4>& t) {
  const Words words = SplitWords(value);
  t = words.w;
  switch (words.count) {
    case 0:
      return false;
    case 1:
      t[1] = t[2] = t[3] = t[0];
      break;
    case 2:
      t[2] = t[0];
      t[3] = t[1];
      break;
    case 3:
      t[3] = t[1];
      break;
    default:
      break;
  }
  return true;
}
// The part of `side` ("top" .. "left"), or -1.
int SideIndex(string_view side) {
  for (std::size_t i = 0; i < kSides.size(); ++i)
    if (AsciiEqualNoCase(side, kSides[i])) return static_cast<int>(i);
  return -1;
}
// The side of "family-side" names, or -1.
int FamilySide(string_view name, string_view family) {
  if (name.size() <= family.size() + 1 || !AsciiStartsWithNoCase(name, family) || name[family.size()] != '-') return -1;
  return SideIndex(name.substr(family.size() + 1));
}

const StyleProp* FindEntry(const StyleProp* list, string_view name) {
  for (const StyleProp* p = list; p != nullptr; p = p->next)
    if (p->name != nullptr && AsciiEqualNoCase(p->name, name)) return p;
  return nullptr;
}
string_view ValueOf(const StyleProp* p) { return p->value != nullptr ? string_view(p->value) : string_view(); }

string_view WordAt(string_view value, std::size_t at) {
  std::size_t end = at;
  while (end < value.size() && !IsValueBlank(value[end])) ++end;
  return value.substr(at, end - at);
}
std::size_t NextBlank(string_view value, std::size_t at) {
  const std::size_t blank = value.find(' ', at);
  return blank == string_view::npos ? value.size() : blank;
}
bool NumberStart(string_view value, std::size_t at) {
  if (IsDigit(value[at])) return at == 0 || value[at - 1] != '#';
  return value[at] == '.' && at + 1 < value.size() && IsDigit(value[at + 1]);
}

// The width scan of a side's value: the first number word, passing over
// "#" colours and "rgb(...)".
bool ScanWidth(string_view v, string_view* found) {
  for (std::size_t at = 0; at < v.size();) {
    if (NumberStart(v, at)) {
      *found = WordAt(v, at);
      return true;
    }
    if (v[at] == '#') {
      at = NextBlank(v, at);
    } else if (v.substr(at, 3) == "rgb") {
      const std::size_t close = v.find(')', at);
      at = close == string_view::npos ? v.size() : close;
    } else {
      ++at;
    }
  }
  return false;
}

// The colour scan from the value's second blank.
bool ScanColour(string_view v, std::size_t from, string_view* found, std::size_t* limit) {
  for (std::size_t at = from; at < v.size(); ++at) {
    if (NumberStart(v, at)) {
      *found = WordAt(v, at);
      *limit = kWordLimit;
      return true;
    }
    if (v[at] == '#') {
      *found = WordAt(v, at);
      *limit = kHashLimit;
      return true;
    }
    if (v.substr(at, 3) == "rgb") {
      const std::size_t close = v.find(')', at);
      *found = v.substr(at, close == string_view::npos ? string_view::npos : close + 1 - at);
      *limit = kWordLimit;
      return true;
    }
  }
  return false;
}

// A side-and-aspect name ("border-left-width"): S is the name up to its
// last dash, A the aspect after it.
Result SideAspect(const StyleProp* list, string_view s, string_view a) {
  if (!AsciiStartsWithNoCase(s, "border")) return None();
  const StyleProp* source = FindEntry(list, s);
  const bool namedS = source != nullptr;
  for (const StyleProp* p = list; source == nullptr && p != nullptr; p = p->next)
    if (p->name != nullptr && std::strlen(p->name) < s.size() && AsciiStartsWithNoCase(s, p->name)) source = p;
  if (source != nullptr) {
    const string_view v = ValueOf(source);
    const std::size_t firstBlank = v.find(' ');
    if (AsciiEqualNoCase(a, "width")) {
      if (firstBlank == string_view::npos) return Borrowed(source->value);
      string_view found;
      if (ScanWidth(v, &found)) return Owned(found, kWordLimit);
      if (!namedS) return OwnedEmpty();
      for (string_view word : kWidthWords)
        if (AsciiContainsNoCase(v, word)) return Owned(word, kWordLimit);
      return None();
    }
    if (AsciiEqualNoCase(a, "color")) {
      const std::size_t second = firstBlank == string_view::npos ? firstBlank : v.find(' ', firstBlank + 1);
      if (second == string_view::npos) return Borrowed(source->value);
      string_view found;
      std::size_t limit = kWordLimit;
      if (ScanColour(v, second, &found, &limit)) return Owned(found, limit);
      return namedS ? Borrowed(source->value) : OwnedEmpty();
    }
    if (AsciiEqualNoCase(a, "style")) {
      if (firstBlank == string_view::npos) return None();
      return Owned(WordAt(v, firstBlank + 1), kWordLimit);
    }
    return None();
  }
  const char* aspect = AsciiEqualNoCase(a, "width")   ? "border-width"
                       : AsciiEqualNoCase(a, "style") ? "border-style"
                       : AsciiEqualNoCase(a, "color") ? "border-color"
                                                      : nullptr;
  const StyleProp* entry = aspect != nullptr ? FindEntry(list, aspect) : nullptr;
  if (entry == nullptr) return None();
  std::array<string_view, 4> t;
  if (!FourParts(ValueOf(entry), t)) return None();
  const int side = FamilySide(s, "border");
  return side >= 0 ? Owned(t[static_cast<std::size_t>(side)], kSideLimit) : OwnedEmpty();
}

bool Numeric(string_view w) { return !w.empty() && IsDigit(w[0]); }
bool HasSize(string_view w) {
  if (!Numeric(w)) return false;
  if (IsDigit(w.back())) return true;
  return AsciiContainsNoCase(w, "px") || AsciiContainsNoCase(w, "pt") || AsciiContainsNoCase(w, "in") || AsciiContainsNoCase(w, "em");
}
bool Coloured(string_view w) { return !w.empty() && (w[0] == '#' || AsciiStartsWithNoCase(w, "rgb")); }
bool Plain(string_view w) { return !Numeric(w) && !Coloured(w); }

// The "border" shorthand for "border-width", "border-style" and
// "border-color": t3 is the rest of the value after t2.
Result BorderShorthand(string_view v, string_view suffix) {
  const Words words = SplitWords(v);
  const string_view t1 = words.count > 0 ? words.w[0] : string_view();
  const string_view t2 = words.count > 1 ? words.w[1] : string_view();
  const bool hasT2 = words.count > 1;
  string_view t3;
  bool hasT3 = false;
  if (hasT2) {
    std::size_t at = static_cast<std::size_t>(t2.data() - v.data()) + t2.size();
    while (at < v.size() && IsValueBlank(v[at])) ++at;
    if (at < v.size()) {
      t3 = v.substr(at);
      hasT3 = true;
    }
  }
  const bool none1 = AsciiEqualNoCase(t1, "none");
  if (AsciiEqualNoCase(suffix, "width")) {
    if (Numeric(t1)) return Owned(t1, kWordLimit);
    if (none1) return Owned("none", kWordLimit);
    if (HasSize(t2)) return Owned(t2, kWordLimit);
    if (hasT3 && HasSize(t3)) return Owned(t3, kWordLimit);
    if (!hasT3) return Owned("1px", kWordLimit);
    return OwnedEmpty();
  }
  if (AsciiEqualNoCase(suffix, "style") && hasT2) {
    if (Plain(t2)) return Owned(t2, kWordLimit);
    if (none1) return Owned("none", kWordLimit);
    if (Plain(t1)) return Owned(t1, kWordLimit);
    if (hasT3 && Plain(t3)) return Owned(t3, kWordLimit);
    return OwnedEmpty();
  }
  if (AsciiEqualNoCase(suffix, "color") && hasT3) {
    if (Coloured(t3)) return Owned(t3, kWordLimit);
    if (none1) return OwnedEmpty();
    if (Coloured(t2)) return Owned(t2, kWordLimit);
    if (Coloured(t1)) return Owned(t1, kWordLimit);
    if (t3.size() > 2 && (AsciiEndsWithNoCase(t3, "pt") || AsciiEndsWithNoCase(t3, "px"))) return Owned(t2, kWordLimit);
    return OwnedEmpty();
  }
  return None();
}

// Step 8: the first "border" or "border-width" entry decides; false when
// there is neither.
bool BorderEntries(const StyleProp* list, string_view name, string_view suffix, Result* out) {
  for (const StyleProp* p = list; p != nullptr; p = p->next) {
    if (p->name == nullptr) continue;
    if (AsciiEqualNoCase(p->name, "border")) {
      *out = BorderShorthand(ValueOf(p), suffix);
      return true;
    }
    if (AsciiEqualNoCase(p->name, "border-width")) {
      std::array<string_view, 4> t;
      const int side = FamilySide(name, "border");
      if (side < 0) {
        *out = OwnedEmpty();
      } else {
        *out = FourParts(ValueOf(p), t) ? Owned(t[static_cast<std::size_t>(side)], kSideLimit) : None();
      }
      return true;
    }
  }
  return false;
}

Result SpacingShorthand(const StyleProp* list, string_view name, string_view family) {
  const StyleProp* entry = FindEntry(list, family);
  std::array<string_view, 4> t;
  if (entry == nullptr || !FourParts(ValueOf(entry), t)) return None();
  const int side = FamilySide(name, family);
  return side >= 0 ? Owned(t[static_cast<std::size_t>(side)], kSideLimit) : Owned("0in", kSideLimit);
}

bool PositionWord(string_view w) {
  for (string_view p : kPositionWords)
    if (AsciiStartsWithNoCase(w, p)) return true;
  return false;
}

Result BackgroundShorthand(const StyleProp* list, string_view name) {
  const StyleProp* entry = FindEntry(list, "background");
  std::array<string_view, 4> t;
  if (entry == nullptr || !FourParts(ValueOf(entry), t)) return None();
  if (AsciiEqualNoCase(name, "background-position")) {
    char joined[kBackgroundLimit + 1] = {};
    std::size_t used = 0;
    for (std::size_t i = 1; i < 4; ++i) {
      if (!PositionWord(t[i])) continue;
      if (used != 0 && used < kBackgroundLimit) joined[used++] = ' ';
      for (char c : t[i])
        if (used < kBackgroundLimit) joined[used++] = c;
    }
    return Owned(string_view(joined, used), kBackgroundLimit);
  }
  if (AsciiEqualNoCase(name, "background-repeat")) {
    for (std::size_t i = 1; i < 4; ++i)
      if (AsciiContainsNoCase(t[i], "repeat")) return Owned(t[i], kBackgroundLimit);
    return OwnedEmpty();
  }
  if (AsciiEqualNoCase(name, "background-image")) {
    for (std::size_t i = 0; i < 3; ++i)
      if (AsciiStartsWithNoCase(t[i], "url")) return Owned(t[i], kBackgroundLimit);
    return OwnedEmpty();
  }
  if (AsciiEqualNoCase(name, "background-color")) {
    if (!AsciiStartsWithNoCase(t[0], "url")) {
      if (AsciiStartsWithNoCase(t[0], "rgb(") && t[0].back() == ',') {
        char joined[kBackgroundLimit + 1] = {};
        std::size_t used = 0;
        for (std::size_t i = 0; i < 3; ++i)
          for (char c : t[i])
            if (used < kBackgroundLimit) joined[used++] = c;
        return Owned(string_view(joined, used), kBackgroundLimit);
      }
      return Owned(t[0], kBackgroundLimit);
    }
    if (!AsciiContainsNoCase(t[1], "repeat") && !PositionWord(t[1])) return Owned(t[1], kBackgroundLimit);
    return OwnedEmpty();
  }
  return OwnedEmpty();
}

// Step 12: a side name of the border family takes the first border entry
// that exists, whatever its side.
Result AnyBorderEntry(const StyleProp* list, string_view suffix) {
  if (AsciiEqualNoCase(suffix, "width") || AsciiEqualNoCase(suffix, "style") || AsciiEqualNoCase(suffix, "color"))
    return None();
  static constexpr string_view kOrder[] = {
      "border-top-width",    "border-top-style",    "border-top-color",    "border-top",
      "border-right-width",  "border-right-style",  "border-right-color",  "border-right",
      "border-bottom-width", "border-bottom-style", "border-bottom-color", "border-bottom",
      "border-left-width",   "border-left-style",   "border-left-color",   "border-left",
      "border-width",        "border-style",        "border-color",        "border"};
  for (string_view name : kOrder)
    if (const StyleProp* p = FindEntry(list, name)) return Borrowed(p->value);
  return None();
}

Result OneDash(const StyleProp* list, string_view name) {
  const std::size_t dash = name.find('-');
  const string_view family = name.substr(0, dash);
  const string_view suffix = name.substr(dash + 1);
  Result r;
  if (AsciiStartsWithNoCase(name, "border") && BorderEntries(list, name, suffix, &r)) return r;
  if (AsciiEqualNoCase(family, "margin") || AsciiEqualNoCase(family, "padding"))
    return SpacingShorthand(list, name, family);
  if (AsciiEqualNoCase(family, "background")) return BackgroundShorthand(list, name);
  if (AsciiEqualNoCase(family, "border")) return AnyBorderEntry(list, suffix);
  return None();
}

std::uint64_t WordBit(string_view word) {
  std::uint32_t h = 2166136261u;
  for (char c : word) {
    h ^= static_cast<unsigned char>(AsciiLower(c));
    h *= 16777619u;
  }
  return std::uint64_t{1} << (h & 63);
}
string_view FirstWord(string_view name) { return name.substr(0, name.find('-')); }
bool BorderLike(string_view word) {
  return AsciiStartsWithNoCase(word, "border") || AsciiStartsWithNoCase("border", word);
}
std::uint64_t Families(string_view name) {
  const string_view word = FirstWord(name);
  return WordBit(word) | (BorderLike(word) ? WordBit("border") : 0);
}

}  // namespace

std::uint64_t StyleListFamilies(const StyleProp* list) {
  std::uint64_t families = 0;
  for (const StyleProp* p = list; p != nullptr; p = p->next)
    if (p->name != nullptr) families |= Families(p->name);
  return families;
}

std::uint64_t StyleNameFamilies(const char* name) {
  if (name == nullptr) return 0;
  const string_view n(name);
  return n.size() > kNameLimit ? ~std::uint64_t{0} : Families(n);
}

const char* ResolveStyleProperty(const StyleProp* list, const char* name, std::uint32_t* owned, ExactValue exact) {
  if (name == nullptr || name[0] == '\0' || list == nullptr) return nullptr;
  if (const StyleProp* entry = FindEntry(list, name)) {
    if (owned == nullptr) return entry->value;
    if (exact == ExactValue::kBorrowed) return entry->value != nullptr ? entry->value : "";
    char* copy = CleanerStrDup(entry->value != nullptr ? entry->value : "");
    if (copy != nullptr) *owned = 1;
    return copy;
  }
  if (owned == nullptr) return nullptr;
  string_view cut(name);
  if (cut.size() > kNameLimit) cut = cut.substr(0, kNameLimit);
  const std::size_t dashes = static_cast<std::size_t>(std::count(cut.begin(), cut.end(), '-'));
  if (dashes == 0) return nullptr;
  Result r;
  if (dashes >= 2) {
    const std::size_t last = cut.rfind('-');
    r = SideAspect(list, cut.substr(0, last), cut.substr(last + 1));
  } else {
    r = OneDash(list, cut);
  }
  if (r.text != nullptr) *owned = r.owned;
  return r.text;
}

}  // namespace vorta
