/*
 * Wraps ICU for whole-text conversions and for stepping through a text one character at a time.
 * Converters come in two kinds: one substitutes what it cannot convert, the other stops at
 * malformed bytes so that IcuNextChar can report them. A converter keeps state between calls, so
 * the whole-text functions reset the direction they use, while a walker keeps its state from step
 * to step. The direct UTF-8 and UTF-16 functions need no converter.
 */
#include "platform/text/icu_util.h"

#include <unicode/ustring.h>

#include <cstdint>

namespace vorta {

IcuConverter OpenIcuConverter(const char* name) {
  UErrorCode err = U_ZERO_ERROR;
  IcuConverter conv(ucnv_open(name, &err));
  if (U_FAILURE(err)) return nullptr;
  err = U_ZERO_ERROR;
  // ICU's default substitute is often the control byte 0x1A, which a test for "?" would miss. A
  // failure here does not stop the open.
  ucnv_setSubstString(conv.get(), u"?", 1, &err);
  return conv;
}

IcuConverter OpenIcuWalker(const char* name) {
  UErrorCode err = U_ZERO_ERROR;
  IcuConverter conv(ucnv_open(name, &err));
  if (U_FAILURE(err)) return nullptr;
  // With the stop callback, malformed input comes back as an error code, from which IcuNextChar
  // sets both U+FFFD and `cut`.
  ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  if (U_FAILURE(err)) return nullptr;
  return conv;
}

namespace {

// Runs a whole-string ICU conversion into *out, growing it once when ICU
// asks for more room.
template <typename Out, typename Convert>
bool ConvertGrowing(Out* out, std::int32_t cap, Convert convert) {
  // On overflow ICU returns the full length needed, so a second pass is enough: with cap 4 and a
  // result of 10, the retry gets 11, one more for the terminator. Both ICU calls used here restart
  // the conversion themselves.
  for (int attempt = 0; attempt < 2; ++attempt) {
    out->resize(static_cast<std::size_t>(cap));
    UErrorCode err = U_ZERO_ERROR;
    const std::int32_t n = convert(out->data(), cap, &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) {
      cap = n + 1;
      continue;
    }
    if (U_FAILURE(err)) break;
    out->resize(static_cast<std::size_t>(n));
    return true;
  }
  // A failed conversion leaves the output empty, never partly filled.
  out->clear();
  return false;
}

}  // namespace

bool IcuDecode(UConverter* conv, std::string_view bytes, std::u16string* out) {
  ucnv_resetToUnicode(conv);
  return ConvertGrowing(out, static_cast<std::int32_t>(bytes.size() + 1),
                        [&](char16_t* dst, std::int32_t cap, UErrorCode* err) {
                          return ucnv_toUChars(conv, dst, cap, bytes.data(),
                                               static_cast<std::int32_t>(bytes.size()), err);
                        });
}

bool IcuDecodeToUtf8(UConverter* conv, std::string_view bytes, std::string* out) {
  UErrorCode err = U_ZERO_ERROR;
  const IcuConverter utf8(ucnv_open("UTF-8", &err));
  if (utf8 == nullptr || U_FAILURE(err)) return false;
  ucnv_resetToUnicode(conv);
  out->clear();
  out->reserve(bytes.size() + bytes.size() / 2 + 16);
  UChar pivot[4096];
  // These two pointers must outlive each round: they mark units already decoded into the pivot but
  // not yet written as UTF-8.
  UChar* pivotSource = pivot;
  UChar* pivotTarget = pivot;
  const char* source = bytes.data();
  const char* const end = source + bytes.size();
  char piece[16384];
  bool reset = true;
  do {
    // ICU returns at once when handed a failure code, so the overflow of the last round has to be
    // cleared.
    err = U_ZERO_ERROR;
    char* target = piece;
    ucnv_convertEx(utf8.get(), conv, &target, piece + sizeof piece, &source, end, pivot, &pivotSource, &pivotTarget,
                   pivot + 4096, reset, true, &err);
    // Only the first round resets the converters; a later reset would lose characters held between
    // rounds.
    reset = false;
    // An overflow still leaves valid output in `piece`, so it is appended before the loop
    // condition is tested.
    out->append(piece, static_cast<std::size_t>(target - piece));
  } while (err == U_BUFFER_OVERFLOW_ERROR);
  return U_SUCCESS(err);
}

bool IcuEncode(UConverter* conv, std::u16string_view units, std::string* out) {
  ucnv_resetFromUnicode(conv);
  return ConvertGrowing(out, static_cast<std::int32_t>(units.size() * 4 + 16),
                        [&](char* dst, std::int32_t cap, UErrorCode* err) {
                          return ucnv_fromUChars(conv, dst, cap, units.data(),
                                                 static_cast<std::int32_t>(units.size()), err);
                        });
}

bool IcuEncodeWithReferences(UConverter* conv, std::u16string_view units, std::string* out) {
  UConverterFromUCallback previous = nullptr;
  const void* previousContext = nullptr;
  UErrorCode err = U_ZERO_ERROR;
  // The callback belongs to the caller's converter, so the old one is saved and put back after
  // encoding, whether or not that worked. References can outgrow IcuEncode's first estimate: ten
  // characters written as "&#20320;" need 80 bytes against 56, and ConvertGrowing's second pass
  // covers that.
  ucnv_setFromUCallBack(conv, UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_DEC, &previous, &previousContext, &err);
  if (U_FAILURE(err)) return false;
  const bool ok = IcuEncode(conv, units, out);
  err = U_ZERO_ERROR;
  ucnv_setFromUCallBack(conv, previous, previousContext, nullptr, nullptr, &err);
  return ok;
}

bool IcuUtf8ToUtf16(std::string_view bytes, std::u16string* out) {
  // One byte never gives more than one unit.
  out->resize(bytes.size() + 1);
  std::int32_t n = 0;
  UErrorCode err = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out->data(), static_cast<std::int32_t>(out->size()), &n, bytes.data(),
                       static_cast<std::int32_t>(bytes.size()), 0xFFFD, nullptr, &err);
  out->resize(U_FAILURE(err) ? 0 : static_cast<std::size_t>(n));
  return U_SUCCESS(err);
}

