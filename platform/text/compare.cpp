/*
 * Compares, classifies, folds and orders platform-set text by turning it into code points or
 * UTF-16 and asking ICU, with short cuts for ASCII. Collation goes through CollatorFor, which
 * keeps one collator per flag combination and thread; when none opens, the comparisons fall back
 * to byte or code point order. Sort keys come in two kinds: AppendTextCollationKey asks ICU, while
 * WritePlainCollationKey reads a rank table built once from the collator for flags 0. One text
 * refused by the second kind means ICU keys for every text of that sort.
 */
#include "platform/text/compare.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/text/platform_set.h"

namespace vorta {
namespace {

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

// Flags 3 give tertiary strength, 1 secondary, 0 and 2 primary. Flags 2 add the case level, so E
// and e differ while é and e stay equal. Returns null when ICU reports a failure.
Collator OpenCollator(unsigned flags) {
  UErrorCode err = U_ZERO_ERROR;
  Collator coll(ucol_open("", &err));
  if (U_FAILURE(err)) return nullptr;
  // Normalization lets canonically equivalent spellings collate equal even when their combining
  // marks stand in another order. ICU calls do nothing once err holds a failure, so the one check
  // at the end covers the attribute calls.
  ucol_setAttribute(coll.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &err);
  const bool accents = (flags & kTextRespectAccents) != 0;
  const bool cases = (flags & kTextRespectCase) != 0;
  ucol_setStrength(coll.get(), cases && accents ? UCOL_TERTIARY
                               : accents        ? UCOL_SECONDARY
                                                : UCOL_PRIMARY);
  // Case without accents: primary strength plus the case level.
  if (cases && !accents) ucol_setAttribute(coll.get(), UCOL_CASE_LEVEL, UCOL_ON, &err);
  if (U_FAILURE(err)) return nullptr;
  return coll;
}

// The pointer is borrowed: the collator belongs to the calling thread and closes when that thread
// ends, so it must not be handed to another thread. A failed open leaves the slot null, and the
// next call with the same flags tries again.
UCollator* CollatorFor(unsigned flags) {
  thread_local std::array<Collator, 4> collators;
  Collator& c = collators[flags & 3];
  if (c == nullptr) c = OpenCollator(flags & 3);
  return c.get();
}

int Sign(long v) { return (v > 0) - (v < 0); }

// One unit up to U+FFFF, a surrogate pair above it: U+1F600 gives D83D DE00. A value beyond
// U+10FFFF becomes U+FFFD.
std::u16string Units(char32_t cp) {
  char16_t buf[2];
  std::int32_t n = 0;
  UBool error = false;
  U16_APPEND(buf, n, 2, static_cast<UChar32>(cp), error);
  if (error) return std::u16string(1, u'\uFFFD');
  return std::u16string(buf, static_cast<std::size_t>(n));
}

// The ranks of the plain ASCII characters (TAB, LF, CR, 0x20-0x7F) in the
// root order: equal characters share a rank, ignorable ones (controls) have
// rank 0, and the characters outside the set have kNotPlain.
constexpr std::uint8_t kNotPlain = 0xFF;

bool IsPlainAsciiChar(unsigned c) { return (c >= 0x20 && c < 0x80) || c == 0x09 || c == 0x0A || c == 0x0D; }

// Makes a primary-strength sort key for each plain character, sorts the keys and numbers the
// distinct ones from 1. Ranks are filled in only after all keys exist, so a failure returns a
// table of kNotPlain alone and every non-empty text is then refused as not plain.
std::array<std::uint8_t, 256> PlainRanks() {
  std::array<std::uint8_t, 256> ranks;
  ranks.fill(kNotPlain);
  UCollator* coll = CollatorFor(0);
  if (coll == nullptr) return ranks;
  std::vector<std::pair<std::string, unsigned>> keyed;
  for (unsigned c = 0; c < 0x80; ++c) {
    if (!IsPlainAsciiChar(c)) continue;
    const char16_t unit = static_cast<char16_t>(c);
    std::uint8_t key[64];
    const std::int32_t n = ucol_getSortKey(coll, &unit, 1, key, sizeof key);
    if (n <= 0 || n > static_cast<std::int32_t>(sizeof key)) return ranks;  // no usable key: no plain ranks
    keyed.emplace_back(std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(n)), c);
  }
  // std::string compares its bytes as unsigned, which is the order ICU sort keys are made for.
  std::sort(keyed.begin(), keyed.end());
  std::uint8_t rank = 0;
  const std::string* previous = nullptr;
  for (const auto& [key, c] : keyed) {
    // A key of the terminator alone is an ignorable character.
    if (key.size() <= 1) {
      ranks[c] = 0;
      continue;
    }
    // Equal keys keep the rank, so a and A share one. At most 99 characters are ranked, so a rank
    // cannot reach kNotPlain. The pointer in previous stays valid because keyed no longer changes.
    if (previous == nullptr || *previous != key) ++rank;
    ranks[c] = rank;
    previous = &key;
  }
  return ranks;
}

}  // namespace

