// The script error table: the codes 20012-20036 that the classes raise in
// the running script, each with its fixed text.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorta {

// Script error codes by name, for the classes that raise them.
namespace script_error {
constexpr std::uint16_t kNotRichText = 20012;
constexpr std::uint16_t kApiError = 20014;
constexpr std::uint16_t kReadOnlyProperty = 20015;
constexpr std::uint16_t kPropertyInvalidWithTarget = 20016;
constexpr std::uint16_t kArgumentInvalid = 20017;
constexpr std::uint16_t kPropertyTypeInvalid = 20018;
constexpr std::uint16_t kInsideEvent = 20019;
constexpr std::uint16_t kMethodInvalidWithTarget = 20020;
constexpr std::uint16_t kInsufficientMemory = 20021;
constexpr std::uint16_t kStructuralIntegrity = 20022;
constexpr std::uint16_t kCannotOpenDatabase = 20023;
constexpr std::uint16_t kBadBackendHandle = 20024;
constexpr std::uint16_t kItemsNotConnected = 20025;
constexpr std::uint16_t kItemNotRichText = 20026;
constexpr std::uint16_t kItemNotConnected = 20027;
constexpr std::uint16_t kChunkNotDefined = 20028;
constexpr std::uint16_t kImportFileNotFound = 20029;
constexpr std::uint16_t kFeatureNotAvailable = 20030;
constexpr std::uint16_t kRenderWithFormFailed = 20033;
constexpr std::uint16_t kCsvFieldLimit = 20034;
constexpr std::uint16_t kCollectionBufferLimit = 20035;
constexpr std::uint16_t kInsufficientParameters = 20036;
}  // namespace script_error

// Clears `size` bytes of `buffer` and copies the text of `code` into it (cut
// to size - 1 bytes); returns the length copied, 0 when the code has no text.
// Codes compare in their low 16 bits.
std::size_t GetErrorText(std::uint32_t code, char* buffer, std::size_t size);

}  // namespace vorta
