// Text of the parsed document in the platform's character set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorta {

struct ImportHtmlContext;

// Converts `source`, in the character set `charsetId` (0: UTF-8), into at
// most `capacity` bytes of `out` (no terminator). Output that does not fit
// is cut at a character. The length written; 0 when the set has no
// converter, the conversion fails or gives nothing, and the caller then
// takes the raw bytes.
std::uint32_t ConvertDocumentText(std::uint16_t charsetId, std::string_view source, char* out,
                                  std::uint32_t capacity);
// The same in the import's character set, through the converter the
// import keeps open for its runs.
std::uint32_t ConvertImportText(ImportHtmlContext* context, std::string_view source, char* out,
                                std::uint32_t capacity);

// The whole of `source` converted as above; the raw bytes when no
// conversion applies.
std::string DocumentTextToPlatform(std::uint16_t charsetId, std::string_view source);
std::string ImportTextToPlatform(ImportHtmlContext* context, std::string_view source);


}  // namespace vorta