bool IcuUtf16ToUtf8(std::u16string_view units, std::string* out, UChar32 substitute) {
  // One unit never gives more than three bytes (a pair gives four).
  out->resize(units.size() * 3 + 1);
  std::int32_t n = 0;
  UErrorCode err = U_ZERO_ERROR;
  u_strToUTF8WithSub(out->data(), static_cast<std::int32_t>(out->size()), &n, units.data(),
                     static_cast<std::int32_t>(units.size()), substitute, nullptr, &err);
  out->resize(U_FAILURE(err) ? 0 : static_cast<std::size_t>(n));
  return U_SUCCESS(err);
}

std::uint32_t Utf8CharLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::uint32_t len = 1;
  if (lead >= 0xF0 && lead <= 0xF4) len = 4;
  else if (lead >= 0xE0 && lead <= 0xEF) len = 3;
  else if (lead >= 0xC2 && lead <= 0xDF) len = 2;
  // Counting stops at the first byte that is no continuation byte, so E4 BD 41 gives 2 and leaves
  // the 41 to be read as its own character.
  std::uint32_t k = 1;
  while (k < len && k < bytes.size() && (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80) ++k;
  return k;
}

std::uint32_t IcuNextChar(UConverter* walker, const char* p, const char* end, UChar32* cp,
                          bool* cut) {
  const char* q = p;
  UErrorCode err = U_ZERO_ERROR;
  *cp = ucnv_getNextUChar(walker, &q, end, &err);
  if (cut != nullptr) *cut = err == U_TRUNCATED_CHAR_FOUND;
  if (U_FAILURE(err)) *cp = err == U_INDEX_OUTOFBOUNDS_ERROR ? U_SENTINEL : 0xFFFD;
  // A malformed character must still move the caller forward, or its loop would never end.
  if (q == p && p < end && *cp != U_SENTINEL) q = p + 1;
  return static_cast<std::uint32_t>(q - p);
}

}  // namespace vorta