// Tries the cheap answers first: same code point, then printable ASCII, then the collator. A
// against a under kTextRespectAccents lowers both to a and gives 0; under kTextRespectCase it
// gives -1.
int TextCompareChars(std::string_view a, std::string_view b, std::uint16_t flags) {
  const char32_t ca = TextCodePoint(a);
  const char32_t cb = TextCodePoint(b);
  if (ca == cb) return 0;
  const int byCodePoint = ca < cb ? -1 : 1;
  const unsigned strength = flags & (kTextRespectAccents | kTextRespectCase);
  // ASCII has no accents; only letters differ by case. This keeps the
  // matchers' inner loop off the collator for plain text.
  if (ca < 0x80 && cb < 0x80 && ca >= 0x20 && cb >= 0x20) {
    if ((strength & kTextRespectCase) != 0) return byCodePoint;
    const auto lower = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return lower(ca) == lower(cb) ? 0 : lower(ca) < lower(cb) ? -1 : 1;
  }
  // With both flags set, two different code points count as different without asking ICU.
  UCollator* coll = strength == 3 ? nullptr : CollatorFor(strength);
  if (coll == nullptr) return byCodePoint;
  const std::u16string ua = Units(ca);
  const std::u16string ub = Units(cb);
  const UCollationResult r = ucol_strcoll(coll, ua.data(), static_cast<std::int32_t>(ua.size()),
                                          ub.data(), static_cast<std::int32_t>(ub.size()));
  if (r != UCOL_EQUAL) return r;
  // Ignorable characters collate equal to anything ignorable.
  const bool ignorable = ucol_strcoll(coll, ua.data(), static_cast<std::int32_t>(ua.size()),
                                      nullptr, 0) == UCOL_EQUAL ||
                         ucol_strcoll(coll, ub.data(), static_cast<std::int32_t>(ub.size()),
                                      nullptr, 0) == UCOL_EQUAL;
  // U+0300 and U+0301 under flags 0 both have no primary weight, so they collate equal to each
  // other and to the empty text. Without this test any two such marks would match.
  return ignorable ? byCodePoint : 0;
}

bool TextIsWordSeparator(std::string_view text) {
  if (text.empty()) return true;
  const auto cp = static_cast<UChar32>(TextCodePoint(text));
  if (u_isalnum(cp)) return false;
  // Marks stay inside the word of their base letter, and _ (category Pc) joins words, while -
  // (category Pd) separates them.
  return (U_GET_GC_MASK(cp) & (U_GC_M_MASK | U_GC_PC_MASK)) == 0;
}

bool TextIsWordLetter(std::string_view text) {
  if (text.empty()) return false;
  const auto cp = static_cast<UChar32>(TextCodePoint(text));
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
  if (!u_isalpha(cp)) return false;
  // The line break class tells the scripts apart: kana and Han are ideographic, small kana are
  // conditional Japanese starters, and Thai is complex context. Hangul syllables have classes of
  // their own and so remain word letters.
  const auto lineBreak = static_cast<ULineBreak>(u_getIntPropertyValue(cp, UCHAR_LINE_BREAK));
  return lineBreak != U_LB_IDEOGRAPHIC && lineBreak != U_LB_COMPLEX_CONTEXT &&
         lineBreak != U_LB_CONDITIONAL_JAPANESE_STARTER;
}

std::string TextFoldCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto b = static_cast<unsigned char>(text[at]);
    // A platform character may begin with a byte below 0x80, so the lead byte test must come
    // first; otherwise the bytes of one character would be folded separately.
    if (b < 0x80 && !TextIsLeadByte(b)) {
      out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
      ++at;
      continue;
    }
    std::uint32_t n = 0;
    const char32_t cp = TextCodePoint(text.substr(at), &n);
    // Guarantees progress when no length is reported.
    if (n == 0) n = 1;
    // Simple folding maps one code point to one code point, so ß stays ß and does not become ss.
    // The encoded length may still change.
    const auto folded = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(cp), U_FOLD_CASE_DEFAULT));
    if (folded == cp) out.append(text.substr(at, n));
    else out += CodePointToPlatform(folded);
    at += n;
  }
  return out;
}

