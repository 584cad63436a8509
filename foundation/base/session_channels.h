// The session's result channels: the texts an operation leaves for the
// method that ran it, and the conversion buffer that hands bytes (a compiled
// formula, a prepared record) from a method to its operation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "foundation/base/session.h"

namespace vorta {

constexpr std::size_t kResultTextSize = kSessionTextSize;

// The first and third result texts (kResultTextSize bytes, NUL-terminated).
inline char* ResultText1(KeldoSession* session) { return session->OptionText; }
inline char* ResultText3(KeldoSession* session) { return session->ScratchText; }

// Copies a NUL-terminated text into a result channel, cut to fit.
inline void SetResultText(char* channel, const char* text) {
  std::size_t n = std::strlen(text);
  if (n >= kResultTextSize) n = kResultTextSize - 1;
  std::memcpy(channel, text, n);
  channel[n] = '\0';
}

// The bytes left in the conversion buffer; empty when there are none.
inline std::span<const std::uint8_t> ConversionBytes(const KeldoSession* session) {
  const std::size_t length = session->resultLength < kConvertTextSize ? session->resultLength : kConvertTextSize;
  return {reinterpret_cast<const std::uint8_t*>(session->ConvertText), length};
}

// Copies `length` bytes into the conversion buffer; false, leaving it
// untouched, when they do not fit.
inline bool SetConversionBytes(KeldoSession* session, const void* bytes, std::size_t length) {
  if (length > kConvertTextSize || length > UINT16_MAX) return false;
  std::memcpy(session->ConvertText, bytes, length);
  session->resultLength = static_cast<std::uint16_t>(length);
  return true;
}

// Claims the first `length` bytes of the conversion buffer for the caller
// to fill in place.
inline std::uint8_t* ReserveConversionBytes(KeldoSession* session, std::uint16_t length) {
  session->resultLength = length < kConvertTextSize ? length : static_cast<std::uint16_t>(kConvertTextSize);
  return reinterpret_cast<std::uint8_t*>(session->ConvertText);
}

// Empties the conversion buffer.
inline void ClearConversionBytes(KeldoSession* session) {
  session->resultLength = 0;
  session->ConvertText[0] = '\0';
}

}  // namespace vorta