bool TextCharIs(std::string_view text, CharClass cls) {
  if (text.empty()) return false;
  const auto cp = static_cast<UChar32>(TextCodePoint(text));
  if (cp < 0x80) {
    const bool upper = cp >= 'A' && cp <= 'Z';
    const bool lower = cp >= 'a' && cp <= 'z';
    const bool digit = cp >= '0' && cp <= '9';
    switch (cls) {
      case CharClass::Letter: return upper || lower;
      case CharClass::Digit: return digit;
      case CharClass::LetterOrDigit: return upper || lower || digit;
      case CharClass::Printable: return cp >= 0x20 && cp < 0x7F;
      case CharClass::Control: return cp < 0x20 || cp == 0x7F;
      case CharClass::Space: return cp == ' ' || (cp >= 0x09 && cp <= 0x0D);
    }
    return false;
  }
  // These sets are wider than their ASCII counterparts: the no-break space U+00A0 counts as Space,
  // and format characters count as Control.
  switch (cls) {
    case CharClass::Letter: return u_isalpha(cp);
    case CharClass::Digit: return u_isdigit(cp);
    case CharClass::LetterOrDigit: return u_isalnum(cp);
    case CharClass::Printable: return u_isprint(cp);
    case CharClass::Control: return u_iscntrl(cp);
    case CharClass::Space: return u_isUWhiteSpace(cp);
  }
  return false;
}

int TextCollate(std::string_view a, std::string_view b, std::uint32_t flags) {
  const std::u16string ua = PlatformToUtf16(a);
  const std::u16string ub = PlatformToUtf16(b);
  UCollator* coll = CollatorFor(flags & 3);
  if (coll == nullptr) return Sign(a.compare(b));
  return ucol_strcoll(coll, ua.data(), static_cast<std::int32_t>(ua.size()), ub.data(),
                      static_cast<std::int32_t>(ub.size()));
}

// Only appends: what `out` already holds stays in place. If ICU yields no key, nothing is added.
void AppendTextCollationKey(std::string_view text, std::uint32_t flags, std::string* out) {
  UCollator* coll = CollatorFor(flags & 3);
  if (coll == nullptr) {  // as TextCollate: byte order
    out->append(text);
    return;
  }
  thread_local std::u16string u;
  u = PlatformToUtf16(text);
  const auto length = static_cast<std::int32_t>(u.size());
  const std::size_t at = out->size();
  // A first guess: 5 units get 26 bytes. ucol_getSortKey returns the full size it needs even when
  // the key does not fit, so the second pass has exact room.
  std::size_t room = 2 * u.size() + 16;
  for (;;) {
    out->resize(at + room);
    const std::int32_t needed = ucol_getSortKey(coll, u.data(), length,
                                                reinterpret_cast<std::uint8_t*>(out->data() + at),
                                                static_cast<std::int32_t>(room));
    // Without the terminator, a key that is a prefix of another still sorts first, provided the
    // comparison takes the shorter key as the smaller.
    if (needed <= static_cast<std::int32_t>(room)) {
      // The key ends in a 0 byte that no other key byte equals.
      out->resize(at + (needed > 0 ? static_cast<std::size_t>(needed - 1) : 0));
      return;
    }
    room = static_cast<std::size_t>(needed);
  }
}


// The accent flag changes nothing, as ASCII has no accents. With kTextRespectCase, Ab becomes
// rank(a) rank(b) 0 2 1 and ab becomes rank(a) rank(b) 0 1 1, so ab sorts first.
std::size_t WritePlainCollationKey(std::string_view text, std::uint32_t flags, char* key) {
  static const std::array<std::uint8_t, 256> ranks = PlainRanks();
  std::size_t n = 0;
  std::size_t i = 0;
  // Four characters a step with one test for text that is not plain: keys
  // are made for every entry of a sort.
  for (; i + 4 <= text.size(); i += 4) {
    std::uint8_t r[4];
    bool notPlain = false;
    for (int k = 0; k < 4; ++k) {
      r[k] = ranks[static_cast<unsigned char>(text[i + k])];
      notPlain |= r[k] == kNotPlain;
    }
    if (notPlain) return kNotPlainKey;
    for (int k = 0; k < 4; ++k) {
      // The byte is stored in any case, but n moves on only for a nonzero rank, so the next
      // character overwrites an ignorable one. As n never passes the number of characters read,
      // the write stays within the promised room.
      key[n] = static_cast<char>(r[k]);
      n += r[k] != 0 ? 1 : 0;
    }
  }
  for (; i < text.size(); ++i) {
    const std::uint8_t r = ranks[static_cast<unsigned char>(text[i])];
    if (r == kNotPlain) return kNotPlainKey;
    key[n] = static_cast<char>(r);
    n += r != 0 ? 1 : 0;
  }
  if ((flags & kTextRespectCase) != 0) {
    // Case comes after the whole primary order: upper case after lower.
    key[n++] = '\0';
    for (const char c : text) {
      key[n] = c >= 'A' && c <= 'Z' ? 2 : 1;
      // Skips the same ignorable characters as the ranks did, which keeps one case byte for each
      // rank.
      n += ranks[static_cast<unsigned char>(c)] != 0 ? 1 : 0;
    }
  }
  return n;
}

}  // namespace vorta
